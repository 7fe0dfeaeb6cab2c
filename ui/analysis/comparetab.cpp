/*
 * Shows chosen cases side by side in a table and keeps that choice valid while the case file
 * changes underneath it. Signals from the shared case store update the list model first, then the
 * rows and numbers held in m_chosen, then the table through rebuild(). A change of selection by
 * the user or by choose() goes through selectionChanged(), which alone adds to m_chosen, while
 * changes made by the tab itself block the selection model's signals so that they don't come back
 * that way. Copy and CSV take their text from the comparison model, and writeDocument() lays the
 * same cells out for paper.
 */
#include "comparetab.h"

#include "budget.h"
#include "casefile.h"
#include "caselistingstore.h"
#include "statictextdelegate.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace herdcalc {

namespace {

constexpr int kOnScreenRow = 0; // the list's first item: the case on the main window

} // namespace

// The inputs are written as rangeRule() returns them, under the same ranges that computeBudget()
// is given for the results below them. The decimal sign is fixed to "." whatever the regional
// settings, so that it can't be taken for the comma between fields.
QString caseAsCsv(const TInputSet& inputs, const QString& caseAndDate, Ranges ranges) {
    QStringList lines{csvField(caseAndDate), "Item,Value,Unit"};
    for (const InputSpec& input : inputTable(ranges))
        lines << QStringList{csvField(qs(input.caption)),
                             qs(editText(input, rangeRule(input, inputs[input.key]), ".")),
                             csvField(qs(input.unit))}
                     .join(',');
    const TBudgetResults results = computeBudget(inputs, ranges);
    for (int r = 0; r < kResultCount; ++r)
        lines << QStringList{csvField(qs(resultTable()[r].caption).trimmed()),
                             qs(resultText(results, r, plainNumberSettings())).trimmed(),
                             csvField(qs(resultTable()[r].unit))}
                     .join(',');
    // join() puts line ends only between lines, so the last one gets its own here.
    return lines.join("\r\n") + "\r\n";
}

// The order matters: createControls() hands the list model to the view and creates m_status, and
// the slots that followTheCases() connects use both.
CompareTab::CompareTab(CaseListingStore& cases, QWidget* parent) : QWidget(parent), m_cases(cases) {
    setObjectName("compareTab");
    m_listModel.setStore(&m_cases, false); // followed here, the choice with it
    m_listModel.show();
    createControls();
    followTheCases();
}

void CompareTab::followTheCases() {
    connect(&m_cases, &CaseListingStore::replaced, this, &CompareTab::listingReplaced);
    connect(&m_cases, &CaseListingStore::recordsAppended, this, &CompareTab::casesAppended);
    connect(&m_cases, &CaseListingStore::recordRemoved, this, &CompareTab::caseRemoved);
    connect(&m_cases, &CaseListingStore::readFailed, this, &CompareTab::readingFailed);
    // Another program's writing is read while the tab shows; when it shows again otherwise.
    connect(&m_cases, &CaseListingStore::fileChanged, this, &CompareTab::readCasesIfChanged);
    // The timer fires once per start. readingFailed() starts it again after each reading that
    // finds the file in use, so the attempts go on every two seconds until one succeeds or the tab
    // is hidden.
    m_retry.setSingleShot(true);
    m_retry.setInterval(2000);
    connect(&m_retry, &QTimer::timeout, this, &CompareTab::readCasesIfChanged);
}

QString CompareTab::fileName() const {
    return QFileInfo(QString::fromStdString(m_cases.path())).fileName();
}

