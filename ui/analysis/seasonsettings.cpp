/*
 * Builds the boxes in which a season is set up and turns what they hold into a SeasonSettings
 * value. Two paths meet here: fillSettings and fillFutures write the settings in force into the
 * boxes, and readSettings reads the boxes back, replaces m_settings only when all of them can be
 * read, and then emits changed. m_filling is raised while code writes the boxes, so that the
 * signals this causes do not read a half-filled table. Both paths share m_futuresOrder: the row
 * order that fillFutures lays down is the one by which readSettings gives a price to its contract.
 * Preset periods are worked out from the case until a box is typed over, which makes them the
 * user's own.
 */
#include "seasonsettings.h"

#include "numberfield.h"
#include "numberreader.h"
#include "problemlabel.h"
#include "widgettext.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace herdcalc {

namespace {

// A period's three boxes: caption in messages, the largest value, decimals kept.
struct PeriodColumn {
    const char* header;
    const char* caption;
    // Largest value accepted, itself included; the least is 0 for all three columns.
    double most;
    // Follows the caption and a colon in the message, as in "Period 2, days: use a whole number
    // from 0 to 365"; readSettings adds the full stop. The limit stands here in words, so it has
    // to be changed together with most.
    const char* range;
    const char* tip;
};
// The order is that of the table's columns and of the values readSettings puts into a
// GrazingPeriod: days, daily gain, extra cost. Column 0 is also the one that must be a whole
// number, and loops over the columns count to 3.
constexpr PeriodColumn kPeriodColumns[] = {
    {"Days", "days", kMostSeasonDays, "use a whole number from 0 to 365",
     "Days on pasture in the period."},
    {"Gain, lb/day", "daily gain", kMostPeriodGain, "use a number from 0 to 10 lb per day",
     "Average daily gain in the period, lb per head per day."},
    {"Extra, $/day", "extra cost", kMostExtraCost, "use a number from 0 to $50 per head per day",
     "Extra cost per head per day in the period (supplement, mineral), $."},
};

// Used in messages and exports; the row labels of the tables take the regional abbreviations
// instead.
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

// A number as a box shows it: no grouping, at most that many decimals, no
// trailing zeros, the regional separator.
QString boxText(double value, int decimals, const TRegionalSettings& regional,
                int leastDecimals = 0) {
    // QString::number writes a point whatever the locale, so the steps below can look for '.' and
    // the regional separator goes in last.
    QString text = QString::number(value, 'f', decimals);
    // Without a point the zeros belong to the number: 100 at 0 decimals must not become 1.
    if (text.contains('.')) {
        // Counts the digits after the point and stops at leastDecimals. 1.5 at 4 decimals starts
        // as "1.5000" and ends as "1.5", or as "1.50" when two decimals are the least.
        while (text.endsWith('0') && text.size() - text.indexOf('.') - 1 > leastDecimals)
            text.chop(1);
        // A whole number has lost all its decimals by now and would end in a bare point: "2.0000"
        // became "2.".
        if (text.endsWith('.')) text.chop(1);
    }
    return text.replace('.', qs(regional.decimalSeparator));
}

// Makes a table with an item in each cell, so the code that fills and reads it can use item(r, c)
// without a test for null. The callers connect itemChanged after this returns, so setting up the
// cells reads nothing.
QTableWidget* numberTable(int rows, const QStringList& headers, const char* name,
                          const QString& accessibleName, QWidget* parent) {
    auto* table = new QTableWidget(rows, static_cast<int>(headers.size()), parent);
    table->setObjectName(name);
    table->setAccessibleName(accessibleName);
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < headers.size(); ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    return table;
}

} // namespace

QDate qDate(const CalendarDate& date) {
    return {date.year, date.month, date.day};
}

// The inverse of qDate; readSettings uses it to compare the date box with the start in force.
CalendarDate calendarDate(const QDate& date) {
    return {date.year(), date.month(), date.day()};
}

// The month has to be from 1 to 12: it indexes the array without a check, 1 giving January at
// index 0.
QString monthName(int month) {
    return kMonthNames[month - 1];
}

// ---- The panel ---------------------------------------------------------------------------

