/*
 * Keeps one operation, m_operation, and the figures worked out from it, and lets the user edit,
 * save, open, export and print them. Edits from the lots' table, the settings panel and the
 * buttons change m_operation and then call recompute(), which renews the figures, the table, the
 * problem line, the cash flow and the title. The lots model refers to m_operation and m_figures
 * directly, so both are assigned in place and have to outlive the views. m_saved is the copy from
 * the last save or open, to which discarding returns. Saving, exporting and printing first ask
 * refusedFor() whether a line box holds a value not in force.
 */
#include "operationwindow.h"

#include "caselistingstore.h"
#include "caselistmodel.h"
#include "casemessages.h"
#include "cashflowview.h"
#include "fileread.h"
#include "lenderpage.h"
#include "lotsmodel.h"
#include "numberfield.h"
#include "operationfile.h"
#include "operationsettings.h"
#include "printing.h"
#include "problemlabel.h"
#include "season.h"
#include "seasonsettings.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace herdcalc {

namespace {

// The default chooser: the saved cases in a list, as the Files page lists them.
std::optional<TCaseRecord> chooseSavedCase(CaseListingStore& cases, QWidget* parent) {
    // Runs a dialog of its own and returns a copy of the chosen record, or none. The store is
    // refreshed and its reading taken in before the model shows its rows, so the list follows the
    // file as it is now.
    QDialog dialog(parent);
    dialog.setWindowTitle("Add a saved case");
    CaseListModel model;
    model.setStore(&cases);
    cases.refresh();
    cases.takeInReading();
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
    // Ok with no row chosen counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || !list->currentIndex().isValid()) return std::nullopt;
    // A row of the list is not a place in the listing; the model translates it, and may have no
    // case for the row.
    const std::optional<size_t> n = model.caseAt(list->currentIndex().row());
    if (!n) return std::nullopt;
    return model.listing().record(*n);
}

CalendarDate today() {
    return calendarDate(QDate::currentDate());
}

} // namespace

// The order of the parts matters: the settings panel needs the problem label, createRight() makes
// the cash flow view from which createLeft() takes its chart, and recompute() touches all of them,
// so it comes last. The choosers, the reporter and the questions are kept as functions, which the
// rest of the class calls without knowing what dialog answers.
OperationWindow::OperationWindow(CaseListingStore& cases, QWidget* parent)
    : QWidget(parent, Qt::Window), m_cases(cases), m_chooseSave(saveFileDialog()),
      m_reporter(messageBoxReporter(this)), m_saveQuestion(saveQuestionBox()) {
    setObjectName("operationWindow");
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
    m_settings = new OperationSettingsPanel(m_problem, this);
    QWidget* right = createRight();
    auto* splitter = new QSplitter(this);
    splitter->addWidget(createLeft());
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    m_helpLine = new QLabel(this);
    m_helpLine->setObjectName("operationHelp");
    m_helpLine->setTextFormat(Qt::PlainText);
    m_helpLine->setWordWrap(true);
    m_helpLine->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_helpLine);
    layout->addLayout(createFileButtons());
    connectSettings();
    m_settings->showOperation(m_operation);
    // A new window starts as saved, so closing it untouched has nothing to ask about.
    m_saved = m_operation;
    connectKeys();
    letEnterPressButtons(this);
    fitToScreen();
    recompute();
}

// The panel sends a place in the settings' tables; the member pointer found there says which field
// of the operation to write.
void OperationWindow::connectSettings() {
    connect(m_settings, &OperationSettingsPanel::timingEdited, this,
            [this](int setting, PaidWhen paid) {
                m_operation.timing.*timingSettings()[static_cast<size_t>(setting)].when = paid;
                recompute();
            });
    connect(m_settings, &OperationSettingsPanel::lineEdited, this,
            [this](int setting, double stored) {
                double OperatingLine::*value = lineSettings()[static_cast<size_t>(setting)].value;
                m_operation.line.*value = stored;
                // From here on addLot() leaves the rate alone, even when the first lot comes
                // later.
                if (value == &OperatingLine::rate) m_rateTyped = true;
                recompute();
            });
}

