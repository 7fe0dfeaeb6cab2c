/*
 * Writes an operation as JSON and reads it back, each setting under the key its table gives it.
 * Reading goes lots, timing, line; each helper returns a finished value or throws a Refusal, which
 * operationFromJson() catches and turns into its error text. The operation is built in a local
 * variable, so a refused file yields nothing half read. Both directions walk timingSettings() and
 * lineSettings(), so a setting added to a table is written and demanded without a change here.
 */
#include "operationfile.h"

#include "keptsettings.h"
#include "widgettext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace herdcalc {

namespace {

// Compared for equality on reading, so a new number here refuses every file written under the old
// one.
constexpr int kFormat = 1;

// Pads with zeros to the widths dateOf() demands: 1 May 2026 becomes "2026-05-01", where
// "2026-5-1" would be refused.
QString fileDate(const CalendarDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year, 4, 10, QChar('0'))
        .arg(date.month, 2, 10, QChar('0'))
        .arg(date.day, 2, 10, QChar('0'));
}

// "2026-05-01" as it stands; none when it is not three numbers so joined.
std::optional<CalendarDate> dateOf(const QString& text) {
    // Looks at the form alone: "2026-02-30" gets through, and whether there is such a day is for
    // the caller to ask.
    const QStringList parts = text.split('-');
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2)
        return std::nullopt;
    bool ok[3];
    const CalendarDate date{parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2]) return std::nullopt;
    return date;
}

// A refusal of the file: why, and none.
struct Refusal {
    QString why;
};

QString lotName(const OperationLot& lot) {
    return QStringLiteral("the lot \"%1\"").arg(QString::fromStdString(lot.name));
}

// Checks the JSON's form first and the lot's values last, since lotProblem() needs a complete lot.
// The name is read first because every later refusal quotes it.
OperationLot readLot(const QJsonValue& value, const TRegionalSettings& regional) {
    if (!value.isObject() || !value.toObject().value("case").isString())
        throw Refusal{"a lot has no case name"};
    const QJsonObject object = value.toObject();
    OperationLot lot;
    lot.name = object.value("case").toString().toStdString();
    // A missing list, or something that is not a list, reads as an empty one and is refused by the
    // count.
    const QJsonArray positions = object.value("positions").toArray();
    if (positions.size() != kInputCount) throw Refusal{lotName(lot) + " does not hold 22 inputs"};
    for (int i = 0; i < kInputCount; ++i) {
        // toInteger() gives the default for anything but a whole number, and INT64_MIN lies below
        // INT32_MIN, so one range test refuses "12", 3.5 and 3000000000 alike, before the cast
        // could cut a value short.
        const qint64 position = positions[i].toInteger(INT64_MIN);
        if (position < INT32_MIN || position > INT32_MAX)
            throw Refusal{lotName(lot) + " holds an input that is not a whole number"};
        lot.positions[i] = static_cast<int32_t>(position);
    }
    const QString ranges = object.value("ranges").toString();
    // Both words are checked here because the choice below takes whatever is not "today" as
    // designed.
    if (ranges != "today" && ranges != "designed")
        throw Refusal{lotName(lot) + " names no ranges (\"today\" or \"designed\")"};
    lot.ranges = ranges == "today" ? Ranges::Today : Ranges::Designed;
    const QString start = object.value("start").toString();
    const std::optional<CalendarDate> date = dateOf(start);
    if (!date || !isCalendarDay(*date))
        throw Refusal{lotName(lot) + " starts on \"" + start + "\", which is not a date"};
    lot.start = *date;
    const QJsonValue included = object.value("included");
    // A file may leave the key out, and the lot then counts as included; a null or a number in its
    // place is refused.
    if (!included.isUndefined() && !included.isBool())
        throw Refusal{lotName(lot) + " is neither included nor left out"};
    lot.included = included.toBool(true);
    // The checks the window makes: the years, every input within its ranges.
    if (const std::optional<std::string> problem = lotProblem(lot, regional)) {
        // The problem is a sentence of its own, but the caller sets it after a colon and adds the
        // full stop: "Too many head." becomes "too many head".
        QString why = qs(*problem);
        why[0] = why[0].toLower();
        if (why.endsWith('.')) why.chop(1);
        throw Refusal{why};
    }
    return lot;
}