SeasonSettingsPanel::SeasonSettingsPanel(QWidget* parent) : QWidget(parent) {
    auto* pages = new QTabWidget(this);
    pages->setObjectName("seasonSettingsTabs");
    pages->addTab(createPeriodsPage(), "Grazing &periods");
    pages->addTab(createPricesPage(), "Prices &by date");
    m_message = new ProblemLabel("seasonMessage", this);
    m_message->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages, 1);
    layout->addWidget(m_message);
    // Comes last because it writes to the widgets of both pages and to the message label. Until
    // showCase is called the boxes show the default settings beside a default case.
    fillSettings();
}

void SeasonSettingsPanel::showCase(const AnalysisCase& shown) {
    // Compared before m_case is replaced. Own periods in an unchanged regional form skip the
    // refill, so text the user is still typing survives a change of the case.
    const bool regionalChanged = !(shown.regional == m_case.regional);
    m_case = shown;
    // Periods that follow the case, and numbers in the regional form.
    if (m_settings.periodsFrom != PeriodsFrom::Own || regionalChanged) {
        // Taken before fillSettings, which empties m_boxProblems.
        const bool boxesRefused = !m_boxProblems.isEmpty();
        fillSettings();
        if (boxesRefused && m_settings.periodsFrom == PeriodsFrom::Own) readSettings();
    }
}

// Describes the season it is given and changes no setting. The note's first part depends on where
// the periods come from, its second on the periods the season was worked out with.
void SeasonSettingsPanel::showSeason(const Season& season) {
    QString note;
    switch (m_settings.periodsFrom) {
    case PeriodsFrom::Case:
        note = "One period of the case's days and daily gain; it follows the case.";
        break;
    case PeriodsFrom::DecliningGain:
        note = "The case's gain, two thirds of it in the first half; it follows the case.";
        break;
    case PeriodsFrom::Own:
        note = "Your own periods: they stay as typed when the case changes.";
        break;
    }
    int days = 0;
    double gain = 0;
    for (const GrazingPeriod& p : season.periods) {
        days += p.days;
        // Gain adds up by days, not by periods: 60 days at 2 lb and 30 days at 1 lb make 150 lb.
        gain += p.days * p.dailyGain;
    }
    m_periodsNote->setText(note + " " +
                           QStringLiteral("%1 days, %2 lb of gain in all.")
                               .arg(days)
                               .arg(qs(numberText(gain, 0, 0, m_case.regional))));
    // The message keeps separate lines for "season", "boxes" and "paste", so clearing this one
    // leaves a complaint about a box in place.
    m_message->setLine("season", season.problem ? qs(*season.problem) : QString());
}