// Without this the base class would delete the child widgets after this class's own members are
// gone. The lots model is no widget and goes later, but its destructor does not read the
// operation.
OperationWindow::~OperationWindow() {
    // The views read the operation and its figures where they are: they go
    // before them.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QWidget* OperationWindow::createLots() {
    // The model takes references, not copies: each later change of either member is seen by it,
    // but shown only after refresh().
    m_lotsModel = new LotsModel(m_operation, m_figures, this);
    m_lots = new QTableView(this);
    m_lots->setObjectName("operationLots");
    m_lots->setAccessibleName("Lots of the operation");
    m_lots->setToolTip("Each lot: the tick by its case includes it in the cash flow; F2 or a "
                       "double click on its start changes the day the cattle are bought.");
    m_lots->setModel(m_lotsModel);
    // The view does not take ownership of a delegate, so the table is made its parent.
    m_lots->setItemDelegateForColumn(LotsModel::Start, new StartDateDelegate(m_lots));
    m_lots->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lots->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lots->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::SelectedClicked);
    // Tab leaves the table for the next control; arrows move within it.
    m_lots->setTabKeyNavigation(false);
    m_lots->verticalHeader()->hide();
    m_lots->verticalHeader()->setDefaultSectionSize(m_lots->fontMetrics().height() + 8);
    m_lots->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The last column takes the width left over, which is why fitLotColumns() does not set it.
    m_lots->horizontalHeader()->setStretchLastSection(true);
    // Three lots in sight, under a scroll bar if the window is narrow.
    m_lots->setMinimumHeight(m_lots->horizontalHeader()->sizeHint().height() +
                             3 * m_lots->verticalHeader()->defaultSectionSize() +
                             m_lots->horizontalScrollBar()->sizeHint().height() +
                             2 * m_lots->frameWidth());
    // The model only announces an edit; these two handlers write it into the operation and
    // recompute, all before the model's setData() returns.
    connect(m_lotsModel, &LotsModel::includedEdited, this, &OperationWindow::lotIncluded);
    connect(m_lotsModel, &LotsModel::startEdited, this, &OperationWindow::lotStarted);
    return m_lots;
}

QWidget* OperationWindow::createLeft() {
    // The settings, and the chart under them: the cash flow's table and its
    // sentences take the height beside them.
    auto* left = new QWidget(this);
    // The horizontal bar is off, so the least width has to hold the settings and the vertical bar
    // side by side, or the boxes' right edges would be cut.
    auto* scroll = new QScrollArea(left);
    scroll->setWidget(m_settings);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(m_settings->sizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width());
    // Every setting in sight where the screen allows it.
    scroll->setMinimumHeight(m_settings->sizeHint().height());
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroll);
    // The chart belongs to the cash flow view, so createRight() must have run before.
    column->addWidget(m_cashFlow->createChart(left), 1);
    return left;
}

QWidget* OperationWindow::createRight() {
    auto* lots = new QWidget(this);
    // Made first, since the caption's label below needs m_lots as its buddy.
    QWidget* table = createLots();
    // The lots' buttons on the line of its caption: the table keeps the
    // width and the cash flow the height.
    auto* caption = new QHBoxLayout;
    caption->addWidget(buddyLabel("&Lots:", m_lots, lots));
    caption->addStretch();
    caption->addLayout(createLotButtons());
    auto* lotsColumn = new QVBoxLayout(lots);
    lotsColumn->setContentsMargins(0, 0, 0, 0);
    lotsColumn->addLayout(caption);
    lotsColumn->addWidget(table, 1);
    lotsColumn->addWidget(m_problem);
    m_cashFlow = new CashFlowView(this);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName("operationSplit");
    split->addWidget(lots);
    split->addWidget(m_cashFlow);
    // Of any height to spare the lots take one part and the cash flow three.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setChildrenCollapsible(false);
    return split;
}

QPushButton* OperationWindow::makeButton(const char* name, const QString& text,
                                         const QString& tip) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

