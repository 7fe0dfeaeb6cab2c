#include "filesaving.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

namespace herdcalc {

SaveFileChooser saveFileDialog() {
    return [](QWidget* parent, const QString& caption, const QString& suggested,
              const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
    };
}

QString suggestedSavePath(const QString& name, const QString& suffix) {
    QString file = name.trimmed();
    for (QChar& c : file)
        if (c == '/' || c == '\\' || c.category() == QChar::Other_Control) c = '_';
    if (file.isEmpty() || file == "." || file == "..") file = "HerdCalc";
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    return QDir(folder).filePath(file + "." + suffix);
}

QString saveAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

} // namespace herdcalc
