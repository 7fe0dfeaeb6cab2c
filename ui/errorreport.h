// The default error report: errors that no handler catches (unreadable
// numbers, file and printer errors) end the handler and are shown in a modal
// message box with a stop icon, titled with the application's title.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace herdcalc {

// Shows (or, in tests, records) one report. Receives the title and the text
// with its full stop already added.
using ErrorReporter = std::function<void(const QString& title, const QString& text)>;

// The program file's name up to its first full stop, every letter after the
// first in lower case: "Herdcalc" for "herdcalc".
QString applicationTitle(const QString& programFileName);
// The title of this program's reports and questions, from its file name.
QString applicationTitleText();

// A full stop is added when the last character sorts after ".".
QString withFullStop(const QString& text);

// The modal message box with a stop icon and an OK button.
ErrorReporter messageBoxReporter(QWidget* parent);

// Asks a question with Yes and No; true for Yes. Replaceable, so that tests
// answer without a dialog.
using Question = std::function<bool(const QString& title, const QString& text)>;

// A modal question box: No is the default and Escape means No.
Question questionBox(QWidget* parent);

} // namespace herdcalc
