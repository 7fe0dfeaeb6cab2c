/*
 * Runs the main window: it builds the controls from a design table, ties the spinner and edit box
 * of an input to each other, and recalculates when either changes. Changes end in cellupdate,
 * which gives the positions on screen to the document, shows the document's results and starts a
 * timer; when that fires, settle tells the document that the change is complete. Opening a case,
 * undo and a change of ranges go through the same spinners, so their clamping and handlers apply
 * there too. The splash's OK loads the default screen, and until then the keyboard shortcuts do
 * nothing.
 */
#include "herdcalc.h"

#include "analysiswindow.h"
#include "appidentity.h"
#include "budget.h"
#include "casemessages.h"
#include "clicklabel.h"
#include "designcontrols.h"
#include "filespage.h"
#include "helptexts.h"
#include "keptsettings.h"
#include "memo.h"
#include "numberreader.h"
#include "operationwindow.h"
#include "printing.h"
#include "regional.h"
#include "report.h"
#include "spinner.h"
#include "widgettext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace herdcalc {

// The order of the steps counts. The ranges are set before setStartState reads them,
// createControls fills m_controls before the later steps look controls up by name, and
// setStartState runs before connectHandlers, so that ticking the ranges box there does not call
// setRanges.
TForm1::TForm1(QWidget* parent, const std::string& dataFile)
    : QWidget(parent), m_document(this), m_regional(systemRegionalSettings()),
      m_errorReporter(messageBoxReporter(this)), m_question(questionBox(this)) {
    m_document.setRanges(keptRanges());
    setObjectName("Form1");
    setWindowTitle("Herdcalc");
    // The scale is known before the controls exist, so each is made once in
    // its final font and place: no text is laid out twice.
    FormCreate();
    createControls();
    setStartState();
    connectHandlers();
    createFilesPage(dataFile);
    m_printDialog1 = std::make_unique<QtPrintTarget>(this);
    // With a single shot of zero length, several cellupdate calls within one event lead to one
    // settle, run when control is back in the event loop.
    m_settled.setSingleShot(true);
    m_settled.setInterval(0);
    connect(&m_settled, &QTimer::timeout, this, &TForm1::settle);
    connectUndo();
}

void TForm1::createFilesPage(const std::string& dataFile) {
    // The values stand in the order of the fields of FilesPageControls. The two lists share a
    // type, as do the four buttons, so a swapped pair would compile and act on the wrong control.
    const FilesPageControls controls{
        control<QTabWidget>("FilesPageControl"), control<QListView>("OpenListBox"),
        control<QListView>("DeleteListBox"),     control<QLineEdit>("SaveEdit"),
        control<QPushButton>("SaveButton"),      control<QPushButton>("PleasenameButton"),
        control<QPushButton>("Button6"),         control<QPushButton>("Button1"),
        control<QWidget>("FilesPageCover")};
    m_filesPage = new FilesPage(controls, m_document, dataFile, this);
    m_filesPage->setSavedInsteadSource([this] { return valuesSavedInstead(); });
    connect(m_filesPage, &FilesPage::openRequested, this, &TForm1::openCase);
    connect(m_filesPage, &FilesPage::caseTaken, this, &TForm1::cellupdate);
    connect(m_filesPage, &FilesPage::errorReported, this, &TForm1::reportError);
}

TForm1::~TForm1() = default;

// ---- Building the window ------------------------------------------------

