/*
 * Turns the text of an auction report into rows, a choice among them, a fit of price on weight and
 * a chart. A change of text leads to readReport, which replaces the report and the choice
 * together; the class, grade and weight controls and the check boxes change only the choice. Both
 * paths end in refit, which keeps the fit or the reason there is none and redraws. The choice is
 * one flag per row in the report's row order, and the table, the chart, the CSV and the printed
 * page read it. The controls have to exist before the first refit, since it writes to them.
 */
#include "markettab.h"

#include "budget.h"
#include "chartaxis.h"
#include "fileread.h"
#include "numberfield.h"
#include "problemlabel.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <set>

namespace herdcalc {

namespace {

using K = InputKey;

// The table's columns from left to right. kHeaders gives their titles in this order, and fillRows
// lists its texts in it from LineColumn on, so a column added or moved here has to change in both.
// ColumnCount stays last, since its value is the number of columns.
enum Column {
    UseColumn,
    LineColumn,
    ClassColumn,
    GradeColumn,
    HeadColumn,
    WeightColumn,
    AverageWeightColumn,
    PriceColumn,
    AveragePriceColumn,
    NotesColumn,
    ColumnCount
};
const char* const kHeaders[] = {"Use",
                                "Line",
                                "Class",
                                "Grade",
                                "Head",
                                "Weight, lb",
                                "Avg weight, lb",
                                "Price, $/cwt",
                                "Avg price, $/cwt",
                                "Notes"};

// A report file this large is not a week's report.
constexpr qint64 kMostReportBytes = 10 * 1024 * 1024;
// Upper bound of both weight boxes, in lb, and the limit chooseGroup applies while the To box is
// empty.
constexpr double kMostWeight = 5000;
// Points sized by the head of their lot.
constexpr int kLotSizes[] = {20, 50, 100};
// One size more than there are steps in kLotSizes: a lot under 20 head takes the first, one of 100
// or more the last. A lot of 60 head passes 20 and 50 but not 100, so it is drawn at 12.
constexpr int kMarkerSizes[] = {6, 9, 12, 16};

} // namespace

MarketTab::MarketTab(QWidget* parent) : QWidget(parent) {
    setObjectName("marketTab");
    // The file dialog is the default; setOpenFileChooser can put another chooser in its place. An
    // empty path means the user cancelled, and the open button then does nothing.
    m_chooser = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, "Open a market report", {},
                                            "Reports (*.txt *.csv);;All files (*)");
    };
    createControls();
    refit(); // says what to do first
}

