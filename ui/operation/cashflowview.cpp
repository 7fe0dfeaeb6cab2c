#include "cashflowview.h"

#include "chartaxis.h"
#include "palette.h"
#include "whatifmodel.h"
#include "widgettext.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace herdcalc {

namespace {

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

// The rows below the cash rows.
const char* const kBalanceRows[] = {"Net cash flow", "Cash balance", "Line balance"};

// The chart, painted by its owner on the screen and on paper alike.
class LineChart : public QWidget {
public:
    LineChart(std::function<void(QPainter&, const QRectF&)> paint, QWidget* parent)
        : QWidget(parent), m_paint(std::move(paint)) {
        setObjectName("operationChart");
        setAccessibleName("The line's balance by month");
        setMinimumHeight(160);
    }
    QSize sizeHint() const override { return {560, 220}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, QRectF(rect()));
    }

private:
    std::function<void(QPainter&, const QRectF&)> m_paint;
};

} // namespace

CashFlowView::CashFlowView(QWidget* parent) : QWidget(parent) {
    m_table = new QTableWidget(this);
    m_table->setObjectName("cashFlowTable");
    m_table->setAccessibleName("Cash flow by month");
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_summary = new QLabel(this);
    m_summary->setObjectName("operationSummary");
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_chart = new LineChart([this](QPainter& p, const QRectF& area) { paintChart(p, area); }, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 3);
    layout->addWidget(m_summary);
    layout->addWidget(m_chart, 2);
}

QString CashFlowView::monthName(const CashMonth& month) const {
    return QString(kMonths[month.month - 1]).left(3) + " " + QString::number(month.year);
}

void CashFlowView::clear(const QString& why) {
    m_figures = {};
    m_overLimit.clear();
    m_table->clear();
    m_table->setRowCount(0);
    m_table->setColumnCount(0);
    m_summary->setText(why);
    m_chart->update();
}

void CashFlowView::setFigures(const OperationFigures& figures, const Operation& operation,
                              const TRegionalSettings& regional) {
    m_figures = figures;
    m_operation = operation;
    m_regional = regional;
    const auto money = [&regional](double v) { return qs(moneyText(v, 0, 0, regional)); };
    m_overLimit.clear();
    m_table->setUpdatesEnabled(false);
    m_table->clear();
    m_table->setColumnCount(static_cast<int>(figures.months.size()));
    m_table->setRowCount(kCashRows + 3);
    for (int r = 0; r < kCashRows; ++r)
        m_table->setVerticalHeaderItem(r,
                                       new QTableWidgetItem(cashRowName(static_cast<CashRow>(r))));
    for (int r = 0; r < 3; ++r)
        m_table->setVerticalHeaderItem(kCashRows + r, new QTableWidgetItem(kBalanceRows[r]));
    for (int c = 0; c < static_cast<int>(figures.months.size()); ++c) {
        const CashMonth& month = figures.months[static_cast<size_t>(c)];
        const bool peak = figures.peakBorrowing > 0 && month.year == figures.peakDay.year &&
                          month.month == figures.peakDay.month;
        auto* header = new QTableWidgetItem(monthName(month) + (peak ? "\npeak" : ""));
        m_table->setHorizontalHeaderItem(c, header);
        const auto set = [&](int row, double value) {
            auto* item = new QTableWidgetItem(money(value));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (month.overLimit()) {
                item->setBackground(kPalette.worse);
                item->setForeground(kPalette.problemText);
            } else if (peak) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            m_table->setItem(row, c, item);
        };
        for (int r = 0; r < kCashRows; ++r)
            set(r, month.flows[static_cast<size_t>(r)]);
        set(kCashRows, month.net);
        set(kCashRows + 1, month.cash);
        set(kCashRows + 2, month.line);
        if (month.overLimit())
            m_overLimit << QStringLiteral("In %1 the line would need %2, %3 over its limit.")
                               .arg(kMonths[month.month - 1], money(month.peakLine),
                                    money(month.overBy));
    }
    // Sized once filled: sized to contents cell by cell, a year of months
    // would be measured again at every cell.
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    m_table->setUpdatesEnabled(true);
    m_summary->setText(summaryLines().join('\n'));
    m_chart->update();
}

QStringList CashFlowView::summaryLines() const {
    const OperationFigures& f = m_figures;
    const auto money = [this](double v) { return qs(moneyText(v, 0, 2, m_regional)); };
    QStringList lines;
    if (f.peakBorrowing > 0)
        lines << QStringLiteral("Peak borrowing: %1 on %2.")
                     .arg(money(f.peakBorrowing), qs(dateText(f.peakDay, m_regional)));
    else
        lines << "Peak borrowing: none; the operation's own cash carries it.";
    lines << QStringLiteral("Interest paid on the line: %1; the lots' budgets charge %2.")
                 .arg(money(f.interestPaid), money(f.budgetInterest));
    lines << "The budgets charge each case's rate on its average investment for its days, "
             "which is no cash; the line charges its rate day by day on what is drawn, "
             "less what the operation's own cash and earlier sales carry.";
    lines << QStringLiteral("Cash gained: %1 (the cash at the end less the line still drawn and "
                            "the opening cash).")
                 .arg(money(f.netCashAtEnd));
    lines << QStringLiteral("Net return of the operation, with the interest paid: %1.")
                 .arg(money(f.netReturn));
    if (f.returnOnPeak)
        lines << QStringLiteral("Return on peak borrowing: %1 %.")
                     .arg(qs(numberText(*f.returnOnPeak * 100, 0, 1, m_regional)));
    lines << m_overLimit;
    if (!m_overLimit.isEmpty())
        lines << "The figures let the line go over its limit, as a lender would need to know.";
    return lines;
}

