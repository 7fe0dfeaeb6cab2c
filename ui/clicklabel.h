// A caption label: shows the help cursor and reports a click.
#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace herdcalc {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {
        setCursor(Qt::WhatsThisCursor);
        setTextFormat(Qt::PlainText);
    }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
    }
};

} // namespace herdcalc