void TForm1::createControls() {
    m_controls.insert("Form1", this);
    // A parent is looked up among the controls made so far, so a place must come after its parent
    // in the table. Form1 is entered first as the root.
    for (const DesignPlace& place : designPlaces()) {
        QWidget* parent = m_controls.value(qs(place.parent));
        QWidget* w = createDesignControl(place, parent);
        w->setObjectName(QString::fromStdString(place.name));
        m_controls.insert(w->objectName(), w);
        m_scale.place(place, w);
    }
    InputPairs::Spinners spinners;
    InputPairs::Edits edits;
    for (int i = 0; i < kInputCount; ++i) {
        // The controls are found by name: an input's spinner is its name with "ScrollBar" added,
        // its box the name with "Edit" added. A control renamed in the design table has to keep
        // this pattern.
        const QString name = qs(inputSpec(i).name);
        spinners[static_cast<size_t>(i)] = control<Spinner>(name + "ScrollBar");
        edits[static_cast<size_t>(i)] = control<QLineEdit>(name + "Edit");
    }
    m_inputs = InputPairs(spinners, edits);
    ResultRows::Labels values;
    ResultRows::Labels captions;
    for (int i = 0; i < kResultCount; ++i) {
        values[static_cast<size_t>(i)] = control<QLabel>(qs(resultTable()[i].name) + "Label");
        captions[static_cast<size_t>(i)] = control<QLabel>(qs(resultTable()[i].captionLabel));
    }
    QList<QWidget*> buttons;
    for (const char* name : {"Button1", "Button2", "Button3", "Button4", "Button9"})
        buttons << control<QWidget>(name);
    m_results = ResultRows(values, captions, buttons);
    m_messages = MessagePanel(control<Memo>("wrongMemo"), control<QPushButton>("closeButton"));
    m_exit = ExitQuestion(control<QWidget>("ClosePanel"), control<QPushButton>("Button7"),
                          control<QPushButton>("Button8"));
    m_caseLabel = control<QLabel>("caselabel");
    m_rangesCheck = control<QCheckBox>("rangesCheck");
    m_dateLabel = control<QLabel>("dateLabel");
    m_openPanel = control<QWidget>("openPanel");
    adjustDesignPlaces();
    nameForScreenReaders();
}

// Each box and spinner is read by its caption, each figure by its caption
// with its text as the value.
void TForm1::nameForScreenReaders() {
    std::array<QLabel*, kInputCount> captions;
    for (int i = 0; i < kInputCount; ++i)
        captions[static_cast<size_t>(i)] = control<QLabel>(qs(inputSpec(i).captionLabel));
    m_inputs.nameForScreenReaders(captions);
    for (int i = 0; i < kResultCount; ++i)
        makeValueLabel(m_results.value(i), qs(resultTable()[i].caption).trimmed());
    makeValueLabel(m_caseLabel, "Case");
    makeValueLabel(m_dateLabel, "Date");
}

void TForm1::setStartState() {
    m_rangesCheck->setChecked(m_document.ranges() == Ranges::Today);
    m_inputs.setStartState(m_document.ranges());
    for (const char* hidden : {"wrongMemo", "closeButton", "ClosePanel", "FilesPageControl",
                               "FilesPageCover", "PleasenameButton", "Memo1"})
        m_controls.value(hidden)->hide();
    control<QTabWidget>("FilesPageControl")->setCurrentIndex(2); // DELETE in front

    // While the splash covers the window only its OK takes the focus and
    // input; Enter and Space press it.
    for (const char* covered : {"Panel1", "Panel2"})
        m_controls.value(covered)->setEnabled(false);
    auto* ok = control<QPushButton>("Button5");
    ok->setAutoDefault(true);
    ok->setFocus();
}

