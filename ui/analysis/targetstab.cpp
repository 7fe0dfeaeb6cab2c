#include "targetstab.h"

#include "analysis.h"
#include "budget.h"
#include "numberreader.h"
#include "widgettext.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace herdcalc {

namespace {

// The figures beside the table, in their order: object name and caption.
struct Figure {
    const char* name;
    const char* caption;
};
constexpr Figure kFigures[] = {
    {"purchasePricePerCwt", "Purchase price per cwt"},
    {"sellingPricePerCwt", "Selling price per cwt"},
    {"breakevenSellingPricePerCwt", "Breakeven selling price per cwt"},
    {"breakevenPurchasePricePerCwt", "Breakeven purchase price per cwt"},
    {"valueOfGain", "Value of gain per lb"},
    {"costOfGain", "Cost per pound of gain"},
    {"gainMargin", "Margin of value over cost of gain per lb"},
};

enum Column { InputColumn, NowColumn, NeededColumn, ChangeColumn, ColumnCount };

} // namespace

TargetsTab::TargetsTab(QWidget* parent) : QWidget(parent) {
    setObjectName("targetsTab");
    createControls();
    connect(m_targetEdit, &QLineEdit::textEdited, this, [this] {
        readTarget();
        refresh();
    });
}

void TargetsTab::createControls() {
    m_targetEdit = new QLineEdit("0", this);
    m_targetEdit->setObjectName("targetEdit");
    m_targetEdit->setAccessibleName("Target net return per head, $");
    m_targetError = fieldMessageLabel("targetError", this);
    QLabel* targetLabel =
        buddyLabel("&Target net return per head, $ (0 is breakeven):", m_targetEdit, this);

    m_table = new QTableWidget(static_cast<int>(targetInputs().size()), ColumnCount, this);
    m_table->setObjectName("targetsTable");
    m_table->setAccessibleName("Values needed for the target");
    m_table->setHorizontalHeaderLabels({"Input", "Now", "Needed", "Change"});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(InputColumn, QHeaderView::Stretch);
    for (int column = NowColumn; column < ColumnCount; ++column)
        m_table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        m_table->setItem(row, InputColumn,
                         new QTableWidgetItem(qs(inputSpec(targetInputs()[row]).caption)));
        for (int column = NowColumn; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
    }

    m_figures = new QWidget(this);
    auto* form = new QFormLayout(m_figures);
    for (const Figure& figure : kFigures)
        addFigure(figure.name, figure.caption);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    auto* top = new QHBoxLayout;
    top->addWidget(targetLabel);
    top->addWidget(m_targetEdit);
    top->addWidget(m_targetError, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_table, 3);
    middle->addWidget(m_figures, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
}

QLabel* TargetsTab::addFigure(const char* name, const QString& caption) {
    auto* value = new QLabel(m_figures);
    value->setObjectName(name);
    value->setTextFormat(Qt::PlainText);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setAccessibleName(caption);
    static_cast<QFormLayout*>(m_figures->layout())->addRow(caption + ":", value);
    return value;
}

void TargetsTab::readTarget() {
    const RealReading r = readReal(m_targetEdit->text().toStdString(), m_regional.decimalSeparator);
    if (r.status != RealReading::Status::Ok || std::abs(r.value) > 1e7) {
        // The last target that could be read stays in force.
        m_targetError->setText(QStringLiteral("Type dollars per head, for example 25 or -10%1 5.")
                                   .arg(qs(m_regional.decimalSeparator)));
        return;
    }
    m_targetError->clear();
    m_target = r.value;
}

void TargetsTab::showCase(const TInputSet& inputs, const TRegionalSettings& regional) {
    m_inputs = inputs;
    m_regional = regional;
    refresh();
}

void TargetsTab::refresh() {
    fillTable();
    fillFigures();
}

void TargetsTab::fillTable() {
    const std::string& separator = m_regional.decimalSeparator;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const int key = targetInputs()[row];
        const InputSpec& input = inputSpec(key);
        const int32_t now = m_inputs[key];
        const std::optional<int32_t> needed = neededPosition(m_inputs, key, m_target);
        m_table->item(row, NowColumn)->setText(qs(editText(input, now, separator)));
        if (!needed) {
            m_table->item(row, NeededColumn)->setText("not reachable");
            m_table->item(row, ChangeColumn)->setText("—");
            continue;
        }
        m_table->item(row, NeededColumn)->setText(qs(editText(input, *needed, separator)));
        const int32_t change = *needed - now;
        m_table->item(row, ChangeColumn)
            ->setText(change == 0 ? QStringLiteral("none")
                                  : (change > 0 ? "+" : "−") +
                                        qs(editText(input, std::abs(change), separator)));
    }
}

void TargetsTab::fillFigures() {
    const TBudgetResults results = computeBudget(m_inputs);
    auto money = [this](double value) { return qs(moneyText(value, 0, 2, m_regional)); };
    auto set = [this](const char* name, const QString& text) {
        m_figures->findChild<QLabel*>(name)->setText(text);
    };
    const double purchPrice =
        calculationValue(inputSpec(InputKey::purchPrice), m_inputs.purchPrice);
    const double sellPrice = calculationValue(inputSpec(InputKey::sellPrice), m_inputs.sellPrice);
    set("purchasePricePerCwt", money(perHundredweight(purchPrice)));
    set("sellingPricePerCwt", money(perHundredweight(sellPrice)));
    set("breakevenSellingPricePerCwt", money(perHundredweight(results.BreakPP)));
    set("breakevenPurchasePricePerCwt", money(perHundredweight(results.BreakSP)));
    set("costOfGain", money(results.costLbGain));
    const std::optional<double> value = valueOfGain(m_inputs, results);
    set("valueOfGain", value ? money(*value) : QStringLiteral("—"));
    set("gainMargin", value ? money(*value - results.costLbGain) : QStringLiteral("—"));
}

} // namespace herdcalc
