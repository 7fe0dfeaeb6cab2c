#include "operationwindow.h"

#include "caselistingstore.h"
#include "caselistmodel.h"
#include "casemessages.h"
#include "cashflowview.h"
#include "fileread.h"
#include "numberfield.h"
#include "operationfile.h"
#include "printing.h"
#include "problemlabel.h"
#include "season.h"
#include "seasonsettings.h"
#include "widgettext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace herdcalc {

namespace {

enum LotColumn {
    IncludeColumn,
    CaseColumn,
    StartColumn,
    HeadColumn,
    DaysColumn,
    SaleColumn,
    PerHeadColumn,
    LotColumnCount_,
};
constexpr int kLotColumns = LotColumnCount_;
const char* const kLotHeaders[] = {
    "In", "Case", "Start", "Head", "Days", "Sale", "Net return per head", "Net return for the lot"};

// The timing's choices, one table for the boxes and the page.
struct TimingChoice {
    const char* caption;
    PaidWhen CashTiming::*when;
    bool monthly; // pasture may be paid month by month
};
constexpr TimingChoice kTiming[] = {
    {"Pasture", &CashTiming::pasture, true},
    {"Vet and medicine", &CashTiming::vet, false},
    {"Tax", &CashTiming::tax, false},
    {"Transport to pasture", &CashTiming::transportToPasture, false},
    {"Fencing", &CashTiming::fencing, false},
    {"Fuel", &CashTiming::fuel, false},
    {"Salt and minerals", &CashTiming::salt, false},
    {"Labor", &CashTiming::labor, false},
    {"Miscellaneous", &CashTiming::misc, false},
};
const char* const kWhenNames[] = {"At the start", "Monthly", "Spread over the days", "At the sale"};

struct LineBox {
    const char* name;
    const char* caption;
    double OperatingLine::*value;
    double scale; // shown per stored (a rate in %)
    double least;
    double most;
};
constexpr LineBox kLineBoxes[] = {
    {"operationOpeningCash", "Opening cash, $", &OperatingLine::openingCash, 1, -1e9, 1e9},
    {"operationLimit", "Line limit, $", &OperatingLine::limit, 1, 0, 1e10},
    {"operationRate", "Interest rate on the line, %", &OperatingLine::rate, 100, 0, 100},
    {"operationMinimumCash", "Minimum cash balance, $", &OperatingLine::minimumCash, 1, 0, 1e9},
};

QDate qDateOf(const CalendarDate& date) {
    return QDate(date.year, date.month, date.day);
}

// The default chooser: the saved cases in a list, as the Files page lists them.
std::optional<TCaseRecord> chooseSavedCase(CaseListingStore& cases, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle("Add a saved case");
    CaseListModel model;
    model.setStore(&cases);
    cases.refresh();
    cases.waitForReading();
    model.show();
    auto* list = new QListView(&dialog);
    list->setObjectName("operationCaseList");
    list->setModel(&model);
    list->setUniformItemSizes(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListView::doubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || !list->currentIndex().isValid()) return std::nullopt;
    const std::optional<size_t> n = model.caseAt(list->currentIndex().row());
    if (!n) return std::nullopt;
    return model.listing().record(*n);
}

} // namespace

OperationWindow::OperationWindow(CaseListingStore& cases, QWidget* parent)
    : QWidget(parent, Qt::Window), m_cases(cases), m_chooseSave(saveFileDialog()),
      m_reporter(messageBoxReporter(this)) {
    setObjectName("operationWindow");
    setWindowTitle("HerdCalc Operation");
    m_chooseCase = [this](QWidget* parent) { return chooseSavedCase(m_cases, parent); };
    m_chooseOpen = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, "Open an operation", {},
                                            "HerdCalc operations (*.herdop)");
    };
    m_printDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    m_problem = new ProblemLabel("operationProblem", this);
    m_problem->setWordWrap(true);
    m_problem->setHiddenWhenEmpty(true);
    m_note = new QLabel(this);
    m_note->setObjectName("operationNote");
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    m_cashFlow = new CashFlowView(this);

    auto* settings = new QWidget;
    auto* settingsColumn = new QVBoxLayout(settings);
    settingsColumn->addWidget(createTiming());
    settingsColumn->addWidget(createLine());
    settingsColumn->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(settings);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(settings->sizeHint().width() + 24);

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(createLots(), 1);
    rightColumn->addWidget(m_note);
    rightColumn->addWidget(m_problem);
    rightColumn->addWidget(m_cashFlow, 3);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(scroll);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(createButtons());
    resize(1000, 700);
    recompute();
}