QLayout* OperationWindow::createLotButtons() {
    // By the lots they act on.
    const std::tuple<const char*, const char*, const char*, void (OperationWindow::*)()> buttons[] =
        {
            {"operationAdd", "&Add a saved case…",
             "A case of herdcalc.dat as a lot, starting today.",
             &OperationWindow::chooseAndAddCase},
            {"operationAddOnScreen", "Add the case on &screen",
             "The main window's case as it stands, as a lot starting today.",
             &OperationWindow::addCaseOnScreen},
            {"operationRemove", "&Remove", "Removes the lot chosen.", &OperationWindow::removeLot},
            {"operationUp", "&Up", "Moves the lot chosen up.", &OperationWindow::moveLotUp},
            {"operationDown", "Do&wn", "Moves the lot chosen down.", &OperationWindow::moveLotDown},
        };
    auto* row = new QHBoxLayout;
    for (const auto& [name, text, tip, handler] : buttons) {
        QPushButton* button = makeButton(name, text, tip);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, handler);
    }
    return row;
}

QLayout* OperationWindow::createFileButtons() {
    // The handlers share one type, a member without arguments or result; that is why saving goes
    // through saveFileAs() and not through saveFile(), which returns a bool.
    const std::tuple<const char*, const char*, const char*, void (OperationWindow::*)()> buttons[] =
        {
            {"operationOpen", "&Open…", "Opens an operation's file (Ctrl+O).",
             &OperationWindow::openFile},
            {"operationSave", "Sa&ve…",
             "Saves the operation in a file of its own (Ctrl+S saves to the file open).",
             &OperationWindow::saveFileAs},
            {"operationCsv", "&CSV…", "The cash flow by month as a CSV file.",
             &OperationWindow::saveCsv},
            {"operationPrint", "&Print…",
             "The lender's page: the lots, their inputs, the line and the cash flow (Ctrl+P).",
             &OperationWindow::printPage},
        };
    // What an open found beside the buttons, where it takes no height of
    // the cash flow's.
    m_note = new QLabel(this);
    m_note->setObjectName("operationNote");
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    m_note->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(m_note, 1);
    row->addStretch();
    for (const auto& [name, text, tip, handler] : buttons) {
        QPushButton* button = makeButton(name, text, tip);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, handler);
    }
    return row;
}

void OperationWindow::connectKeys() {
    // Shortcuts of the whole window: they work whichever of its controls has the focus.
    const std::pair<QKeySequence, void (OperationWindow::*)()> keys[] = {
        {QKeySequence(Qt::Key_F1), &OperationWindow::helpKey},
        {QKeySequence(Qt::Key_Escape), &OperationWindow::escapeKey},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), &OperationWindow::exitRequested},
        {QKeySequence(Qt::CTRL | Qt::Key_O), &OperationWindow::openFile},
        {QKeySequence(Qt::CTRL | Qt::Key_P), &OperationWindow::printPage},
    };
    for (const auto& [sequence, handler] : keys)
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, handler);
    // This key and the next call functions that return a bool, so they do not fit the table above
    // and are connected on their own.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this), &QShortcut::activated, this,
            &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated, this,
            &OperationWindow::saveToFileOrAsk);
}

void OperationWindow::fitToScreen() {
    // Room for a year of months and a dozen lots, never more than the
    // screen: at 1024 x 768 the window takes the screen.
    QSize size(1480, 940);
    // On a free area of 1024 x 768 the bound is 983 x 737 and the window takes that; on 1920 x
    // 1080 the bound is 1843 x 1037 and the window keeps its 1480 x 940.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.96);
    resize(size);
}

void OperationWindow::setRegional(const TRegionalSettings& regional) {
    // The same settings again cost nothing. Otherwise the panel and the model must have the new
    // form before recompute(), which builds the table's texts with it.
    if (regional == m_regional) return;
    m_regional = regional;
    m_settings->setRegional(regional);
    m_lotsModel->setRegional(regional);
    recompute();
}

// The rate is taken over before the lot is added, because the test is for an empty operation. An
// operation emptied by removals therefore takes the rate of the next lot added, unless one was
// typed or a file opened.
void OperationWindow::addLot(const OperationLot& lot) {
    if (m_operation.lots.empty() && !m_rateTyped) {
        // Until one is typed, the line charges the first lot's rate.
        m_operation.line.rate =
            calculationValue(inputSpec(InputKey::intRate), lot.positions.intRate);
        m_settings->showRate(m_operation.line.rate);
    }
    m_operation.lots.push_back(lot);
    recompute();
    // Only now does the table have the new row: recompute() resets the model, and a selection made
    // earlier would be lost.
    m_lots->selectRow(static_cast<int>(m_operation.lots.size()) - 1);
}

