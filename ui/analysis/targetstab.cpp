/*
 * Shows, for one case, the range of each listed input that meets a target net return per head,
 * with breakevens, gain figures, the best sale day and a budget below. The widgets and table items
 * are built once, in createControls; after that a new case or an edited target stores its value
 * and calls refresh, which rewrites the texts from m_case and m_target. Labels are found by object
 * name, so the names in kFigures tie the building, filling and printing together. The printed page
 * takes its table and figures from the widgets, so it shows what the last refresh left there.
 */
#include "targetstab.h"

#include "budgetlines.h"
#include "budgettext.h"
#include "numberfield.h"
#include "numberreader.h"
#include "problemlabel.h"
#include "seasontext.h"
#include "statictextdelegate.h"
#include "widgettext.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace herdcalc {

namespace {

// The figures beside the table, in their order: object name and caption.
struct Figure {
    // The label's object name. The code that fills the labels and sets their tips uses what
    // findChild returns without a null check, so a name changed here must change there too.
    const char* name;
    const char* caption;
};
// The order here is the order of the rows on screen and of the lines on the printed page. A name
// that starts with "breakeven" also gets a second label for the main window's figure.
constexpr Figure kFigures[] = {
    {"purchasePricePerCwt", "Purchase price per cwt"},
    {"sellingPricePerCwt", "Selling price per cwt"},
    {"breakevenSellingPricePerCwt", "Breakeven selling price per cwt (exact)"},
    {"breakevenPurchasePricePerCwt", "Breakeven purchase price per cwt (exact)"},
    {"valueOfGain", "Value of a pound of pay-weight gain"},
    {"costOfGain", "Cost of a pound of pay-weight gain"},
    {"gainMargin", "Margin per pound of pay-weight gain"},
    {"bestDayToSell", "Best day to sell"},
};

// Why the exact breakevens differ from the main window's, one sentence each.
constexpr char kSellingTip[] =
    "The main window charges death loss and commission at today's selling price; the exact "
    "figure charges them at the breakeven price itself, so the case makes nothing there.";
constexpr char kPurchaseTip[] =
    "The main window charges interest on today's purchase price; the exact figure charges it on "
    "the breakeven price itself, so the case makes nothing there.";
constexpr char kGainTip[] =
    "Pay-weight gain is the sale weight after both shrinks less the purchase weight; the main "
    "window's cost per pound of gain divides by the gain before shrink.";

// The columns from NowColumn on are filled from an array indexed by column - NowColumn, so their
// order here must match the order of the texts in fillTable. ColumnCount must stay last.
enum Column { InputColumn, NowColumn, FromColumn, ToColumn, ChangeColumn, ColumnCount };

} // namespace

// The controls come first because the connection needs m_targetEdit, which createControls makes.
TargetsTab::TargetsTab(QWidget* parent) : QWidget(parent) {
    setObjectName("targetsTab");
    createControls();
    connect(m_targetEdit, &NumberField::valueEdited, this, [this] {
        // A field without a value counts as a target of 0, which is breakeven.
        m_target = m_targetEdit->value().value_or(0);
        // Refreshed before the signal goes out, so a directly connected slot finds the tab already
        // at the new target.
        refresh();
        emit targetChanged(m_target);
    });
}