QWidget* OperationWindow::createLots() {
    m_lots = new QTableWidget(0, kLotColumns + 1, this);
    m_lots->setObjectName("operationLots");
    m_lots->setAccessibleName("Lots of the operation");
    QStringList headers;
    for (const char* header : kLotHeaders)
        headers << header;
    m_lots->setHorizontalHeaderLabels(headers);
    m_lots->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lots->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lots->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lots->verticalHeader()->hide();
    connect(m_lots, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_filling && item->column() == IncludeColumn) lotEdited(item->row());
    });
    return m_lots;
}

QWidget* OperationWindow::createTiming() {
    auto* group = new QGroupBox("When the money moves", this);
    group->setObjectName("operationTiming");
    auto* form = new QFormLayout(group);
    form->addRow(new QLabel("Cattle: at the start; sales: at the end, net of commission and "
                            "transport to market; death loss: fewer head sold.",
                            group));
    static_cast<QLabel*>(form->itemAt(0)->widget())->setWordWrap(true);
    for (const TimingChoice& choice : kTiming) {
        auto* combo = new QComboBox(group);
        combo->setObjectName(QStringLiteral("operationTiming%1").arg(m_timing.size()));
        combo->setAccessibleName(choice.caption);
        for (int w = 0; w < 4; ++w)
            if (choice.monthly || static_cast<PaidWhen>(w) != PaidWhen::Monthly)
                combo->addItem(kWhenNames[w], w);
        combo->setCurrentIndex(combo->findData(static_cast<int>(m_operation.timing.*choice.when)));
        connect(combo, &QComboBox::activated, this, [this, combo, &choice] {
            m_operation.timing.*choice.when = static_cast<PaidWhen>(combo->currentData().toInt());
            recompute();
        });
        form->addRow(QString(choice.caption) + ":", combo);
        m_timing.push_back(combo);
    }
    return group;
}

QWidget* OperationWindow::createLine() {
    auto* group = new QGroupBox("The operating line", this);
    group->setObjectName("operationLine");
    auto* form = new QFormLayout(group);
    for (const LineBox& box : kLineBoxes) {
        auto* field = new NumberField(box.name, QString(box.caption).section(',', 0, 0), group);
        field->setAccessibleName(box.caption);
        field->setMaximumWidth(110);
        field->setAcceptance([&box](std::optional<double> value) {
            const bool limit = box.value == &OperatingLine::limit;
            if (value && *value >= box.least && *value <= box.most && !(limit && *value <= 0))
                return QString();
            return QString(box.caption).section(',', 0, 0) + (box.value == &OperatingLine::limit
                                                                  ? ": use an amount above $0."
                                                                  : ": use a number in its range.");
        });
        field->setValue(m_operation.line.*box.value * box.scale);
        connect(field, &NumberField::valueEdited, this, [this, field, &box] {
            if (const std::optional<double> value = field->value())
                m_operation.line.*box.value = *value / box.scale;
            if (box.value == &OperatingLine::rate) m_rateTyped = true;
            recompute();
        });
        m_problem->watch(field);
        form->addRow(QString(box.caption) + ":", field);
        m_line.push_back(field);
    }
    return group;
}

