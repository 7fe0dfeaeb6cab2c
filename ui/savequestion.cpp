/*
 * Returns a callable that builds a fresh modal message box at each call and turns its result into
 * a SaveAnswer.
 */
#include "savequestion.h"

#include <QMessageBox>

namespace herdcalc {

SaveQuestion saveQuestionBox() {
    return [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Warning, title, text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Save:
            return SaveAnswer::Save;
        case QMessageBox::Discard:
            return SaveAnswer::Discard;
        // Whatever is neither Save nor Discard counts as Cancel, so an unexpected result never
        // reads as Discard.
        default:
            return SaveAnswer::Cancel;
        }
    };
}

} // namespace herdcalc