void TargetsTab::createControls() {
    m_targetEdit = new NumberField("targetEdit", "Target net return per head", this);
    m_targetEdit->setAccessibleName("Target net return per head, $");
    m_targetEdit->setValue(0);
    // The limits are the same on both sides of 0: a negative target asks how far an input may move
    // before the loss per head passes that amount.
    m_targetEdit->setLimits(NumberField::Limits::ofMoney(-kMostTarget, kMostTarget, " a head"));
    // The phrase is made when it is asked for, from m_case as it is then, so the amount follows
    // the regional settings of the latest case.
    m_targetEdit->setInForcePhrase([this](std::optional<double> target) {
        return "the table shows the target " +
               qs(moneyText(target.value_or(0), 0, 2, m_case.regional));
    });
    m_targetError = new ProblemLabel("targetError", this);
    m_targetError->setWordWrap(false);
    m_targetError->watch(m_targetEdit);
    QLabel* targetLabel =
        buddyLabel("&Target net return per head, $ (0 is breakeven):", m_targetEdit, this);
    m_tableCaption = new QLabel(this);
    m_tableCaption->setObjectName("targetCaption");
    m_tableCaption->setTextFormat(Qt::PlainText);

    // Row i stands for targetInputs()[i], here and in fillTable; the list must keep its order and
    // length for the life of the table.
    m_table = new QTableWidget(static_cast<int>(targetInputs().size()), ColumnCount, this);
    m_table->setObjectName("targetsTable");
    m_table->setAccessibleName("Positions that meet the target");
    m_table->setHorizontalHeaderLabels({"Input", "Now", "Meets the target from", "to", "Change"});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table is the delegate's parent and so deletes it; setItemDelegate alone does not take
    // ownership. The constructor also takes over the drawing of the table's grid.
    m_table->setItemDelegate(new StaticTextDelegate(m_table));
    // The input names take the width that is left. The other columns start as wide as their
    // headers and are widened in setCell; ResizeToContents would have the header measure the cells
    // itself.
    m_table->horizontalHeader()->setSectionResizeMode(InputColumn, QHeaderView::Stretch);
    for (int column = NowColumn; column < ColumnCount; ++column) {
        m_table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Interactive);
        m_table->setColumnWidth(column, m_table->horizontalHeader()->sectionSizeHint(column));
    }
    // One height for each row, set from the font, which the fixed height of the table below is
    // worked out from.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    // Each cell gets its item here, since setCell uses item() without a null check. The names in
    // the first column are written only now, while the other columns stay empty until fillTable.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const InputSpec& input = inputSpec(targetInputs()[row]);
        auto* name = new QTableWidgetItem(qs(input.shortName));
        name->setToolTip(qs(input.caption));
        m_table->setItem(row, InputColumn, name);
        for (int column = NowColumn; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
    }

    m_figures = new QWidget(this);
    // Opaque: a figure that changes repaints this panel, not the window under it.
    m_figures->setAutoFillBackground(true);
    // The form must be the panel's layout before the first addFigure, which casts
    // m_figures->layout() to QFormLayout.
    auto* form = new QFormLayout(m_figures);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (const Figure& figure : kFigures)
        addFigure(figure.name, figure.caption);
    // The tips can only be set after the loop above has made the labels they are looked up by.
    m_figures->findChild<QLabel*>("breakevenSellingPricePerCwt")->setToolTip(kSellingTip);
    m_figures->findChild<QLabel*>("breakevenPurchasePricePerCwt")->setToolTip(kPurchaseTip);
    for (const char* name : {"valueOfGain", "costOfGain", "gainMargin"})
        m_figures->findChild<QLabel*>(name)->setToolTip(kGainTip);
    m_figures->findChild<QLabel*>("bestDayToSell")
        ->setToolTip("The sale day with the highest net return per head: over the case's own "
                     "days, gain and price while the Season tab is as it starts; else over the "
                     "Season tab's grazing periods and prices by sale date, beside the case's "
                     "own day under them. With the price slide set above the tabs.");

    auto* top = new QHBoxLayout;
    top->addWidget(targetLabel);
    top->addWidget(m_targetEdit);
    top->addWidget(m_targetError, 1);
    // The table as tall as its rows and as wide as the tab, the figures under
    // it: a fixed height, so that a new text in a cell lays out nothing.
    m_table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Header, rows, both frame edges and a horizontal scroll bar. The bar's room is kept even
    // while it is hidden, so when widened columns bring it up it does not cover the last row. With
    // a header of 24, ten rows of 24, a frame of 1 and a bar of 16 that is 24 + 240 + 2 + 16 =
    // 282.
    m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height() +
                            m_table->rowCount() * m_table->verticalHeader()->defaultSectionSize() +
                            2 * m_table->frameWidth() +
                            m_table->horizontalScrollBar()->sizeHint().height());
    // Under the table, scrolled where the tab is short: the figures, then
    // the budget line by line.
    auto* lower = new QWidget(this);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(m_figures);
    lowerLayout->addWidget(new QLabel("<b>Budget per head</b>", lower));
    // createBudget also makes m_budgetNote, so it has to run before the note is added on the next
    // line.
    lowerLayout->addWidget(createBudget(lower));
    lowerLayout->addWidget(m_budgetNote);
    lowerLayout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(lower);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tableCaption);
    layout->addWidget(m_table);
    // The scroll area alone has a stretch factor, so it takes the spare height while the table
    // above keeps its own.
    layout->addWidget(scroll, 1);
}