// Builds the widgets, connects them and lays them out in two panes: the report, the choice and the
// rows on the left, the fit, the chart and the buttons on the right.
void MarketTab::createControls() {
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("marketReportText");
    m_text->setAccessibleName("Market report");
    m_text->setPlaceholderText("Paste this week's auction report here (Ctrl+V): its narrative "
                               "lines, its table or its CSV.");
    m_text->setToolTip("The report of your state's market news service as it is printed: "
                       "\"Feeder steers: Medium and large frame 1, ..., 11 head, 378 to 396 lbs., "
                       "183.00 to 188.50 (185.94); ...\", a table under \"Head  Wt Range  Avg Wt  "
                       "Price Range  Avg Price\", or the CSV download of the same rows.");
    // A change of text does not read the report at once. It starts this single-shot timer of 0 ms,
    // which fires when control is back in the event loop, so several changes made in one go end in
    // one reading.
    m_readSoon = new QTimer(this);
    m_readSoon->setSingleShot(true);
    m_readSoon->setInterval(0);
    connect(m_readSoon, &QTimer::timeout, this, &MarketTab::readReport);
    connect(m_text, &QPlainTextEdit::textChanged, m_readSoon, qOverload<>(&QTimer::start));
    auto* open = new QPushButton("&Open report…", this);
    open->setObjectName("marketOpenButton");
    connect(open, &QPushButton::clicked, this, [this] {
        const QString path = m_chooser(this);
        if (!path.isEmpty()) openFile(path);
    });
    m_source = new QLabel(this);
    m_source->setObjectName("marketSource");
    // The label shows words taken from the report, and Qt's default format would render text that
    // looks like HTML instead of showing it as it stands.
    m_source->setTextFormat(Qt::PlainText);
    m_unread = fieldMessageLabel("marketUnread", this);
    m_unread->setWordWrap(true);

    m_class = new QComboBox(this);
    m_class->setObjectName("marketClass");
    m_grade = new QComboBox(this);
    m_grade->setObjectName("marketGrade");
    for (QComboBox* combo : {m_class, m_grade})
        connect(combo, &QComboBox::activated, this, &MarketTab::chooseGroup);
    // Makes one end of the weight window; an empty box sets no limit on its side. The phrase is
    // built from m_case when it is asked for, so its number follows the regional settings of the
    // case then shown.
    const auto weightBox = [this](const char* name, const QString& subject) {
        auto* box = new NumberField(name, subject, this);
        box->setEmptyFollows(true);
        box->setPlaceholderText("no limit");
        box->setMaximumWidth(80);
        box->setLimits(NumberField::Limits::between(0, kMostWeight, " lb"));
        box->setInForcePhrase([this](std::optional<double> value) {
            return value ? "the rows are chosen at " +
                               qs(numberText(*value, 0, 0, m_case.regional)) + " lb"
                         : QStringLiteral("no limit is set");
        });
        connect(box, &NumberField::valueEdited, this, &MarketTab::chooseGroup);
        return box;
    };
    m_weightFrom = weightBox("marketWeightFrom", "Weights from");
    m_weightTo = weightBox("marketWeightTo", "Weights to");
    m_weightError = new ProblemLabel("marketWeightError", this);
    m_weightError->watch(m_weightFrom);
    m_weightError->watch(m_weightTo);

    m_rows = new QTableWidget(0, ColumnCount, this);
    m_rows->setObjectName("marketRows");
    m_rows->setAccessibleName("Rows of the report");
    QStringList headers;
    for (const char* header : kHeaders)
        headers << header;
    m_rows->setHorizontalHeaderLabels(headers);
    m_rows->verticalHeader()->hide();
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control instead of stepping through the cells, which cannot be
    // edited anyway.
    m_rows->setTabKeyNavigation(false);
    m_rows->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_rows->horizontalHeader()->setStretchLastSection(true);
    m_rows->verticalHeader()->setDefaultSectionSize(m_rows->fontMetrics().height() + 6);
    connect(m_rows, &QTableWidget::cellChanged, this, &MarketTab::rowChecked);

    m_fitText = new QLabel(this);
    m_fitText->setObjectName("marketFit");
    m_fitText->setTextFormat(Qt::PlainText);
    m_fitText->setWordWrap(true);
    m_status = new QLabel(this);
    m_status->setObjectName("marketStatus");
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);

    const auto button = [this](const char* name, const QString& text, const QString& tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        return b;
    };
    auto* usePurchase = button("marketUsePurchase", "Use for &purchase price",
                               "The fit at the case's purchase weight, to the cent per lb, into "
                               "the main window (one step to undo).");
    auto* useSelling = button("marketUseSelling", "Use for se&lling price",
                              "The fit at the case's pay weight, to the cent per lb, into the "
                              "main window: from a fall report, or one of the market you sell in.");
    auto* useSlide =
        button("marketUseSlide", "Use as price sli&de",
               "The fitted slope as the price slide above the tabs, $/cwt per 100 lb.");
    // The flag picks the price: false sets the purchase price at the purchase weight, true the
    // selling price at the pay weight.
    connect(usePurchase, &QPushButton::clicked, this, [this] { usePrice(false); });
    connect(useSelling, &QPushButton::clicked, this, [this] { usePrice(true); });
    connect(useSlide, &QPushButton::clicked, this, &MarketTab::useSlide);
    auto* save = button("marketSaveCsv", "Save CSV…", "The rows and the fit with plain numbers.");
    // This button and the print button only emit a signal: the tab itself neither writes the file
    // nor opens a printer.
    connect(save, &QPushButton::clicked, this, &MarketTab::saveCsvRequested);
    auto* print = button("marketPrint", "Print…", "The rows, the fit and the chart on paper.");
    connect(print, &QPushButton::clicked, this, &MarketTab::printRequested);

    for (QComboBox* combo : {m_class, m_grade}) {
        // Sizes the box by a minimum of 10 characters and not by its longest entry, so a long
        // class or grade name in a report does not widen the pane.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(10);
    }
    auto* choice = new QGridLayout;
    choice->addWidget(buddyLabel("Cl&ass:", m_class, this), 0, 0);
    choice->addWidget(m_class, 0, 1);
    choice->addWidget(buddyLabel("&Grade:", m_grade, this), 0, 2);
    // Spans columns 3 to 5, over the To box, its unit and the stretching column of the row below.
    choice->addWidget(m_grade, 0, 3, 1, 3);
    choice->addWidget(buddyLabel("Weights &from", m_weightFrom, this), 1, 0);
    choice->addWidget(m_weightFrom, 1, 1);
    choice->addWidget(buddyLabel("&to", m_weightTo, this), 1, 2);
    choice->addWidget(m_weightTo, 1, 3);
    choice->addWidget(new QLabel("lb", this), 1, 4);
    choice->setColumnStretch(1, 1);
    choice->setColumnStretch(5, 1);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(buddyLabel("&Report:", m_text, left), 1);
    top->addWidget(open);
    leftLayout->addLayout(top);
    leftLayout->addWidget(m_text, 1);
    leftLayout->addWidget(m_source);
    leftLayout->addWidget(m_unread);
    leftLayout->addLayout(choice);
    leftLayout->addWidget(m_weightError);
    leftLayout->addWidget(m_rows, 2);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_fitText);
    rightLayout->addWidget(createChart(), 1);
    auto* uses = new QGridLayout;
    uses->addWidget(usePurchase, 0, 0);
    uses->addWidget(useSelling, 0, 1);
    uses->addWidget(useSlide, 1, 0);
    rightLayout->addLayout(uses);
    rightLayout->addWidget(m_status);
    auto* exports = new QHBoxLayout;
    exports->addStretch();
    exports->addWidget(save);
    exports->addWidget(print);
    rightLayout->addLayout(exports);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // Extra width is shared 3 to 2 between the panes; the user can still drag the divider.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
}