QWidget* SeasonSettingsPanel::createPeriodsPage() {
    auto* page = new QWidget(this);
    m_start = new QDateEdit(page);
    m_start->setObjectName("seasonStart");
    m_start->setCalendarPopup(true);
    // In the locale's numbers alone: month names from another source than
    // the regional ones every other date uses would mix two languages.
    QString format = m_start->locale().dateFormat(QLocale::ShortFormat);
    // A short format such as "M/d/yy" becomes "M/d/yyyy", so the century can be seen and typed.
    // The test keeps a format that already has four from being doubled to eight, as replace would
    // change both pairs.
    if (!format.contains("yyyy")) format.replace("yy", "yyyy");
    m_start->setDisplayFormat(format);
    m_start->setDateRange(qDate(kEarliestSeasonStart), qDate(kLatestSeasonStart));
    m_start->setAccessibleName("Start date, the first day on pasture");
    // Connected after the range is set: a range that moves the date signals dateChanged, and
    // readSettings would then reach tables that are not made yet.
    connect(m_start, &QDateEdit::dateChanged, this, &SeasonSettingsPanel::readSettings);

    auto* fromCase = new QPushButton("From the &case", page);
    fromCase->setObjectName("seasonCasePreset");
    fromCase->setToolTip("One period of the case's days and daily gain: the tab shows the case "
                         "as the main window does. It follows the case.");
    connect(fromCase, &QPushButton::clicked, this, [this] { usePeriods(PeriodsFrom::Case); });
    auto* declining = new QPushButton("&Declining gain", page);
    declining->setObjectName("seasonDecliningPreset");
    declining->setToolTip("The case's total gain, two thirds of it in the first half of its days "
                          "and one third in the second, as on native range. It follows the "
                          "case.");
    connect(declining, &QPushButton::clicked, this,
            [this] { usePeriods(PeriodsFrom::DecliningGain); });

    QStringList headers;
    for (const PeriodColumn& column : kPeriodColumns)
        headers << column.header;
    m_periods = numberTable(kMostGrazingPeriods, headers, "seasonPeriods", "Grazing periods", page);
    // The header items exist because numberTable has set the labels; horizontalHeaderItem would
    // give null otherwise.
    for (int c = 0; c < 3; ++c)
        m_periods->horizontalHeaderItem(c)->setToolTip(kPeriodColumns[c].tip);
    m_periods->setToolTip("Up to 8 periods in their order, each with its days, its daily gain "
                          "and the cost of any supplement; a period of 0 days is unused.");
    connect(m_periods, &QTableWidget::itemChanged, this, [this] {
        // fillSettings writes cell by cell, and a read in between would take new days together
        // with old gains.
        if (m_filling) return;
        readSettings();
    });
    m_periodsNote = new QLabel(page);
    m_periodsNote->setObjectName("seasonPeriodsNote");
    m_periodsNote->setWordWrap(true);
    // Keeps QLabel from guessing at rich text in the note.
    m_periodsNote->setTextFormat(Qt::PlainText);

    auto* startRow = new QHBoxLayout;
    startRow->addWidget(buddyLabel("St&art date:", m_start, page));
    startRow->addWidget(m_start);
    startRow->addStretch();
    auto* presets = new QHBoxLayout;
    presets->addWidget(fromCase);
    presets->addWidget(declining);
    presets->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(startRow);
    layout->addLayout(presets);
    layout->addWidget(m_periods, 1);
    layout->addWidget(m_periodsNote);
    return page;
}