QStringList CashFlowView::csvLines() const {
    const TRegionalSettings plain = plainNumberSettings();
    QStringList header{"Item"};
    for (const CashMonth& month : m_figures.months)
        header << QStringLiteral("%1-%2").arg(month.year).arg(month.month, 2, 10, QChar('0'));
    QStringList lines{header.join(',')};
    const auto row = [&](const QString& name, const std::function<double(const CashMonth&)>& of) {
        QStringList cells{csvField(name)};
        for (const CashMonth& month : m_figures.months)
            cells << qs(moneyText(of(month), 0, 2, plain));
        lines << cells.join(',');
    };
    for (int r = 0; r < kCashRows; ++r)
        row(cashRowName(static_cast<CashRow>(r)),
            [r](const CashMonth& m) { return m.flows[static_cast<size_t>(r)]; });
    row(kBalanceRows[0], [](const CashMonth& m) { return m.net; });
    row(kBalanceRows[1], [](const CashMonth& m) { return m.cash; });
    row(kBalanceRows[2], [](const CashMonth& m) { return m.line; });
    return lines;
}

void CashFlowView::writeDocument(AnalysisDocument& document) const {
    std::vector<AnalysisDocument::Cell> headers{{"", {}, {}, false}};
    for (int c = 0; c < m_table->columnCount(); ++c)
        headers.push_back({m_table->horizontalHeaderItem(c)->text(), {}, {}, true});
    std::vector<std::vector<AnalysisDocument::Cell>> rows;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        std::vector<AnalysisDocument::Cell>& row = rows.emplace_back();
        row.push_back({m_table->verticalHeaderItem(r)->text(), {}, {}, false});
        for (int c = 0; c < m_table->columnCount(); ++c) {
            const QTableWidgetItem* item = m_table->item(r, c);
            // An item's brushes are NoBrush (colour black) unless set: only
            // a brush set is a colour of the cell's.
            const auto colourOf = [](const QBrush& brush) {
                return brush.style() == Qt::NoBrush ? QColor() : brush.color();
            };
            row.push_back({item->text(), colourOf(item->background()),
                           colourOf(item->foreground()), item->font().bold()});
        }
    }
    document.table(headers, rows, {true});
    document.space();
    for (const QString& line : summaryLines())
        document.textLine(line);
    document.space();
    document.picture(12,
                     [this](QPainter& painter, const QRectF& area) { paintChart(painter, area); });
}

void CashFlowView::paintChart(QPainter& painter, const QRectF& area) const {
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    if (m_figures.months.empty()) {
        painter.setPen(Qt::gray);
        painter.drawText(area, Qt::AlignCenter, "No cash flow to chart.");
        painter.restore();
        return;
    }
    double high = 0;
    for (const CashMonth& month : m_figures.months)
        high = std::max(high, month.peakLine);
    // The limit is drawn where it is near the borrowing; far above, the
    // bars would be slivers under it, and the title says where it is.
    const bool limitShown = m_operation.line.limit <= 2 * std::max(high, 1.0);
    if (limitShown) high = std::max(high, m_operation.line.limit);
    high = std::max(high, 1.0) * 1.08;
    const QRectF plot(area.left() + metrics.horizontalAdvance("$0,000,000") + 8,
                      area.top() + line * 1.5, 0, 0);
    QRectF r = plot;
    r.setRight(area.right() - 8);
    r.setBottom(area.bottom() - line * 1.5);
    const auto y = [&](double v) { return r.bottom() - v / high * r.height(); };
    const double step = niceStep(high, 4);
    for (double v = 0; v <= high; v += step) {
        painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 0));
        painter.drawLine(QPointF(r.left(), y(v)), QPointF(r.right(), y(v)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y(v) - line / 2, r.left() - area.left() - 4, line),
                         Qt::AlignRight | Qt::AlignVCenter, qs(moneyText(v, 0, 0, m_regional)));
    }
    const double width = r.width() / static_cast<double>(m_figures.months.size());
    for (size_t c = 0; c < m_figures.months.size(); ++c) {
        const CashMonth& month = m_figures.months[c];
        const QRectF bar(r.left() + c * width + width * 0.15, y(month.peakLine), width * 0.7,
                         r.bottom() - y(month.peakLine));
        painter.fillRect(bar, month.overLimit() ? kPalette.loss : kPalette.caseOnScreen);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(r.left() + c * width, r.bottom() + 2, width, line), Qt::AlignCenter,
                         QString(kMonths[month.month - 1]).left(3));
    }
    painter.setPen(Qt::black);
    if (limitShown) {
        painter.drawText(QRectF(r.left(), area.top(), r.width(), line), Qt::AlignLeft,
                         "The line's most drawn each month; dashed: its limit");
        painter.setPen(QPen(kPalette.loss, 1.5, Qt::DashLine));
        painter.drawLine(QPointF(r.left(), y(m_operation.line.limit)),
                         QPointF(r.right(), y(m_operation.line.limit)));
        painter.setPen(Qt::black);
    } else {
        painter.drawText(QRectF(r.left(), area.top(), r.width(), line), Qt::AlignLeft,
                         "The line's most drawn each month; its limit, " +
                             qs(moneyText(m_operation.line.limit, 0, 0, m_regional)) +
                             ", is far above");
    }
    painter.drawRect(r);
    painter.restore();
}

} // namespace herdcalc
