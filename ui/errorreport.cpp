#include "errorreport.h"

#include <QMessageBox>

namespace herdcalc {

QString applicationTitle(const QString& programFileName) {
    QString title = programFileName.section('.', 0, 0);
    if (title.isEmpty()) return title;
    return title.left(1).toUpper() + title.mid(1).toLower();
}

QString withFullStop(const QString& text) {
    if (!text.isEmpty() && text.back() > QChar('.')) return text + '.';
    return text;
}

ErrorReporter messageBoxReporter(QWidget* parent) {
    return [parent](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
        box.exec();
    };
}

} // namespace herdcalc
