// The Market tab's fit put into the case: a price at the case's purchase
// or pay weight, or the slide.
#include "markettab.h"

#include "budget.h"
#include "numberfield.h"
#include "problemlabel.h"
#include "widgettext.h"

#include <QLabel>
#include <cmath>

namespace herdcalc {

using K = InputKey;

// ---- Into the case -----------------------------------------------------------------

void MarketTab::usePrice(bool selling) {
    // With no fit the button only repeats the reason, and the case is left as it is.
    if (!m_fit) {
        m_status->setText(m_fitProblem);
        return;
    }
    const K key = selling ? K::sellPrice : K::purchPrice;
    const InputSpec& input = inputSpec(key, m_case.ranges);
    const double weight = selling ? payWeight() : purchaseWeight();
    // $/cwt is cents per lb: to the cent per lb, a position of the box.
    const double fitted = m_fit->priceAt(weight);
    // A fit of 185.94 $/cwt is 185.94 cents per lb, which rounds to 186 and is shown as 1.86 per
    // lb.
    const auto cents = static_cast<int64_t>(std::llround(fitted));
    // Brings the price into the input's range. It can differ from cents, so the message and the
    // signal both use position, the value that is really set.
    const int32_t position = rangeRule(input, cents);
    const TRegionalSettings& rs = m_case.regional;
    const auto perLb = [&](int64_t c) {
        return qs(moneyText(static_cast<double>(c) / 100, 0, 2, rs)) + "/lb";
    };
    QString line = QStringLiteral("%1 set to %2: the fit at %3 lb of %4 rows, %5 head, %6.")
                       .arg(selling ? "Selling price" : "Purchase price", perLb(position))
                       .arg(qs(numberText(weight, 0, 0, rs)))
                       .arg(m_fit->rows)
                       .arg(qs(numberText(static_cast<double>(m_fit->head), 0, 0, rs)))
                       .arg(reportOf());
    // A weight outside the chosen rows does not stop the price from being set; the line only says
    // that it is an extrapolation.
    if (weight < m_fit->lightest || weight > m_fit->heaviest)
        line += QStringLiteral(" %1 lb lies outside the rows' weights (%2 to %3 lb): an "
                               "extrapolation.")
                    .arg(qs(numberText(weight, 0, 0, rs)))
                    .arg(qs(numberText(m_fit->lightest, 0, 0, rs)))
                    .arg(qs(numberText(m_fit->heaviest, 0, 0, rs)));
    if (position != cents)
        line += QStringLiteral(" The fit's %1 lies beyond the %2 ranges: brought into them.")
                    .arg(perLb(cents))
                    .arg(m_case.ranges == Ranges::Today ? "today's market" : "designed");
    m_status->setText(line);
    emit pricesFrom(reportName());
    // The signal has room for two inputs, a row's and a column's. A single price fills both with
    // the same key and position.
    emit applyRequested(static_cast<int>(key), position, static_cast<int>(key), position);
}

void MarketTab::useSlide() {
    if (!m_fit) {
        m_status->setText(m_fitProblem);
        return;
    }
    // Rounded to the cent before the test and the message, so the value checked, shown and sent is
    // one and the same: 12.346 becomes 12.35.
    const double slide = std::round(m_fit->slide() * 100) / 100;
    const TRegionalSettings& rs = m_case.regional;
    // A slide out of range is refused, not brought into range as a price is. The message writes
    // the range out, so it has to change together with kMostPriceSlide.
    if (slide < 0 || slide > kMostPriceSlide) {
        m_status->setText(QStringLiteral("The fitted slide, %1/cwt per 100 lb, is not one the "
                                         "slide takes (0 to 50): it was not set.")
                              .arg(qs(moneyText(slide, 0, 2, rs))));
        return;
    }
    m_status->setText(QStringLiteral("Price slide set to %1/cwt per 100 lb: the fit of %2 rows, "
                                     "%3 head, %4.")
                          .arg(qs(moneyText(slide, 0, 2, rs)))
                          .arg(m_fit->rows)
                          .arg(qs(numberText(static_cast<double>(m_fit->head), 0, 0, rs)))
                          .arg(reportOf()));
    emit pricesFrom(reportName());
    emit slideRequested(slide);
}

void MarketTab::showCase(const AnalysisCase& shown) {
    // Compared before m_case is overwritten, since afterwards the two would always be equal.
    const bool newForm = !(shown.regional == m_case.regional);
    m_case = shown;
    for (NumberField* box : {m_weightFrom, m_weightTo})
        box->setRegional(shown.regional);
    // The table depends on the case only through its number format, so it is rewritten only when
    // that changes.
    if (newForm) fillRows();
    // The fit comes from the rows alone and needs no new calculation, but its text and chart use
    // the case's weights.
    m_fitText->setText(fitLine());
    drawChart();
}

std::vector<const NumberField*> MarketTab::fields() const {
    return {m_weightFrom, m_weightTo};
}

} // namespace herdcalc
