/*
 * Shows an operation's monthly cash flow as a table, explanatory sentences and a bar chart, and
 * writes the same three to a document. New figures go to the table model first; then the
 * over-limit sentences are built, the table's size is fitted, the summary text is set and the
 * chart, if there is one, is asked to repaint. The view keeps pointers to the caller's figures and
 * operation, so both must stay alive and in place until other figures are set or the view is
 * cleared. A null figures pointer means nothing to show, and the stored reason then takes the
 * place of the sentences.
 */
#include "cashflowview.h"

#include "chartaxis.h"
#include "chartpainting.h"
#include "palette.h"
#include "statictextdelegate.h"
#include "widgettext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStaticText>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace herdcalc {

namespace {

// The chart, painted by its owner on the screen and on paper alike.
class LineChart : public QWidget {
public:
    // Holds a callback instead of figures, so what is painted is whatever the callback's owner has
    // at that moment. The owner must outlive every paint and has to call update() when its data
    // change.
    LineChart(std::function<void(QPainter&, const QRectF&)> paint, QWidget* parent)
        : QWidget(parent), m_paint(std::move(paint)) {
        setObjectName("operationChart");
        setAccessibleName("The line's highest balance by month");
        setToolTip("The most drawn on the line on any day of each month, against its limit.");
        setMinimumSize(240, 130);
    }
    QSize sizeHint() const override { return {480, 190}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The chart's words and frame are drawn in fixed black and grey, so the ground is white
        // whatever the desktop's palette; on a dark one they would be hard to see.
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, QRectF(rect()));
    }

private:
    std::function<void(QPainter&, const QRectF&)> m_paint;
};

// The sentences, each laid out once for its text and the width: the
// scroll area around them asks their height for its width and their least
// size at every change, which a label would answer by laying the whole text
// out again, and most sentences (what the figures mean) stay the same.
class SummaryLabel : public QLabel {
public:
    explicit SummaryLabel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }
    bool hasHeightForWidth() const override { return true; }
    // Adds the sentences' heights at this width and rounds up, so that the last line is not cut:
    // three sentences of 17.6 make 52.8 and give 53. paintEvent stacks the same layouts by the
    // same heights, so both must split the text alike.
    int heightForWidth(int width) const override {
        double height = 0;
        for (const QString& sentence : text().split('\n'))
            height += laidOut(sentence, width).size().height();
        return static_cast<int>(std::ceil(height));
    }
    // A fixed width and one line's height: answering this needs no layout of the sentences.
    QSize minimumSizeHint() const override { return {80, fontMetrics().lineSpacing()}; }
    QSize sizeHint() const override {
        // A very narrow label would ask for a very tall box, so the preferred height is reckoned
        // for a width of at least 320.
        const int width = std::max(this->width(), 320);
        return {width, heightForWidth(width)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        double y = 0;
        for (const QString& sentence : text().split('\n')) {
            const QStaticText& laid = laidOut(sentence, width());
            painter.drawStaticText(QPointF(0, y), laid);
            y += laid.size().height();
        }
    }

private:
    // Gives the layout of one sentence at one width, making it only if it is not stored. The
    // reference is good until the next call, which may insert or clear, so callers use it at once
    // and never hold two.
    const QStaticText& laidOut(const QString& sentence, int width) const {
        // The scroll area asks at its viewport's width, which the label may
        // not have yet: both widths are kept.
        if (font() != m_font || m_laidOut.size() > 256) {
            // The key has the width and the sentence but not the font, so a new font must empty
            // the store or old glyphs would be drawn. The size test bounds its growth while a
            // window is dragged through many widths: it can reach 257 entries, and the next call
            // empties it. Clearing comes before the lookup, so the entry handed back is never one
            // just thrown away.
            m_laidOut.clear();
            m_font = font();
        }
        const std::pair<int, QString> key{width, sentence};
        auto found = m_laidOut.find(key);
        if (found != m_laidOut.end()) return *found;
        QStaticText laid(sentence);
        laid.setTextFormat(Qt::PlainText);
        laid.setTextWidth(width);
        // Prepared with the font that paintEvent gives its painter; drawn in another font, the
        // text would have to be laid out again.
        laid.prepare(QTransform(), font());
        return *m_laidOut.insert(key, laid);
    }

    mutable QHash<std::pair<int, QString>, QStaticText> m_laidOut;
    mutable QFont m_font;
};

