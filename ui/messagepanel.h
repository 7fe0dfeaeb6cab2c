// The main window's message panel: the memo that shows help, the About
// text, an entry's refusal and what was brought into range, with the Close
// button that lies over its bottom.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class QPushButton;

namespace herdcalc {

class Memo;

class MessagePanel {
public:
    MessagePanel() = default;
    MessagePanel(Memo* memo, QPushButton* closeButton) : m_memo(memo), m_close(closeButton) {}

    // Lines to read, until Close.
    void show(const std::vector<std::string_view>& lines);
    // A refused entry's reasons, shown while the entry stands (no Close).
    void showRefusal(const std::vector<std::string>& lines);
    // An accepted entry: memo and button hidden.
    void hide();
    // Close: the memo emptied and hidden with its button.
    void close();
    // Before a print: the memo emptied and hidden.
    void clearMemo();
    bool closable() const;
    // The memo ends inside its panel, and its text ends margin pixels above
    // the Close button.
    void fit(int margin);

private:
    Memo* m_memo = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace herdcalc
