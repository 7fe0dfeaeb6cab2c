/*
 * Builds the what-if tab, where two inputs, a step for each and a result are chosen and a table
 * shows that result over both inputs. A change to one of these controls, or a new case through
 * showCase, ends in refresh, which reads the steps, has the grid calculated from m_case and hands
 * it to m_model. Column widths and the row header are settled after that, because they depend on
 * the new contents. The table view, the copy and the printed page all draw on m_model. Picking a
 * cell does not change m_case here: its two values are sent out with applyRequested.
 */
#include "whatiftab.h"

#include "budget.h"
#include "numberfield.h"
#include "numberreader.h"
#include "problemlabel.h"
#include "statictextdelegate.h"
#include "widgettext.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cmath>

namespace herdcalc {

namespace {} // namespace

// Each item carries its input key as data, and the rest of the tab reads that back with
// currentData. The first choice is made by index, though, so inputTable must list the inputs in
// key order for it to land on the input named.
void fillInputCombo(QComboBox* combo, InputKey current) {
    // As wide as its layout gives it, not as its longest caption: a small
    // window keeps every tab whole.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(14);
    for (const InputSpec& input : inputTable())
        combo->addItem(qs(input.caption), static_cast<int>(input.key));
    combo->setCurrentIndex(static_cast<int>(current));
}

// Items carry no key here: the combo index itself is the measure passed to the grid and to
// resultExtremes, so the items must keep the order of resultTable.
void fillResultCombo(QComboBox* combo, int current) {
    for (const ResultSpec& result : resultTable())
        combo->addItem(qs(result.caption).trimmed());
    combo->setCurrentIndex(current);
}

// Controls are filled before they are connected. Filling a combo already changes its current
// index, and a refresh at that moment would run while the steps and the table do not yet exist.
WhatIfTab::WhatIfTab(QWidget* parent) : QWidget(parent) {
    setObjectName("whatIfTab");
    createControls();
    connectControls();
}

void WhatIfTab::createControls() {
    m_rowInput = new QComboBox(this);
    m_rowInput->setObjectName("whatIfRowInput");
    fillInputCombo(m_rowInput, InputKey::sellPrice);
    m_columnInput = new QComboBox(this);
    m_columnInput->setObjectName("whatIfColumnInput");
    fillInputCombo(m_columnInput, InputKey::adg);
    m_measure = new QComboBox(this);
    m_measure->setObjectName("whatIfMeasure");
    fillResultCombo(m_measure, 8); // net return per head
    // The combo must be filled by now, since the step's limits and phrase look up its current
    // input.
    m_rowStep = createStep("whatIfRowStep", "Row step", m_rowInput);
    m_columnStep = createStep("whatIfColumnStep", "Column step", m_columnInput);
    m_rowStepError = new ProblemLabel("whatIfRowStepError", this);
    m_rowStepError->watch(m_rowStep);
    m_columnStepError = new ProblemLabel("whatIfColumnStepError", this);
    m_columnStepError->watch(m_columnStep);
    resetStep(m_rowInput, m_rowStep);
    resetStep(m_columnInput, m_columnStep);

    m_table = new QTableView(this);
    m_table->setObjectName("whatIfTable");
    m_table->setAccessibleName("What-if table");
    // The view does not own the model, which is a member of the tab. This must come before the
    // loop below that disconnects header signals, because setting the model is what connects them.
    m_table->setModel(&m_model);
    // A view does not take ownership of its delegate, so the table is given as its parent to
    // delete it.
    m_table->setItemDelegate(new StaticTextDelegate(m_table, WhatIfModel::CentreRole));
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Section sizes are set by sizeColumns alone; fixed headers keep the user from dragging them
    // to something else.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setToolTip("Double-click a cell, or press Enter on it, to put its two values on the "
                        "main window.");
    // Tab and Shift+Tab go on to the next control, as everywhere else.
    m_table->setTabKeyNavigation(false);
    // A header change makes every view of a model lay itself out again on
    // the next pass and repaint whole, after its changed cells were painted:
    // the table was painted twice a key. The headers repaint their own
    // sections; the table is laid out again only when the row headers need
    // another width (refresh).
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{
             m_table, m_table->horizontalHeader(), m_table->verticalHeader()})
        disconnect(&m_model, SIGNAL(headerDataChanged(Qt::Orientation, int, int)), view,
                   SLOT(_q_headerDataChanged()));

    auto* save = new QPushButton("Save CSV…", this);
    save->setObjectName("whatIfSaveCsv");
    connect(save, &QPushButton::clicked, this, &WhatIfTab::saveCsvRequested);
    auto* copy = new QPushButton("Copy", this);
    copy->setObjectName("whatIfCopy");
    connect(copy, &QPushButton::clicked, this, &WhatIfTab::copyTable);

    // Five columns: label, combo, the word "step", step field and its problem label. The table
    // spans them all and its row takes the spare height, while spare width goes two parts to the
    // combos and one to the problem labels.
    auto* layout = new QGridLayout(this);
    auto label = [this](const char* text, QWidget* buddy) { return buddyLabel(text, buddy, this); };
    layout->addWidget(label("&Rows:", m_rowInput), 0, 0);
    layout->addWidget(m_rowInput, 0, 1);
    layout->addWidget(label("step", m_rowStep), 0, 2);
    layout->addWidget(m_rowStep, 0, 3);
    layout->addWidget(m_rowStepError, 0, 4);
    layout->addWidget(label("&Columns:", m_columnInput), 1, 0);
    layout->addWidget(m_columnInput, 1, 1);
    layout->addWidget(label("step", m_columnStep), 1, 2);
    layout->addWidget(m_columnStep, 1, 3);
    layout->addWidget(m_columnStepError, 1, 4);
    layout->addWidget(label("&Show:", m_measure), 2, 0);
    layout->addWidget(m_measure, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(save);
    layout->addLayout(buttons, 2, 3, 1, 2);
    layout->addWidget(m_table, 3, 0, 1, 5);
    layout->setColumnStretch(1, 2);
    layout->setColumnStretch(4, 1);
    layout->setRowStretch(3, 1);
}

