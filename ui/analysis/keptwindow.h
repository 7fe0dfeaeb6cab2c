// The Analysis window's own settings as kept between runs: its place on the
// screen, the tab in front and the price slide. Each value that cannot be
// read, or lies outside what the window takes, falls back to its default
// alone.
#pragma once

#include <QByteArray>

namespace herdcalc {

struct AnalysisWindowSettings {
    QByteArray geometry; // as QWidget::saveGeometry gives it; empty: none kept
    int tab = 0;
    double slide = 0; // $/cwt per 100 lb
    bool operator==(const AnalysisWindowSettings&) const = default;
};

// tabCount: the tabs the window has, the highest index a kept tab may take.
AnalysisWindowSettings restoredAnalysisWindowSettings(int tabCount);
void keepAnalysisWindowSettings(const AnalysisWindowSettings& settings);

} // namespace herdcalc