void CompareTab::createControls() {
    m_list = new QListView(this);
    m_list->setObjectName("compareCases");
    m_list->setModel(&m_listModel);
    m_list->setUniformItemSizes(true);
    m_list->setLayoutMode(QListView::Batched); // a large list is laid out between events
    m_list->setBatchSize(20000);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // In this mode a click toggles a row without touching the others, so a row can be current and
    // yet not selected.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setAccessibleName("Cases to compare");
    m_status = new QLabel(this);
    m_status->setObjectName("compareStatus");
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    auto* refresh = new QPushButton("Refresh", this);
    refresh->setObjectName("compareRefresh");
    m_open = new QPushButton("Open on screen", this);
    m_open->setObjectName("compareOpen");
    auto* copy = new QPushButton("Copy", this);
    copy->setObjectName("compareCopy");
    auto* save = new QPushButton("Save CSV…", this);
    save->setObjectName("compareSaveCsv");
    auto* print = new QPushButton("Print…", this);
    print->setObjectName("comparePrint");
    m_table = new QTableView(this);
    m_table->setObjectName("compareTable");
    m_table->setAccessibleName("Comparison of cases");
    m_table->setModel(&m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setItemDelegate(new StaticTextDelegate(m_table));
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setTextElideMode(Qt::ElideMiddle);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* listLabel =
        buddyLabel("&Cases (the first chosen is the reference, up to 8):", m_list, left);
    listLabel->setWordWrap(true);
    leftLayout->addWidget(listLabel);
    leftLayout->addWidget(m_list, 1);
    leftLayout->addWidget(m_status);
    auto* leftButtons = new QHBoxLayout;
    leftButtons->addWidget(refresh);
    leftButtons->addWidget(m_open);
    leftLayout->addLayout(leftButtons);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_table, 1);
    auto* rightButtons = new QHBoxLayout;
    rightButtons->addStretch();
    rightButtons->addWidget(copy);
    rightButtons->addWidget(save);
    rightButtons->addWidget(print);
    rightLayout->addLayout(rightButtons);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({220, 980}); // room for three cases beside the captions
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    connect(refresh, &QPushButton::clicked, this, &CompareTab::readCases);
    connect(m_open, &QPushButton::clicked, this, &CompareTab::openOnScreen);
    connect(copy, &QPushButton::clicked, this, &CompareTab::copyTable);
    connect(save, &QPushButton::clicked, this, &CompareTab::saveCsvRequested);
    connect(print, &QPushButton::clicked, this, &CompareTab::print);
    // setModel() gives the view a new selection model, so these connections have to come after it;
    // made earlier, they would stay with the old one.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CompareTab::selectionChanged);
    // The current row can move without any change of selection, with the arrow keys for instance,
    // so the button is set here as well as in rebuild(). Row 0 is already on screen, and with no
    // current row the index gives -1; both leave the button off.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        const QModelIndex current = m_list->currentIndex();
        m_open->setEnabled(current.row() > kOnScreenRow &&
                           m_list->selectionModel()->isSelected(current));
    });
    // With WidgetShortcut the key works only while the table itself has the focus, so it doesn't
    // take the copy key from other widgets in the window.
    auto* copyKey =
        new QShortcut(QKeySequence::Copy, m_table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copyKey, &QShortcut::activated, this, &CompareTab::copyTable);
    m_open->setEnabled(false);
}

// Qt marks the widget visible before it sends this event, so the isVisible() test in
// readCasesIfChanged() passes here. A choice made through choose() before the first showing is
// kept.
void CompareTab::showEvent(QShowEvent* event) {
    readCasesIfChanged();
    // At the first showing the case on screen is chosen, to compare against.
    if (!m_shownBefore && m_chosen.empty()) choose({kOnScreenRow});
    m_shownBefore = true;
    QWidget::showEvent(event);
}

void CompareTab::readCasesIfChanged() {
    // Nothing is lost by returning while hidden, as showEvent() calls this again.
    if (!isVisible()) return;
    // Only the first reading is announced. On later checks the count already in the status line
    // stays, since the file may turn out to be unchanged.
    if (!m_cases.hasRead() && !m_cases.reading())
        m_status->setText(QStringLiteral("Reading %1…").arg(fileName()));
    m_cases.refresh();
}

void CompareTab::readCases() {
    m_status->setText(QStringLiteral("Reading %1…").arg(fileName()));
    m_cases.refresh(true);
}