void WhatIfTab::connectControls() {
    // A step belongs to its input's units and range, so one typed for the old input means nothing
    // for the new. It goes back to the new input's default before refresh reads it.
    connect(m_rowInput, &QComboBox::currentIndexChanged, this, [this] {
        resetStep(m_rowInput, m_rowStep);
        refresh();
    });
    connect(m_columnInput, &QComboBox::currentIndexChanged, this, [this] {
        resetStep(m_columnInput, m_columnStep);
        refresh();
    });
    connect(m_measure, &QComboBox::currentIndexChanged, this, &WhatIfTab::refresh);
    connect(m_rowStep, &NumberField::valueEdited, this, &WhatIfTab::refresh);
    connect(m_columnStep, &NumberField::valueEdited, this, &WhatIfTab::refresh);
    connect(m_table, &QTableView::doubleClicked, this, &WhatIfTab::cellDoubleClicked);
    // Limited to the table having focus, so that the copy key in a step field still copies the
    // text there.
    auto* copy = new QShortcut(QKeySequence::Copy, m_table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, &WhatIfTab::copyTable);
    // Enter on a cell does what a double-click does.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Return and the keypad's Enter are separate keys in Qt, so each needs its own shortcut.
        // With no current cell the index is invalid and cellDoubleClicked ignores it.
        auto* apply =
            new QShortcut(QKeySequence(key), m_table, nullptr, nullptr, Qt::WidgetShortcut);
        connect(apply, &QShortcut::activated, this,
                [this] { cellDoubleClicked(m_table->currentIndex()); });
    }
}