QWidget* SeasonSettingsPanel::createPricesPage() {
    auto* page = new QWidget(this);
    m_priceSource = new QComboBox(page);
    m_priceSource->setObjectName("seasonPriceSource");
    // Filled before the connection below: the first item added to an empty box becomes current and
    // signals, while m_pricePages does not exist yet.
    m_priceSource->addItems({"Seasonal index by month", "Futures strip and basis"});
    m_priceSource->setAccessibleName("Price by sale date from");
    connect(m_priceSource, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The page follows the box even while settings are being filled in; only the reading is
        // held back.
        m_pricePages->setCurrentIndex(index);
        if (!m_filling) readSettings();
    });

    // The seasonal index: 12 months at mid-month.
    auto* indexPage = new QWidget(page);
    m_index = numberTable(12, {"Index"}, "seasonIndex", "Seasonal index by month", indexPage);
    m_index->setToolTip("Your market's price index for each month (1.00 is the average), taken "
                        "at the 15th and linear by day between. The price on a sale date is the "
                        "case's selling price times the index of that date over the index of "
                        "the case's sale date.");
    connect(m_index, &QTableWidget::itemChanged, this, [this] {
        if (!m_filling) readSettings();
    });
    auto* paste = new QPushButton("Paste &12 numbers", indexPage);
    paste->setObjectName("seasonPasteIndex");
    paste->setToolTip("Fills the months from the clipboard: 12 numbers, January to December, "
                      "one to a line or apart by blanks, tabs or semicolons.");
    connect(paste, &QPushButton::clicked, this, &SeasonSettingsPanel::pasteIndex);
    // Limited to the index table and its children, so the paste key keeps its usual meaning in the
    // other boxes, such as the basis.
    auto* pasteKey = new QShortcut(QKeySequence::Paste, m_index);
    pasteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(pasteKey, &QShortcut::activated, this, &SeasonSettingsPanel::pasteIndex);
    auto* flat = new QPushButton("&Flat index (all 1.00)", indexPage);
    flat->setObjectName("seasonFlatIndex");
    connect(flat, &QPushButton::clicked, this, [this] {
        // Changes a copy and puts it in force through setSettings, which refills the boxes with
        // m_filling raised. Nothing is read back that way, so changed has to be emitted here. Text
        // in other boxes that could not be read is replaced by the refill too.
        SeasonSettings settings = m_settings;
        settings.index.fill(1);
        setSettings(settings);
        emit changed();
    });
    auto* indexButtons = new QHBoxLayout;
    indexButtons->addWidget(paste);
    indexButtons->addWidget(flat);
    indexButtons->addStretch();
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(m_index, 1);
    indexLayout->addLayout(indexButtons);

    // The futures strip and the basis.
    auto* futuresPage = new QWidget(page);
    // Row labels are left to fillFutures, because which contract a row stands for depends on the
    // start date.
    m_futures =
        numberTable(static_cast<int>(kFeederContractMonths.size()), {"Futures $/cwt"},
                    "seasonFutures", "Feeder cattle futures by contract month", futuresPage);
    m_futures->setToolTip("Feeder cattle futures by contract month, $/cwt; an empty month is not "
                          "quoted. Each contract counts at its expiry, linear by day between.");
    connect(m_futures, &QTableWidget::itemChanged, this, [this] {
        if (!m_filling) readSettings();
    });
    m_basis = new NumberField("seasonBasis", "Basis", futuresPage);
    m_basis->setAccessibleName("Basis, $/cwt, cash less futures");
    m_basis->setEmptyFollows(true); // empty is a basis of 0
    m_basis->setLimits(NumberField::Limits::between(-kMostBasis, kMostBasis, " $/cwt"));
    // Ignores the value it is handed and takes the basis from m_settings at the time of the call.
    // That is the one the figures use, also when another box keeps a well typed basis from being
    // put in force.
    m_basis->setInForcePhrase([this](std::optional<double>) {
        return "the figures use a basis of " +
               qs(numberText(m_settings.basis, 0, 2, m_case.regional));
    });
    // textEdited comes from the user's typing alone; the setText in fillSettings does not raise
    // it.
    connect(m_basis, &QLineEdit::textEdited, this, &SeasonSettingsPanel::readSettings);
    auto* basisRow = new QHBoxLayout;
    basisRow->addWidget(buddyLabel("Bas&is, $/cwt (cash less futures):", m_basis, futuresPage));
    basisRow->addWidget(m_basis);
    auto* futuresLayout = new QVBoxLayout(futuresPage);
    futuresLayout->setContentsMargins(0, 0, 0, 0);
    futuresLayout->addWidget(m_futures, 1);
    futuresLayout->addLayout(basisRow);

    // The order of the pages has to match the items of m_priceSource, 0 the index and 1 the
    // futures. fillSettings and readSettings rely on the same numbers.
    m_pricePages = new QStackedWidget(page);
    m_pricePages->addWidget(indexPage);
    m_pricePages->addWidget(futuresPage);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(buddyLabel("Price fr&om:", m_priceSource, page));
    sourceRow->addWidget(m_priceSource, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(sourceRow);
    layout->addWidget(m_pricePages, 1);
    return page;
}

// ---- Settings on screen -------------------------------------------------------------------

void SeasonSettingsPanel::setSettings(const SeasonSettings& settings) {
    m_settings = settings;
    fillSettings();
}

// Leaves m_settings.own as it was, though the boxes now show the preset. The next period typed
// replaces own with what all the rows show.
void SeasonSettingsPanel::usePeriods(PeriodsFrom from) {
    m_settings.periodsFrom = from;
    fillSettings();
    emit changed();
}