QLayout* OperationWindow::createButtons() {
    const auto button = [this](const char* name, const QString& text, auto handler) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto* row = new QHBoxLayout;
    row->addWidget(
        button("operationAdd", "&Add a saved case…", &OperationWindow::chooseAndAddCase));
    row->addWidget(button("operationAddOnScreen", "Add the case on &screen", [this] {
        if (!m_onScreen) return;
        OperationLot lot{nameFromFileBytes(m_onScreen->caseName), m_onScreen->positions,
                         m_onScreenRanges, calendarDate(QDate::currentDate()), true};
        addLot(lot);
    }));
    row->addWidget(button("operationRemove", "&Remove", &OperationWindow::removeLot));
    row->addWidget(button("operationUp", "&Up", [this] { moveLot(-1); }));
    row->addWidget(button("operationDown", "Do&wn", [this] { moveLot(1); }));
    row->addStretch();
    row->addWidget(button("operationOpen", "&Open…", &OperationWindow::openFile));
    row->addWidget(button("operationSave", "Sa&ve…", &OperationWindow::saveFile));
    row->addWidget(button("operationCsv", "&CSV…", &OperationWindow::saveCsv));
    row->addWidget(button("operationPrint", "&Print…", &OperationWindow::printPage));
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    return row;
}

void OperationWindow::setCaseOnScreen(const TCaseRecord& record, Ranges ranges,
                                      const TRegionalSettings& regional) {
    m_onScreen = record;
    m_onScreenRanges = ranges;
    if (m_regional.decimalSeparator != regional.decimalSeparator ||
        m_regional.currencySymbol != regional.currencySymbol) {
        m_regional = regional;
        for (NumberField* field : m_line)
            field->setRegional(regional);
        recompute();
    }
}

void OperationWindow::addLot(const OperationLot& lot) {
    if (m_operation.lots.empty() && !m_rateTyped) {
        // Until one is typed, the line charges the first lot's rate.
        m_operation.line.rate =
            calculationValue(inputSpec(InputKey::intRate), lot.positions.intRate);
        for (size_t i = 0; i < m_line.size(); ++i)
            if (kLineBoxes[i].value == &OperatingLine::rate)
                m_line[i]->setValue(m_operation.line.rate * 100);
    }
    m_operation.lots.push_back(lot);
    recompute();
    m_lots->selectRow(static_cast<int>(m_operation.lots.size()) - 1);
}

void OperationWindow::chooseAndAddCase() {
    if (!m_chooseCase) return;
    const std::optional<TCaseRecord> record = m_chooseCase(this);
    if (!record) return;
    const bool today = std::any_of(m_operation.lots.begin(), m_operation.lots.end(),
                                   [](const OperationLot& l) { return l.ranges == Ranges::Today; });
    addLot({nameFromFileBytes(record->caseName), record->positions,
            today || m_onScreenRanges == Ranges::Today ? Ranges::Today : Ranges::Designed,
            calendarDate(QDate::currentDate()), true});
}

void OperationWindow::removeLot() {
    const int row = m_lots->currentRow();
    if (row < 0 || row >= static_cast<int>(m_operation.lots.size())) return;
    m_operation.lots.erase(m_operation.lots.begin() + row);
    recompute();
    m_lots->selectRow(std::min(row, static_cast<int>(m_operation.lots.size()) - 1));
}

void OperationWindow::moveLot(int step) {
    const int row = m_lots->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= static_cast<int>(m_operation.lots.size())) return;
    std::swap(m_operation.lots[static_cast<size_t>(row)],
              m_operation.lots[static_cast<size_t>(to)]);
    recompute();
    m_lots->selectRow(to);
}

void OperationWindow::lotEdited(int row) {
    OperationLot& lot = m_operation.lots.at(static_cast<size_t>(row));
    lot.included = m_lots->item(row, IncludeColumn)->checkState() == Qt::Checked;
    recompute();
}