// processEvents() lets the slots waiting in the event queue run. They may start another reading,
// so the condition is tested again afterwards.
void CompareTab::waitForReading() {
    while (m_cases.reading()) {
        m_cases.waitForReading();
        QCoreApplication::processEvents();
    }
}

void CompareTab::showCount(const QStringList& gone) {
    QString status =
        m_cases.fileExists()
            ? QStringLiteral("%1 saved cases in %2.").arg(m_cases.listing().size()).arg(fileName())
            : QStringLiteral("There is no %1 in this folder yet: no case has been "
                             "saved.")
                  .arg(fileName());
    // Both texts go into one arg() call, which fills the places in a single pass. With two calls
    // in a row, a case named "50%2" would have part of its name replaced by the file name.
    for (const QString& name : gone)
        status +=
            QStringLiteral(" \"%1\" is no longer in %2 and is not compared.").arg(name, fileName());
    m_status->setText(status);
}

// Only a reading that succeeded drops a case: the cases chosen before stay
// chosen where the file still holds them.
void CompareTab::listingReplaced() {
    m_retry.stop();
    {
        // A change of selection during the update would reach selectionChanged(), which drops from
        // m_chosen whatever is no longer selected. The choice has to survive until its rows are
        // looked up below.
        const QSignalBlocker blocker(m_list->selectionModel());
        m_listModel.listingReplaced();
    }
    QStringList gone;
    // The rows held so far belong to the old listing. They must be renewed before
    // selectChosenRows() and rebuild(), which use them without checking.
    for (Chosen& chosen : m_chosen)
        chosen.row = findRow(chosen);
    // The predicate runs once per case, in order, so it can also collect the names for the
    // message. The case on screen stays, as findRow() gives it row 0. An occurrence of 0 adds no
    // number, while 2 gives "Spring (2)".
    std::erase_if(m_chosen, [&](const Chosen& chosen) {
        if (chosen.row >= 0) return false;
        gone << QString::fromStdString(nameFromFileBytes(chosen.name)) +
                    (chosen.occurrence ? QStringLiteral(" (%1)").arg(chosen.occurrence) : "");
        return true;
    });
    showCount(gone);
    selectChosenRows();
    rebuild();
}

// Records added keep every row; a name borne once more is numbered.
void CompareTab::casesAppended(size_t first, size_t count, const std::vector<size_t>& renumbered) {
    m_retry.stop();
    {
        const QSignalBlocker blocker(m_list->selectionModel());
        m_listModel.casesAppended(first, count, renumbered);
    }
    bool relabelled = false;
    // The rows stay right, but the occurrence is half of what findRow() searches by, so it is read
    // again for each saved case. The table is rebuilt only if a chosen case was renumbered,
    // because its column heading then changes.
    for (Chosen& chosen : m_chosen) {
        const std::optional<size_t> n = m_listModel.caseAt(chosen.row);
        if (chosen.onScreen || !n) continue;
        relabelled |= std::find(renumbered.begin(), renumbered.end(), *n) != renumbered.end();
        chosen.occurrence = m_listModel.listing().occurrence(*n);
    }
    showCount();
    if (relabelled) rebuild();
}

// A record deleted: the rows after it move up, a chosen case of that record
// is no longer compared, and the others of its name are numbered anew.
void CompareTab::caseRemoved(size_t n, const std::vector<size_t>& renumbered) {
    {
        const QSignalBlocker blocker(m_list->selectionModel());
        m_listModel.caseRemoved(n, renumbered);
    }
    const int removedRow = m_listModel.rowOf(n);
    QStringList gone;
    // The rows in m_chosen are still those from before the removal, so they are compared with the
    // row of n before any of them is moved.
    std::erase_if(m_chosen, [&](const Chosen& chosen) {
        if (chosen.onScreen || chosen.row != removedRow) return false;
        gone << QString::fromStdString(nameFromFileBytes(chosen.name)) +
                    (chosen.occurrence ? QStringLiteral(" (%1)").arg(chosen.occurrence) : "");
        return true;
    });
    // With row 3 removed, a case chosen at row 2 stays there and one at row 5 moves to 4. The
    // shift has to come before caseAt(), which already answers for the shortened list.
    for (Chosen& chosen : m_chosen) {
        if (chosen.onScreen) continue;
        if (chosen.row > removedRow) --chosen.row;
        if (const std::optional<size_t> k = m_listModel.caseAt(chosen.row))
            chosen.occurrence = m_listModel.listing().occurrence(*k);
    }
    showCount(gone);
    selectChosenRows();
    rebuild();
}

