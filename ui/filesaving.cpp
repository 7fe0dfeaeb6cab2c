/*
 * Carries an export from a name to the disk. suggestedSavePath builds the path to offer, the
 * chooser made by saveFileDialog lets the user change it, and saveAtomically hands the bytes to
 * saveFileAtomically; pngBytes makes those bytes from an image. No state is kept between calls.
 */
#include "filesaving.h"

#include "filewrite.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QStandardPaths>

namespace herdcalc {

SaveFileChooser saveFileDialog() {
    return [](QWidget* parent, const QString& caption, const QString& suggested,
              const QString& filter) {
        const QString suffix = QFileInfo(suggested).suffix();
        QFileDialog dialog(parent, caption, {}, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        dialog.selectFile(suggested);
        // One dialog serves the whole loop. It ends on a cancel or an agreed path; a refused
        // replacement opens the dialog again.
        for (;;) {
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return QString();
            const QString chosen = dialog.selectedFiles().constFirst();
            const QString path = withSuffix(chosen, suffix);
            // The dialog asked about the name as typed ("plan.v2"); the
            // file written is another ("plan.v2.csv").
            if (path == chosen || !QFileInfo::exists(path)) return path;
            const auto answer = QMessageBox::question(
                parent, caption,
                QStringLiteral("%1 already exists.\nDo you want to replace it?")
                    .arg(QFileInfo(path).fileName()));
            if (answer == QMessageBox::Yes) return path;
            // The full name is offered this time: accepted unchanged, it equals chosen and is
            // returned without a second question here.
            dialog.selectFile(path);
        }
    };
}

QString withSuffix(const QString& path, const QString& suffix) {
    if (path.isEmpty() || suffix.isEmpty()) return path;
    const QString ending = "." + suffix;
    // With the suffix "csv", "herd.CSV" stays as it is and "plan.v2" becomes "plan.v2.csv".
    if (path.endsWith(ending, Qt::CaseInsensitive)) return path;
    return path + ending;
}

QString suggestedSavePath(const QString& name, const QString& suffix) {
    QString file = name.trimmed();
    for (QChar& c : file)
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control) c = '_';
    // A name of blanks is empty after the trim, and "." and ".." would name folders.
    if (file.isEmpty() || file == "." || file == "..") file = "HerdCalc";
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return QDir(folder).filePath(file + "." + suffix);
}

QString saveAtomically(const QString& path, const QByteArray& bytes) {
    // The size goes along with the pointer, so a zero byte within the data does not end it.
    return QString::fromStdString(saveFileAtomically(QFile::encodeName(path).toStdString(),
                                                     {bytes.constData(), size_t(bytes.size())}));
}

std::optional<QByteArray> pngBytes(const QPixmap& image) {
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

} // namespace herdcalc