void OperationWindow::fillLots() {
    // Rows are updated in place: a lot added or a figure changed makes no
    // new row widgets for the others.
    m_filling = true;
    m_lots->setRowCount(static_cast<int>(m_operation.lots.size()));
    const auto money = [this](double v) { return qs(moneyText(v, 0, 2, m_regional)); };
    const auto item = [this](int row, int column) {
        QTableWidgetItem* cell = m_lots->item(row, column);
        if (!cell) {
            cell = new QTableWidgetItem;
            if (column == IncludeColumn)
                cell->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            else if (column != CaseColumn)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_lots->setItem(row, column, cell);
        }
        return cell;
    };
    for (int r = 0; r < m_lots->rowCount(); ++r) {
        const OperationLot& lot = m_operation.lots[static_cast<size_t>(r)];
        const LotCash& cash = m_figures.lots.at(static_cast<size_t>(r));
        item(r, IncludeColumn)->setCheckState(lot.included ? Qt::Checked : Qt::Unchecked);
        item(r, CaseColumn)->setText(QString::fromStdString(lot.name));
        auto* start = qobject_cast<QDateEdit*>(m_lots->cellWidget(r, StartColumn));
        if (!start) {
            start = new QDateEdit(m_lots);
            start->setObjectName(QStringLiteral("operationStart%1").arg(r));
            start->setCalendarPopup(true);
            start->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
            connect(start, &QDateEdit::dateChanged, this, [this, r](const QDate& date) {
                if (m_filling) return;
                m_operation.lots.at(static_cast<size_t>(r)).start = calendarDate(date);
                // The table is filled again after the date box's own handler.
                QMetaObject::invokeMethod(this, &OperationWindow::recompute, Qt::QueuedConnection);
            });
            m_lots->setCellWidget(r, StartColumn, start);
        }
        start->setDate(qDateOf(lot.start));
        item(r, HeadColumn)->setText(qs(numberText(cash.head, 0, 0, m_regional)));
        item(r, DaysColumn)->setText(qs(numberText(cash.days, 0, 0, m_regional)));
        item(r, SaleColumn)->setText(qs(dateText(cash.sale, m_regional)));
        item(r, PerHeadColumn)->setText(money(cash.netReturnPerHead));
        item(r, PerHeadColumn + 1)->setText(money(cash.netReturn));
    }
    m_lots->resizeColumnsToContents();
    m_filling = false;
}

void OperationWindow::recompute() {
    const std::optional<std::string> problem = operationProblem(m_operation);
    m_figures = operationFigures(m_operation);
    fillLots();
    m_problem->setLine("operation", problem ? qs(*problem) : QString());
    if (problem)
        m_cashFlow->clear(qs(*problem));
    else
        m_cashFlow->setFigures(m_figures, m_operation, m_regional);
}

QString OperationWindow::differencesFromCaseFile() const {
    m_cases.refresh();
    m_cases.waitForReading();
    const CaseListing& listing = m_cases.listing();
    QStringList lines;
    for (const OperationLot& lot : m_operation.lots) {
        const size_t n = listing.find(nameToFileBytes(lot.name), 1);
        const QString name = QString::fromStdString(lot.name);
        if (n >= listing.size())
            lines << QStringLiteral("\"%1\" is no longer in herdcalc.dat: the lot keeps its copy.")
                         .arg(name);
        else if (listing.record(n).positions != lot.positions)
            lines << QStringLiteral(
                         "\"%1\" differs from the case of that name in herdcalc.dat: the "
                         "lot keeps the values it was saved with.")
                         .arg(name);
    }
    return lines.join('\n');
}

bool OperationWindow::saveTo(const QString& path) {
    const QString failure = saveAtomically(path, operationToJson(m_operation));
    if (failure.isEmpty()) return true;
    m_reporter(windowTitle(), QStringLiteral("%1 was not saved: %2").arg(path, failure));
    return false;
}