// Checks a lot before it enters the operation; a refused one is reported and the operation stays
// unchanged.
bool OperationWindow::acceptLot(const OperationLot& lot) {
    if (const std::optional<std::string> problem = lotProblem(lot, m_regional)) {
        m_reporter(windowTitle(), qs(*problem));
        return false;
    }
    return true;
}

void OperationWindow::chooseAndAddCase() {
    if (!m_chooseCase) return;
    // An empty answer is a cancelled choice, which needs no message.
    const std::optional<TCaseRecord> record = m_chooseCase(this);
    if (!record) return;
    // A saved record brings no ranges with it, so they are settled here: today's if a lot already
    // uses them or the case on screen does, else the designed ones. With lots designed, designed
    // and today, the new one gets today's.
    const bool anyToday =
        std::any_of(m_operation.lots.begin(), m_operation.lots.end(),
                    [](const OperationLot& l) { return l.ranges == Ranges::Today; });
    // Without a main window to ask, the designed ranges are assumed.
    const Ranges screen = m_caseSource ? m_caseSource().ranges : Ranges::Designed;
    const OperationLot lot{nameFromFileBytes(record->caseName), record->positions,
                           anyToday || screen == Ranges::Today ? Ranges::Today : Ranges::Designed,
                           today(), true};
    if (acceptLot(lot)) addLot(lot);
}

void OperationWindow::addCaseOnScreen() {
    if (!m_caseSource) return;
    // Asked now: the case as the main window shows it at this click.
    const CaseOnScreen shown = m_caseSource();
    // The main window may have no usable case at this moment; its own reason is shown and no lot
    // is made.
    if (!shown.refusal.isEmpty()) {
        m_reporter(windowTitle(), shown.refusal);
        return;
    }
    const OperationLot lot{nameFromFileBytes(shown.record.caseName), shown.record.positions,
                           shown.ranges, today(), true};
    if (acceptLot(lot)) addLot(lot);
}

void OperationWindow::removeLot() {
    const int row = m_lots->currentIndex().row();
    // With no current row the index gives -1, and the button does nothing.
    if (row < 0 || row >= static_cast<int>(m_operation.lots.size())) return;
    m_operation.lots.erase(m_operation.lots.begin() + row);
    recompute();
    // The lot that moved into the gap is chosen, or the last one: after row 2 of three is removed,
    // min(2, 1) chooses row 1, so Remove can be pressed again. After the only lot is gone the row
    // is -1 and nothing is chosen.
    m_lots->selectRow(std::min(row, static_cast<int>(m_operation.lots.size()) - 1));
}

void OperationWindow::moveLotUp() {
    moveLot(-1);
}

void OperationWindow::moveLotDown() {
    moveLot(1);
}

void OperationWindow::moveLot(int step) {
    const int row = m_lots->currentIndex().row();
    const int to = row + step;
    // The row needs its own test: with nothing chosen it is -1, and a step down would give 0, a
    // valid place.
    if (row < 0 || to < 0 || to >= static_cast<int>(m_operation.lots.size())) return;
    std::swap(m_operation.lots[static_cast<size_t>(row)],
              m_operation.lots[static_cast<size_t>(to)]);
    recompute();
    // The number of rows is the same, so the model is not reset and the selection would stay on
    // the old row; moving it along lets repeated presses carry the same lot.
    m_lots->selectRow(to);
}

void OperationWindow::lotIncluded(int row, bool included) {
    // at() throws for a row outside the lots instead of writing past them.
    m_operation.lots.at(static_cast<size_t>(row)).included = included;
    recompute();
}

void OperationWindow::lotStarted(int row, const CalendarDate& start) {
    m_operation.lots.at(static_cast<size_t>(row)).start = start;
    recompute();
}