// Every box from the settings in force; the messages and marks cleared.
void SeasonSettingsPanel::fillSettings() {
    m_filling = true;
    const TRegionalSettings& rs = m_case.regional;
    // The same date again would repaint the box at every key.
    if (m_start->date() != qDate(m_settings.start)) m_start->setDate(qDate(m_settings.start));
    // For a preset these are worked out from the case's inputs, which is why showCase fills the
    // boxes again when the case changes.
    const std::vector<GrazingPeriod> periods =
        periodsInForce(m_settings, m_case.inputs, m_case.ranges);
    for (int r = 0; r < kMostGrazingPeriods; ++r) {
        // Own periods are shown row for row from m_settings.own; a preset fills the first rows,
        // and the rows beyond its list get a blank period.
        const GrazingPeriod period =
            m_settings.periodsFrom == PeriodsFrom::Own
                ? m_settings.own[static_cast<size_t>(r)]
                : (static_cast<size_t>(r) < periods.size() ? periods[static_cast<size_t>(r)]
                                                           : GrazingPeriod{});
        const bool used = period.days > 0;
        // An unused period shows empty cells, except that the first row shows its 0 days so the
        // table is never wholly blank. readSettings compares the cells by this same rule, and the
        // two have to stay alike.
        m_periods->item(r, 0)->setText(used || r == 0 ? QString::number(period.days) : QString());
        m_periods->item(r, 1)->setText(used ? boxText(period.dailyGain, 4, rs) : QString());
        m_periods->item(r, 2)->setText(used ? boxText(period.extraCost, 2, rs) : QString());
        for (int c = 0; c < 3; ++c)
            markCell(m_periods->item(r, c), {});
    }
    m_priceSource->setCurrentIndex(m_settings.prices == SalePrices::FuturesStrip ? 1 : 0);
    // Set directly as well, because the combo box sends no signal when its index stays the same.
    m_pricePages->setCurrentIndex(m_priceSource->currentIndex());
    QStringList months;
    for (size_t m = 0; m < 12; ++m) {
        months << qs(rs.monthAbbreviations[m]);
        // Two decimals are kept at least: an index of 1 shows as "1.00", while 0.9825 keeps all
        // four.
        m_index->item(static_cast<int>(m), 0)->setText(boxText(m_settings.index[m], 4, rs, 2));
        markCell(m_index->item(static_cast<int>(m), 0), {});
    }
    m_index->setVerticalHeaderLabels(months);
    fillFutures();
    // The field learns the regional form before it gets a text written in it; recheck then judges
    // that text anew.
    m_basis->setRegional(rs);
    m_basis->setText(boxText(m_settings.basis, 3, rs));
    m_basis->recheck();
    // The boxes now show the settings in force, so no earlier complaint about a box or a paste
    // still holds.
    m_boxProblems.clear();
    m_message->setLine("boxes", {});
    m_message->setLine("paste", {});
    m_filling = false;
}

// The contracts in the order they expire from the start date, each with its price.
void SeasonSettingsPanel::fillFutures() {
    // Called from fillSettings with the flag up and from readSettings with it down. Putting back
    // the former value, rather than false, keeps fillSettings guarded until its own end.
    const bool filling = m_filling;
    m_filling = true;
    // Starts from plain contract order, since the array is all zeros before the first call and
    // std::sort needs each contract in it once.
    for (size_t i = 0; i < m_futuresOrder.size(); ++i)
        m_futuresOrder[i] = i;
    // A contract goes first when the days from the other's expiry to its own are negative: 30 days
    // earlier counts as -30.
    std::sort(m_futuresOrder.begin(), m_futuresOrder.end(), [this](size_t a, size_t b) {
        return daysFrom(quotedContract(m_settings, b), quotedContract(m_settings, a)) < 0;
    });
    QStringList contracts;
    for (size_t row = 0; row < m_futuresOrder.size(); ++row) {
        const size_t i = m_futuresOrder[row];
        const CalendarDate expiry = quotedContract(m_settings, i);
        // The year is part of the label because the contracts that follow a start date can run
        // into the next year. Months count from 1, the abbreviations from 0.
        contracts << qs(m_case.regional.monthAbbreviations[static_cast<size_t>(expiry.month - 1)]) +
                         " " + QString::number(expiry.year);
        // Prices are stored by contract, not by row, so a new start date can reorder the rows and
        // each price still stands beside its own contract.
        const double price = m_settings.futures[i];
        QTableWidgetItem* item = m_futures->item(static_cast<int>(row), 0);
        // A price of 0 means not quoted and shows as an empty cell, which readSettings takes back
        // as 0.
        item->setText(price > 0 ? boxText(price, 3, m_case.regional) : QString());
        markCell(item, {});
    }
    m_futures->setVerticalHeaderLabels(contracts);
    m_filling = filling;
}

