/*
 * Turns the case last passed to showCase(), one chosen input and a span of that input into a line
 * chart with markers. Ends of the span are kept as whole positions: a position divided by the
 * input's editScale is the number shown in the boxes and on the x axis. Choosing an input, typing
 * an end or receiving a case first settles m_from and m_to, then calls refresh(). That samples the
 * budget, finds the breakevens, fills the series, and then sets the axes and places the labels, in
 * that order.
 */
#include "charttab.h"

#include "chartlabels.h"

#include "budget.h"
#include "chartaxis.h"
#include "numberfield.h"
#include "numberreader.h"
#include "problemlabel.h"
#include "whatiftab.h"
#include "widgettext.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <cmath>

namespace herdcalc {

namespace {

// The most points one line holds: enough for a smooth line on any screen.
constexpr int32_t kMostPoints = 600;
const QColor kBreakevenColour = kPalette.loss;

// The series has to belong to the chart before it can take an axis, and both axes must have been
// added to the chart already.
void attach(QChart* chart, QXYSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace

// The first inputChanged() fills the boxes from a default case and draws nothing; the chart gets
// its points with the first refresh(). The signals are connected after the combo is filled, so
// filling it does not reach these handlers.
ChartTab::ChartTab(QWidget* parent) : QWidget(parent) {
    setObjectName("chartTab");
    createControls();
    inputChanged();
    connect(m_input, &QComboBox::currentIndexChanged, this, [this] {
        inputChanged();
        refresh();
    });
    for (NumberField* edit : {m_fromEdit, m_toEdit}) {
        // After the box has read its text: the other end may be in order
        // again, and the span is drawn once both are in force.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            (edit == m_fromEdit ? m_toEdit : m_fromEdit)->recheck();
            // Set even when readSpan() then refuses the text, so a later change of ranges clamps
            // the span drawn instead of resetting it. The signal textEdited comes from the user's
            // typing alone, so values set by the code do not count as typed.
            m_spanTyped = true;
            if (readSpan()) refresh();
        });
    }
}

// The "from" box is made while m_toEdit is still null, which the acceptance rule in createEnd()
// allows for. createChart() must run before the layout is filled, because it makes m_picture.
void ChartTab::createControls() {
    m_input = new QComboBox(this);
    m_input->setObjectName("chartInput");
    fillInputCombo(m_input, InputKey::sellPrice);
    m_fromEdit = createEnd("chartFrom", "Chart from");
    m_toEdit = createEnd("chartTo", "Chart to");
    m_spanError = new ProblemLabel("chartSpanError", this);
    m_spanError->watch(m_fromEdit);
    m_spanError->watch(m_toEdit);
    auto* save = new QPushButton("Save image…", this);
    save->setObjectName("chartSaveImage");
    connect(save, &QPushButton::clicked, this, &ChartTab::saveImageRequested);
    createChart();

    auto* controls = new QHBoxLayout;
    auto label = [this](const char* text, QWidget* buddy) { return buddyLabel(text, buddy, this); };
    controls->addWidget(label("&Against:", m_input));
    controls->addWidget(m_input, 2);
    controls->addWidget(label("&from", m_fromEdit));
    controls->addWidget(m_fromEdit, 1);
    controls->addWidget(label("t&o", m_toEdit));
    controls->addWidget(m_toEdit, 1);
    controls->addWidget(m_spanError, 2);
    controls->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_picture, 1);
}