// Builds the empty budget table and, as a side effect, the note that goes under it; the caller
// places both. The row count is fixed here, and fillBudget uses item() unchecked, so budgetRows
// must not return more than kBudgetItemCount + 1 rows.
QTableWidget* TargetsTab::createBudget(QWidget* parent) {
    m_budget = new QTableWidget(kBudgetItemCount + 1, 3, parent);
    m_budget->setObjectName("targetsBudget");
    m_budget->setAccessibleName("Budget per head");
    m_budget->setHorizontalHeaderLabels({"Line", "How", "Amount"});
    m_budget->verticalHeader()->hide();
    m_budget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_budget->setItemDelegate(new StaticTextDelegate(m_budget));
    m_budget->setToolTip("How the net return per head is made: the sale value less the cattle and "
                         "each cost of the gain, every line to the cent; the lines add up to the "
                         "net return.");
    m_budget->verticalHeader()->setDefaultSectionSize(m_budget->fontMetrics().height() + 6);
    m_budget->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_budget->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_budget->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    // Wide enough for a loss of eight digits before the point, so the column never has to follow
    // its figures. The extra 12 covers the 9 pixels the delegate keeps from the text: 4 on each
    // side and 1 for the grid.
    m_budget->setColumnWidth(2, m_budget->fontMetrics().horizontalAdvance("($10,000,000.00)") + 12);
    for (int row = 0; row < m_budget->rowCount(); ++row)
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem;
            if (column == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_budget->setItem(row, column, item);
        }
    // The table is shown at its full height and has no vertical bar of its own; the scroll area
    // around it does the scrolling.
    m_budget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_budget->setFixedHeight(m_budget->horizontalHeader()->sizeHint().height() +
                             m_budget->rowCount() *
                                 m_budget->verticalHeader()->defaultSectionSize() +
                             2 * m_budget->frameWidth());
    m_budgetNote = new QLabel(parent);
    m_budgetNote->setObjectName("targetsBudgetNote");
    m_budgetNote->setTextFormat(Qt::PlainText);
    m_budgetNote->setWordWrap(true);
    return m_budget;
}

// Rewrites the budget from m_case alone, so a new target leaves its lines as they were. Only texts
// that differ are set.
void TargetsTab::fillBudget() {
    const std::vector<BudgetRow> rows = budgetRows(m_case);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const QString texts[] = {rows[row].caption, rows[row].detail, rows[row].amount};
        for (int column = 0; column < 3; ++column)
            if (m_budget->item(row, column)->text() != texts[column])
                m_budget->item(row, column)->setText(texts[column]);
    }
    const QString note = totalCostNote(m_case);
    if (m_budgetNote->text() != note) m_budgetNote->setText(note);
}

// A figure is a row of the form: its value, and for a breakeven the main
// window's own figure beside it.
QLabel* TargetsTab::addFigure(const char* name, const QString& caption) {
    auto* value = new QLabel(m_figures);
    value->setObjectName(name);
    value->setTextFormat(Qt::PlainText);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed size, as wide as the widest figure: a new figure repaints its
    // label and lays out nothing (a label of fixed size asks no layout).
    const QString widest =
        QString(name) == "bestDayToSell"
            ? QStringLiteral("under the Season tab's periods and prices: day 365, ($10,000.00); "
                             "your day 365: ($10,000.00)")
            : QStringLiteral("— (no pay-weight gain)");
    // A text wider than the sample would be cut off, since the label cannot grow. Whoever
    // lengthens a wording in bestDayText or fillFigures must lengthen the sample with it.
    value->setFixedSize(value->fontMetrics().horizontalAdvance(widest) + 4,
                        value->sizeHint().height());
    value->setAccessibleName(caption);
    auto* field = new QWidget(m_figures);
    auto* row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(value);
    // The second label's name is the figure's name with "MainWindow" added. fillFigures writes to
    // it under that name, and writeDocument uses its absence to tell that a figure has no main
    // window counterpart.
    if (QString(name).startsWith("breakeven")) {
        auto* mainWindow = new QLabel(field);
        mainWindow->setObjectName(QString(name) + "MainWindow");
        mainWindow->setTextFormat(Qt::PlainText);
        mainWindow->setAccessibleName(caption + ", main window");
        mainWindow->setFixedSize(
            mainWindow->fontMetrics().horizontalAdvance("main window: ($10,000,000.00)") + 4,
            mainWindow->sizeHint().height());
        row->addWidget(mainWindow);
    }
    static_cast<QFormLayout*>(m_figures->layout())->addRow(caption + ":", field);
    return value;
}

// The case is stored first because the refresh, and the target field's phrase, read it from
// m_case.
void TargetsTab::showCase(const AnalysisCase& shown) {
    m_case = shown;
    m_targetEdit->setRegional(shown.regional);
    refresh();
}

