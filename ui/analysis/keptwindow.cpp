/*
 * Reads and writes the Analysis window's few kept values under one group, checking the tab against
 * the tabs the window has now and the slide against its limit.
 */
#include "keptwindow.h"

#include "analysis.h"
#include "keptsettings.h"

namespace herdcalc {

namespace {
// Shared by reading and writing; a changed key leaves the value kept under the old one unread.
const QString kGroup = QStringLiteral("analysis");
const QString kGeometry = QStringLiteral("geometry");
const QString kTab = QStringLiteral("tab");
const QString kSlide = QStringLiteral("slide");
} // namespace

AnalysisWindowSettings restoredAnalysisWindowSettings(int tabCount) {
    const KeptSettings kept(kGroup);
    AnalysisWindowSettings settings;
    settings.geometry = kept.bytes(kGeometry);
    settings.tab = kept.whole(kTab, 0, 0, tabCount - 1);
    settings.slide = kept.number(kSlide, 0, 0, kMostPriceSlide);
    return settings;
}

void keepAnalysisWindowSettings(const AnalysisWindowSettings& settings) {
    KeptSettings kept(kGroup);
    kept.setBytes(kGeometry, settings.geometry);
    kept.setWhole(kTab, settings.tab);
    kept.setNumber(kSlide, settings.slide);
}

} // namespace herdcalc
