// The "Compare" tab: the case on screen and the saved cases side by side.
// The case file is only ever read here, through a descriptor of its own.
#pragma once

#include "caselistmodel.h"
#include "caserecord.h"
#include "comparemodel.h"

#include <QPrinter>
#include <QWidget>
#include <functional>

class QLabel;
class QListView;
class QPushButton;
class QTableView;

namespace herdcalc {

class CompareTab : public QWidget {
    Q_OBJECT
public:
    // Shows the print dialog for the printer; true when the user confirms.
    using PrintDialog = std::function<bool(QPrinter&)>;

    CompareTab(std::string dataFile, QWidget* parent = nullptr);

    void showCase(const TInputSet& inputs, const TRegionalSettings& regional,
                  const QString& caseName);
    // Reads the case list from the file again; chosen cases that are still
    // there stay chosen.
    void readCases();
    // Chooses the items of these rows of the list, in this order.
    void choose(const std::vector<int>& rows);

    const CompareModel& model() const { return m_model; }
    QStringList listedCases() const;
    QString status() const;
    void setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }

    void copyTable() const;
    void openOnScreen();
    void print();
    // Draws the comparison on a landscape page of the printer.
    void printOn(QPrinter& printer) const;

signals:
    void openRequested(const TCaseRecord& record);
    void saveCsvRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A chosen case: the one on screen, or a saved one by its name and its
    // place among the records of that name, so that it is found again after
    // the file has changed.
    struct Chosen {
        bool onScreen = false;
        std::string name;
        uint32_t occurrence = 0;
        bool operator==(const Chosen&) const = default;
    };

    void createControls();
    void selectionChanged();
    void rebuild();
    void selectChosenRows();
    std::optional<Chosen> chosenOfRow(int row) const;
    int rowOf(const Chosen& chosen) const;

    std::string m_dataFile;
    std::vector<Chosen> m_chosen; // in the order chosen; the first is the reference
    TInputSet m_onScreen;
    QString m_onScreenName;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    CompareModel m_model;
    CaseListModel m_listModel{"On screen"};
    QListView* m_list;
    QLabel* m_status;
    QTableView* m_table;
    QPushButton* m_open;
    PrintDialog m_printDialog;
};

// The case as CSV, one row per input and result: caption, plain value, unit.
QString caseAsCsv(const TInputSet& inputs);

} // namespace herdcalc