// The list and the choice stay as they were: a locked or unreadable file
// says nothing about which cases it holds.
void CompareTab::readingFailed(const QString& reason, bool inUse) {
    // The file is tried again only in this case and while the tab shows; other failures wait for
    // the next change, showing or Refresh.
    if (inUse) {
        m_status->setText(QStringLiteral("%1 is in use by another program; the list was not read "
                                         "again.")
                              .arg(fileName()));
        if (isVisible()) m_retry.start(); // it may let go soon
        return;
    }
    // The reason is continued with a semicolon, so its closing full stops are cut: "Disk error."
    // becomes "Disk error; the list was not read again."
    QString why = reason;
    while (why.endsWith('.'))
        why.chop(1);
    m_status->setText(why + "; the list was not read again.");
}

QStringList CompareTab::listedCases() const {
    QStringList items;
    for (int row = 0; row < m_listModel.rowCount(); ++row)
        items << m_listModel.text(row);
    return items;
}

QString CompareTab::status() const {
    return m_status->text();
}

// The case on screen has no name or occurrence here, only its flag. Equality ignores the row, so a
// Chosen made from a list row matches the one in m_chosen even if their rows were noted at
// different times.
std::optional<CompareTab::Chosen> CompareTab::chosenOfRow(int row) const {
    if (row == kOnScreenRow) return Chosen{true, {}, 0, kOnScreenRow};
    const std::optional<size_t> n = m_listModel.caseAt(row);
    if (!n) return std::nullopt;
    return Chosen{false, m_listModel.listing().nameBytes(*n), m_listModel.listing().occurrence(*n),
                  row};
}

int CompareTab::findRow(const Chosen& chosen) const {
    if (chosen.onScreen) return kOnScreenRow;
    const CaseListing& listing = m_listModel.listing();
    const size_t n = listing.find(chosen.name, chosen.occurrence);
    // find() reports a missing case by returning the size of the listing, which is turned into -1
    // here.
    return n == listing.size() ? -1 : m_listModel.rowOf(n);
}

// Brings the list's selection in line with m_chosen, never the other way round: with the signals
// blocked, the order chosen, and so the reference, is left alone. Each row must already be valid
// for the present list.
void CompareTab::selectChosenRows() {
    const QSignalBlocker blocker(m_list->selectionModel());
    m_list->selectionModel()->clearSelection();
    for (const Chosen& chosen : m_chosen)
        m_list->selectionModel()->select(m_listModel.index(chosen.row),
                                         QItemSelectionModel::Select);
}

// The signals are left on here, so clearing the selection empties m_chosen and each select() adds
// one case. That keeps the order given: {5, 2} makes row 5 the reference, while selecting both at
// once would make it row 2.
void CompareTab::choose(const std::vector<int>& rows) {
    m_list->selectionModel()->clearSelection();
    for (int row : rows)
        m_list->selectionModel()->select(m_listModel.index(row), QItemSelectionModel::Select);
}

