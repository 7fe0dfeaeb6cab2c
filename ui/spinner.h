// The spinner of an input pair: a horizontal scroll bar so narrow that it is
// only its two arrow buttons. The position, Min, Max, SmallChange (singleStep)
// and LargeChange (pageStep) are QAbstractSlider's, which clamps every value
// and emits valueChanged synchronously, only on a real change.
#pragma once

#include <QScrollBar>

namespace herdcalc {

class Spinner : public QScrollBar {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Left and Up subtract a SmallChange, Right and Down add one, Page Up
    // subtracts and Page Down adds a LargeChange, Home and End go to the ends.
    void keyPressEvent(QKeyEvent* event) override;

private:
    SliderAction m_pressed = SliderNoAction;
};

} // namespace herdcalc
