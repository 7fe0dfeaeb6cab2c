// Words that change at every key (the best day to sell, a sentence under a
// table) in a box that keeps its height while the text takes as many lines:
// a new text repaints the label alone. A QLabel asks the layout around it
// to lay the page out again whenever its text changes, measuring every
// word-wrapped label on it, and lays its own text out again at every paint,
// which a key would wait for. Here the label sits in a holder with no
// layout, which takes that request and lets it go; the text is laid out
// once for each text and width, for its height and its paints alike, and
// the holder asks for a new layout only when the text needs another number
// of lines.
#pragma once

#include <QLabel>
#include <QStaticText>
#include <QWidget>

namespace herdcalc {

// The label inside: plain text, word-wrapped, from the top left.
class LaidOutLabel : public QLabel {
public:
    explicit LaidOutLabel(QWidget* parent);
    // The height of the text word-wrapped to a width.
    int textHeight(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QStaticText& laidOut(int width) const;

    mutable QStaticText m_laidOut;
    mutable QString m_laidOutText;
    mutable int m_laidOutWidth = -1;
    mutable QFont m_laidOutFont;
};

class SteadyLabel : public QWidget {
public:
    // At least `lines` lines of the label's font high, word-wrapped to the
    // width the layout gives.
    SteadyLabel(const char* objectName, int lines, QWidget* parent);

    QLabel* label() const { return m_label; }
    void setText(const QString& text);
    QString text() const { return m_label->text(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();

    LaidOutLabel* m_label;
    int m_leastHeight;
};

} // namespace herdcalc