void CompareTab::selectionChanged() {
    std::vector<Chosen> selected;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        if (const std::optional<Chosen> chosen = chosenOfRow(index.row()))
            selected.push_back(*chosen);
    // Keep the order in which the rows were chosen: the first is the reference.
    std::erase_if(m_chosen, [&](const Chosen& chosen) {
        return std::find(selected.begin(), selected.end(), chosen) == selected.end();
    });
    // Rows that arrive in one change have no order of their own, so they are added from the top of
    // the list down.
    std::sort(selected.begin(), selected.end(),
              [](const Chosen& a, const Chosen& b) { return a.row < b.row; });
    for (const Chosen& chosen : selected) {
        if (std::find(m_chosen.begin(), m_chosen.end(), chosen) != m_chosen.end()) continue;
        // A ninth case is taken out of the selection again, with the signals blocked so that this
        // function isn't entered a second time. The loop goes on, so further new rows in the same
        // change are deselected too.
        if (m_chosen.size() == CompareModel::kMostCases) {
            const QSignalBlocker blocker(m_list->selectionModel());
            m_list->selectionModel()->select(m_listModel.index(chosen.row),
                                             QItemSelectionModel::Deselect);
            m_status->setText("At most 8 cases can be compared at once.");
            continue;
        }
        m_chosen.push_back(chosen);
    }
    rebuild();
}

// Every saved case in m_chosen must have a row that the list still holds, since the result of
// caseAt() is used unchecked. The slots therefore correct or drop rows before they call this.
void CompareTab::rebuild() {
    std::vector<ComparedCase> cases;
    for (const Chosen& chosen : m_chosen) {
        const int row = chosen.row;
        // Only the label and the positions are given, so the stored values of each ComparedCase
        // start as a copy of its positions.
        if (chosen.onScreen)
            cases.push_back({"On screen: " + m_case.name, m_case.inputs});
        else
            cases.push_back({m_listModel.text(row),
                             m_listModel.listing().record(*m_listModel.caseAt(row)).positions});
    }
    m_model.setCases(std::move(cases), m_case.regional, m_case.ranges);
    sizeColumns();
    // The net return rows first, where they are seen without scrolling
    // (in the view's order only: copy, CSV and print keep the model's).
    QHeaderView* rows = m_table->verticalHeader();
    // The header keeps a moved section, so the move is skipped once the net return row is on top.
    // The place of the total is asked for after the first move, which can have shifted it.
    if (m_model.rowCount() > 0 && rows->visualIndex(CompareModel::netReturnRow()) != 0) {
        rows->moveSection(rows->visualIndex(CompareModel::netReturnRow()), 0);
        rows->moveSection(rows->visualIndex(CompareModel::totalNetReturnRow()), 1);
    }
    // Deselecting the current row leaves it current, so currentChanged doesn't report it; the
    // button is therefore set here too.
    const QModelIndex current = m_list->currentIndex();
    m_open->setEnabled(current.row() > kOnScreenRow &&
                       m_list->selectionModel()->isSelected(current));
}

void CompareTab::showCase(const AnalysisCase& shown) {
    // The row plays no part in the comparison, so this value finds the case on screen wherever it
    // stands in the order chosen.
    const bool onScreenChosen = std::find(m_chosen.begin(), m_chosen.end(),
                                          Chosen{true, {}, 0, kOnScreenRow}) != m_chosen.end();
    // Compared before m_case is overwritten. New regional settings or ranges affect the saved
    // cases too, so the table is rebuilt even if the case on screen isn't chosen. Otherwise m_case
    // is just kept for the next rebuild.
    const bool newSettings = !(shown.regional == m_case.regional) || shown.ranges != m_case.ranges;
    m_case = shown;
    // Only the case on screen follows the main window.
    if (onScreenChosen || newSettings) rebuild();
}

