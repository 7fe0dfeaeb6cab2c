/*
 * Turns the text of a box into a value in force or a reason for refusing it. read() judges the
 * text and changes nothing; typed() and recheck() store its answer, and setProblem() marks the box
 * and signals. m_value is the value in force and m_beforeEntry the one a refused entry goes back
 * to. An empty m_problem is what makes a text count as in force, so m_value must be settled before
 * setProblem() is called.
 */
#include "numberfield.h"

#include "decimal.h"
#include "numberreader.h"
#include "widgettext.h"

#include <cmath>
#include <vector>

namespace herdcalc {

namespace {

QString shownNumber(double value, int leastDecimals, const std::string& separator) {
    std::string text = plainDecimal(decimalDigits(value, 15), separator);
    if (leastDecimals > 0) {
        // Pads to the least decimals: "7.5" with 2 asked for has one decimal and becomes "7.50",
        // while "7" gets the separator and two zeros.
        const size_t at = text.find(separator);
        const size_t decimals = at == std::string::npos ? 0 : text.size() - at - separator.size();
        if (at == std::string::npos) text += separator;
        if (decimals < static_cast<size_t>(leastDecimals))
            text.append(static_cast<size_t>(leastDecimals) - decimals, '0');
    }
    // The minus is put on only if a digit other than zero is shown, so a tiny negative that comes
    // out as zeros does not read "-0.00".
    return qs(value < 0 && text.find_first_not_of("0.,") != std::string::npos ? "-" + text : text);
}

} // namespace

NumberField::NumberField(const char* objectName, const QString& subject, QWidget* parent)
    : QLineEdit(parent), m_subject(subject) {
    setObjectName(objectName);
    setAccessibleName(subject);
    // textEdited comes from the user's typing and not from setText(), so setValue() does not run
    // typed(), and setTypedText() has to call it itself.
    connect(this, &QLineEdit::textEdited, this, &NumberField::typed);
    connect(this, &QLineEdit::editingFinished, this, &NumberField::finished);
}

void NumberField::setRegional(const TRegionalSettings& regional) {
    if (regional == m_regional) return;
    const std::string before = m_regional.decimalSeparator;
    m_regional = regional;
    if (before == regional.decimalSeparator) return;
    if (inForce()) {
        // The same value in the new form.
        if (m_value) setText(QString(text()).replace(qs(before), qs(regional.decimalSeparator)));
    } else {
        // A refused text keeps its characters and is read again, as it may be a number under the
        // new separators.
        recheck();
    }
}

void NumberField::setValue(std::optional<double> value, int leastDecimals) {
    // Both values are set, so a refusal in the next entry goes back to this one.
    m_value = value;
    m_beforeEntry = value;
    m_inEntry = false;
    setText(value ? shownNumber(*value, leastDecimals, m_regional.decimalSeparator) : QString());
    setProblem({});
}

void NumberField::setTypedText(const QString& text) {
    setText(text);
    typed();
}

QString NumberField::limitText(const Limits& limits, double limit) const {
    if (limits.write) return limits.write(limit);
    // At least the decimals asked for, and as many as the limit needs (0.5, 0.01).
    int decimals = std::max(limits.decimals, 0);
    // Adds decimals until the limit, scaled by that power of ten, is whole: 0.25 gives 0.25, then
    // 2.5, then 25, so it stops at 2. It ends at 6 decimals for a limit that never comes out
    // whole.
    while (decimals < 6 && std::abs(limit) < 1e15 &&
           std::nearbyint(limit * std::pow(10, decimals)) != limit * std::pow(10, decimals))
        ++decimals;
    if (limits.money) return qs(moneyText(limit, 0, decimals, m_regional)) + limits.unit;
    return qs(numberText(limit, 0, decimals, m_regional)) + limits.unit;
}

std::pair<std::optional<double>, QString> NumberField::read() const {
    const QString shown = text().trimmed();
    const std::string typed = shown.toStdString();
    if (typed.empty() && m_emptyFollows) return {std::nullopt, {}};
    if (typed.empty()) return {std::nullopt, m_subject + ": type a number."};
    const RealReading reading =
        readGroupedReal(typed, m_regional.decimalSeparator, m_regional.thousandsSeparator);
    const QString quoted = m_subject + ": \"" + shown + "\" is ";
    if (reading.status == RealReading::Status::Unreadable)
        return {std::nullopt, quoted + "not a number."};
    const std::optional<Limits> limits = m_limits ? m_limits() : std::nullopt;
    // A number beyond what a double holds lies beyond either limit.
    const bool overflow = reading.status == RealReading::Status::Overflow;
    const bool negative = shown.startsWith('-');
    if (overflow && !limits) return {std::nullopt, quoted + "too large a number."};
    const double value = overflow ? 0 : reading.value + 0.0; // no negative zero
    if (limits) {
        if ((overflow && negative) || value < limits->least ||
            (limits->leastExcluded && value <= limits->least))
            return {std::nullopt,
                    quoted +
                        (limits->leastExcluded ? "not above its least, " : "below its least, ") +
                        limitText(*limits, limits->least) + "."};
        if (overflow || value > limits->most)
            return {std::nullopt, quoted + "above its most, " + limitText(*limits, limits->most) +
                                      (limits->mostIs.isEmpty() ? "" : ", " + limits->mostIs) +
                                      "."};
        // Tested after the limits, so 60.5 in a whole-number box of 0 to 50 is refused for its
        // most, not for its fraction.
        if (limits->whole && value != std::floor(value))
            return {std::nullopt, quoted + "not a whole number."};
    }
    // The number is returned even when the acceptance rule refuses it, so callers must go by the
    // reason and not by whether there is a value.
    return {value, m_acceptance ? m_acceptance(value) : QString()};
}

void NumberField::typed() {
    m_inEntry = true;
    const auto [value, why] = read();
    // The value before this key, not before the entry. In a box of 0 to 50 holding 5, typing 60
    // puts 6 in force at the first key and 5 again at the second, and valueEdited is sent both
    // times.
    const std::optional<double> before = m_value;
    // A refused text leaves the value the entry began with in force, not
    // whatever its first keys made.
    m_value = why.isEmpty() ? value : m_beforeEntry;
    setProblem(why);
    if (m_value != before) emit valueEdited();
}

void NumberField::finished() {
    m_inEntry = false;
    // A refused text left in the box does not move the fallback, so the next entry still goes back
    // to the last value accepted.
    if (inForce()) m_beforeEntry = m_value;
}

void NumberField::recheck() {
    // Unlike typed(), a refusal here leaves m_value as it is, and a changed value is not announced
    // by valueEdited.
    const auto [value, why] = read();
    if (why.isEmpty()) {
        m_value = value;
        // Mid-entry the value of before the entry stays what a refusal
        // falls back to.
        if (!m_inEntry) m_beforeEntry = value;
    }
    setProblem(why);
}

QString NumberField::refusal() const {
    if (inForce()) return {};
    return QStringLiteral("%1: \"%2\" is not in force, %3.")
        .arg(m_subject, text(), m_inForcePhrase ? m_inForcePhrase(m_value) : QString("unused"));
}

void NumberField::setProblem(const QString& problem) {
    const bool changed = problem != m_problem;
    m_problem = problem;
    if (problem.isEmpty()) {
        if (changed) markNotInForce(this, {});
    } else {
        // Written even when the reason is unchanged, since the phrase is made anew from the value
        // now in force.
        markNotInForce(
            this, "Not in force: " + (m_inForcePhrase ? m_inForcePhrase(m_value) : problem) + ".");
    }
    if (changed) emit problemChanged();
}

} // namespace herdcalc
