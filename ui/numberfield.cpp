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
        const size_t at = text.find(separator);
        const size_t decimals = at == std::string::npos ? 0 : text.size() - at - separator.size();
        if (at == std::string::npos) text += separator;
        if (decimals < static_cast<size_t>(leastDecimals))
            text.append(static_cast<size_t>(leastDecimals) - decimals, '0');
    }
    return qs(value < 0 && text.find_first_not_of("0.,") != std::string::npos ? "-" + text : text);
}

} // namespace

NumberField::NumberField(const char* objectName, const QString& subject, QWidget* parent)
    : QLineEdit(parent), m_subject(subject) {
    setObjectName(objectName);
    setAccessibleName(subject);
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
        recheck();
    }
}

void NumberField::setValue(std::optional<double> value, int leastDecimals) {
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

std::pair<std::optional<double>, QString> NumberField::read() const {
    const std::string typed = text().trimmed().toStdString();
    if (typed.empty() && m_emptyFollows) return {std::nullopt, {}};
    const RealReading reading = readReal(typed, m_regional.decimalSeparator);
    std::optional<double> value;
    if (reading.status == RealReading::Status::Ok && std::isfinite(reading.value))
        value = reading.value + 0.0; // no negative zero
    QString why = m_acceptance ? m_acceptance(value) : QString();
    if (!value && why.isEmpty()) why = QStringLiteral("Type a number.");
    return {value, why};
}

void NumberField::typed() {
    m_inEntry = true;
    const auto [value, why] = read();
    const std::optional<double> before = m_value;
    // A refused text leaves the value the entry began with in force, not
    // whatever its first keys made.
    m_value = why.isEmpty() ? value : m_beforeEntry;
    setProblem(why);
    if (m_value != before) emit valueEdited();
}

void NumberField::finished() {
    m_inEntry = false;
    if (inForce()) m_beforeEntry = m_value;
}

void NumberField::recheck() {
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
        markNotInForce(
            this, "Not in force: " + (m_inForcePhrase ? m_inForcePhrase(m_value) : problem) + ".");
    }
    if (changed) emit problemChanged();
}

} // namespace herdcalc