// A figure the chart can draw: finite and not beyond what money may be.
double drawable(double value) {
    // Infinity and NaN become 0, and the rest is held within 1e15 either way, so 3e18 is drawn as
    // 1e15. The finite test is needed because a clamp leaves NaN as it is.
    return std::isfinite(value) ? std::clamp(value, -1e15, 1e15) : 0;
}

} // namespace

CashFlowView::CashFlowView(QWidget* parent) : QWidget(parent) {
    m_table = new QTableView(this);
    m_table->setObjectName("cashFlowTable");
    m_table->setAccessibleName("Cash flow by month");
    m_table->setToolTip("Each month's cash by kind (costs below 0), its net flow, the cash and "
                        "the line at its end and the line's highest balance in it; the month of "
                        "peak borrowing is bold, a month over the limit red.");
    m_table->setModel(&m_model);
    // A change writes every figure: cells drawn as laid-out glyph runs.
    m_table->setItemDelegate(new StaticTextDelegate(m_table));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    // fitHeight multiplies one row height by the number of rows, which holds only while no row can
    // be resized.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The sentences in a box of their own that scrolls: a new text lays out
    // the label alone, and a narrow window keeps its height.
    m_summary = new SummaryLabel(this);
    m_summary->setObjectName("operationSummary");
    auto* summary = new QScrollArea(this);
    summary->setObjectName("operationSummaryArea");
    summary->setWidget(m_summary);
    // The area gives the label its viewport's width, and the label's height for that width decides
    // how far there is to scroll. With no horizontal bar, long sentences wrap instead of running
    // off the side.
    summary->setWidgetResizable(true);
    summary->setFrameShape(QFrame::NoFrame);
    summary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    summary->setMinimumHeight(m_summary->fontMetrics().lineSpacing() * 4);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Height is shared 3 to 1 until the table reaches the maximum set in fitHeight; what is left
    // beyond that goes to the sentences.
    layout->addWidget(m_table, 3);
    layout->addWidget(summary, 1);
}

// The chart belongs to the given parent, not to this view, yet it paints through this view's
// pointer: the view must outlive its painting, and the chart must live as long as figures are set
// or cleared here. After a second call only the newer chart is repainted on a change.
QWidget* CashFlowView::createChart(QWidget* parent) {
    m_chart =
        new LineChart([this](QPainter& p, const QRectF& area) { paintChart(p, area); }, parent);
    return m_chart;
}

void CashFlowView::clear(const QString& why) {
    // The operation pointer is left as it was; paintChart reads it only after finding figures, so
    // this null guards both. The model is given null too, since it holds its own pointer to the
    // figures.
    m_figures = nullptr;
    m_why = why;
    m_overLimit.clear();
    m_model.setFigures(nullptr, m_regional);
    m_summary->setText(why);
    if (m_chart) m_chart->update();
}

void CashFlowView::setFigures(const OperationFigures& figures, const Operation& operation,
                              const TRegionalSettings& regional) {
    m_figures = &figures;
    m_operation = &operation;
    m_regional = regional;
    m_why.clear();
    m_model.setFigures(&figures, regional);
    const auto money = [&regional](double v) { return qs(moneyText(v, 0, 0, regional)); };
    m_overLimit.clear();
    for (const CashMonth& month : figures.months)
        if (month.overLimit())
            m_overLimit << QStringLiteral("In %1 the line would need %2, %3 over its limit.")
                               .arg(qs(monthText(month.year, month.month, regional)),
                                    money(month.peakLine), money(month.overBy));
    // Both fits read the model's texts and months, so they follow its update. The summary comes
    // after the over-limit sentences because it quotes them.
    fitColumns();
    fitHeight();
    m_summary->setText(summaryLines().join('\n'));
    if (m_chart) m_chart->update();
}