void ChartTab::createChart() {
    auto* chart = new QChart;
    paintPlainBackground(chart);
    // A small legend names the line and the two kinds of marker.
    chart->legend()->setAlignment(Qt::AlignTop);
    m_netReturn = new QLineSeries(chart);
    m_netReturn->setName("net return per head");
    // Left without a name, since its legend entry is hidden below.
    m_zero = new QLineSeries(chart);
    m_zero->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    m_casePoint = new QScatterSeries(chart);
    m_casePoint->setMarkerSize(11);
    m_casePoint->setColor(kPalette.caseOnScreen);
    m_casePoint->setName("case on screen");
    // Labels of our own, placed apart from each other and inside the plot
    // (the series' own labels sit above their points whatever lies there).
    m_casePoint->setPointLabelsFormat("case on screen");
    m_casePoint->setPointLabelsClipping(false);
    m_x = new QCategoryAxis(chart);
    m_y = new QCategoryAxis(chart);
    for (QCategoryAxis* axis : {m_x, m_y})
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_y->setTitleText("Net return (loss), $ per head");
    // The axes go in before the series, as attach() needs them there.
    chart->addAxis(m_x, Qt::AlignBottom);
    chart->addAxis(m_y, Qt::AlignLeft);
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{m_zero, m_netReturn, m_casePoint})
        attach(chart, series, m_x, m_y);
    // A legend marker exists only once its series is in the chart, so this has to follow attach().
    chart->legend()->markers(m_zero).front()->setVisible(false);
    // The labels are placed in the chart's coordinates, not on its axes, so a resize that moves
    // the plot without a refresh() must place them again.
    connect(chart, &QChart::plotAreaChanged, this, &ChartTab::placeLabels);
    // The view takes ownership of the chart, and with it the series, axes and label items made as
    // its children.
    m_view = new QChartView(chart, this);
    m_view->setObjectName("analysisChart");
    m_view->setAccessibleName("Chart of net return per head");
    // Smoothed lines cost several times the whole repaint on every key; the
    // texts stay smooth.
    m_view->setRenderHint(QPainter::Antialiasing, false);
    // The title line sits above the chart, not in it: a title inside the
    // chart is laid out again on every repaint.
    m_picture = new QWidget(this);
    m_title = new QLabel(m_picture);
    m_title->setObjectName("chartTitle");
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    auto* picture = new QVBoxLayout(m_picture);
    picture->setContentsMargins(0, 0, 0, 0);
    picture->setSpacing(2);
    picture->addWidget(m_title);
    picture->addWidget(m_view, 1);
}

int ChartTab::input() const {
    return m_input->currentData().toInt();
}

// Both boxes share these rules, and comparing with m_fromEdit tells which end is asking. The
// functions look up the input and the ranges when they are called, so nothing needs setting again
// after either changes.
NumberField* ChartTab::createEnd(const char* name, const QString& subject) {
    auto* end = new NumberField(name, subject, this);
    end->setLimits([this]() -> std::optional<NumberField::Limits> {
        const InputSpec& inputRow = inputSpec(input(), m_case.ranges);
        NumberField::Limits limits;
        limits.least = shownValue(inputRow, inputRow.min);
        limits.most = shownValue(inputRow, inputRow.max);
        limits.whole = inputRow.editScale == 1;
        // Keeps the address of the row, so the row must outlive the limits that carry this
        // function.
        limits.write = [this, row = &inputRow](double limit) {
            return qs(inputValueText(*row, limit, 0, m_case.regional));
        };
        return limits;
    });
    // An empty string accepts the text, anything else is the message of refusal. While either box
    // has no value there is nothing to compare, so this rule accepts.
    end->setAcceptance([this, end](std::optional<double> value) {
        const NumberField* other = end == m_fromEdit ? m_toEdit : m_fromEdit;
        if (!value || !other || !other->value()) return QString();
        const InputSpec& inputRow = inputSpec(input(), m_case.ranges);
        // The ends are compared as rounded positions, the way they will be drawn. At an editScale
        // of 100, a "from" of 70.004 becomes 7000, equal to a "to" of 70.00, and is refused: the
        // span may not be empty.
        const double position = std::nearbyint(*value * inputRow.editScale);
        const double otherPosition = std::nearbyint(*other->value() * inputRow.editScale);
        const bool from = end == m_fromEdit;
        if (from ? position < otherPosition : otherPosition < position) return QString();
        return QStringLiteral("%1: \"%2\" is not %3 the span's other end, %4.")
            .arg(from ? "Chart from" : "Chart to", end->text().trimmed(), from ? "below" : "above",
                 qs(inputValueText(inputRow, shownValue(inputRow, otherPosition), 0,
                                   m_case.regional)));
    });
    // Quotes the end really drawn, from m_from or m_to, which can differ from the text in the box
    // while that text is refused.
    end->setInForcePhrase([this, end](std::optional<double>) {
        const InputSpec& inputRow = inputSpec(input(), m_case.ranges);
        return "the chart is drawn " + QString(end == m_fromEdit ? "from " : "to ") +
               qs(editText(inputRow, end == m_fromEdit ? m_from : m_to,
                           m_case.regional.decimalSeparator));
    });
    return end;
}

