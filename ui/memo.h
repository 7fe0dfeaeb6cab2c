// A read-only multi-line memo kept as a list of lines: the message memo and
// the print buffer. Every added text is one line, however long; an empty
// text is an empty line.
#pragma once

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>

namespace herdcalc {

class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent = nullptr) : QPlainTextEdit(parent) { setReadOnly(true); }

    void clearLines() {
        clear();
        m_lineCount = 0;
    }
    void addLine(const QString& line) {
        // An empty document already holds one empty block: the first line
        // takes it instead of adding a second.
        if (m_lineCount == 0)
            setPlainText(line);
        else
            appendPlainText(line);
        ++m_lineCount;
        // Appending scrolls to the end; every text is shown from its first line.
        moveCursor(QTextCursor::Start);
        verticalScrollBar()->setValue(0);
    }
    QStringList lines() const {
        return m_lineCount == 0 ? QStringList() : toPlainText().split('\n');
    }
    int lineCount() const { return m_lineCount; }
    // Keeps the text clear of a strip at the bottom (where a button lies
    // over the memo); the scroll bar still runs the memo's whole height.
    void reserveBottom(int pixels) {
        setViewportMargins(0, 0, 0, pixels);
        // The strip is the memo's own: painted as its text area, it hides
        // whatever lies under the memo.
        QPalette strip = palette();
        strip.setColor(QPalette::Window, strip.color(QPalette::Base));
        setPalette(strip);
        setAutoFillBackground(true);
    }

private:
    int m_lineCount = 0;
};

} // namespace herdcalc
