// Saving a file the user names: the file dialog behind a replaceable
// function (tests name the file themselves), and a write that leaves either
// the whole new file or nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QPixmap;
class QWidget;

namespace herdcalc {

// Asks where to save; an empty result means the user cancelled. The desktop's
// dialog asks before it lets a file be overwritten.
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& caption,
                                              const QString& suggestedPath, const QString& filter)>;
// The desktop's dialog adds the suggested path's suffix to a name typed
// without one, and asks before replacing that file.
SaveFileChooser saveFileDialog();

// The path with ".<suffix>" added unless its name already ends in it (in
// any case): a name typed without its extension would be saved where the
// program's own Open dialog, filtered on the suffix, never lists it. An
// empty path (a cancelled dialog) stays empty.
QString withSuffix(const QString& path, const QString& suffix);

// "<name>.<suffix>" in the user's documents folder; characters a file name
// cannot hold become "_", an empty name becomes "HerdCalc".
QString suggestedSavePath(const QString& name, const QString& suffix);

// Every export of both windows is written here: through a temporary file in
// the same folder that is renamed over the target only when every byte has
// reached the disk. Returns the reason of a failure ("disk full: ..."), after
// which an earlier file is exactly as it was; empty on success.
QString saveAtomically(const QString& path, const QByteArray& bytes);

// The image as a PNG file's bytes, or none when it cannot be encoded (an
// empty image, a failed encoder): a failure to report, never an empty file.
std::optional<QByteArray> pngBytes(const QPixmap& image);

} // namespace herdcalc