void CashFlowView::fitHeight() {
    // No taller than its rows: the sentences take the height left. The
    // headings take two lines where a month is marked.
    const bool marked = m_model.columnCount() > 0 && m_figures->peakBorrowing > 0;
    const std::pair<int, bool> shape{m_model.rowCount(), marked};
    // The heading and scroll bar are measured again only when the row count or the two-line
    // heading changes. The stored shape starts at -1 rows, which no table has, so the first call
    // always measures.
    if (shape == m_fittedShape) return;
    m_fittedShape = shape;
    // Room for the horizontal scroll bar is counted whether or not it shows, so that it does not
    // cover the last row when it appears. With 12 rows of 20 pixels the rows alone take 240.
    const int height = m_table->horizontalHeader()->sizeHint().height() +
                       m_model.rowCount() * m_table->verticalHeader()->defaultSectionSize() +
                       m_table->horizontalScrollBar()->sizeHint().height() +
                       2 * m_table->frameWidth();
    m_table->setMaximumHeight(height);
}

void CashFlowView::fitColumns() {
    // A column as wide as its longest figure or heading: the texts are
    // measured, not every cell laid out.
    const QFontMetrics metrics(m_table->font());
    // The peak month is shown in bold, which runs wider; measured in the plain font, its figures
    // could be cut short.
    QFont bold = m_table->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const int padding = 2 * m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    for (int c = 0; c < m_model.columnCount(); ++c) {
        const QString longest = m_model.longestText(c);
        const int width =
            (m_model.peakMonth(c) ? boldMetrics : metrics).horizontalAdvance(longest) + padding;
        // Setting a width makes the table lay itself out again, so columns that already fit are
        // left alone.
        if (m_table->columnWidth(c) != width) m_table->setColumnWidth(c, width);
    }
}

QStringList CashFlowView::summaryLines() const {
    if (!m_figures) return {m_why};
    const OperationFigures& f = *m_figures;
    const auto money = [this](double v) { return qs(moneyText(v, 0, 2, m_regional)); };
    QStringList lines;
    if (f.peakBorrowing > 0)
        lines << QStringLiteral("Peak borrowing: %1 on %2.")
                     .arg(money(f.peakBorrowing), qs(dateText(f.peakDay, m_regional)));
    else
        lines << "Peak borrowing: none; the operation's own cash carries it.";
    lines << QStringLiteral("Interest paid on the line: %1; the lots' budgets charge %2.")
                 .arg(money(f.interestPaid), money(f.budgetInterest));
    lines << "Each budget charges its case's rate for the lot's days on the cattle and every "
             "cost paid before the sale (pasture for all the days, tax, vet, salt, transport to "
             "pasture, miscellaneous, fencing, fuel and labor) as if all of it were paid on the "
             "first day; no cash is paid for it. The line charges its rate day by day on what is "
             "drawn, which is less where the operation's own cash and earlier sales carry part "
             "of it.";
    const QString end = qs(monthText(f.lastDay.year, f.lastDay.month, m_regional));
    // Any balance above 0 at the end is named as still owed; 0 counts as repaid.
    lines << (f.lineAtEnd > 0
                  ? QStringLiteral("Interest accrues every day the line is drawn, to the end of "
                                   "%1, the last month shown; the line then still stands at %2.")
                        .arg(end, money(f.lineAtEnd))
                  : QStringLiteral("Interest accrues every day the line is drawn; by the end of "
                                   "%1, the last month shown, the line is repaid.")
                        .arg(end));
    lines << QStringLiteral("Cash gained: %1 (the cash at the end less the line still drawn and "
                            "the opening cash).")
                 .arg(money(f.netCashAtEnd));
    lines << QStringLiteral("Net return of the operation, with the interest paid: %1.")
                 .arg(money(f.netReturn));
    // The return may be absent, and its sentence is then left out. It is held as a fraction: 0.084
    // is printed as 8.4 %.
    if (f.returnOnPeak)
        lines << QStringLiteral("Return on peak borrowing: %1 %.")
                     .arg(qs(numberText(*f.returnOnPeak * 100, 0, 1, m_regional)));
    lines << m_overLimit;
    if (!m_overLimit.isEmpty())
        lines << "The figures let the line go over its limit, as a lender would need to know.";
    return lines;
}