// To be called after every change of m_operation or of the regional settings. The settings panel
// is not renewed here, so code that replaces the whole operation has to call showOperation() as
// well.
void OperationWindow::recompute() {
    const std::optional<std::string> problem = operationProblem(m_operation, m_regional);
    // Worked out even when there is a problem, since the table still shows the lots; it must come
    // before refresh(), which reads the figures.
    m_figures = operationFigures(m_operation);
    // Column widths are measured only when a text or tick changed. In a new window there are no
    // rows before or after, so this is false and the columns keep their default widths until the
    // first lot.
    if (m_lotsModel->refresh()) fitLotColumns();
    m_problem->setLine("operation", problem ? qs(*problem) : QString());
    if (problem)
        m_cashFlow->clear(qs(*problem));
    else
        m_cashFlow->setFigures(m_figures, m_operation, m_regional);
    showTitle();
}

void OperationWindow::fitLotColumns() {
    // Each column as wide as its longest text: measured, not laid out cell by cell.
    const QFontMetrics metrics(m_lots->font());
    // Stops before the last column, which stretches to fill the table.
    for (int c = 0; c + 1 < LotsModel::ColumnCount; ++c) {
        QString longest;
        for (int r = 0; r < m_lotsModel->rowCount(); ++r) {
            QString text = m_lotsModel->text(r, c);
            // Length in characters picks the text, so just one text a column is measured, however
            // many lots there are.
            if (text.size() > longest.size()) longest = std::move(text);
        }
        int width = metrics.horizontalAdvance(longest);
        // A heading of two lines needs the width of its wider line, not of both together.
        for (const QString& line : LotsModel::header(c).split('\n'))
            width = std::max(width, metrics.horizontalAdvance(line));
        // The case's tick, the start's date box while it is edited.
        width += c == LotsModel::Case ? 30 : c == LotsModel::Start ? 20 : 10;
        // A width that has not changed is not set again, which spares the table a new layout after
        // each edit.
        if (m_lots->columnWidth(c) != width) m_lots->setColumnWidth(c, width);
    }
}

QString OperationWindow::operationName() const {
    return m_path.isEmpty() ? QStringLiteral("not saved") : QFileInfo(m_path).fileName();
}

void OperationWindow::showTitle() {
    // An operation without a file and with changes reads "Operation — not saved*".
    const QString title =
        QStringLiteral("Operation — %1%2").arg(operationName(), modified() ? "*" : "");
    if (windowTitle() != title) setWindowTitle(title);
}

void OperationWindow::helpKey() {
    // The control in focus says what it is for: its tooltip, else its name.
    const QWidget* focus = focusWidget();
    // Climbs from the focus to the nearest parent with a tooltip or a name, since the focus can be
    // on an inner part of a control. If it reaches the window, the general line is shown.
    while (focus && focus != this && focus->toolTip().isEmpty() &&
           focus->accessibleName().isEmpty())
        focus = focus->parentWidget();
    QString help = QStringLiteral("F1 tells what the control in focus is for.");
    if (focus && focus != this) {
        const QString name = focus->accessibleName();
        const QString tip = focus->toolTip();
        // Name and tooltip are joined when both are there; the lots' date editor has only a name,
        // so F1 shows "Start of the lot".
        help = name.isEmpty() ? tip : tip.isEmpty() ? name : name + ": " + tip;
    }
    m_helpLine->setText(help);
    m_helpLine->show();
}

void OperationWindow::escapeKey() {
    // The help line first, then the window.
    if (m_helpLine->isVisible()) {
        m_helpLine->hide();
        return;
    }
    close();
}

