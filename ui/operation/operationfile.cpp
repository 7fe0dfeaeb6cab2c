#include "operationfile.h"

#include "keptsettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace herdcalc {

namespace {

constexpr int kFormat = 1;

// The timing's fields by name, in one table for writing and reading.
struct TimingField {
    const char* name;
    PaidWhen CashTiming::*when;
};
constexpr TimingField kTimingFields[] = {
    {"pasture", &CashTiming::pasture}, {"vet", &CashTiming::vet},
    {"tax", &CashTiming::tax},         {"transportToPasture", &CashTiming::transportToPasture},
    {"fencing", &CashTiming::fencing}, {"fuel", &CashTiming::fuel},
    {"salt", &CashTiming::salt},       {"labor", &CashTiming::labor},
    {"misc", &CashTiming::misc},
};
const char* const kWhen[] = {"start", "monthly", "spread", "end"};

struct LineField {
    const char* name;
    double OperatingLine::*value;
};
constexpr LineField kLineFields[] = {{"openingCash", &OperatingLine::openingCash},
                                     {"limit", &OperatingLine::limit},
                                     {"rate", &OperatingLine::rate},
                                     {"minimumCash", &OperatingLine::minimumCash}};

QString dateText(const CalendarDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year, 4, 10, QChar('0'))
        .arg(date.month, 2, 10, QChar('0'))
        .arg(date.day, 2, 10, QChar('0'));
}

std::optional<CalendarDate> dateOf(const QString& text) {
    const QStringList parts = text.split('-');
    if (parts.size() != 3) return std::nullopt;
    bool ok[3];
    const CalendarDate date{parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2] || date.year < 1900 || date.year > 2199 || date.month < 1 ||
        date.month > 12 || date.day < 1 || date.day > 31)
        return std::nullopt;
    return date;
}

} // namespace

QByteArray operationToJson(const Operation& operation) {
    QJsonArray lots;
    for (const OperationLot& lot : operation.lots) {
        QJsonArray positions;
        for (int i = 0; i < kInputCount; ++i)
            positions.append(static_cast<qint64>(lot.positions[i]));
        lots.append(QJsonObject{{"case", QString::fromStdString(lot.name)},
                                {"positions", positions},
                                {"ranges", lot.ranges == Ranges::Today ? "today" : "designed"},
                                {"start", dateText(lot.start)},
                                {"included", lot.included}});
    }
    QJsonObject timing;
    for (const TimingField& field : kTimingFields)
        timing[field.name] = kWhen[static_cast<int>(operation.timing.*field.when)];
    QJsonObject line;
    for (const LineField& field : kLineFields)
        line[field.name] = KeptSettings::textOf(operation.line.*field.value);
    const QJsonObject root{
        {"herdcalcOperation", kFormat}, {"lots", lots}, {"timing", timing}, {"line", line}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<Operation> operationFromJson(const QByteArray& bytes, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<Operation> {
        if (error) *error = why;
        return std::nullopt;
    };
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (document.isNull())
        return fail("it is not a HerdCalc operation (" + parse.errorString() + ")");
    const QJsonObject root = document.object();
    if (root.value("herdcalcOperation").toInt() != kFormat)
        return fail("it is not a HerdCalc operation");
    Operation operation;
    for (const QJsonValue& value : root.value("lots").toArray()) {
        const QJsonObject object = value.toObject();
        OperationLot lot;
        lot.name = object.value("case").toString().toStdString();
        const QJsonArray positions = object.value("positions").toArray();
        if (positions.size() != kInputCount)
            return fail(QStringLiteral("the lot \"%1\" does not hold 22 inputs")
                            .arg(QString::fromStdString(lot.name)));
        for (int i = 0; i < kInputCount; ++i) {
            const qint64 position = positions[i].toInteger(INT64_MIN);
            if (position < INT32_MIN || position > INT32_MAX)
                return fail(QStringLiteral("the lot \"%1\" holds an input that is not a number")
                                .arg(QString::fromStdString(lot.name)));
            lot.positions[i] = static_cast<int32_t>(position);
        }
        lot.ranges =
            object.value("ranges").toString() == "today" ? Ranges::Today : Ranges::Designed;
        const std::optional<CalendarDate> start = dateOf(object.value("start").toString());
        if (!start)
            return fail(QStringLiteral("the lot \"%1\" has no start date")
                            .arg(QString::fromStdString(lot.name)));
        lot.start = *start;
        lot.included = object.value("included").toBool(true);
        operation.lots.push_back(lot);
    }
    const QJsonObject timing = root.value("timing").toObject();
    for (const TimingField& field : kTimingFields)
        for (int w = 0; w < 4; ++w)
            if (timing.value(field.name).toString() == kWhen[w])
                operation.timing.*field.when = static_cast<PaidWhen>(w);
    const QJsonObject line = root.value("line").toObject();
    for (const LineField& field : kLineFields)
        if (const std::optional<double> value =
                KeptSettings::numberOf(line.value(field.name).toString()))
            operation.line.*field.value = *value;
    return operation;
}

} // namespace herdcalc
