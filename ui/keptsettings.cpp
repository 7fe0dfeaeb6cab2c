/*
 * Writes numbers and flags as text, and reads them back through oneText, which reduces a stored
 * value to one string or none. Numbers then pass numberOf and a range check in optionalNumber, on
 * which number and whole are built; a failure at any of these steps ends in the caller's fallback.
 * The free functions at the end keep the word for the ranges through a short-lived object at the
 * top level.
 */
#include "keptsettings.h"

#include "decimal.h"
#include "numberreader.h"

#include <cmath>

namespace herdcalc {

KeptSettings::KeptSettings(const QString& group) {
    // The group stays open for the object's whole life, so the keys given to the other methods are
    // relative to it.
    if (!group.isEmpty()) m_settings.beginGroup(group);
}

KeptSettings::~KeptSettings() = default;

std::optional<double> KeptSettings::numberOf(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const RealReading reading = readReal(trimmed.toStdString(), ".");
    // A NaN is neither below a least nor above a most, so it would pass the range check in
    // optionalNumber; it is refused here along with the infinities.
    if (reading.status != RealReading::Status::Ok || !std::isfinite(reading.value))
        return std::nullopt;
    return reading.value;
}

QString KeptSettings::textOf(double value) {
    return QString::fromStdString(storedNumberText(value));
}

namespace {

// A kept value as text: a list (the ini form of a text with a comma) or
// anything else that is not one text is not a number.
std::optional<QString> oneText(const QVariant& value) {
    if (!value.isValid() || value.typeId() == QMetaType::QStringList) return std::nullopt;
    if (!value.canConvert<QString>()) return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<double> KeptSettings::optionalNumber(const QString& key, double least,
                                                   double most) const {
    const std::optional<QString> text = oneText(m_settings.value(key));
    if (!text) return std::nullopt;
    const std::optional<double> value = numberOf(*text);
    // Both ends are allowed and nothing is clamped: for 0 to 50, a kept 50 is returned, while 50.5
    // gives none and not 50.
    if (!value || *value < least || *value > most) return std::nullopt;
    return value;
}

double KeptSettings::number(const QString& key, double fallback, double least, double most) const {
    return optionalNumber(key, least, most).value_or(fallback);
}

int KeptSettings::whole(const QString& key, int fallback, int least, int most) const {
    const std::optional<double> value = optionalNumber(key, least, most);
    // "2.0" is taken as 2, but "2.5" gives the fallback rather than being cut to 2.
    if (!value || *value != std::floor(*value)) return fallback;
    // The value lies between two ints by now, so the cast cannot overflow.
    return static_cast<int>(*value);
}

bool KeptSettings::flag(const QString& key, bool fallback) const {
    const std::optional<QString> text = oneText(m_settings.value(key));
    if (!text) return fallback;
    if (*text == "true" || *text == "1") return true;
    if (*text == "false" || *text == "0") return false;
    return fallback;
}

QString KeptSettings::text(const QString& key, const QString& fallback) const {
    // An empty text that was kept is returned as it is; the fallback is for a missing value or one
    // that is not a single text.
    return oneText(m_settings.value(key)).value_or(fallback);
}

QStringList KeptSettings::lines(const QString& key) const {
    const QVariant value = m_settings.value(key);
    if (value.typeId() == QMetaType::QStringList) return value.toStringList();
    // An ini file holds a list of one line as plain text, so it comes back as a string and is made
    // a list again here. An empty text gives no lines, not one empty line.
    if (const std::optional<QString> one = oneText(value); one && !one->isEmpty()) return {*one};
    return {};
}

QByteArray KeptSettings::bytes(const QString& key) const {
    return m_settings.value(key).toByteArray();
}

void KeptSettings::setNumber(const QString& key, double value) {
    m_settings.setValue(key, textOf(value));
}

void KeptSettings::setOptionalNumber(const QString& key, std::optional<double> value) {
    // None is written as an empty text over the old number, and numberOf reads an empty text as
    // none.
    m_settings.setValue(key, value ? textOf(*value) : QString());
}

void KeptSettings::setWhole(const QString& key, int value) {
    m_settings.setValue(key, QString::number(value));
}

void KeptSettings::setFlag(const QString& key, bool value) {
    m_settings.setValue(key, value ? "true" : "false");
}

void KeptSettings::setText(const QString& key, const QString& value) {
    m_settings.setValue(key, value);
}

void KeptSettings::setLines(const QString& key, const QStringList& value) {
    m_settings.setValue(key, value);
}

void KeptSettings::setBytes(const QString& key, const QByteArray& value) {
    m_settings.setValue(key, value);
}

std::optional<Ranges> rangesNamed(const QString& word) {
    if (word == "today") return Ranges::Today;
    if (word == "designed") return Ranges::Designed;
    return std::nullopt;
}

Ranges keptRanges() {
    // A missing key gives an empty word, which rangesNamed does not know, so the first run falls
    // to Designed.
    return rangesNamed(KeptSettings().text("ranges")).value_or(Ranges::Designed);
}

void keepRanges(Ranges ranges) {
    KeptSettings().setText("ranges", ranges == Ranges::Today ? "today" : "designed");
}

} // namespace herdcalc