bool OperationWindow::openFrom(const QString& path) {
    const FileRead file = readRegularFile(QFile::encodeName(path).toStdString(), 16 * 1024 * 1024);
    QString error;
    std::optional<Operation> read;
    if (file.tooLarge)
        error = "it is too large for an operation";
    else if (!file.failure.empty())
        error = QString::fromStdString(file.failure);
    else
        read = operationFromJson(QByteArray::fromStdString(file.bytes), &error);
    if (!read) {
        m_reporter(windowTitle(), QStringLiteral("%1 was not opened: %2.").arg(path, error));
        return false;
    }
    m_operation = *read;
    m_rateTyped = true; // the file's rate stands
    for (size_t i = 0; i < m_timing.size(); ++i)
        m_timing[i]->setCurrentIndex(
            m_timing[i]->findData(static_cast<int>(m_operation.timing.*kTiming[i].when)));
    for (size_t i = 0; i < m_line.size(); ++i)
        m_line[i]->setValue(m_operation.line.*kLineBoxes[i].value * kLineBoxes[i].scale);
    m_openNote = differencesFromCaseFile();
    m_note->setText(m_openNote);
    recompute();
    return true;
}

void OperationWindow::openFile() {
    const QString path = m_chooseOpen ? m_chooseOpen(this) : QString();
    if (!path.isEmpty()) openFrom(path);
}

void OperationWindow::saveFile() {
    const QString path = withSuffix(m_chooseSave(this, "Save the operation",
                                                 suggestedSavePath("Operation", "herdop"),
                                                 "HerdCalc operations (*.herdop)"),
                                    "herdop");
    if (!path.isEmpty()) saveTo(path);
}

QString OperationWindow::csv() const {
    return m_cashFlow->csvLines().join("\r\n") + "\r\n";
}

void OperationWindow::saveCsv() {
    const QString path = withSuffix(m_chooseSave(this, "Save the cash flow",
                                                 suggestedSavePath("Operation - Cash flow", "csv"),
                                                 "CSV files (*.csv)"),
                                    "csv");
    if (path.isEmpty()) return;
    const QString failure = saveAtomically(path, csv().toUtf8());
    if (!failure.isEmpty())
        m_reporter(windowTitle(), QStringLiteral("%1 was not saved: %2").arg(path, failure));
}

bool OperationWindow::paintDocument(QPagedPaintDevice& device) const {
    AnalysisDocument document(device,
                              "HerdCalc - Operation: cash flow and operating line, " +
                                  qs(dateText(calendarDate(QDate::currentDate()), m_regional)));
    if (document.failed()) return false;
    std::vector<QStringList> lots;
    for (int r = 0; r < m_lots->rowCount(); ++r) {
        QStringList cells{m_operation.lots[static_cast<size_t>(r)].included ? "yes" : "no"};
        cells << m_lots->item(r, CaseColumn)->text()
              << qs(dateText(m_operation.lots[static_cast<size_t>(r)].start, m_regional));
        for (int c = HeadColumn; c <= PerHeadColumn + 1; ++c)
            cells << m_lots->item(r, c)->text();
        lots.push_back(cells);
    }
    QStringList headers;
    for (const char* header : kLotHeaders)
        headers << header;
    document.table(headers, lots, {true, true, true});
    document.space();
    QStringList timing;
    for (size_t i = 0; i < m_timing.size(); ++i)
        timing << QString(kTiming[i].caption) + ": " + m_timing[i]->currentText().toLower();
    document.textLine("When the money moves: " + timing.join("; ") + ".");
    QStringList line;
    for (size_t i = 0; i < m_line.size(); ++i)
        line << QString(kLineBoxes[i].caption) + " " + m_line[i]->text();
    document.textLine("The operating line: " + line.join("; ") + ".");
    document.space();
    if (m_figures.months.empty())
        document.textLine(m_problem->text());
    else
        m_cashFlow->writeDocument(document);
    return document.finish();
}

void OperationWindow::printPage() {
    QStringList refusals;
    for (const NumberField* field : m_line)
        if (!field->inForce()) refusals << field->refusal();
    if (!refusals.isEmpty()) {
        m_reporter(windowTitle(), refusalReport(refusals, "print"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(kDocumentResolution);
    printer.setPageSize(defaultPageSize(QLocale::system()));
    // A cash flow of more than six months across a landscape page.
    if (m_figures.months.size() > 6) printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName("HerdCalc - Operation");
    if (!m_printDialog(printer)) return;
    if (!paintDocument(printer))
        m_reporter(windowTitle(), "Printing failed: cannot start or end the document.");
}

} // namespace herdcalc
