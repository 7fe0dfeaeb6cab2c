/*
 * Walks two parallel arrays, boxes and spinners, by one key from 0 to kInputCount - 1, which also
 * picks the input's spec. The spinner's position is the value that counts; a box's text is only
 * compared with it. valueInUse makes that comparison, and both the marks and the list for a save
 * rest on its answer. The widgets must be given before a call, since a default-built object holds
 * null pointers.
 */
#include "inputpairs.h"

#include "numberreader.h"
#include "resulttext.h"
#include "spinner.h"
#include "widgettext.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace herdcalc {

void InputPairs::nameForScreenReaders(const std::array<QLabel*, kInputCount>& captions) const {
    for (int i = 0; i < kInputCount; ++i) {
        const QString caption = qs(inputSpec(i).caption);
        edit(i)->setAccessibleName(caption);
        spinner(i)->setAccessibleName(caption);
        spinner(i)->setAccessibleDescription(
            "Decreases with Left or Up, increases with Right or Down");
        captions[static_cast<size_t>(i)]->setBuddy(edit(i));
    }
}

void InputPairs::setStartState(Ranges ranges) const {
    for (int i = 0; i < kInputCount; ++i) {
        const InputSpec& input = inputSpec(i, ranges);
        // The range goes in before the value below, as a spinner clamps what it is given to the
        // range it has at that moment.
        spinner(i)->setRange(input.min, input.max);
        spinner(i)->setSingleStep(input.smallChange);
        spinner(i)->setPageStep(input.largeChange);
        spinner(i)->setValue(input.key == InputKey::purchPrice ? 1 : input.min);
    }
}

void InputPairs::setRanges(Ranges ranges, const TRegionalSettings& regional) const {
    for (int i = 0; i < kInputCount; ++i) {
        const InputSpec& input = inputSpec(i, ranges);
        spinner(i)->setRange(input.min, input.max);
        // Marked after setRange, which may have moved the position the text is compared with.
        markInForce(i, ranges, regional);
    }
}

TInputSet InputPairs::positions() const {
    TInputSet set;
    for (int i = 0; i < kInputCount; ++i)
        set[i] = spinner(i)->value();
    return set;
}

void InputPairs::setPositions(const TInputSet& positions) const {
    for (int i = 0; i < kInputCount; ++i)
        spinner(i)->setValue(positions[i]);
}

int InputPairs::inputOf(const QWidget* widget, bool spinners) const {
    // Compares addresses only; with spinners false a spinner counts as no input and gives -1.
    for (int i = 0; i < kInputCount; ++i)
        if (widget == edit(i) || (spinners && widget == spinner(i))) return i;
    return -1;
}

void InputPairs::watchEdits(QObject* filter) const {
    for (QLineEdit* box : m_edits)
        box->installEventFilter(filter);
}

std::optional<QString> InputPairs::valueInUse(int key, Ranges ranges,
                                              const TRegionalSettings& regional) const {
    const InputSpec& input = inputSpec(key, ranges);
    const int32_t position = spinner(key)->value();
    if (isInForce(input, edit(key)->text().toStdString(), position, regional.decimalSeparator))
        return std::nullopt;
    return qs(editText(input, position, regional.decimalSeparator));
}

void InputPairs::markInForce(int key, Ranges ranges, const TRegionalSettings& regional) const {
    const std::optional<QString> used = valueInUse(key, ranges, regional);
    markNotInForce(edit(key), used ? QStringLiteral("Not in force: the results use %1.").arg(*used)
                                   : QString());
}

QStringList InputPairs::valuesSavedInstead(Ranges ranges, const TRegionalSettings& regional) const {
    QStringList lines;
    for (int i = 0; i < kInputCount; ++i) {
        if (!valueInUse(i, ranges, regional)) continue;
        const InputSpec& input = inputSpec(i);
        // The value with as many decimals as the box takes: "1.40" for $1.40.
        const int decimals = input.editScale == 100 ? 2 : input.editScale == 10 ? 1 : 0;
        // A position counts in parts of editScale: 140 with a scale of 100 is 1.40, and 15 with a
        // scale of 10 is 1.5. Dividing as doubles keeps the fraction.
        const double value = static_cast<double>(spinner(i)->value()) / input.editScale;
        // One arg() call fills the three places at once, so a "%1" typed into the box is not taken
        // for a place to fill.
        lines << QStringLiteral("%1 %2 (the box shows \"%3\")")
                     .arg(qs(input.shortName), qs(numberText(value, 0, decimals, regional)),
                          edit(i)->text());
    }
    return lines;
}

} // namespace herdcalc