// Goes back to the whole range of the input and forgets any typed span. It does not redraw;
// callers that need the chart current call refresh() afterwards.
void ChartTab::inputChanged() {
    const InputSpec& inputRow = inputSpec(input(), m_case.ranges);
    m_from = inputRow.min;
    m_to = inputRow.max;
    m_spanTyped = false;
    for (NumberField* end : {m_fromEdit, m_toEdit})
        end->setRegional(m_case.regional);
    m_fromEdit->setValue(shownValue(inputRow, m_from));
    m_toEdit->setValue(shownValue(inputRow, m_to));
    m_x->setTitleText(qs(inputRow.shortName) + ", " + qs(inputUnitText(inputRow)));
}

std::optional<int32_t> ChartTab::endOf(const NumberField* edit) const {
    const InputSpec& inputRow = inputSpec(input(), m_case.ranges);
    if (!edit->value()) return std::nullopt;
    const double position = std::nearbyint(*edit->value() * inputRow.editScale);
    // Tested as a double, before the cast, because converting a number too large for int32_t is
    // undefined. The negated form also turns away NaN.
    if (!(position >= inputRow.min && position <= inputRow.max)) return std::nullopt;
    return static_cast<int32_t>(position);
}

bool ChartTab::readSpan() {
    // A text refused leaves the span drawn as it was.
    if (!m_fromEdit->inForce() || !m_toEdit->inForce()) return false;
    const auto from = endOf(m_fromEdit);
    const auto to = endOf(m_toEdit);
    // Text that changes without moving an end, such as 70 becoming 70.0, gives the same positions
    // and causes no redraw.
    if (!from || !to || *from >= *to || (*from == m_from && *to == m_to)) return false;
    m_from = *from;
    m_to = *to;
    return true;
}

// Does not pass on regional settings: showCase() comes here only when they are unchanged, and
// calls inputChanged() otherwise.
void ChartTab::followRanges() {
    if (!m_spanTyped) {
        inputChanged();
        return;
    }
    const InputSpec& inputRow = inputSpec(input(), m_case.ranges);
    const int32_t from = std::clamp(m_from, inputRow.min, inputRow.max);
    const int32_t to = std::clamp(m_to, inputRow.min, inputRow.max);
    // Clamping can collapse the span. A typed 50 to 60 against a new range of 70 to 120 gives 70
    // at both ends, so the whole range is taken instead.
    if (from >= to) {
        inputChanged();
        return;
    }
    // The clamped ends replace the typed ones, so widening the ranges again later does not bring
    // the typed ones back.
    m_from = from;
    m_to = to;
    m_fromEdit->setValue(shownValue(inputRow, m_from));
    m_toEdit->setValue(shownValue(inputRow, m_to));
}

void ChartTab::showCase(const AnalysisCase& shown) {
    // Both comparisons need the old case, so they come before the assignment; inputChanged() and
    // followRanges() read the new one, so they come after. New settings reset even a typed span,
    // and that also covers new ranges.
    const bool newSettings = !(shown.regional == m_case.regional);
    const bool newRanges = shown.ranges != m_case.ranges;
    m_case = shown;
    if (newSettings)
        inputChanged();
    else if (newRanges)
        followRanges();
    refresh();
}

QString ChartTab::title() const {
    return caseAndDate(m_case) + ": net return per head against " +
           qs(inputSpec(input(), m_case.ranges).caption).trimmed();
}

