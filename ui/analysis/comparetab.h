// The "Compare" tab: the case on screen and the saved cases side by side.
// The case file is only ever read here (through the listing the Files page
// shares, off the window's thread, and only while the tab shows and the
// file has changed); the list follows the file (a save or delete on the
// Files page, or another program) and the cases chosen stay chosen. A
// reading that fails keeps the list and the choice as they were.
#pragma once

#include "analysiscase.h"
#include "analysisdocument.h"
#include "analysistab.h"
#include "caselistmodel.h"
#include "caserecord.h"
#include "comparemodel.h"

#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QTableView;

namespace herdcalc {

class CaseListingStore;

class CompareTab : public QWidget, public AnalysisTab {
    Q_OBJECT
public:
    // Shows the print dialog for the printer; true when the user confirms.

    CompareTab(CaseListingStore& cases, QWidget* parent = nullptr);

    QString tabTitle() const override { return "Co&mpare"; }
    void showCase(const AnalysisCase& shown) override;
    // Reads the case list from the file again (always), keeping the cases
    // chosen that are still there; the list follows when the reading is done.
    void readCases();
    // Reads it only when the file changed since the last reading (its size,
    // modification time or identity), and only while the tab shows.
    void readCasesIfChanged();
    // Until a reading under way is done and shown (tests).
    void waitForReading();
    // Chooses the items of these rows of the list, in this order.
    void choose(const std::vector<int>& rows);

    const CompareModel& model() const { return m_model; }
    QStringList listedCases() const;
    QString status() const;

    void copyTable() const;
    void openOnScreen();
    void print();
    // Draws the comparison on a landscape page of the printer.
    // The table on paper: every chosen case, headers whole or elided in the
    // middle, differences from the reference coloured as on screen.
    void writeDocument(AnalysisDocument& document) const override;
    bool landscape() const override { return true; }
    // Says so when no case is chosen; the window prints it otherwise.
    bool printInFront() override;
    QString csv() const;

signals:
    void openRequested(const TCaseRecord& record);
    void saveCsvRequested();
    // Print… with cases chosen: the window prints the table.
    void printRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A chosen case: the one on screen, or a saved one by its name and its
    // place among the records of that name, so that it is found again after
    // the file has changed. Its row in the list is looked up once per
    // reading of the file, not on every key.
    struct Chosen {
        bool onScreen = false;
        std::string name;
        uint32_t occurrence = 0;
        int row = -1;
        bool operator==(const Chosen& other) const {
            return onScreen == other.onScreen && name == other.name &&
                   occurrence == other.occurrence;
        }
    };
    void createControls();
    void followTheCases();
    void listingReplaced();
    void casesAppended(size_t first, size_t count, const std::vector<size_t>& renumbered);
    void caseRemoved(size_t n, const std::vector<size_t>& renumbered);
    void readingFailed(const QString& reason, bool inUse);
    // "4 saved cases in herdcalc.dat." and the cases no longer there.
    void showCount(const QStringList& gone = {});
    QString fileName() const;
    void selectionChanged();
    void rebuild();
    void sizeColumns();
    void selectChosenRows();
    std::optional<Chosen> chosenOfRow(int row) const;
    // The row of a chosen case in the listing just read; -1 when it is gone.
    int findRow(const Chosen& chosen) const;

    CaseListingStore& m_cases;
    std::vector<Chosen> m_chosen; // in the order chosen; the first is the reference
    bool m_shownBefore = false;
    QTimer m_retry; // after another program's lock
    AnalysisCase m_case;
    CompareModel m_model;
    CaseListModel m_listModel{"On screen"};
    QListView* m_list;
    QLabel* m_status;
    QTableView* m_table;
    QPushButton* m_open;
};

// The case as CSV after a line naming it and the date, one row per input
// and result: caption, plain value, unit.
QString caseAsCsv(const TInputSet& inputs, const QString& caseAndDate,
                  Ranges ranges = Ranges::Designed);

} // namespace herdcalc