// monthsABlock is the loop's step and must be above 0. With 14 months and blocks of 6, the tables
// hold months 1 to 6, 7 to 12 and 13 to 14, each repeating the row names. With no months there is
// no table, but the sentences and the chart's notice are still written.
void CashFlowView::writeDocument(AnalysisDocument& document, int monthsABlock) const {
    const auto cellOf = [this](int row, int column) {
        // Colours are asked of the model through the same roles the table view uses, so the page
        // and the screen cannot disagree on which months are red.
        const QModelIndex index = m_model.index(row, column);
        AnalysisDocument::Cell cell{m_model.text(row, column), {}, {}, m_model.peakMonth(column)};
        if (const QVariant brush = index.data(Qt::BackgroundRole); brush.isValid())
            cell.background = brush.value<QBrush>().color();
        if (const QVariant brush = index.data(Qt::ForegroundRole); brush.isValid())
            cell.foreground = brush.value<QBrush>().color();
        return cell;
    };
    const int columns = m_model.columnCount();
    for (int from = 0; from < columns; from += monthsABlock) {
        const int to = std::min(columns, from + monthsABlock);
        std::vector<AnalysisDocument::Cell> headers{{"", {}, {}, false}};
        for (int c = from; c < to; ++c)
            headers.push_back({m_model.monthHeading(c), {}, {}, true});
        std::vector<std::vector<AnalysisDocument::Cell>> rows;
        for (int r = 0; r < m_model.rowCount(); ++r) {
            std::vector<AnalysisDocument::Cell>& row = rows.emplace_back();
            row.push_back({CashFlowModel::rowName(r), {}, {}, false});
            for (int c = from; c < to; ++c)
                row.push_back(cellOf(r, c));
        }
        document.table(headers, rows, {true});
        document.space();
    }
    for (const QString& line : summaryLines())
        document.textLine(line);
    document.space();
    document.picture(12,
                     [this](QPainter& painter, const QRectF& area) { paintChart(painter, area); });
}

