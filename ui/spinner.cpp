/*
 * Paints a scroll bar as two push buttons and turns mouse and keys into slider actions. A press
 * stores its action in m_pressed, which the painting reads to draw that half sunken, until the
 * release clears it. The value itself is changed only through triggerAction and the repeat timer
 * of QAbstractSlider.
 */
#include "spinner.h"

#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace herdcalc {

namespace {
constexpr int kRepeatDelayMs = 400;
constexpr int kRepeatIntervalMs = 60;
} // namespace

Spinner::Spinner(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int half = width() / 2;
    // The right half takes the odd pixel: a width of 35 splits into 17 and 18.
    const QRect halves[2] = {QRect(0, 0, half, height()), QRect(half, 0, width() - half, height())};
    const SliderAction actions[2] = {SliderSingleStepSub, SliderSingleStepAdd};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        button.state |= m_pressed == actions[i] ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);

        // A filled triangle pointing left or right, a third of the bar high.
        const QPointF c = QRectF(halves[i]).center();
        const qreal h = height() / 6.0;
        // h and w are half extents: a bar 24 high gives h = 4, a triangle 8 high. The cap on w
        // keeps it within two thirds of a narrow half.
        const qreal w = std::min<qreal>(h, halves[i].width() / 3.0);
        const qreal tip = i == 0 ? -w : w;
        const QPointF triangle[3] = {
            {c.x() + tip, c.y()}, {c.x() - tip, c.y() - h}, {c.x() - tip, c.y() + h}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                         QPalette::ButtonText));
        painter.drawPolygon(triangle, 3);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void Spinner::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    // Splits at the same width() / 2 as the painting, so the half that looks pressed is the one
    // that steps.
    m_pressed = event->position().x() < width() / 2 ? SliderSingleStepSub : SliderSingleStepAdd;
    update();
    // Holding the button down repeats the step.
    setRepeatAction(m_pressed, kRepeatDelayMs, kRepeatIntervalMs);
    // The timer first fires after its delay, so this call makes the immediate step; a short click
    // moves exactly one singleStep.
    triggerAction(m_pressed);
}

void Spinner::mouseReleaseEvent(QMouseEvent*) {
    m_pressed = SliderNoAction;
    // Without this the timer would go on stepping after the button is up.
    setRepeatAction(SliderNoAction);
    update();
}

// Left empty so that QScrollBar's own slider dragging doesn't set in; the half first pressed keeps
// repeating wherever the pointer goes.
void Spinner::mouseMoveEvent(QMouseEvent*) {}

void Spinner::keyPressEvent(QKeyEvent* event) {
    static const QHash<int, SliderAction> kKeyActions = {
        {Qt::Key_Left, SliderSingleStepSub},  {Qt::Key_Up, SliderSingleStepSub},
        {Qt::Key_Right, SliderSingleStepAdd}, {Qt::Key_Down, SliderSingleStepAdd},
        {Qt::Key_PageUp, SliderPageStepSub},  {Qt::Key_PageDown, SliderPageStepAdd},
        {Qt::Key_Home, SliderToMinimum},      {Qt::Key_End, SliderToMaximum},
    };
    const auto action = kKeyActions.constFind(event->key());
    if (action == kKeyActions.constEnd()) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(*action);
    // Accepted even when the value is already at its end, so the key doesn't go on to a parent
    // widget.
    event->accept();
}

} // namespace herdcalc
