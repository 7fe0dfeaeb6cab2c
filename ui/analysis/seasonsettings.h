// The Season tab's settings on screen: the start date and the grazing
// periods on one page, the prices by sale date (a seasonal index by month,
// or a futures strip and basis) on the other, and the message that names
// each box that cannot be read. A box that cannot be read changes nothing.
// The settings are kept with the Analysis window's (QSettings), not in
// herdcalc.dat.
#pragma once

#include "analysiscase.h"
#include "season.h"

#include <QDate>
#include <QWidget>
#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QStackedWidget;
class QTableWidget;

namespace herdcalc {

class NumberField;
class ProblemLabel;

QDate qDate(const CalendarDate& date);
CalendarDate calendarDate(const QDate& date);
// "January" to "December", month 1 to 12.
QString monthName(int month);

class SeasonSettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit SeasonSettingsPanel(QWidget* parent = nullptr);

    void setSettings(const SeasonSettings& settings);
    const SeasonSettings& settings() const { return m_settings; }
    // The boxes, for print and exports to ask whether they are in force.
    std::vector<const NumberField*> fields() const { return {m_basis}; }
    // The boxes that cannot be read, each named (empty when all are in force).
    const QStringList& boxProblems() const { return m_boxProblems; }
    // The case the periods follow and the regional form of the numbers.
    void showCase(const AnalysisCase& shown);
    // The periods in force in a note, and why the settings make no season.
    void showSeason(const Season& season);

signals:
    // The user put new settings in force.
    void changed();

private:
    QWidget* createPeriodsPage();
    QWidget* createPricesPage();
    void fillSettings();
    void fillFutures();
    void readSettings();
    void usePeriods(PeriodsFrom from);
    void pasteIndex();

    SeasonSettings m_settings;
    AnalysisCase m_case;
    bool m_filling = false;

    QDateEdit* m_start;
    QTableWidget* m_periods;
    QLabel* m_periodsNote;
    QComboBox* m_priceSource;
    QStackedWidget* m_pricePages;
    QTableWidget* m_index;
    QTableWidget* m_futures;
    std::array<size_t, kFeederContractMonths.size()> m_futuresOrder{}; // row to contract
    NumberField* m_basis;
    ProblemLabel* m_message;
    QStringList m_boxProblems; // the boxes that cannot be read, and why
};

} // namespace herdcalc