// Rewrites all the texts that depend on the case or the target. The steps share only m_case and
// m_target, so none relies on another having run.
void TargetsTab::refresh() {
    m_tableCaption->setText("Net return per head of at least " +
                            qs(moneyText(m_target, 0, 2, m_case.regional)));
    fillTable();
    fillFigures();
    fillBudget();
}

void TargetsTab::fillTable() {
    const TRegionalSettings& rs = m_case.regional;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const int key = targetInputs()[row];
        // The limits are taken under the case's own ranges, the same ones given to targetRange;
        // otherwise an end at the limit would not be recognised below.
        const InputSpec& input = inputSpec(key, m_case.ranges);
        const TargetRange range =
            targetRange(m_case.inputs, key, m_target, m_case.slide, m_case.ranges);
        auto valueText = [&](int32_t position) {
            return qs(inputValueText(input, shownValue(input, position), 0, rs));
        };
        // An end that is missing means that the target can't be reached. An end that equals the
        // input's own limit is no real bound: with limits of 0 and 500, a top end of 500 reads "no
        // limit" and one of 320 is shown as a value.
        auto endText = [&](const std::optional<int32_t>& end, int32_t rangeEnd) {
            if (!end) return QStringLiteral("not reachable");
            return *end == rangeEnd ? QStringLiteral("no limit") : valueText(*end);
        };
        // The dash stays when there is no change to show and the target is not met now. With
        // changeTo the text is the move from the present position: from 150 to 162 is a change of
        // 12. Without it, a case that meets the target reads "no limit".
        QString change = QStringLiteral("—");
        if (range.changeTo)
            change = qs(inputChangeText(input, int64_t{*range.changeTo} - range.now, rs));
        else if (range.meetsNow)
            change = QStringLiteral("no limit");
        // In the order of the enum from NowColumn on: now, from, to, change.
        const QString texts[] = {valueText(range.now), endText(range.from, input.min),
                                 endText(range.to, input.max), change};
        for (int column = NowColumn; column < ColumnCount; ++column)
            setCell(row, column, texts[column - NowColumn]);
    }
}

// A cell's text, and its column widened for it if need be: columns only
// ever widen, so a keystroke lays out nothing.
void TargetsTab::setCell(int row, int column, const QString& text) {
    QTableWidgetItem* item = m_table->item(row, column);
    // An unchanged text returns before it is measured, which spares the work for the cells a
    // keystroke does not touch.
    if (item->text() == text) return;
    item->setText(text);
    // The delegate leaves a text the column width less 9 pixels (4 on each side and 1 for the
    // grid) and shortens what does not fit. A text of 70 gives a column of 82 and an area of 73,
    // so it is drawn whole.
    const int width = m_table->fontMetrics().horizontalAdvance(text) + 12;
    if (width > m_table->columnWidth(column)) m_table->setColumnWidth(column, width);
}

// Writes the labels made by addFigure. Apart from the best day, the figures depend on the inputs,
// ranges and results but not on the target or the season's settings.
void TargetsTab::fillFigures() {
    const TInputSet& inputs = m_case.inputs;
    const Ranges ranges = m_case.ranges;
    const TBudgetResults& results = m_case.results;
    auto money = [this](double value) { return qs(moneyText(value, 0, 2, m_case.regional)); };
    auto set = [this](const QString& name, const QString& text) {
        m_figures->findChild<QLabel*>(name)->setText(text);
    };
    // The inputs hold positions, not prices: calculationValue turns one into the value used in
    // calculations, and perHundredweight then makes it the price per cwt on screen.
    const double purchPrice = calculationValue(inputSpec(InputKey::purchPrice), inputs.purchPrice);
    const double sellPrice = calculationValue(inputSpec(InputKey::sellPrice), inputs.sellPrice);
    set("purchasePricePerCwt", money(perHundredweight(purchPrice)));
    set("sellingPricePerCwt", money(perHundredweight(sellPrice)));
    // There may be no selling price at which the case breaks even, and the label then reads
    // "none". The purchase price function gives a plain number and needs no such case.
    const std::optional<double> sell = exactBreakevenSellingPrice(inputs, ranges);
    set("breakevenSellingPricePerCwt", sell ? money(perHundredweight(*sell)) : "none");
    set("breakevenSellingPricePerCwtMainWindow",
        "main window: " + money(perHundredweight(results.BreakPP)));
    set("breakevenPurchasePricePerCwt",
        money(perHundredweight(exactBreakevenPurchasePrice(inputs, ranges))));
    set("breakevenPurchasePricePerCwtMainWindow",
        "main window: " + money(perHundredweight(results.BreakSP)));
    // Without a pay-weight gain there is nothing to divide by, so value, cost and margin all show
    // the same dash text. That text is also the sample addFigure sizes these labels for.
    const std::optional<PayWeightGain> gain = payWeightGain(inputs, ranges);
    const QString none = QStringLiteral("— (no pay-weight gain)");
    set("valueOfGain", gain ? money(gain->value) : none);
    set("costOfGain", gain ? money(gain->cost) : none);
    set("gainMargin", gain ? money(gain->margin) : none);
    set("bestDayToSell", bestDayText());
}