void ChartTab::refresh() {
    const int key = input();
    const InputSpec& inputRow = inputSpec(key, m_case.ranges);
    const double scale = inputRow.editScale;
    // The span divided by kMostPoints, rounded up. A span 1001 positions wide gives (1001 + 599) /
    // 600 = 2, a narrow one gives 1 and has every position drawn.
    const int32_t stride = std::max<int32_t>(1, (m_to - m_from + kMostPoints - 1) / kMostPoints);
    const CaseBudget budget(m_case.inputs, m_case.slide, m_case.ranges);
    QList<QPointF> points;
    points.reserve((m_to - m_from) / stride + 2);
    // Both start at zero, so the zero line lies within the y axis even when the net return has one
    // sign throughout.
    double low = 0;
    double high = 0;
    // Counted in 64 bits so that a step past m_to cannot overflow. The last step is cut back to
    // m_to: from 0 to 1001 by twos, the points end 998, 1000, 1001. The loop ends only on reaching
    // m_to exactly.
    for (int64_t p = m_from;; p += stride) {
        const auto position = static_cast<int32_t>(std::min<int64_t>(p, m_to));
        const double value = budget.at(key, position).netRet;
        points.append({position / scale, value});
        low = std::min(low, value);
        high = std::max(high, value);
        if (position == m_to) break;
    }
    // Only what changed is handed to the chart: each change lays it out again.
    auto replace = [](QXYSeries* series, const QList<QPointF>& points) {
        if (series->points() != points) series->replace(points);
    };
    replace(m_netReturn, points);
    replace(m_zero, {{m_from / scale, 0}, {m_to / scale, 0}});
    // The case can fall between two sampled points, so its value is computed for itself. Outside
    // the span its series is emptied, and placeLabels() then drops its label and legend entry.
    const int32_t now = m_case.inputs[key];
    if (now >= m_from && now <= m_to)
        replace(m_casePoint, {{now / scale, budget.at(key, now).netRet}});
    else
        replace(m_casePoint, {});

    // Every crossing of zero, on the zero line, named one decimal finer
    // than the input's box.
    m_breakevens =
        breakevenCrossings(m_case.inputs, key, m_from, m_to, m_case.slide, m_case.ranges);
    QChart* chart = m_view->chart();
    // Markers are added when crossings outnumber them and are kept afterwards. With fewer
    // crossings the surplus ones are emptied below, so m_breakevenPoints may be longer than
    // m_breakevens but, after this loop, never shorter.
    while (m_breakevenPoints.size() < m_breakevens.size()) {
        auto* marker = new QScatterSeries(chart);
        marker->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        marker->setMarkerSize(9);
        marker->setColor(kBreakevenColour);
        marker->setPointLabelsClipping(false);
        marker->setName("breakeven");
        attach(chart, marker, m_x, m_y);
        // One entry in the legend for every breakeven.
        chart->legend()->markers(marker).front()->setVisible(m_breakevenPoints.empty());
        m_breakevenPoints.push_back(marker);
    }
    for (size_t k = 0; k < m_breakevenPoints.size(); ++k) {
        QScatterSeries* marker = m_breakevenPoints[k];
        if (k >= m_breakevens.size()) {
            replace(marker, {});
            continue;
        }
        // A breakeven may lie between positions: 8412.5 at an editScale of 100 is 84.125.
        const double shown = shownValue(inputRow, m_breakevens[k]);
        const QString label =
            "breakeven " + qs(inputValueText(inputRow, shown, 1, m_case.regional));
        // The marker's format string is where the label's text is kept; placeLabels() and
        // breakevenLabels() read it back.
        if (marker->pointLabelsFormat() != label) marker->setPointLabelsFormat(label);
        replace(marker, {{shown, 0}});
    }
    m_title->setText(title());
    // The axes come first, because placeLabels() maps points through their ranges. It is called
    // outright since new points can move the labels while the plot area stays the same, and then
    // no signal comes.
    setAxes(low, high);
    placeLabels();
}