// Each column as wide as its widest text: sized when a text grows or the
// cases change, not laid out again on every key.
void CompareTab::sizeColumns() {
    const QFontMetrics cells(m_table->font());
    // As the header draws the current column: bold.
    QFont bold = m_table->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics header(bold);
    const int margin = 16;
    // A header wider than this is elided in the middle, whole in its tooltip.
    const int widestHeader = cells.horizontalAdvance(QString(28, 'n'));
    for (int c = 0; c < m_model.columnCount(); ++c) {
        int width = 0;
        for (const QString& line :
             m_model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().split('\n'))
            width = std::max(width, std::min(widestHeader, header.horizontalAdvance(line)));
        for (int r = 0; r < m_model.rowCount(); ++r)
            width = std::max(width, cells.horizontalAdvance(m_model.cellText(r, c)));
        // A width the user has dragged lasts until the next rebuild, when it is set back to the
        // widest text plus the margin: 90 pixels of text give a column of 106.
        if (m_table->horizontalHeader()->sectionSize(c) != width + margin)
            m_table->horizontalHeader()->resizeSection(c, width + margin);
    }
}

void CompareTab::openOnScreen() {
    if (const std::optional<size_t> n = m_listModel.caseAt(m_list->currentIndex().row()))
        emit openRequested(m_listModel.listing().record(*n));
}

QString CompareTab::csv() const {
    // The date line is made from the case on the main window, whether or not that case is among
    // those compared.
    return m_model.toCsv("Compared on " + dateLine(m_case));
}

void CompareTab::copyTable() const {
    QApplication::clipboard()->setText(m_model.toTabSeparated());
}

void CompareTab::print() {
    if (m_model.columnCount() == 0) {
        m_status->setText("Choose the cases to compare first.");
        return;
    }
    emit printRequested();
}

// The answer is true even where print() only left its message in the status line.
bool CompareTab::printInFront() {
    print();
    return true;
}

void CompareTab::writeDocument(AnalysisDocument& document) const {
    const int columns = m_model.columnCount();
    // Headers whole, on two lines where they name the case on screen or the
    // reference: the font gets smaller before a header is cut.
    std::vector<AnalysisDocument::Cell> headers{{"", {}, {}, true}};
    for (int c = 0; c < columns; ++c) {
        QString title = m_model.columnTitle(c);
        // "On screen: Spring (reference)" becomes three lines. The replacement covers the whole
        // title, so a saved name containing ": " is broken there as well.
        title.replace(": ", ":\n").replace(" (reference)", "\n(reference)");
        headers.push_back({title, {}, {}, true});
    }
    std::vector<std::vector<AnalysisDocument::Cell>> rows;
    // Rows are taken by the model's own numbers, so the net return rows moved up in the view stand
    // in their usual place on paper.
    for (int r = 0; r < m_model.rowCount(); ++r) {
        std::vector<AnalysisDocument::Cell>& row = rows.emplace_back();
        row.push_back({m_model.rowCaption(r), {}, {}, false});
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = m_model.index(r, c);
            const QVariant background = index.data(Qt::BackgroundRole);
            AnalysisDocument::Cell cell{m_model.cellText(r, c), {}, {}, false};
            // A cell without a brush, or with an empty one, keeps its background unset, so that
            // only marked cells are coloured.
            if (background.canConvert<QBrush>() &&
                background.value<QBrush>().style() != Qt::NoBrush)
                cell.background = background.value<QBrush>().color();
            if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.isValid())
                cell.foreground = foreground.value<QColor>();
            row.push_back(cell);
        }
    }
    QStringList beyond;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < kInputCount; ++r)
            if (const QString why = m_model.beyondRanges(r, c); !why.isEmpty())
                beyond << m_model.columnTitle(c) + ", " + m_model.rowCaption(r).trimmed() + " " +
                              m_model.cellText(r, c) + ": " + why;
    document.textLine(
        (columns == 1 ? QStringLiteral("1 case") : QStringLiteral("%1 cases").arg(columns)) +
        "; differences from the reference (the first chosen) are marked, results show the "
        "difference in brackets.");
    document.space();
    document.table(headers, rows);
    if (!beyond.isEmpty()) {
        document.space();
        document.textLine("Stored beyond the ranges in force (marked):");
        for (const QString& line : beyond)
            document.textLine(line);
    }
}

} // namespace herdcalc
