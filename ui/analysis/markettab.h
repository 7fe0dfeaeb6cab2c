// The "Market" tab: this week's auction report, pasted or opened, read
// into rows (each with a check box; the class and grade with the most head
// chosen, rows with notes left out), a weight window, the head-weighted fit
// of price on weight and its chart; and the fit put into the case: the
// purchase price at the purchase weight, the selling price at the pay
// weight, or the price slide. Each says what it did in one line.
#pragma once

#include "analysiscase.h"
#include "analysisdocument.h"
#include "analysistab.h"
#include "marketreport.h"

#include <QWidget>
#include <functional>

class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QPlainTextEdit;
class QScatterSeries;
class QTableWidget;
class QTimer;

namespace herdcalc {

class NumberField;
class ProblemLabel;

class MarketTab : public QWidget, public AnalysisTab {
    Q_OBJECT
public:
    // Asks which file to open; empty when the user cancelled.
    using OpenFileChooser = std::function<QString(QWidget* parent)>;

    explicit MarketTab(QWidget* parent = nullptr);

    QString tabTitle() const override { return "Mar&ket"; }
    void showCase(const AnalysisCase& shown) override;
    void writeDocument(AnalysisDocument& document) const override;
    std::vector<const NumberField*> fields() const override;

    void setOpenFileChooser(OpenFileChooser chooser) { m_chooser = std::move(chooser); }
    // Reads a report's text as if pasted.
    void setReportText(const QString& text);
    // Opens a file: refused (and said) over 10 MB or when not text.
    void openFile(const QString& path);
    const MarketReport& report() const { return m_report; }
    const std::optional<MarketFit>& fit() const { return m_fit; }
    // Plain numbers after the case and date: the fit, then the rows.
    QString csv() const;
    // "Denison Livestock Auction - Denison, IA, report of 26 Sep 2021".
    QString reportName() const;

signals:
    void applyRequested(int rowInput, int32_t rowPosition, int columnInput, int32_t columnPosition);
    void slideRequested(double slide);
    // A price or slide came from the report so named.
    void pricesFrom(const QString& report);
    void saveCsvRequested();
    void printRequested();

private:
    void createControls();
    QWidget* createChart();
    void readReport();
    void fillRows();
    void fillChoices();
    void chooseGroup();
    void rowChecked(int row, int column);
    void refit();
    void drawChart();
    void usePrice(bool selling);
    void useSlide();
    double purchaseWeight() const;
    double payWeight() const;
    QString fitLine() const;
    QString dateText() const;
    // "report of 26 Sep 2021", or "the report" when it gives no date.
    QString reportOf() const;

    AnalysisCase m_case;
    MarketReport m_report;
    std::vector<bool> m_chosen;
    std::optional<MarketFit> m_fit;
    QString m_fitProblem;
    OpenFileChooser m_chooser;

    QPlainTextEdit* m_text;
    QTimer* m_readSoon;
    QLabel* m_source;
    QLabel* m_unread;
    QComboBox* m_class;
    QComboBox* m_grade;
    NumberField* m_weightFrom;
    NumberField* m_weightTo;
    ProblemLabel* m_weightError;
    QTableWidget* m_rows;
    QLabel* m_fitText;
    QLabel* m_status;
    QChartView* m_chart;
    std::vector<QScatterSeries*> m_points; // by size of lot
    QLineSeries* m_line;
    QScatterSeries* m_caseWeights;
    bool m_filling = false;
};

} // namespace herdcalc
