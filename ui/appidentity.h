// How HerdCalc names itself to the desktop: application name, version, the
// desktop entry's id and the window icon, so that task bars and docks show
// HerdCalc with its icon; and the accessible face of the labels that show a
// value, so that a screen reader reads a caption with its figure.
#pragma once

class QLabel;
class QWidget;
class QString;

namespace herdcalc {

// The reverse-DNS id of the desktop entry, the icon and the AppStream data.
inline constexpr char kApplicationId[] = "org.herdcalc.HerdCalc";

// Called once by the program after the QApplication is made: names the
// program, its organization (which names the settings file) and its desktop
// entry, and moves settings kept under an earlier name.
void nameTheApplication();
void moveEarlierSettings();
// The window icon (the theme's, else the one built in), once the window's
// first frame is on screen.
void setWindowIconAfterFirstFrame(QWidget* window);

// The label is read as `name` with its text as the value ("Net return (loss)
// per head", "$57.10").
void makeValueLabel(QLabel* label, const QString& name);

} // namespace herdcalc
