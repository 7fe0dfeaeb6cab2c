/*
 * Words the program's reports and questions, and supplies the message boxes that show them. The
 * boxes come as function objects, so a caller holds only a callable and can be given another one.
 * Each call blocks in exec until the user answers.
 */
#include "errorreport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace herdcalc {

QString applicationTitle(const QString& programFileName) {
    // "herdcalc.exe" is cut at its first full stop and becomes "Herdcalc"; a name that starts with
    // a full stop gives an empty title.
    QString title = programFileName.section('.', 0, 0);
    if (title.isEmpty()) return title;
    return title.left(1).toUpper() + title.mid(1).toLower();
}

QString applicationTitleText() {
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return applicationTitle(program.isEmpty() ? QStringLiteral("herdcalc") : program);
}

QString withFullStop(const QString& text) {
    // Letters and digits sort after the full stop and get one; a text ending in ".", ")" or "!"
    // stays as it is.
    if (!text.isEmpty() && text.back() > QChar('.')) return text + '.';
    return text;
}

ErrorReporter messageBoxReporter(QWidget* parent) {
    // The bare parent pointer is kept in the function object, so the parent must outlive it.
    return [parent](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText); // a typed text is never markup
        box.exec();
    };
}

Question questionBox(QWidget* parent) {
    return [parent](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        parent);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        // Closing the box counts as the escape button, so it returns false like No.
        return box.exec() == QMessageBox::Yes;
    };
}

} // namespace herdcalc