// The limits and the phrase are given as functions, not values, so each time they are asked for
// they follow the input chosen then and the ranges and settings of the present m_case.
NumberField* WhatIfTab::createStep(const char* name, const QString& subject, QComboBox* input) {
    auto* step = new NumberField(name, subject, this);
    step->setLimits([this, input]() -> std::optional<NumberField::Limits> {
        const InputSpec& inputRow = inputSpec(input->currentData().toInt(), m_case.ranges);
        NumberField::Limits limits;
        // The smallest step is one position, the finest move the input can make; the largest
        // crosses its whole range. With min 20, max 120 and an editScale of 10, that is 1 to 100
        // positions, shown as 0.1 to 10.
        limits.least = shownValue(inputRow, 1);
        limits.most = shownValue(inputRow, inputRow.max - inputRow.min);
        // At a scale of 1 a position is a whole unit, so a fraction could not be kept.
        limits.whole = inputRow.editScale == 1;
        // Keeps a pointer to the spec beyond this call, so it relies on inputSpec returning a
        // reference to a row that lasts.
        limits.write = [this, row = &inputRow](double limit) {
            return qs(inputValueText(*row, limit, 0, m_case.regional));
        };
        return limits;
    });
    // Ignores the value passed in and goes through stepPositions, so the phrase names the step
    // after rounding to whole positions, as the table uses it.
    step->setInForcePhrase([this, input, step](std::optional<double>) {
        QString change = qs(inputChangeText(inputSpec(input->currentData().toInt(), m_case.ranges),
                                            stepPositions(input, step), m_case.regional));
        // The text is that of a change and may start with a sign: "+$0.05/lb" becomes "$0.05/lb",
        // which reads as a step size.
        if (change.startsWith('+')) change.remove(0, 1);
        return "the table steps by " + change;
    });
    return step;
}

// The default comes in positions and is turned into the value as shown; stepPositions turns it
// back. Reads m_case.regional, so a new case must be stored before this is called.
void WhatIfTab::resetStep(QComboBox* combo, NumberField* step) {
    const int key = combo->currentData().toInt();
    const InputSpec& input = inputSpec(key);
    step->setRegional(m_case.regional);
    step->setValue(shownValue(input, defaultWhatIfStep(key)));
}

int32_t WhatIfTab::stepPositions(QComboBox* combo, const NumberField* step) const {
    const InputSpec& input = inputSpec(combo->currentData().toInt(), m_case.ranges);
    // Rounds because a decimal times the scale may fall just short: 0.29 * 100 is
    // 28.999999999999996 in a double, which a plain cast would make 28. An empty value gives 0,
    // which refresh turns away.
    return static_cast<int32_t>(std::llround(step->value().value_or(0) * input.editScale));
}

void WhatIfTab::showCase(const AnalysisCase& shown) {
    // Compared before m_case is overwritten, or the two would always be equal.
    const bool newSettings = !(shown.regional == m_case.regional);
    m_case = shown;
    // With new regional settings both steps return to their defaults, even if others had been
    // typed. The widths must be measured again too, but the key in sizeColumns leaves these
    // settings out, so it is cleared by hand.
    if (newSettings) {
        resetStep(m_rowInput, m_rowStep);
        resetStep(m_columnInput, m_columnStep);
        m_sizedFor = -1;
    }
    refresh();
}

void WhatIfTab::sizeColumns() {
    const int measure = m_measure->currentIndex();
    // Packs the choices into one number to tell whether the widths need measuring again. If
    // kInputCount were 8, measure 8, row 2, column 3 and ranges 1 would give ((8 * 8 + 2) * 8 + 3)
    // * 2 + 1 = 1063. It stays unique only while both input indexes are below kInputCount and
    // ranges is 0 or 1.
    const int sizedFor = ((measure * kInputCount + m_rowInput->currentIndex()) * kInputCount +
                          m_columnInput->currentIndex()) *
                             2 +
                         static_cast<int>(m_case.ranges);
    if (sizedFor == m_sizedFor) return;
    m_sizedFor = sizedFor;
    // Measures the extremes the result can reach, not the cells now shown, so columns keep their
    // width while the case is being edited.
    const ResultExtremes result = resultExtremes(measure, m_case.ranges);
    const QFontMetrics cells(m_table->font());
    const QFontMetrics headers(m_table->horizontalHeader()->font());
    int width = 0;
    // Both ends are measured because the lowest may be the wider text, through its minus sign.
    for (double value : {result.lowest, result.highest})
        width = std::max(
            width, cells.horizontalAdvance(qs(resultValueText(measure, value, m_case.regional))));
    const InputSpec& column = inputSpec(m_columnInput->currentData().toInt(), m_case.ranges);
    // The column headers share this width, so the two ends of the input's range count as well.
    for (int32_t p : {column.min, column.max})
        width = std::max(width, headers.horizontalAdvance(qs(inputValueText(
                                    column, shownValue(column, p), 0, m_case.regional))));
    const int margin =
        2 * m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 12;
    m_table->horizontalHeader()->setDefaultSectionSize(width + margin);
    m_table->verticalHeader()->setDefaultSectionSize(cells.height() + 8);
}