// Looks for the file's word among the keys of the four times. Monthly counts only where the
// setting allows it, the same rule by which the settings panel fills its boxes.
CashTiming readTiming(const QJsonObject& timing) {
    CashTiming read;
    for (const TimingSetting& setting : timingSettings()) {
        const QString key = timing.value(setting.key).toString();
        bool found = false;
        for (const PaidWhen when :
             {PaidWhen::AtStart, PaidWhen::Monthly, PaidWhen::Spread, PaidWhen::AtEnd})
            if (key == paidWhenKey(when) && (setting.monthly || when != PaidWhen::Monthly)) {
                read.*setting.when = when;
                found = true;
            }
        if (!found)
            throw Refusal{QStringLiteral("the timing of %1 is \"%2\", which its box does not offer")
                              .arg(QString(setting.caption).toLower(), key)};
    }
    return read;
}

OperatingLine readLine(const QJsonObject& line, const TRegionalSettings& regional) {
    OperatingLine read;
    for (const LineSetting& setting : lineSettings()) {
        const QString text = line.value(setting.key).toString();
        // Read by the form the settings are kept in, not by the regional one, which serves only
        // the limits in the messages.
        const std::optional<double> value = KeptSettings::numberOf(text);
        const QString named = QStringLiteral("the %1 \"%2\"").arg(setting.name, text);
        // NaN compares false with both limits and would pass the tests below, so it has to be
        // stopped here.
        if (!value || !std::isfinite(*value)) throw Refusal{named + " is not a number"};
        // The file holds the stored value, the limits are in the units of the box: with a scale of
        // 100, a stored 0.085 is tested as 8.5. What is kept is the stored value, unscaled.
        const double shown = *value * setting.scale;
        const auto limit = [&](double v) {
            return setting.money ? qs(moneyText(v, 0, 0, regional))
                                 : qs(numberText(v, 0, 0, regional)) + " %";
        };
        if (shown < setting.least)
            throw Refusal{named + " is below its least, " + limit(setting.least)};
        if (shown > setting.most)
            throw Refusal{named + " is above its most, " + limit(setting.most)};
        read.*setting.value = *value;
    }
    return read;
}

} // namespace

// Writes every key that reading asks for, "included" too, though a file may lack it.
QByteArray operationToJson(const Operation& operation) {
    QJsonArray lots;
    for (const OperationLot& lot : operation.lots) {
        QJsonArray positions;
        for (int i = 0; i < kInputCount; ++i)
            positions.append(static_cast<qint64>(lot.positions[i]));
        lots.append(QJsonObject{{"case", QString::fromStdString(lot.name)},
                                {"positions", positions},
                                {"ranges", lot.ranges == Ranges::Today ? "today" : "designed"},
                                {"start", fileDate(lot.start)},
                                {"included", lot.included}});
    }
    QJsonObject timing;
    for (const TimingSetting& setting : timingSettings())
        timing[setting.key] = paidWhenKey(operation.timing.*setting.when);
    QJsonObject line;
    for (const LineSetting& setting : lineSettings())
        line[setting.key] = KeptSettings::textOf(operation.line.*setting.value);
    const QJsonObject root{
        {"herdcalcOperation", kFormat}, {"lots", lots}, {"timing", timing}, {"line", line}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<Operation> operationFromJson(const QByteArray& bytes,
                                           const TRegionalSettings& regional, QString* error) {
    // The caller may pass no error string; the result alone then tells of the refusal.
    const auto fail = [error](const QString& why) -> std::optional<Operation> {
        if (error) *error = why;
        return std::nullopt;
    };
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (document.isNull())
        return fail("it is not a HerdCalc operation (" + parse.errorString() + ")");
    const QJsonObject root = document.object();
    // A missing or non-numeric format reads as 0, which is not kFormat. An empty list of lots is
    // accepted.
    if (root.value("herdcalcOperation").toInt() != kFormat || !root.value("lots").isArray())
        return fail("it is not a HerdCalc operation");
    try {
        Operation operation;
        for (const QJsonValue& value : root.value("lots").toArray())
            operation.lots.push_back(readLot(value, regional));
        operation.timing = readTiming(root.value("timing").toObject());
        operation.line = readLine(root.value("line").toObject(), regional);
        return operation;
    } catch (const Refusal& refusal) {
        return fail(refusal.why);
    }
}

} // namespace herdcalc