// True when the operation may be let go: nothing changed, the changes were saved, or they were
// given up. Opening another file asks this too, not only closing.
bool OperationWindow::mayClose() {
    if (!modified()) return true;
    raise();
    const SaveAnswer answer =
        m_saveQuestion(this, windowTitle(),
                       QStringLiteral("The operation %1 has changes that are not saved. Save them?")
                           .arg(operationName()));
    switch (answer) {
    case SaveAnswer::Save:
        // A save that is refused, cancelled or failed gives false, so the window stays open with
        // the changes in it.
        return saveToFileOrAsk();
    case SaveAnswer::Discard:
        // The window shows the operation as last saved when it opens again.
        m_operation = m_saved;
        // The boxes have to be set back separately, as recompute() does not touch them.
        m_settings->showOperation(m_operation);
        recompute();
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

void OperationWindow::closeEvent(QCloseEvent* event) {
    if (mayClose()) {
        // Hidden now, so the help does not greet the user when the window is shown again.
        m_helpLine->hide();
        event->accept();
    } else {
        event->ignore();
    }
}

namespace {

// "\"A\"", "\"A\" and \"B\"", "\"A\", \"B\", \"C\" and 4 other lots".
QString namesOf(const QStringList& names) {
    QStringList quoted;
    // mid() takes fewer when there are fewer, so the list has three names at most.
    for (const QString& name : names.mid(0, 3))
        quoted << "\"" + name + "\"";
    if (names.size() > 3)
        return quoted.join(", ") + QStringLiteral(" and %1 other lots").arg(names.size() - 3);
    if (quoted.size() < 2) return quoted.join("");
    // The last name is joined with "and", those before it by commas: three names give "A", "B" and
    // "C", each in quotes.
    return quoted.mid(0, quoted.size() - 1).join(", ") + " and " + quoted.back();
}

} // namespace

// Compares each lot's copied positions with the case of the same name and puts what differs in
// words, one line for cases gone and one for cases changed. The lots are not altered; an empty
// result means that they all agree.
QString OperationWindow::differencesFromCaseFile() const {
    // The listing as the file is now, taken in before it is read.
    m_cases.refresh();
    m_cases.takeInReading();
    const CaseListing& listing = m_cases.listing();
    QStringList gone;
    QStringList differ;
    for (const OperationLot& lot : m_operation.lots) {
        // The listing is searched by the name in the file's own bytes, so the lot's name is
        // converted first. A place at or past the end means no such case.
        const size_t n = listing.find(nameToFileBytes(lot.name), 1);
        if (n >= listing.size())
            gone << QString::fromStdString(lot.name);
        else if (listing.record(n).positions != lot.positions)
            differ << QString::fromStdString(lot.name);
    }
    QStringList lines;
    if (gone.size() == 1)
        lines << namesOf(gone) + " is no longer in herdcalc.dat: the lot keeps its copy.";
    else if (!gone.isEmpty())
        lines << namesOf(gone) + " are no longer in herdcalc.dat: each lot keeps its copy.";
    if (differ.size() == 1)
        lines << namesOf(differ) +
                     " differs from the case of that name in herdcalc.dat: the lot keeps the "
                     "values it was saved with.";
    else if (!differ.isEmpty())
        lines << namesOf(differ) +
                     " differ from the cases of their names in herdcalc.dat: each lot keeps the "
                     "values it was saved with.";
    return lines.join('\n');
}

bool OperationWindow::saveTo(const QString& path) {
    // An empty answer is success. The path and m_saved change only after it, so a failed save
    // leaves the operation marked as changed and tied to its former file.
    const QString failure = saveAtomically(path, operationToJson(m_operation));
    if (!failure.isEmpty()) {
        m_reporter(windowTitle(), QStringLiteral("%1 was not saved: %2").arg(path, failure));
        return false;
    }
    m_path = path;
    m_saved = m_operation;
    showTitle();
    return true;
}

// Nothing in the window changes until the whole file has been read and accepted; a refusal leaves
// the present operation, its path and its changes as they were. Asking about unsaved changes is
// the caller's part.
bool OperationWindow::openFrom(const QString& path) {
    // The limit is 16 MiB, or 16,777,216 bytes.
    const FileRead file = readRegularFile(QFile::encodeName(path).toStdString(), 16 * 1024 * 1024);
    QString error;
    std::optional<Operation> read;
    if (file.tooLarge)
        error = "it is too large for an operation";
    else if (!file.failure.empty())
        error = QString::fromStdString(file.failure);
    else
        read = operationFromJson(QByteArray::fromStdString(file.bytes), m_regional, &error);
    if (!read) {
        // The full stop is added here, so the reasons come without one.
        m_reporter(windowTitle(), QStringLiteral("%1 was not opened: %2.").arg(path, error));
        return false;
    }
    m_operation = *read;
    m_saved = m_operation;
    m_path = path;
    m_rateTyped = true; // the file's rate stands
    // The panel does not learn of the new operation from recompute(), so its boxes are filled
    // here.
    m_settings->showOperation(m_operation);
    m_openNote = differencesFromCaseFile();
    m_note->setText(m_openNote);
    m_note->setVisible(!m_openNote.isEmpty());
    recompute();
    return true;
}

void OperationWindow::openFile() {
    if (!mayClose()) return; // the changes first, as before any other file
    const QString path = m_chooseOpen ? m_chooseOpen(this) : QString();
    // An empty path is a cancelled choice; a failure is reported by openFrom() itself.
    if (!path.isEmpty()) openFrom(path);
}

// A line box can hold a text that was refused, while the operation still has the value before it.
// Going on would put out a figure other than the one on screen, so the refusals are reported with
// the action they stopped, and true tells the caller to give up.
bool OperationWindow::refusedFor(const QString& then) {
    QStringList refusals;
    for (const NumberField* field : m_settings->lineBoxes())
        if (!field->inForce()) refusals << field->refusal();
    if (refusals.isEmpty()) return false;
    m_reporter(windowTitle(), refusalReport(refusals, then));
    return true;
}

bool OperationWindow::saveFile() {
    if (refusedFor("save")) return false;
    // Suggests the present file when there is one, so a second save offers the same name.
    const QString suggested = m_path.isEmpty() ? suggestedSavePath("Operation", "herdop") : m_path;
    const QString path = withSuffix(
        m_chooseSave(this, "Save the operation", suggested, "HerdCalc operations (*.herdop)"),
        "herdop");
    // The test for a cancelled choice comes after withSuffix(), so that function has to hand an
    // empty path back empty.
    return !path.isEmpty() && saveTo(path);
}

void OperationWindow::saveFileAs() {
    saveFile();
}

bool OperationWindow::saveToFileOrAsk() {
    // Without a file yet, saveFile() asks for one and makes the check for refused boxes itself.
    if (m_path.isEmpty()) return saveFile();
    if (refusedFor("save")) return false;
    return saveTo(m_path);
}

QString OperationWindow::csv() const {
    // The title line every CSV of the program starts with: what it is, and when.
    const QString title =
        QStringLiteral("Operation %1, %2").arg(operationName(), qs(dateText(today(), m_regional)));
    // Every line ends in CR LF, the last one included, and the title goes through csvField()
    // because it holds a comma.
    return (QStringList{csvField(title)} + m_cashFlow->csvLines()).join("\r\n") + "\r\n";
}

void OperationWindow::saveCsv() {
    if (refusedFor("export")) return;
    // Only the last suffix is dropped: "north.2026.herdop" suggests "north.2026 - Cash flow". The
    // export touches neither m_path nor m_saved, so unsaved changes stay unsaved.
    const QString name = m_path.isEmpty() ? "Operation" : QFileInfo(m_path).completeBaseName();
    const QString path = withSuffix(m_chooseSave(this, "Save the cash flow",
                                                 suggestedSavePath(name + " - Cash flow", "csv"),
                                                 "CSV files (*.csv)"),
                                    "csv");
    if (path.isEmpty()) return;
    const QString failure = saveAtomically(path, csv().toUtf8());
    if (!failure.isEmpty())
        m_reporter(windowTitle(), QStringLiteral("%1 was not saved: %2").arg(path, failure));
}

// Draws on any paged device from the same model and cash flow view the window shows, so the page
// repeats the texts on screen. A problem of the operation goes along as text, empty when there is
// none.
bool OperationWindow::paintDocument(QPagedPaintDevice& device) const {
    const std::optional<std::string> problem = operationProblem(m_operation, m_regional);
    return writeLenderPage(device, {m_operation, *m_lotsModel, *m_cashFlow, operationName(),
                                    problem ? qs(*problem) : QString(), m_regional, today()});
}

void OperationWindow::printPage() {
    if (refusedFor("print")) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(kDocumentResolution);
    printer.setPageSize(defaultPageSize(QLocale::system()));
    // A cash flow of more than six months across a landscape page.
    if (m_figures.months.size() > 6) printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName("HerdCalc - Operation " + operationName());
    // False means the user cancelled the dialog, and nothing is printed or reported.
    if (!m_printDialog(printer)) return;
    if (!paintDocument(printer))
        m_reporter(windowTitle(), "Printing failed: cannot start or end the document.");
}

} // namespace herdcalc
