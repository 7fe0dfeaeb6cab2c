// The question a window that holds a document asks before closing or
// quitting over unsaved changes: Save, Discard or Cancel, as desktop
// programs ask it. Replaceable, so that tests answer without a dialog.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace herdcalc {

enum class SaveAnswer { Save, Discard, Cancel };

using SaveQuestion =
    std::function<SaveAnswer(QWidget* parent, const QString& title, const QString& text)>;

// A modal box with Save, Discard and Cancel; Save is the default, Escape
// cancels.
SaveQuestion saveQuestionBox();

} // namespace herdcalc
