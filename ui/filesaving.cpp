#include "filesaving.h"

#include "filewrite.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPixmap>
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
