#include "charttab.h"

#include "analysis.h"
#include "budget.h"
#include "numberreader.h"
#include "whatiftab.h"
#include "widgettext.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

namespace herdcalc {

namespace {

// The most points one line holds: enough for a smooth line on any screen.
constexpr int32_t kMostPoints = 600;

} // namespace

ChartTab::ChartTab(QWidget* parent) : QWidget(parent) {
    setObjectName("chartTab");
    createControls();
    inputChanged();
    connect(m_input, &QComboBox::currentIndexChanged, this, [this] {
        inputChanged();
        refresh();
    });
    for (QLineEdit* edit : {m_fromEdit, m_toEdit}) {
        connect(edit, &QLineEdit::textEdited, this, [this] {
            readSpan();
            refresh();
        });
    }
}

void ChartTab::createControls() {
    m_input = new QComboBox(this);
    m_input->setObjectName("chartInput");
    fillInputCombo(m_input, InputKey::sellPrice);
    m_fromEdit = new QLineEdit(this);
    m_fromEdit->setObjectName("chartFrom");
    m_toEdit = new QLineEdit(this);
    m_toEdit->setObjectName("chartTo");
    m_fromEdit->setAccessibleName("Chart from");
    m_toEdit->setAccessibleName("Chart to");
    m_spanError = fieldMessageLabel("chartSpanError", this);
    auto* save = new QPushButton("Save image…", this);
    save->setObjectName("chartSaveImage");
    connect(save, &QPushButton::clicked, this, &ChartTab::saveImageRequested);

    auto* chart = new QChart;
    chart->legend()->hide();
    m_netReturn = new QLineSeries(chart);
    m_netReturn->setName("Net return per head");
    m_zero = new QLineSeries(chart);
    m_zero->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    m_case = new QScatterSeries(chart);
    m_case->setMarkerSize(11);
    m_case->setColor(QColor(31, 119, 180));
    m_case->setPointLabelsVisible(true);
    m_case->setPointLabelsFormat("case on screen");
    m_breakevenPoint = new QScatterSeries(chart);
    m_breakevenPoint->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    m_breakevenPoint->setMarkerSize(9);
    m_breakevenPoint->setColor(QColor(214, 39, 40));
    m_breakevenPoint->setPointLabelsVisible(true);
    m_x = new QValueAxis(chart);
    m_y = new QValueAxis(chart);
    m_y->setTitleText("Net return (loss) per head, $");
    chart->addAxis(m_x, Qt::AlignBottom);
    chart->addAxis(m_y, Qt::AlignLeft);
    for (QXYSeries* series :
         std::initializer_list<QXYSeries*>{m_zero, m_netReturn, m_case, m_breakevenPoint}) {
        chart->addSeries(series);
        series->attachAxis(m_x);
        series->attachAxis(m_y);
    }
    m_view = new QChartView(chart, this);
    m_view->setObjectName("analysisChart");
    m_view->setAccessibleName("Chart of net return per head");
    m_view->setRenderHint(QPainter::Antialiasing);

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
    layout->addWidget(m_view, 1);
}

void ChartTab::inputChanged() {
    const InputSpec& input = inputSpec(m_input->currentData().toInt());
    m_from = input.min;
    m_to = input.max;
    m_fromEdit->setText(qs(editText(input, m_from, m_regional.decimalSeparator)));
    m_toEdit->setText(qs(editText(input, m_to, m_regional.decimalSeparator)));
    m_spanError->clear();
    m_x->setTitleText(qs(input.caption));
}

std::optional<int32_t> ChartTab::readEnd(QLineEdit* edit) const {
    const InputSpec& input = inputSpec(m_input->currentData().toInt());
    const auto position =
        typedPositions(input, edit->text().toStdString(), m_regional.decimalSeparator);
    if (!position || *position < input.min || *position > input.max) return std::nullopt;
    return static_cast<int32_t>(*position);
}

void ChartTab::readSpan() {
    const InputSpec& input = inputSpec(m_input->currentData().toInt());
    const auto from = readEnd(m_fromEdit);
    const auto to = readEnd(m_toEdit);
    if (!from || !to || *from >= *to) {
        // The span drawn stays as it was.
        m_spanError->setText(QStringLiteral("Use two values from %1 to %2, the first the smaller.")
                                 .arg(qs(editText(input, input.min, m_regional.decimalSeparator)),
                                      qs(editText(input, input.max, m_regional.decimalSeparator))));
        return;
    }
    m_spanError->clear();
    m_from = *from;
    m_to = *to;
}

void ChartTab::showCase(const TInputSet& inputs, const TRegionalSettings& regional) {
    m_inputs = inputs;
    m_regional = regional;
    refresh();
}

void ChartTab::refresh() {
    const int key = m_input->currentData().toInt();
    const InputSpec& input = inputSpec(key);
    const double scale = input.editScale;
    const int32_t stride = std::max<int32_t>(1, (m_to - m_from + kMostPoints - 1) / kMostPoints);
    OneInputBudget budget(m_inputs, key);
    auto netReturn = [&](int32_t position) { return budget.at(position).netRet; };
    QList<QPointF> points;
    points.reserve((m_to - m_from) / stride + 2);
    double low = 0;
    double high = 0;
    m_breakeven.reset();
    int32_t previous = m_from;
    double previousValue = netReturn(m_from);
    for (int64_t p = m_from;; p += stride) {
        const auto position = static_cast<int32_t>(std::min<int64_t>(p, m_to));
        const double value = position == m_from ? previousValue : netReturn(position);
        // The first position where the sign changes, found exactly between
        // two points of the line.
        if (!m_breakeven && position != m_from && (value >= 0) != (previousValue >= 0)) {
            for (int32_t q = previous + 1; q <= position; ++q) {
                if ((netReturn(q) >= 0) != (previousValue >= 0)) {
                    m_breakeven = q;
                    break;
                }
            }
        }
        points.append({position / scale, value});
        low = std::min(low, value);
        high = std::max(high, value);
        previous = position;
        previousValue = value;
        if (position == m_to) break;
    }
    m_netReturn->replace(points);
    m_zero->replace({{m_from / scale, 0}, {m_to / scale, 0}});
    const int32_t now = m_inputs[key];
    if (now >= m_from && now <= m_to)
        m_case->replace({{now / scale, netReturn(now)}});
    else
        m_case->clear();
    if (m_breakeven) {
        m_breakevenPoint->setPointLabelsFormat(
            "breakeven " + qs(editText(input, *m_breakeven, m_regional.decimalSeparator)));
        m_breakevenPoint->replace({{*m_breakeven / scale, netReturn(*m_breakeven)}});
    } else {
        m_breakevenPoint->clear();
    }
    m_x->setRange(m_from / scale, m_to / scale);
    m_x->applyNiceNumbers();
    const double margin = std::max(1.0, (high - low) * 0.05);
    m_y->setRange(low - margin, high + margin);
    m_y->applyNiceNumbers();
}

QPixmap ChartTab::image() const {
    return m_view->grab();
}

} // namespace herdcalc
