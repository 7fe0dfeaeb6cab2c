// The 22 input pairs of the main window, each a box and its spinner: the
// positions the spinners hold, and the box texts the results were not
// computed from.
#pragma once

#include "inputset.h"
#include "regional.h"

#include <QStringList>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace herdcalc {

class Spinner;

class InputPairs {
public:
    using Spinners = std::array<Spinner*, kInputCount>;
    using Edits = std::array<QLineEdit*, kInputCount>;
    InputPairs() = default;
    InputPairs(const Spinners& spinners, const Edits& edits)
        : m_spinners(spinners), m_edits(edits) {}

    Spinner* spinner(int key) const { return m_spinners[static_cast<size_t>(key)]; }
    QLineEdit* edit(int key) const { return m_edits[static_cast<size_t>(key)]; }

    // Each box and spinner is read by its caption; the caption label is
    // the box's buddy.
    void nameForScreenReaders(const std::array<QLabel*, kInputCount>& captions) const;
    // The spinners' ranges and steps, at the start of the program.
    void setStartState(Ranges ranges) const;
    // The spinners' ranges: a position beyond one is brought into it, and
    // each box's mark follows (the typed limit changed with the range).
    void setRanges(Ranges ranges, const TRegionalSettings& regional) const;
    TInputSet positions() const;
    // Through the spinners in key order: each clamps and runs its handlers.
    void setPositions(const TInputSet& positions) const;
    // The input whose box (or, with spinners, whose spinner) is the widget; -1 for none.
    int inputOf(const QWidget* widget, bool spinners) const;
    // Every box's events pass the filter first.
    void watchEdits(QObject* filter) const;

    // The text of the value the results use, when the box's text is not in force.
    std::optional<QString> valueInUse(int key, Ranges ranges,
                                      const TRegionalSettings& regional) const;
    // A text the results were not computed from is marked, with the value
    // they use in its tooltip. Appearance only.
    void markInForce(int key, Ranges ranges, const TRegionalSettings& regional) const;
    // For each box whose text is not in force, what a save stores instead:
    // "Purchase price 1.40 (the box shows "2.65")".
    QStringList valuesSavedInstead(Ranges ranges, const TRegionalSettings& regional) const;

private:
    Spinners m_spinners{};
    Edits m_edits{};
};

} // namespace herdcalc
