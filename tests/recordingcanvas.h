// A canvas that records what the report draws, with a fixed text height.
#pragma once

#include "report.h"

#include <string>
#include <vector>

namespace herdcalc {

// The defaulted equality lets a test compare a whole list of drawn texts, positions included, in
// one expectation.
struct DrawnText {
    int x;
    int y;
    std::string text;
    bool operator==(const DrawnText&) const = default;
};

class RecordingCanvas : public ReportCanvas {
public:
    explicit RecordingCanvas(int height = 50) : m_height(height) {}
    // The text is ignored, so line positions don't depend on an installed font.
    int textHeight(std::string_view) override { return m_height; }
    void textOut(int x, int y, std::string_view text) override {
        // Copied because the view may not outlive the call.
        drawn.push_back({x, y, std::string(text)});
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& d : drawn)
            out.push_back(d.text);
        return out;
    }
    std::vector<DrawnText> drawn;

private:
    int m_height;
};

} // namespace herdcalc
