// The results section's ten figures in their two columns. Each figure's
// label is as wide as the widest figure its result can reach where the
// design leaves room: the left column's labels reach to the panel's edge;
// the right column's captions move right up to the buttons and its labels
// widen to the left up to the caption beside them. A figure wider still is
// shown in the largest font that fits, so that it never runs into its
// caption or past the panel.
#pragma once

#include "budget.h"
#include "designscale.h"

#include <QList>
#include <QRect>
#include <array>

class QLabel;
class QWidget;

namespace herdcalc {

class ResultRows {
public:
    using Labels = std::array<QLabel*, kResultCount>;
    ResultRows() = default;
    // buttons: the section's buttons, which the right column stays left of.
    ResultRows(const Labels& values, const Labels& captions, QList<QWidget*> buttons)
        : m_values(values), m_captions(captions), m_buttons(std::move(buttons)) {}

    // Once the design has put the labels at its places: fits them to the
    // widest figures of the ranges in force, in the regional form.
    void layOut(const DesignScale& scale, Ranges ranges, const TRegionalSettings& regional,
                int windowWidth);
    void show(const TBudgetResults& results, const TRegionalSettings& regional);
    QLabel* value(int result) const { return m_values[static_cast<size_t>(result)]; }

private:
    void fit(int result);

    Labels m_values{};
    Labels m_captions{};
    QList<QWidget*> m_buttons;
    std::array<QRect, kResultCount> m_places{};
    int m_fontSize = kWindowFont.pixelHeight; // of a figure that fits its label
    bool m_fitted = false;                    // every figure fitted to the places laid out
};

} // namespace herdcalc