// Reads every box; settings that all read are put in force, else the
// message names each box that does not and nothing changes.
void SeasonSettingsPanel::readSettings() {
    if (m_filling) return;
    m_message->setLine("paste", {}); // about the last paste: a new entry supersedes it
    const std::string separator = m_case.regional.decimalSeparator;
    QStringList problems;
    // Checks one text against its limits, both included, and marks the box either way, so that a
    // mended box loses its mark. A refused text adds its message to problems and gives nullopt. An
    // empty text counts as 0 where emptyIsZero allows it, and otherwise goes on to the number
    // reader.
    auto read = [&](const QString& text, double least, double most, bool whole, bool emptyIsZero,
                    const QString& caption, const QString& range,
                    const std::function<void(const QString&)>& mark) -> std::optional<double> {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty() && emptyIsZero) {
            mark({});
            return 0.0;
        }
        const RealReading reading = readReal(trimmed.toStdString(), separator);
        QString problem;
        // The range test asks whether the value is not inside, which refuses a NaN as well. Where
        // a whole number is wanted, 12.5 fails because its floor is 12.
        if (reading.status != RealReading::Status::Ok)
            problem = caption + ": \"" + text + "\" is not a number.";
        else if (!(reading.value >= least && reading.value <= most) ||
                 (whole && reading.value != std::floor(reading.value)))
            problem = caption + ": " + range + ".";
        mark(problem);
        if (!problem.isEmpty()) {
            problems << problem;
            return std::nullopt;
        }
        return reading.value;
    };
    // Starts from the settings in force, so that whatever is not replaced below keeps its exact
    // value.
    SeasonSettings next = m_settings;
    next.start = calendarDate(m_start->date());

    // The periods: read as typed once any box differs from the periods in force.
    std::array<GrazingPeriod, kMostGrazingPeriods> own{};
    bool periodsRead = true;
    for (int r = 0; r < kMostGrazingPeriods; ++r) {
        std::array<double, 3> values{};
        for (int c = 0; c < 3; ++c) {
            const PeriodColumn& column = kPeriodColumns[c];
            QTableWidgetItem* item = m_periods->item(r, c);
            // Reading goes on after a refused box, so the message can name all of them at once.
            const std::optional<double> value =
                read(item->text(), 0, column.most, c == 0, true,
                     QStringLiteral("Period %1, %2").arg(r + 1).arg(column.caption), column.range,
                     [item](const QString& reason) { markCell(item, reason); });
            if (!value) periodsRead = false;
            // The 0 for a refused box is a filler that goes no further, as periodsRead then keeps
            // own from being used.
            values[static_cast<size_t>(c)] = value.value_or(0);
        }
        // The cast loses nothing: column 0 has passed the whole-number test and its limit.
        own[static_cast<size_t>(r)] = {static_cast<int>(values[0]), values[1], values[2]};
    }
    if (periodsRead) {
        // Boxes that show the periods in force leave them as they are (the
        // preset's exact gains, not their shown decimals).
        std::vector<QString> shown;
        for (int r = 0; r < kMostGrazingPeriods; ++r)
            for (int c = 0; c < 3; ++c)
                shown.push_back(m_periods->item(r, c)->text());
        bool asInForce = true;
        // Taken from m_settings, not next: the question is whether the boxes still show what
        // fillSettings wrote. A preset gain of 2.66667 shows as "2.6667"; reading that back would
        // turn the preset into own periods with a rounded gain.
        const std::vector<GrazingPeriod> inForce =
            periodsInForce(m_settings, m_case.inputs, m_case.ranges);
        for (int r = 0; r < kMostGrazingPeriods && asInForce; ++r) {
            const GrazingPeriod p = static_cast<size_t>(r) < inForce.size()
                                        ? inForce[static_cast<size_t>(r)]
                                        : GrazingPeriod{};
            const bool used = p.days > 0;
            // Decimals and blanks have to match those of fillSettings, 4 for the gain and 2 for
            // the cost. Were they to differ, an entry in any other box would turn an untouched
            // preset into own periods.
            asInForce = shown[static_cast<size_t>(r * 3)].trimmed() ==
                            (used || r == 0 ? QString::number(p.days) : QString()) &&
                        shown[static_cast<size_t>(r * 3 + 1)].trimmed() ==
                            (used ? boxText(p.dailyGain, 4, m_case.regional) : QString()) &&
                        shown[static_cast<size_t>(r * 3 + 2)].trimmed() ==
                            (used ? boxText(p.extraCost, 2, m_case.regional) : QString());
        }
        // One changed cell takes over all the rows, so a preset typed over goes on as own periods
        // from what the table showed.
        if (!asInForce) {
            next.periodsFrom = PeriodsFrom::Own;
            next.own = own;
        }
    }

    next.prices =
        m_priceSource->currentIndex() == 1 ? SalePrices::FuturesStrip : SalePrices::SeasonalIndex;
    // Written in the regional form, as the user would type it. The upper limit in the message is
    // plain text and has to be changed together with kMostIndex.
    const QString least = boxText(kLeastIndex, 2, m_case.regional);
    for (size_t m = 0; m < 12; ++m) {
        QTableWidgetItem* item = m_index->item(static_cast<int>(m), 0);
        // An empty month is refused here, unlike an empty period or futures cell.
        const std::optional<double> value = read(
            item->text(), kLeastIndex, kMostIndex, false, false,
            QStringLiteral("%1 index").arg(kMonthNames[m]), "use a number from " + least + " to 10",
            [item](const QString& reason) { markCell(item, reason); });
        if (value) next.index[m] = *value;
    }
    // The rows still follow the start date in force, even if the date box has just moved, so
    // m_futuresOrder is the right key: if it holds 5 in row 0, the first cell's price goes to
    // contract 5.
    for (size_t row = 0; row < m_futuresOrder.size(); ++row) {
        QTableWidgetItem* item = m_futures->item(static_cast<int>(row), 0);
        const std::optional<double> value =
            read(item->text(), 0, kMostFuturesPrice, false, true,
                 m_futures->verticalHeaderItem(static_cast<int>(row))->text() + " futures",
                 "use a price from 0 to 1000 $/cwt, or leave it empty",
                 [item](const QString& reason) { markCell(item, reason); });
        if (value) next.futures[m_futuresOrder[row]] = *value;
    }
    // An entry in another box leads here too, so the basis is judged afresh before it is asked
    // whether it is in force.
    m_basis->recheck();
    if (m_basis->inForce())
        next.basis = m_basis->value().value_or(0);
    else
        problems << m_basis->problem();

    // Stored before the early return, so boxProblems() names the refused boxes while the old
    // settings stay in force.
    m_boxProblems = problems;
    if (!problems.isEmpty()) {
        m_message->setLine("boxes",
                           problems.join('\n') + "\nThe figures are those of the settings before.");
        // Boxes that did read are held back as well; they stay on screen and are taken up by the
        // next read in which nothing is refused.
        return;
    }
    m_message->setLine("boxes", {});
    // A new spelling of the same number, such as "1.10" for "1.1", ends here and causes no new
    // calculation.
    if (next == m_settings) return;
    // Compared before m_settings is replaced, after which both dates would be the same.
    const bool startMoved = !(next.start == m_settings.start);
    m_settings = next;
    // Has to follow the assignment, because the rows are written again from m_settings, with the
    // prices just read and in the order of the new start.
    if (startMoved) fillFutures(); // the contracts follow the start
    emit changed();
}

void SeasonSettingsPanel::pasteIndex() {
    const QString text = QApplication::clipboard()->text();
    // Blanks, tabs, new lines and semicolons part the numbers; commas too
    // where the comma is not the decimal separator.
    const QString parts = m_case.regional.decimalSeparator == "," ? "[\\s;]+" : "[\\s;,]+";
    // Empty parts are skipped, so a line end after the last number does not count as a thirteenth.
    const QStringList numbers = text.split(QRegularExpression(parts), Qt::SkipEmptyParts);
    if (numbers.size() != 12) {
        // Said beside any box still to be mended, not over it.
        m_message->setLine("paste", QStringLiteral("Paste 12 numbers, January to December: the "
                                                   "clipboard holds %1.")
                                        .arg(numbers.size()));
        return;
    }
    m_message->setLine("paste", {});
    // Raised over the twelve writes so that the boxes are read once, with all the months in place,
    // and not after each cell.
    m_filling = true;
    for (int m = 0; m < 12; ++m)
        m_index->item(m, 0)->setText(numbers[m]);
    m_filling = false;
    // Pasted texts pass the same checks as typed ones: a part that is no number is marked in its
    // cell and named in the message.
    readSettings();
}

} // namespace herdcalc