void ChartTab::placeLabels() {
    QChart* chart = m_view->chart();
    // The case's label first, then each breakeven's.
    std::vector<std::pair<QXYSeries*, QString>> marked;
    if (!m_casePoint->points().isEmpty()) marked.emplace_back(m_casePoint, "case on screen");
    // Surplus markers hold no points, and the front() taken below needs one, so the loop stops
    // with the crossings.
    for (size_t k = 0; k < m_breakevens.size() && k < m_breakevenPoints.size(); ++k)
        marked.emplace_back(m_breakevenPoints[k], m_breakevenPoints[k]->pointLabelsFormat());
    // Label items are reused from one call to the next; those not needed are hidden at the end.
    while (m_labels.size() < marked.size()) {
        auto* label = new QGraphicsSimpleTextItem(chart);
        label->setZValue(10);
        m_labels.push_back(label);
    }
    std::vector<QPointF> anchors;
    std::vector<QSizeF> sizes;
    for (size_t k = 0; k < marked.size(); ++k) {
        // The text must be set before boundingRect() is asked for the size.
        m_labels[k]->setText(marked[k].second);
        m_labels[k]->setBrush(marked[k].first == m_casePoint ? kPalette.caseOnScreen
                                                             : kBreakevenColour.darker(120));
        anchors.push_back(chart->mapToPosition(marked[k].first->points().front(), marked[k].first));
        sizes.push_back(m_labels[k]->boundingRect().size());
    }
    // The case is named in the legend only where it is drawn.
    chart->legend()->markers(m_casePoint).front()->setVisible(!m_casePoint->points().isEmpty());
    if (!m_breakevenPoints.empty())
        chart->legend()
            ->markers(m_breakevenPoints.front())
            .front()
            ->setVisible(!m_breakevens.empty());
    // Anchors, sizes and places share one order, so the index of a label is also that of its
    // place.
    const std::vector<QRectF> places = placeChartLabels(anchors, sizes, chart->plotArea());
    m_labelRects = places;
    for (size_t k = 0; k < m_labels.size(); ++k) {
        m_labels[k]->setVisible(k < places.size());
        if (k < places.size()) m_labels[k]->setPos(places[k].topLeft());
    }
}

void ChartTab::setAxes(double low, double high) {
    const InputSpec& inputRow = inputSpec(input(), m_case.ranges);
    const TRegionalSettings& rs = m_case.regional;
    // The x axis covers exactly the span chosen.
    setAxisLabels(
        m_x, m_from / double(inputRow.editScale), m_to / double(inputRow.editScale),
        [&](double value, int decimals) { return qs(numberText(value, 0, decimals, rs)); });
    // Five percent of the height, but at least one dollar. From -20 to 60 the margin is 4 and the
    // axis runs from -24 to 64; a line flat at zero still gets an axis from -1 to 1, not one of no
    // height.
    const double margin = std::max(1.0, (high - low) * 0.05);
    setAxisLabels(m_y, low - margin, high + margin, [&](double value, int decimals) {
        return qs(moneyText(value, 0, decimals, rs));
    });
}

QStringList ChartTab::breakevenLabels() const {
    QStringList labels;
    // Indexing the markers by crossing relies on refresh() having made at least one for each.
    for (size_t k = 0; k < m_breakevens.size(); ++k)
        labels << m_breakevenPoints[k]->pointLabelsFormat();
    return labels;
}

QStringList ChartTab::yAxisLabels() const {
    return m_y->categoriesLabels();
}

QPixmap ChartTab::image() const {
    return m_picture->grab(); // the title line and the chart
}

void ChartTab::writeDocument(AnalysisDocument& document) const {
    const InputSpec& inputRow = inputSpec(input(), m_case.ranges);
    document.textLine("Net return per head against " + qs(inputRow.caption).trimmed() + ", from " +
                      m_fromEdit->text() + " to " + m_toEdit->text() + ".");
    document.space();
    document.chart(*m_view->chart(), 30);
    document.space();
    // Taken from the markers, so the paper names the breakevens in the same words as the screen.
    const QStringList labels = breakevenLabels();
    document.textLine(labels.isEmpty() ? QStringLiteral("No breakeven in this span.")
                                       : "Breakevens: " + labels.join("; ") + ".");
}

QRectF ChartTab::plotArea() const {
    return m_view->chart()->plotArea();
}

} // namespace herdcalc