// Sets up the axes and the series once, without points. drawChart later refills the same series
// and relabels the same axes, so the pointers kept here stay in use.
QWidget* MarketTab::createChart() {
    auto* chart = new QChart;
    paintPlainBackground(chart);
    chart->legend()->setAlignment(Qt::AlignTop);
    auto* x = new QCategoryAxis(chart);
    auto* y = new QCategoryAxis(chart);
    // Category axes take any text as a label, which lets drawChart write weights and prices in the
    // case's regional form. Each label stands at its value, not in the middle of an interval.
    for (QCategoryAxis* axis : {x, y})
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setTitleText("Average weight, lb");
    y->setTitleText("Average price, $/cwt");
    // The order matters: drawChart finds the x axis again as axes()[0] and the y axis as
    // axes()[1].
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // The series joins the chart first, because an axis can be attached only to a series of the
    // same chart.
    const auto attach = [&](QXYSeries* series) {
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    };
    // A scatter series is given one marker size for its points, so each size of lot gets a series
    // of its own. Their order in m_points is that of kMarkerSizes, and drawChart picks one by
    // index.
    for (size_t k = 0; k < std::size(kMarkerSizes); ++k) {
        auto* points = new QScatterSeries(chart);
        points->setMarkerSize(kMarkerSizes[k]);
        points->setColor(QColor(90, 90, 90));
        points->setName(k == 0 ? QStringLiteral("rows (size: head)") : QString());
        attach(points);
        // Leaves one legend entry for the four series. The marker exists only once the series is
        // in the chart, so this has to follow attach.
        if (k > 0) chart->legend()->markers(points).front()->setVisible(false);
        m_points.push_back(points);
    }
    m_line = new QLineSeries(chart);
    m_line->setName("fit");
    m_line->setPen(QPen(kPalette.caseOnScreen, 2));
    attach(m_line);
    m_caseWeights = new QScatterSeries(chart);
    m_caseWeights->setName("case's weights");
    m_caseWeights->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    m_caseWeights->setMarkerSize(10);
    m_caseWeights->setColor(kPalette.loss);
    m_caseWeights->setPointLabelsVisible(true);
    // Lets a label run past the plot area; near the edge it would otherwise be cut off.
    m_caseWeights->setPointLabelsClipping(false);
    attach(m_caseWeights);
    m_chart = new QChartView(chart, this);
    m_chart->setObjectName("marketChart");
    m_chart->setAccessibleName("Chart of the rows and the fit");
    m_chart->setMinimumHeight(220);
    return m_chart;
}