// Works the season out afresh from m_case and words it in one of three ways: a dash when the
// season gives no figures, the day and its return for the case's own season, or a longer sentence
// that sets the best day beside the case's day.
QString TargetsTab::bestDayText() const {
    const Season season = seasonOf(m_case.season, m_case.inputs, m_case.slide, m_case.ranges);
    if (!season.figures) return QStringLiteral("— (see the Season tab)");
    const SeasonFigures& f = *season.figures;
    auto money = [this](double value) { return qs(moneyText(value, 0, 2, m_case.regional)); };
    // The returns are indexed by the day itself: day 120 is element 120.
    const auto netReturn = [&f](int day) { return f.netReturn[static_cast<size_t>(day)]; };
    // The Season tab as it starts is the case's own season, one gain and
    // flat prices to its day: the best day is the case's own figure.
    const SeasonSettings& s = m_case.season;
    // All three must hold: periods from the case, prices by index, and the same index in each
    // month. Twelve values of 1 pass; a single month at 1.02 does not, and the longer sentence is
    // used. The comparison is exact.
    const bool ownSeason = s.periodsFrom == PeriodsFrom::Case &&
                           s.prices == SalePrices::SeasonalIndex &&
                           std::all_of(s.index.begin(), s.index.end(),
                                       [&](double value) { return value == s.index[0]; });
    if (ownSeason)
        return QStringLiteral("%1 days, %2 per head")
            .arg(f.bestDay)
            .arg(money(netReturn(f.bestDay)));
    // Other periods or prices: said, with the case's own day under them.
    const int caseDays =
        rangeRule(inputSpec(InputKey::NoDays, m_case.ranges), m_case.inputs.NoDays);
    // caseDay is empty when the case's day is not among the season's, so there is no return to
    // show; the day is then named from the input, after rangeRule.
    const QString yours =
        f.caseDay
            ? QStringLiteral("your day %1: %2").arg(*f.caseDay).arg(money(netReturn(*f.caseDay)))
            : QStringLiteral("your day %1 lies past the season").arg(caseDays);
    // For example "...: day 142, $38.10; your day 120: $31.75". writeDocument recognises this
    // wording by its first word, "under", so the other texts returned here must not begin with it.
    // The last two texts go in with one arg call, so nothing inside the first can be taken for a
    // place marker.
    return QStringLiteral("under the Season tab's periods and prices: day %1, %2; %3")
        .arg(f.bestDay)
        .arg(money(netReturn(f.bestDay)), yours);
}

// Prints the target, the table and the figures as they stand on screen, so showCase must have run
// for them to hold a case.
void TargetsTab::writeDocument(AnalysisDocument& document) const {
    document.textLine("Target net return per head: " +
                      qs(moneyText(m_target, 0, 2, m_case.regional)) + " (0 is breakeven).");
    document.space();
    document.modelTable(*m_table->model());
    document.space();
    for (const Figure& figure : kFigures) {
        const auto* value = m_figures->findChild<QLabel*>(figure.name);
        // Null for a figure without a main window counterpart, which is then printed without the
        // part in brackets.
        const auto* mainWindow = m_figures->findChild<QLabel*>(QString(figure.name) + "MainWindow");
        document.textLine(QString(figure.caption) + ": " + value->text() +
                          (mainWindow ? " (" + mainWindow->text() + ")" : QString()));
    }
    // The settings the best day is found under, where they are the Season tab's.
    if (m_figures->findChild<QLabel*>("bestDayToSell")->text().startsWith("under")) {
        // Worked out again because the label keeps only its text, while the settings lines need
        // the periods in force. The inputs are the same as in bestDayText, so the lines describe
        // the season the printed day was found in.
        const Season season = seasonOf(m_case.season, m_case.inputs, m_case.slide, m_case.ranges);
        for (const QString& line : seasonSettingsLines(m_case.season, season.periods, m_case))
            document.textLine(line);
    }
}

} // namespace herdcalc