void TForm1::connectHandlers() {
    connect(control<QPushButton>("Button5"), &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(control<QPushButton>("Button4"), &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(control<QPushButton>("Button7"), &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(control<QPushButton>("Button8"), &QPushButton::clicked, this, &TForm1::Button8Click);
    connect(control<QPushButton>("Button2"), &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(control<QPushButton>("analysisButton"), &QPushButton::clicked, this,
            &TForm1::analysisButtonClick);
    connect(m_rangesCheck, &QCheckBox::toggled, this,
            [this](bool today) { setRanges(today ? Ranges::Today : Ranges::Designed); });
    connectInputPairs();
    connectMessagePanel();
    connectInForceMarks();
    connectKeyboard();
    letEnterPressButtons(this);
}

void TForm1::connectInputPairs() {
    // The two handlers call each other: a moved spinner writes the box's text, and an accepted
    // text moves the spinner. The chain ends because Qt emits valueChanged and textChanged only
    // when the value or text differs from the one held.
    for (int i = 0; i < kInputCount; ++i) {
        connect(m_inputs.spinner(i), &QScrollBar::valueChanged, this,
                [this, i] { ScrollBarChange(i); });
        connect(m_inputs.edit(i), &QLineEdit::textChanged, this, [this, i] { EditChange(i); });
    }
}

void TForm1::connectMessagePanel() {
    connect(control<QPushButton>("Button3"), &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(control<QPushButton>("Button9"), &QPushButton::clicked, this, &TForm1::Button9Click);
    connect(control<QPushButton>("closeButton"), &QPushButton::clicked, this,
            &TForm1::closeButtonClick);
    for (const CaptionHelp& help : captionHelpTable()) {
        const QString name = qs(help.captionLabel);
        connect(control<ClickLabel>(name), &ClickLabel::clicked, this,
                [this, name] { captionClick(name); });
    }
}

// After the pair's own handlers: the mark follows the text and the position.
void TForm1::connectInForceMarks() {
    // Qt runs the slots of a signal in the order they were connected, so connectHandlers has to
    // call this after connectInputPairs. Marked earlier, an input would be judged by a text or
    // position its own handler is about to change.
    for (int i = 0; i < kInputCount; ++i) {
        const auto mark = [this, i] { m_inputs.markInForce(i, ranges(), m_regional); };
        connect(m_inputs.spinner(i), &QScrollBar::valueChanged, this, mark);
        connect(m_inputs.edit(i), &QLineEdit::textChanged, this, mark);
    }
}

void TForm1::connectKeyboard() {
    // None of them acts while the splash covers the window.
    const std::pair<QKeySequence, void (TForm1::*)()> keys[] = {
        {Qt::Key_Escape, &TForm1::EscapePress},
        {Qt::Key_F1, &TForm1::helpKey},
        {QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::saveKey},
        {QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::openKey},
        {QKeySequence::Undo, &TForm1::undo},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TForm1::redo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), &TForm1::redo},
        {QKeySequence(Qt::CTRL | Qt::Key_P), &TForm1::Button2Click},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), &TForm1::Button4Click},
    };
    for (const auto& [sequence, handler] : keys) {
        // A QShortcut acts by default while its parent's window is the active one. The analysis
        // window therefore asks for undo, redo and exit through signals of its own, connected in
        // analysisButtonClick.
        auto* shortcut = new QShortcut(sequence, this);
        // The handler is copied into the lambda under its own name, because C++17 does not let a
        // structured binding be captured directly, and the table is gone once this method returns.
        connect(shortcut, &QShortcut::activated, this, [this, handler = handler] {
            if (!splashShown()) (this->*handler)();
        });
    }
}

// ---- Splash and exit ------------------------------------------------------

bool TForm1::splashShown() const {
    return !m_openPanel->isHidden();
}

void TForm1::Button5Click() {
    // Enabled before the focus is set at the end, as Qt gives no focus to a control inside a
    // disabled panel.
    for (const char* uncovered : {"Panel1", "Panel2"})
        m_controls.value(uncovered)->setEnabled(true);
    m_openPanel->hide();
    showCaseName("Default Screen");
    m_inputs.setPositions(defaultScreen());
    // Passed on here as well: the spinners' handlers run cellupdate only when a spinner moves, and
    // the start positions may already be the default ones.
    m_document.setPositions(positions());
    m_document.startFrom(m_caseLabel->text());
    // Any timer started by the spinners above fires after this method has returned, so settle
    // finds the default screen as the base and not as a first step to undo.
    m_document.resetStepBase(); // where undo begins
    m_inputs.edit(0)->setFocus();
}

void TForm1::Button4Click() {
    m_exit.ask(focusWidget());
}
void TForm1::Button7Click() {
    // This goes through closeEvent, which can still refuse when the operation window does not
    // agree to close.
    close();
}
void TForm1::Button8Click() {
    m_exit.dismiss();
}

// Escape does what the visible NO, Close or CLICK TO CLOSE does, in that order.
void TForm1::EscapePress() {
    if (m_exit.shown())
        Button8Click();
    else if (m_messages.closable())
        closeButtonClick();
    else if (!control<QWidget>("FilesPageControl")->isHidden())
        m_filesPage->Button6Click();
}

// ---- Input pairs ----------------------------------------------------------

void TForm1::ScrollBarChange(int key) {
    // When a typed text has moved the spinner, this runs inside EditChange and writes the value
    // back in the form editText gives it, which may differ from what was typed.
    const InputSpec& input = inputSpec(key);
    // Runs the edit box's handler at once when the text really changes.
    m_inputs.edit(key)->setText(
        qs(editText(input, m_inputs.spinner(key)->value(), m_regional.decimalSeparator)));
    // Needed when the text was already right, for then no handler of the box has run. When the
    // text did change, EditChange may have recalculated already, and this run shows the same
    // figures again.
    cellupdate();
}

void TForm1::EditChange(int key) {
    const InputSpec& input = inputSpec(key, m_document.ranges());
    QLineEdit* edit = m_inputs.edit(key);
    if (edit->text().isEmpty()) edit->setText(qs(input.emptyText)); // runs this handler, nested

    // The nested runs may have rewritten the text: take it afresh.
    const EntryOutcome outcome =
        readEntry(input, edit->text().toStdString(), m_regional.decimalSeparator);
    switch (outcome.status) {
    // Neither an unreadable nor a refused text moves the spinner, so positions() goes on giving
    // the last accepted value, and the results stand for that value rather than for the text in
    // the box. An unreadable text also skips the recalculation below.
    case EntryStatus::Unreadable:
        reportError(qs(outcome.reportText));
        return;
    case EntryStatus::Accepted:
        m_messages.hide();
        m_inputs.spinner(key)->setValue(outcome.position); // runs the spinner's handler on a change
        break;
    case EntryStatus::Refused:
        m_messages.showRefusal(outcome.memoLines);
        break;
    }
    cellupdate();
}

// ---- Recalculation --------------------------------------------------------

TInputSet TForm1::positions() const {
    return m_inputs.positions();
}

void TForm1::cellupdate() {
    // Read at each recalculation, so a window left open past midnight shows the new day with the
    // next change.
    const QDate today = QDate::currentDate();
    setAutoSizeText(m_dateLabel,
                    qs(dateText({today.year(), today.month(), today.day()}, m_regional)));
    // The document needs the new positions before its results are read in the next line. The
    // signal comes last, when the figures on screen already match them.
    m_document.setPositions(positions());
    m_results.show(m_document.results(), m_regional);
    m_settled.start();
    emit recalculated();
}

void TForm1::setAutoSizeText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

// ---- Cases ------------------------------------------------------------------

void TForm1::openCase(const TCaseRecord& record) {
    // Only the designed ranges are checked here; with today's ranges in force the case is loaded
    // at once, without a question.
    if (m_document.ranges() == Ranges::Designed) {
        const QStringList beyond =
            valuesBeyondTheDesignedRanges(record.positions, m_regional.decimalSeparator);
        const QString name = QString::fromStdString(nameFromFileBytes(record.caseName));
        if (!beyond.isEmpty()) {
            if (m_question(applicationTitleText(),
                           QStringLiteral("The case \"%1\" holds values beyond the designed "
                                          "ranges (%2). Use today's market ranges?")
                               .arg(name, beyond.join(", ")))) {
                // Comes before the loadCase at the end: were the case loaded first, the spinners
                // would still have the designed ranges and would clamp the very values the user
                // asked to keep.
                setRanges(Ranges::Today);
            } else {
                // Answered No: the case opens brought into range, and says so.
                loadCase(record);
                // Said after loading, for two reasons: the lines compare the wanted positions with
                // those now on screen, and the edit boxes' handlers hide the message panel
                // whenever they accept a text.
                sayBroughtIntoRange(record.positions);
                return;
            }
        }
    }
    loadCase(record);
}

void TForm1::setRanges(Ranges ranges) {
    {
        // Without the blocker, setChecked would emit toggled and call setRanges a second time from
        // within this call when the change comes from openCase.
        const QSignalBlocker blocker(m_rangesCheck);
        m_rangesCheck->setChecked(ranges == Ranges::Today);
    }
    // The choice is kept even when it is the one in force; the rest of the work is then skipped.
    keepRanges(ranges);
    if (ranges == m_document.ranges()) return;
    m_document.setRanges(ranges);
    layOutResultRows(); // the widest figures of the ranges now in force
    // Each spinner takes its range as when a case is opened: a position
    // beyond it is brought into it, and its handlers run.
    const TInputSet before = positions();
    // The positions were read before this line because it may change them. If a spinner at 900
    // gets a range that ends at 800, before still holds 900 while positions() gives 800, and the
    // difference can be reported.
    m_inputs.setRanges(ranges, m_regional);
    cellupdate();
    sayBroughtIntoRange(before);
}

void TForm1::sayBroughtIntoRange(const TInputSet& wanted) {
    const std::vector<std::string> lines =
        broughtIntoRangeLines(positions(), wanted, ranges(), m_regional.decimalSeparator);
    // The views point into lines and are valid only until this method returns.
    if (!lines.empty()) m_messages.show(std::vector<std::string_view>(lines.begin(), lines.end()));
}

void TForm1::loadCase(const TCaseRecord& record) {
    showCaseName(QString::fromStdString(nameFromFileBytes(record.caseName)));
    // Each spinner clamps its position and runs its handlers when it moves.
    m_inputs.setPositions(record.positions);
    // A case with the positions already on screen moves no spinner, so no handler has
    // recalculated; this call covers that.
    cellupdate();
    m_document.startFrom(m_caseLabel->text()); // as opened: not changed yet
}

void TForm1::showCaseName(const QString& name) {
    setAutoSizeText(m_caseLabel, name);
    m_document.setName(name);
}

TCaseRecord TForm1::fillCase(const QString& name) {
    const TCaseRecord record{caseNameBytes(name), positions()};
    cellupdate();
    return record;
}

QStringList TForm1::valuesSavedInstead() const {
    return m_inputs.valuesSavedInstead(ranges(), m_regional);
}

// ---- Message panel --------------------------------------------------------

void TForm1::Button3Click() {
    m_messages.show(generalHelpLines());
}
void TForm1::Button9Click() {
    m_messages.show(aboutLines());
}
void TForm1::captionClick(const QString& captionLabel) {
    m_messages.show({captionHelpText(captionLabel.toStdString())});
}

void TForm1::helpKey() {
    // A negative index means that the focus is on no input, and F1 then shows the general help. On
    // an input it does the same as a click on that input's caption.
    const int input = m_inputs.inputOf(focusWidget(), true);
    if (input < 0)
        Button3Click();
    else
        captionClick(qs(inputSpec(input).captionLabel));
}

void TForm1::saveKey() {
    m_filesPage->showSaveTab();
}

void TForm1::openKey() {
    m_filesPage->showOpenTab();
}

// ---- Undo -------------------------------------------------------------------

void TForm1::connectUndo() {
    connect(&m_document, &CaseDocument::putBackRequested, this, &TForm1::putBack);
    m_inputs.watchEdits(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends this event to the focused box before it tries the shortcuts, and a box that accepts
    // it gets the key for itself. Returning true keeps the event from the box, so it stays
    // unaccepted and the window's QShortcut acts.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Y is compared by itself, since the standard Redo key does not include it on every
        // platform.
        const QKeySequence pressed(key->keyCombination());
        // Not the box's own text undo: the window's, of the whole case.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            pressed == QKeySequence(Qt::CTRL | Qt::Key_Y))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::settle() {
    // Before the splash's OK there is no case to settle, though caseSettled is emitted all the
    // same.
    if (!splashShown()) m_document.settle(focusedInput());
    emit caseSettled();
}

int TForm1::focusedInput() const {
    return m_inputs.inputOf(focusWidget(), false);
}

void TForm1::putBack(const TCaseRecord& state) {
    // Read before loadCase, which ends in startFrom and so treats the positions as a case just
    // opened. restoreOrigin then puts this state back, so that an undo does not pass for an
    // opening.
    const CaseState origin = m_document.state();
    loadCase(state);
    m_document.restoreOrigin(origin);
    // Not a step of its own: what is on screen now, brought into the ranges
    // in force where the step held values beyond them (and said so).
    m_document.resetStepBase();
    sayBroughtIntoRange(state.positions);
}

void TForm1::undo() {
    // Nothing is put on screen here: that is done by putBack when the document emits
    // putBackRequested. The same holds for redo.
    m_document.undo();
}

void TForm1::redo() {
    m_document.redo();
}

void TForm1::closeButtonClick() {
    m_messages.close();
}

// ---- Analysis window ------------------------------------------------------------

void TForm1::analysisButtonClick() {
    // The window and its connections are made once and used again at later clicks; connecting at
    // each click would run the handlers several times for one signal.
    if (!m_analysis) {
        // Made at the first click: start-up does not wait for it.
        m_analysis = new AnalysisWindow(m_filesPage->cases(), this);
        m_analysis->setReportSource([this](const QString& then) {
            return AnalysisWindow::Report{notInForceReport(then), reportLinesOnScreen()};
        });
        connect(m_filesPage, &FilesPage::caseFileChanged, m_analysis,
                &AnalysisWindow::caseFileChanged);
        connect(m_analysis, &AnalysisWindow::openRequested, this, &TForm1::openCase);
        // A hidden analysis window is not kept up to date. The showCase call at the end of this
        // method makes up for it at the next click.
        connect(&m_document, &CaseDocument::changed, m_analysis, [this] {
            if (m_analysis->isVisible()) m_analysis->showCase(m_document, m_regional);
        });
        connect(m_analysis, &AnalysisWindow::applyRequested, this, &TForm1::applyPositions);
        connect(m_analysis, &AnalysisWindow::undoRequested, this, &TForm1::undo);
        connect(m_analysis, &AnalysisWindow::operationRequested, this, [this] { openOperation(); });
        connect(m_analysis, &AnalysisWindow::redoRequested, this, &TForm1::redo);
        connect(m_analysis, &AnalysisWindow::exitRequested, this, [this] {
            if (splashShown()) return;
            // The exit question is a panel of this window, so this window comes to the front
            // before it is asked.
            raise();
            activateWindow();
            Button4Click();
        });
    }
    m_analysis->showCase(m_document, m_regional);
    m_analysis->show();
    m_analysis->raise();
    m_analysis->activateWindow();
}

OperationWindow& TForm1::openOperation() {
    if (!m_operation) {
        m_operation = new OperationWindow(m_filesPage->cases(), m_analysis);
        m_operation->setCaseSource([this] { return caseForOperation(); });
        connect(m_operation, &OperationWindow::exitRequested, this, [this] {
            if (splashShown()) return;
            raise();
            activateWindow();
            Button4Click();
        });
    }
    // Handed over at each opening, as setRegionalSettings does not pass a change on to the
    // operation window.
    m_operation->setRegional(m_regional);
    m_operation->show();
    m_operation->raise();
    m_operation->activateWindow();
    return *m_operation;
}

CaseOnScreen TForm1::caseForOperation() const {
    // The case comes from the document, not from the boxes. An empty refusal means that it may be
    // added; the checks below fill in the reason when it may not.
    CaseOnScreen shown{m_document.record(), ranges(), {}};
    const QString name = QString::fromStdString(nameFromFileBytes(shown.record.caseName));
    const QString then = "add the case to the operation";
    shown.refusal = notInForceReport(then);
    if (!shown.refusal.isEmpty()) return shown;
    // A value below its spinner's least is taken as the least (a head or
    // days typed 0 as 1): a lot is never computed from what the box does not show.
    QStringList below;
    for (int i = 0; i < kInputCount; ++i) {
        const InputSpec& input = inputSpec(i, ranges());
        const QString text = m_inputs.edit(i)->text();
        const std::optional<int64_t> typed =
            typedPositions(input, text.toStdString(), m_regional.decimalSeparator);
        // A box typed "0" whose least is 1 gives 0 < 1 and is listed as "0" being below its least,
        // 1. A text at the least or above it passes, and one that gives no typed position is left
        // out here.
        if (typed && *typed < input.min)
            below << QStringLiteral("%1 \"%2\" is below its least, %3")
                         .arg(qs(input.shortName), text,
                              qs(inputValueText(input, shownValue(input, input.min), 0,
                                                m_regional)));
    }
    // The boxes found are joined into one refusal, so the user can correct them together.
    if (!below.isEmpty())
        shown.refusal = QStringLiteral("\"%1\" was not added to the operation: %2.")
                            .arg(name, below.join("; "));
    return shown;
}

void TForm1::applyPositions(int rowInput, int32_t rowPosition, int columnInput,
                            int32_t columnPosition) {
    // Each setValue that moves a spinner recalculates, so for a moment the figures stand for the
    // new row and the old column. The timer fires after both, so the document settles the pair as
    // one change.
    m_inputs.spinner(rowInput)->setValue(rowPosition);
    m_inputs.spinner(columnInput)->setValue(columnPosition);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // An operation with unsaved changes asks first; Cancel keeps the program.
    if (m_operation && !m_operation->mayClose()) {
        event->ignore();
        // The refused close may have come from YES, so the question still showing is taken away as
        // NO would do it.
        if (m_exit.shown()) Button8Click();
        return;
    }
    // Closed only after the operation window has agreed, so that a cancelled exit leaves the
    // analysis window as it was.
    if (m_analysis) m_analysis->close();
    QWidget::closeEvent(event);
}

// ---- Errors and regional settings -------------------------------------------

QString TForm1::applicationTitleText() {
    // The namespace has to be named: without it the method would call itself without end.
    return herdcalc::applicationTitleText();
}

void TForm1::reportError(const QString& text) {
    m_errorReporter(applicationTitleText(), withFullStop(text));
}

void TForm1::setRegionalSettings(const TRegionalSettings& settings) {
    // Stored first, because the layout of the result rows measures the figures in the new form.
    m_regional = settings;
    layOutResultRows(); // the widest figures take the new form
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) setRegionalSettings(systemRegionalSettings());
    QWidget::changeEvent(event);
}

} // namespace herdcalc