// ---- Reading -----------------------------------------------------------------------

void MarketTab::setReportText(const QString& text) {
    // Setting the text starts the timer just as typing does. Reading right away gives the caller
    // the new report() and fit() on return, and readReport stops the timer so that the same text
    // is not read a second time.
    m_text->setPlainText(text);
    readReport();
}

// Makes its checks before it touches the text box, so a refused file leaves the earlier report,
// its rows and its fit in place and only changes the status line.
void MarketTab::openFile(const QString& path) {
    const FileRead file = readRegularFile(QFile::encodeName(path).toStdString(), kMostReportBytes);
    if (file.tooLarge) {
        m_status->setText(path + " is larger than 10 MB: not a market report; nothing was read.");
        return;
    }
    if (!file.failure.empty()) {
        m_status->setText(path + " cannot be read: " + QString::fromStdString(file.failure) + ".");
        return;
    }
    const QByteArray bytes = QByteArray::fromStdString(file.bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder does its work when the result is turned into a QString, so this has to come
    // before hasError() is asked.
    const QString text = utf8.decode(bytes);
    // Text only: no NUL byte, and UTF-8 (or plain ASCII) throughout.
    if (bytes.contains('\0') || utf8.hasError()) {
        m_status->setText(path + " is not a text file: nothing was read.");
        return;
    }
    // Whatever the status line said was about the earlier report or an earlier attempt to open
    // one.
    m_status->clear();
    setReportText(text);
}

// Replaces m_report and m_chosen as a pair: the other methods index m_chosen by row number, so the
// two must keep the same length. fillChoices and fillRows need both in place. Ticks set by hand do
// not outlive a change of the text.
void MarketTab::readReport() {
    m_readSoon->stop();
    m_report = readMarketReport(m_text->toPlainText().toStdString());
    m_chosen = defaultChoice(m_report);
    QStringList unread;
    // The reason and the quoted text go into one arg() call, which fills both places in a single
    // pass. In separate calls, a \"%3\" within the first would be taken for a place to fill. The
    // quote is cut to 60 characters.
    for (const UnreadLine& line : m_report.unread)
        unread << QStringLiteral("Line %1 not read: %2 (\"%3\").")
                      .arg(line.line)
                      .arg(qs(line.why), qs(line.text).left(60));
    // perHead is a yes or no, so adding it up counts the rows that have it set.
    int perHead = 0;
    for (const MarketRow& row : m_report.rows)
        perHead += row.perHead;
    if (perHead > 0)
        unread << QStringLiteral("%1 row%2 priced per head, left out of the fit.")
                      .arg(perHead)
                      .arg(perHead == 1 ? "" : "s");
    m_unread->setText(unread.join('\n'));
    m_source->setText(m_report.rows.empty() ? QString() : "From " + reportName() + ".");
    fillChoices();
    fillRows();
    refit();
}

// Empty when the report gives no year. Months count from 1 and the abbreviations from 0, so month
// 9 takes entry 8.
QString MarketTab::dateText() const {
    if (!m_report.year) return {};
    return QStringLiteral("%1 %2 %3")
        .arg(*m_report.day)
        .arg(qs(m_case.regional.monthAbbreviations[static_cast<size_t>(*m_report.month - 1)]))
        .arg(*m_report.year);
}

// Market and date may each be absent. With neither the name is \"the report\", with a date alone
// \"the report of\" and the date, and with a market alone just the market.
QString MarketTab::reportName() const {
    const QString date = dateText();
    if (m_report.market.empty())
        return date.isEmpty() ? QStringLiteral("the report") : "the report of " + date;
    return date.isEmpty() ? qs(m_report.market) : qs(m_report.market) + ", report of " + date;
}

// The short form without the market, for the status lines of usePrice and useSlide.
QString MarketTab::reportOf() const {
    const QString date = dateText();
    return date.isEmpty() ? QStringLiteral("the report") : "report of " + date;
}

// Lists each class and each grade once, in sorted order and independently of each other. A class
// and a grade that share no row can therefore be picked together, and chooseGroup then ticks
// nothing.
void MarketTab::fillChoices() {
    std::set<std::string> classes;
    std::set<std::string> grades;
    std::pair<std::string, std::string> chosen;
    for (size_t k = 0; k < m_report.rows.size(); ++k) {
        classes.insert(m_report.rows[k].cattleClass);
        grades.insert(m_report.rows[k].grade);
        // The last chosen row decides what the two boxes show; with no row chosen the pair stays
        // empty.
        if (m_chosen[k]) chosen = {m_report.rows[k].cattleClass, m_report.rows[k].grade};
    }
    const auto fill = [](QComboBox* combo, const std::set<std::string>& names,
                         const std::string& current) {
        const QSignalBlocker blocker(combo);
        combo->clear();
        // An empty name is shown as \"(not named)\", but the item's data keeps the name as the
        // report has it, because chooseGroup compares that data with the rows.
        for (const std::string& name : names)
            combo->addItem(name.empty() ? QStringLiteral("(not named)") : qs(name), qs(name));
        // findData gives -1 for a name that is not in the list; the first entry is then selected.
        combo->setCurrentIndex(std::max(0, combo->findData(qs(current))));
    };
    fill(m_class, classes, chosen.first);
    fill(m_grade, grades, chosen.second);
}

// Sets the whole choice anew from the four controls, so ticks made by hand are lost. Rows priced
// per head or with notes stay out, though one with notes can still be ticked by hand afterwards.
void MarketTab::chooseGroup() {
    const std::string cattleClass = m_class->currentData().toString().toStdString();
    const std::string grade = m_grade->currentData().toString().toStdString();
    // With 500 in the From box and the To box empty, rows with an average weight from 500 to 5000
    // lb pass, both ends included.
    const double from = m_weightFrom->value().value_or(0);
    const double to = m_weightTo->value().value_or(kMostWeight);
    for (size_t k = 0; k < m_report.rows.size(); ++k) {
        const MarketRow& row = m_report.rows[k];
        m_chosen[k] = row.cattleClass == cattleClass && row.grade == grade && !row.perHead &&
                      row.notes.empty() && row.averageWeight >= from && row.averageWeight <= to;
    }
    fillRows();
    refit();
}

void MarketTab::fillRows() {
    // Writing items makes the table emit cellChanged. Without this flag rowChecked would take that
    // for the user's clicks and refit while the table is still being filled.
    m_filling = true;
    const TRegionalSettings& rs = m_case.regional;
    const auto number = [&rs](double value, int decimals) {
        return qs(numberText(value, 0, decimals, rs));
    };
    // A range with equal ends is shown as one number: 378 and 396 give \"378–396\", 185 and 185
    // give \"185\".
    const auto range = [&](double low, double high, int decimals) {
        return low == high ? number(low, decimals)
                           : number(low, decimals) + "–" + number(high, decimals);
    };
    // Holds back repainting until the rows are complete.
    m_rows->setUpdatesEnabled(false);
    m_rows->setRowCount(static_cast<int>(m_report.rows.size()));
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        const MarketRow& row = m_report.rows[static_cast<size_t>(r)];
        auto* use = new QTableWidgetItem;
        use->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        use->setCheckState(m_chosen[static_cast<size_t>(r)] ? Qt::Checked : Qt::Unchecked);
        if (row.perHead) {
            // Without the checkable flag a click cannot tick the row; chooseGroup leaves such rows
            // out as well.
            use->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            use->setToolTip("Priced per head: a fit of $/cwt cannot take it.");
        }
        // The table takes ownership of the item and deletes the one it replaces, so nothing is
        // freed here.
        m_rows->setItem(r, UseColumn, use);
        // In the order of the columns from LineColumn on; the loop below subtracts LineColumn to
        // index it.
        const QString texts[] = {QString::number(row.line),
                                 qs(row.cattleClass),
                                 qs(row.grade),
                                 number(static_cast<double>(row.head), 0),
                                 range(row.weightLow, row.weightHigh, 0),
                                 number(row.averageWeight, 1),
                                 range(row.priceLow, row.priceHigh, 2),
                                 number(row.averagePrice, 2) + (row.perHead ? " /hd" : ""),
                                 qs(row.notes)};
        for (int c = LineColumn; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(texts[c - LineColumn]);
            // Numbers are set to the right so that their digits line up; class, grade and notes
            // stay on the left.
            if (c != ClassColumn && c != GradeColumn && c != NotesColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_rows->setItem(r, c, item);
        }
    }
    m_rows->setUpdatesEnabled(true);
    m_filling = false;
}

void MarketTab::rowChecked(int row, int column) {
    // Leaves out fillRows' own writing and the columns without a check box, and keeps the index
    // within m_chosen.
    if (m_filling || column != UseColumn || row < 0 || row >= static_cast<int>(m_chosen.size()))
        return;
    m_chosen[static_cast<size_t>(row)] = m_rows->item(row, UseColumn)->checkState() == Qt::Checked;
    refit();
}

// ---- The fit -----------------------------------------------------------------------

void MarketTab::refit() {
    // Only the chosen rows go into the fit, as copies in the report's order. This runs with no
    // rows too, as it does from the constructor.
    std::vector<MarketRow> rows;
    for (size_t k = 0; k < m_report.rows.size(); ++k)
        if (m_chosen[k]) rows.push_back(m_report.rows[k]);
    const MarketFitOutcome outcome = fitMarket(rows);
    m_fit = outcome.fit;
    // Used wherever the fit is missing: in the fit line, in the CSV and by the buttons that would
    // put it into the case. With no rows at all the user is told how to begin instead of why the
    // fit failed.
    m_fitProblem = m_report.rows.empty()
                       ? QStringLiteral("Paste or open a report to fit its prices.")
                       : qs(outcome.why);
    m_fitText->setText(fitLine());
    drawChart();
}

// Prices are quoted at the case's two weights, so this sentence changes with the case even when
// the fit stays the same.
QString MarketTab::fitLine() const {
    if (!m_fit) return m_fitProblem;
    const TRegionalSettings& rs = m_case.regional;
    const auto money = [&rs](double value) { return qs(moneyText(value, 0, 2, rs)); };
    return QStringLiteral(
               "Fit of %1 rows, %2 head: %3/cwt at %4 lb and %5/cwt at %6 lb; a slide of "
               "%7/cwt per 100 lb. R² %8; the rows lie %9/cwt from it (head-weighted "
               "standard deviation).")
        .arg(m_fit->rows)
        .arg(qs(numberText(static_cast<double>(m_fit->head), 0, 0, rs)))
        .arg(money(m_fit->priceAt(purchaseWeight())))
        .arg(qs(numberText(purchaseWeight(), 0, 0, rs)))
        .arg(money(m_fit->priceAt(payWeight())))
        .arg(qs(numberText(payWeight(), 0, 0, rs)))
        .arg(money(m_fit->slide()))
        .arg(qs(numberText(m_fit->rSquared, 0, 4, rs)))
        .arg(money(m_fit->residualSd));
}

// The case's purchase weight, passed through the rule for the ranges in force, as usePrice does
// with a price.
double MarketTab::purchaseWeight() const {
    return rangeRule(inputSpec(K::PurchWt, m_case.ranges), m_case.inputs.PurchWt);
}

// To the whole pound: a result of 742.6 gives 743, so the weight shown is the one the fit is taken
// at.
double MarketTab::payWeight() const {
    return std::round(m_case.results.SalesWt);
}

void MarketTab::drawChart() {
    for (QScatterSeries* points : m_points)
        points->clear();
    QList<QPointF> line;
    QList<QPointF> weights;
    // The axes' bounds when no row is chosen and there is no fit, so that an empty chart still has
    // a scale.
    double left = 0;
    double right = 1000;
    double low = 0;
    double high = 200;
    bool any = false;
    for (size_t k = 0; k < m_report.rows.size(); ++k) {
        if (!m_chosen[k]) continue;
        const MarketRow& row = m_report.rows[k];
        size_t size = 0;
        while (size < std::size(kLotSizes) && row.head >= kLotSizes[size])
            ++size;
        m_points[size]->append(row.averageWeight, row.averagePrice);
        // The first chosen row replaces the default bounds; widening them instead would keep 0 and
        // 1000 lb in view for good.
        if (!any) {
            left = right = row.averageWeight;
            low = high = row.averagePrice;
            any = true;
        }
        left = std::min(left, row.averageWeight);
        right = std::max(right, row.averageWeight);
        low = std::min(low, row.averagePrice);
        high = std::max(high, row.averagePrice);
    }
    // The case's weights may lie outside the rows' weights, so the width grows to hold them. The
    // price bounds come after, because they need the fit at the final left and right ends.
    if (m_fit) {
        left = std::min({left, purchaseWeight(), payWeight()});
        right = std::max({right, purchaseWeight(), payWeight()});
        for (double w : {left, right, purchaseWeight(), payWeight()}) {
            low = std::min(low, m_fit->priceAt(w));
            high = std::max(high, m_fit->priceAt(w));
        }
        // The fit has one intercept and one slope, so its two end points draw the whole line.
        line = {{left, m_fit->priceAt(left)}, {right, m_fit->priceAt(right)}};
        weights = {{purchaseWeight(), m_fit->priceAt(purchaseWeight())},
                   {payWeight(), m_fit->priceAt(payWeight())}};
        m_caseWeights->setPointLabelsFormat("@xPoint lb");
    }
    // Without a fit both lists are empty, which removes the earlier line and squares.
    m_line->replace(line);
    m_caseWeights->replace(weights);
    // Prices from 150 to 200 get a margin of 4 and run from 146 to 204. The least margins, 1 in
    // price and 10 lb in weight, keep the axes from having no length when a single row is chosen.
    const double margin = std::max(1.0, (high - low) * 0.08);
    const double widthMargin = std::max(10.0, (right - left) * 0.05);
    const TRegionalSettings& rs = m_case.regional;
    const auto axes = m_chart->chart()->axes();
    setAxisLabels(
        static_cast<QCategoryAxis*>(axes[0]), left - widthMargin, right + widthMargin,
        [&](double value, int decimals) { return qs(numberText(value, 0, decimals, rs)); });
    setAxisLabels(
        static_cast<QCategoryAxis*>(axes[1]), low - margin, high + margin,
        [&](double value, int decimals) { return qs(moneyText(value, 0, decimals, rs)); });
}

// ---- Exports -------------------------------------------------------------------------

QString MarketTab::csv() const {
    // Numbers here take the plain settings and not the case's regional ones, so the file reads the
    // same whatever form the screen uses.
    const TRegionalSettings plain = plainNumberSettings();
    const auto number = [&plain](double value, int decimals) {
        return qs(numberText(value, 0, decimals, plain));
    };
    QStringList lines{csvField(caseAndDate(m_case)), "Report," + csvField(reportName())};
    // The values go on a line below their headings; the empty first cell stands under \"Fit\" and
    // keeps the others in their columns.
    if (m_fit)
        lines << "Fit,Rows,Head,Intercept ($/cwt),Slope ($/cwt per lb),Slide ($/cwt per 100 lb),"
                 "R squared,Residual SD ($/cwt)"
              << QStringList{"",
                             QString::number(m_fit->rows),
                             QString::number(m_fit->head),
                             number(m_fit->intercept, 4),
                             number(m_fit->slope, 6),
                             number(m_fit->slide(), 4),
                             number(m_fit->rSquared, 4),
                             number(m_fit->residualSd, 4)}
                     .join(',');
    else
        lines << csvField(m_fitProblem);
    // Unlike the table on the screen, the file has the low and high ends in columns of their own,
    // and a column for the price unit, so that the price cells stay bare numbers.
    lines << ""
          << "Used,Line,Class,Grade,Head,Weight low (lb),Weight high (lb),Average weight (lb),"
             "Price low,Price high,Average price,Price unit,Notes";
    for (size_t k = 0; k < m_report.rows.size(); ++k) {
        const MarketRow& row = m_report.rows[k];
        lines << QStringList{m_chosen[k] ? "yes" : "no",    QString::number(row.line),
                             csvField(qs(row.cattleClass)), csvField(qs(row.grade)),
                             QString::number(row.head),     number(row.weightLow, 1),
                             number(row.weightHigh, 1),     number(row.averageWeight, 1),
                             number(row.priceLow, 2),       number(row.priceHigh, 2),
                             number(row.averagePrice, 2),   row.perHead ? "$/head" : "$/cwt",
                             csvField(qs(row.notes))}
                     .join(',');
    }
    // Lines that could not be read come last, with their number in the report and the reason, so
    // the file shows what the rows lack.
    for (const UnreadLine& line : m_report.unread)
        lines << "not read," + QString::number(line.line) + "," + csvField(qs(line.why));
    return lines.join("\r\n") + "\r\n";
}

// Prints what the tab shows: the messages about unread lines, the fit line, the chart as it was
// last drawn, and the table.
void MarketTab::writeDocument(AnalysisDocument& document) const {
    document.textLine(m_report.rows.empty() ? QStringLiteral("No report read.")
                                            : "Report: " + reportName() + ".");
    if (!m_unread->text().isEmpty()) document.textLine(m_unread->text());
    document.textLine(fitLine());
    document.space();
    document.chart(*m_chart->chart(), 20);
    document.space();
    std::vector<QStringList> rows;
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        // The Use cell holds a check box and no text, so the choice is written out as a word. The
        // other cells are copied from the table and keep its regional form.
        QStringList cells{m_chosen[static_cast<size_t>(r)] ? "yes" : "no"};
        for (int c = LineColumn; c < ColumnCount; ++c)
            cells << m_rows->item(r, c)->text();
        rows.push_back(cells);
    }
    QStringList headers;
    for (const char* header : kHeaders)
        headers << header;
    document.table(headers, rows, {true, false, true, true});
}

} // namespace herdcalc
