/*
 * Builds one box for each entry of timingSettings() and lineSettings() and keeps the boxes in the
 * tables' order, so a box's place in m_timing or m_line is also its setting's place. A user's edit
 * goes out as that place and the new value; showOperation() brings values back in by the same
 * places. Line values are shown multiplied by the setting's scale and sent divided by it. The
 * panel does not hold the operation, so its owner has to store an edit.
 */
#include "operationsettings.h"

#include "numberfield.h"
#include "problemlabel.h"
#include "widgettext.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace herdcalc {

namespace {

// The order in which a timing box lists its choices; each item carries its value as data, so the
// order can change without harm to what is shown or sent.
constexpr PaidWhen kWhens[] = {PaidWhen::AtStart, PaidWhen::Monthly, PaidWhen::Spread,
                               PaidWhen::AtEnd};

} // namespace

// The problem label must exist already, as each line field is handed to it while it is made.
OperationSettingsPanel::OperationSettingsPanel(ProblemLabel* problems, QWidget* parent)
    : QWidget(parent) {
    setObjectName("operationSettings");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(createTiming());
    column->addWidget(createLine(problems));
    column->addStretch();
}

QWidget* OperationSettingsPanel::createTiming() {
    auto* group = new QGroupBox("When the money moves", this);
    group->setObjectName("operationTiming");
    auto* form = new QFormLayout(group);
    auto* fixed = new QLabel("Cattle: bought on the start day. Sales: on the sale day, net of "
                             "commission, death loss as fewer head sold. Transport to market: "
                             "on the sale day, a row of its own.",
                             group);
    fixed->setObjectName("operationTimingFixed");
    fixed->setWordWrap(true);
    form->addRow(fixed);
    for (const TimingSetting& setting : timingSettings()) {
        auto* combo = new QComboBox(group);
        // The name counts from the boxes made so far, so the first is "operationTiming0"; the box
        // joins m_timing only at the end of the loop.
        combo->setObjectName(QStringLiteral("operationTiming%1").arg(m_timing.size()));
        combo->setAccessibleName(QString(setting.caption) + ", paid");
        combo->setToolTip(
            QStringLiteral("When %1 is paid.").arg(QString(setting.caption).toLower()));
        // Monthly is left out where the setting does not allow it, so a place in the list is not
        // the value of PaidWhen and the item's data has to be read instead.
        for (const PaidWhen when : kWhens)
            if (setting.monthly || when != PaidWhen::Monthly)
                combo->addItem(paidWhenName(when), static_cast<int>(when));
        const int index = static_cast<int>(m_timing.size());
        // activated comes from the user's choice alone, so showOperation() can set the box without
        // the change coming back as an edit.
        connect(combo, &QComboBox::activated, this, [this, combo, index] {
            emit timingEdited(index, static_cast<PaidWhen>(combo->currentData().toInt()));
        });
        form->addRow(QString(setting.caption) + ":", combo);
        m_timing.push_back(combo);
    }
    return group;
}

QWidget* OperationSettingsPanel::createLine(ProblemLabel* problems) {
    auto* group = new QGroupBox("The operating line", this);
    group->setObjectName("operationLine");
    auto* form = new QFormLayout(group);
    for (const LineSetting& setting : lineSettings()) {
        // A key such as "abc" gives the field the name "operationAbc".
        const QString name = QStringLiteral("operation%1%2")
                                 .arg(QChar(setting.key[0]).toUpper(), QString(setting.key).mid(1));
        auto* field = new NumberField(name.toLatin1().constData(), setting.name, group);
        const QString caption = QString(setting.name) + (setting.money ? ", $" : ", %");
        field->setAccessibleName(caption);
        field->setMaximumWidth(130);
        field->setLimits(setting.money
                             ? NumberField::Limits::ofMoney(setting.least, setting.most)
                             : NumberField::Limits::between(setting.least, setting.most, " %"));
        // These handlers keep a reference to the setting, so the table lineSettings() gives has to
        // outlive the fields.
        field->setInForcePhrase([field, &setting](std::optional<double> value) {
            return "the figures use " +
                   (setting.money
                        ? qs(moneyText(value.value_or(0), 0, 2, field->regional()))
                        : qs(numberText(value.value_or(0), 0, 2, field->regional())) + " %");
        });
        const int index = static_cast<int>(m_line.size());
        connect(field, &NumberField::valueEdited, this, [this, field, index, &setting] {
            // Without a value nothing is sent, and the operation keeps the last one it was given.
            // With a scale of 100, a typed 8.5 goes out as 0.085.
            if (const std::optional<double> value = field->value())
                emit lineEdited(index, *value / setting.scale);
        });
        problems->watch(field);
        form->addRow(caption + ":", field);
        m_line.push_back(field);
    }
    // The tips go by place: opening cash, limit, rate, minimum balance. A change of the order in
    // lineSettings() has to be followed here, and the table needs at least four entries.
    m_line[0]->setToolTip("The operation's own cash on the first day; the line is drawn when "
                          "cash would fall below the minimum balance.");
    m_line[1]->setToolTip("The most the lender will lend: a month over it is red.");
    m_line[2]->setToolTip("The line's yearly rate, charged day by day (actual/365) on what is "
                          "drawn; the first lot's rate until one is typed.");
    m_line[3]->setToolTip("The cash kept in the account; below it the line is drawn.");
    return group;
}

void OperationSettingsPanel::setRegional(const TRegionalSettings& regional) {
    for (NumberField* field : m_line)
        field->setRegional(regional);
}

// findData() gives -1 for a time the box does not offer, which leaves the box blank.
void OperationSettingsPanel::showOperation(const Operation& operation) {
    for (size_t i = 0; i < m_timing.size(); ++i)
        m_timing[i]->setCurrentIndex(
            m_timing[i]->findData(static_cast<int>(operation.timing.*timingSettings()[i].when)));
    for (size_t i = 0; i < m_line.size(); ++i)
        m_line[i]->setValue(operation.line.*lineSettings()[i].value * lineSettings()[i].scale);
}

void OperationSettingsPanel::showRate(double rate) {
    for (size_t i = 0; i < m_line.size(); ++i)
        if (lineSettings()[i].value == &OperatingLine::rate) m_line[i]->setValue(rate * 100);
}

} // namespace herdcalc