// Draws inside the given area only from stored figures, so the widget and the document share it.
// The painter's state is saved first and restored on both ways out, as a document goes on using
// it.
void CashFlowView::paintChart(QPainter& painter, const QRectF& area) const {
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    if (!m_figures || m_figures->months.empty()) {
        painter.setPen(Qt::gray);
        painter.drawText(area, Qt::AlignCenter, "No cash flow to chart.");
        painter.restore();
        return;
    }
    const std::vector<CashMonth>& months = m_figures->months;
    double high = 0;
    for (const CashMonth& month : months)
        high = std::max(high, drawable(month.peakLine));
    // The limit is drawn where it is near the borrowing; far above, the
    // bars would be slivers under it, and the title says where it is.
    const double limit = drawable(m_operation->line.limit);
    // With a highest balance of 200,000 a limit of 400,000 is drawn and one of 400,001 is not. The
    // floor of 1 keeps the test meaningful when nothing was borrowed.
    const bool limitShown = limit > 0 && limit <= 2 * std::max(high, 1.0);
    if (limitShown) high = std::max(high, limit);
    // The floor keeps the scale above 0, as y() divides by it; the 8 % leaves air over the tallest
    // bar or the limit.
    high = std::max(high, 1.0) * 1.08;
    // The left margin fits the label of the scale's top, the space above holds the title, and the
    // 2.2 lines below hold the month names and the years.
    QRectF r(area.left() + metrics.horizontalAdvance(qs(moneyText(high, 0, 0, m_regional))) + 8,
             area.top() + line * 1.5, 0, 0);
    r.setRight(area.right() - 8);
    r.setBottom(area.bottom() - line * 2.2);
    const auto y = [&](double v) { return r.bottom() - v / high * r.height(); };
    // A counted number of grid lines: no step, however odd, can make the
    // loop run on.
    const double step = niceStep(high, 4);
    // A scale of 432,000 with a step of 100,000 gives 4, so lines run from 0 to 400,000. A step
    // that is 0, negative or not finite leaves just the line at 0.
    const int gridLines = step > 0 && std::isfinite(step) ? std::min(20, int(high / step)) : 0;
    for (int k = 0; k <= gridLines; ++k) {
        const double v = k * step;
        painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 0));
        painter.drawLine(QPointF(r.left(), y(v)), QPointF(r.right(), y(v)));
        painter.setPen(Qt::black);
        m_chartTexts.draw(painter,
                          QRectF(area.left(), y(v) - line / 2, r.left() - area.left() - 4, line),
                          Qt::AlignRight | Qt::AlignVCenter, qs(moneyText(v, 0, 0, m_regional)));
    }
    const double width = r.width() / static_cast<double>(months.size());
    // On paper the red of a month over the limit is lighter, so that bars
    // read as colour, not ink.
    const bool paper = painter.device() && painter.device()->devType() != QInternal::Widget &&
                       painter.device()->devType() != QInternal::Pixmap;
    const QColor over = paper ? kPalette.loss.lighter(140) : kPalette.loss;
    // Month names as often as they fit, the year under the first and each January.
    const double nameWidth = metrics.horizontalAdvance("0000") + 4;
    // Where a name needs 32 and a month is 10 wide, 3.2 rounds up to 4 and every fourth month is
    // named. The least is 1, so the remainder taken below never divides by 0.
    const size_t every = std::max<size_t>(1, static_cast<size_t>(std::ceil(nameWidth / width)));
    for (size_t c = 0; c < months.size(); ++c) {
        const CashMonth& month = months[c];
        // A balance below 0 is drawn as an empty bar on the base line, not one hanging under it.
        const double top = y(std::max(0.0, drawable(month.peakLine)));
        const QRectF bar(r.left() + c * width + width * 0.15, top, width * 0.7, r.bottom() - top);
        // On the screen in whole pixels: a bar's blurred edges cost a
        // fifth of the chart's paint and show nothing.
        const QColor colour = month.overLimit() ? over : kPalette.caseOnScreen;
        if (paper)
            painter.fillRect(bar, colour);
        else
            painter.fillRect(bar.toRect(), colour);
        painter.setPen(Qt::black);
        // Three months wide and centred on its own, so a name wider than a narrow bar still has
        // room.
        const QRectF below(r.left() + c * width - width, r.bottom() + 2, 3 * width, line);
        if (c % every == 0)
            m_chartTexts.draw(
                painter, below, Qt::AlignCenter,
                qs(m_regional.monthAbbreviations[static_cast<size_t>(month.month - 1)]));
        // The first month gets its year even when it is not January, or a chart from May to
        // December would show none. The year is the last word of the month's text.
        if (c == 0 || month.month == 1)
            m_chartTexts.draw(painter, below.translated(0, line), Qt::AlignCenter,
                              qs(monthText(month.year, month.month, m_regional)).section(' ', -1));
    }
    painter.setPen(Qt::black);
    if (limitShown) {
        m_chartTexts.draw(painter, QRectF(r.left(), area.top(), r.width(), line), Qt::AlignLeft,
                          "The line's most drawn each month; dashed: its limit");
        // Drawn after the bars, so that the dashes stay visible across them.
        painter.setPen(QPen(kPalette.loss, 1.5, Qt::DashLine));
        painter.drawLine(QPointF(r.left(), y(limit)), QPointF(r.right(), y(limit)));
        painter.setPen(Qt::black);
    } else if (std::isfinite(m_operation->line.limit)) {
        m_chartTexts.draw(painter, QRectF(r.left(), area.top(), r.width(), line), Qt::AlignLeft,
                          "The line's most drawn each month; its limit, " +
                              qs(moneyText(m_operation->line.limit, 0, 0, m_regional)) +
                              ", is far above");
    }
    painter.drawRect(r);
    painter.restore();
}

} // namespace herdcalc
