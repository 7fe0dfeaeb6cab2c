// The Operation window: several saved cases as lots on one calendar, when
// their money moves, the operating line, and the cash flow a lender reads.
// Each lot holds a copy of its case (name and 22 positions), so that the
// operation's file stands alone; opening a file says which lots differ
// from the case of their name in herdcalc.dat. One per program, opened
// from the Analysis window.
#pragma once

#include "caserecord.h"
#include "errorreport.h"
#include "filesaving.h"
#include "operation.h"

#include <QPrinter>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QTableWidget;

namespace herdcalc {

class CaseListingStore;
class CashFlowView;
class NumberField;
class ProblemLabel;

class OperationWindow : public QWidget {
    Q_OBJECT
public:
    // Asks which saved case to add; none when cancelled.
    using CaseChooser = std::function<std::optional<TCaseRecord>(QWidget* parent)>;
    using OpenFileChooser = std::function<QString(QWidget* parent)>;
    using PrintDialog = std::function<bool(QPrinter&)>;

    OperationWindow(CaseListingStore& cases, QWidget* parent = nullptr);

    // The case on the main window, for "Add the case on screen".
    void setCaseOnScreen(const TCaseRecord& record, Ranges ranges,
                         const TRegionalSettings& regional);
    void addLot(const OperationLot& lot);
    const Operation& operation() const { return m_operation; }
    const OperationFigures& figures() const { return m_figures; }
    CashFlowView& cashFlow() { return *m_cashFlow; }

    void setCaseChooser(CaseChooser chooser) { m_chooseCase = std::move(chooser); }
    void setOpenFileChooser(OpenFileChooser chooser) { m_chooseOpen = std::move(chooser); }
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseSave = std::move(chooser); }
    void setErrorReporter(ErrorReporter reporter) { m_reporter = std::move(reporter); }
    void setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }

    // The operation's own file.
    bool saveTo(const QString& path);
    bool openFrom(const QString& path);
    QString csv() const;
    // The lender's page on any paged device; false when the device fails.
    bool paintDocument(QPagedPaintDevice& device) const;
    // What differs from herdcalc.dat after an open ("" when nothing).
    const QString& openNote() const { return m_openNote; }

private:
    QWidget* createLots();
    QWidget* createTiming();
    QWidget* createLine();
    QLayout* createButtons();
    void fillLots();
    void lotEdited(int row);
    void moveLot(int step);
    void removeLot();
    void chooseAndAddCase();
    void recompute();
    void printPage();
    void saveCsv();
    void saveFile();
    void openFile();
    QString differencesFromCaseFile() const;

    CaseListingStore& m_cases;
    Operation m_operation;
    OperationFigures m_figures;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    std::optional<TCaseRecord> m_onScreen;
    Ranges m_onScreenRanges = Ranges::Designed;
    QTableWidget* m_lots;
    std::vector<QComboBox*> m_timing;
    std::vector<NumberField*> m_line;
    ProblemLabel* m_problem;
    QLabel* m_note;
    CashFlowView* m_cashFlow;
    QString m_openNote;
    bool m_filling = false;
    bool m_rateTyped = false; // else the line's rate is the first lot's
    CaseChooser m_chooseCase;
    OpenFileChooser m_chooseOpen;
    SaveFileChooser m_chooseSave;
    ErrorReporter m_reporter;
    PrintDialog m_printDialog;
};

} // namespace herdcalc