// Every path that alters the table ends here, and the steps are read afresh from their fields each
// time.
void WhatIfTab::refresh() {
    // A step that cannot be read changes nothing: the one of before stays.
    m_rowStep->recheck();
    m_columnStep->recheck();
    m_rowStepPositions = stepPositions(m_rowInput, m_rowStep);
    m_columnStepPositions = stepPositions(m_columnInput, m_columnStep);
    // A grid cannot advance by nothing, so the last table stays up. This catches a field with no
    // value and also a step under half a position, which rounds to 0.
    if (m_rowStepPositions <= 0 || m_columnStepPositions <= 0) return;
    const int rowInput = m_rowInput->currentData().toInt();
    const int columnInput = m_columnInput->currentData().toInt();
    m_model.setGrid(whatIfGrid(m_case.inputs, rowInput, m_rowStepPositions, columnInput,
                               m_columnStepPositions, m_measure->currentIndex(), m_case.slide,
                               m_case.ranges),
                    m_case.inputs, m_case.regional);
    sizeColumns();
    // Measured after setGrid, since the width follows the new row header texts. The view no longer
    // hears of header changes itself, so a new width has to be passed on by laying the table out
    // here; an unchanged one saves that work.
    const int headerWidth = m_table->verticalHeader()->sizeHint().width();
    if (headerWidth != m_headerWidth) {
        m_headerWidth = headerWidth;
        m_table->doItemsLayout();
    }
}

void WhatIfTab::cellDoubleClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    const WhatIfGrid& grid = m_model.grid();
    // Sends positions, not the cell's texts, so the values arrive exactly, free of rounding or
    // regional format.
    emit applyRequested(grid.rowInput, grid.rowPositions[index.row()], grid.columnInput,
                        grid.columnPositions[index.column()]);
}

// Copies the whole table with its headers, whatever cells are selected.
void WhatIfTab::copyTable() const {
    QApplication::clipboard()->setText(m_model.toTabSeparated());
}

void WhatIfTab::writeDocument(AnalysisDocument& document) const {
    // Uses the positions kept by refresh and drops a leading plus as the step phrase does.
    auto step = [this](QComboBox* input, int32_t positions) {
        QString change = qs(inputChangeText(inputSpec(input->currentData().toInt(), m_case.ranges),
                                            positions, m_case.regional));
        if (change.startsWith('+')) change.remove(0, 1);
        return input->currentText() + " in steps of " + change;
    };
    document.textLine("Rows: " + step(m_rowInput, m_rowStepPositions) +
                      "; columns: " + step(m_columnInput, m_columnStepPositions) + "; each cell: " +
                      m_measure->currentText() + ". The framed cell is the case on screen.");
    document.space();
    // The callback asks the model for CentreRole, the same mark the table's delegate is given, so
    // paper and screen pick out the same cell.
    document.modelTable(m_model, true, {},
                        [this](int row, int column, AnalysisDocument::Cell& cell) {
                            if (m_model.index(row, column).data(WhatIfModel::CentreRole).toBool())
                                cell.bold = cell.framed = true;
                        });
}

} // namespace herdcalc
