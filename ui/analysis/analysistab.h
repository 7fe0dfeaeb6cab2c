// What every tab of the Analysis window is to the window: a page that
// shows the case, writes its own pages for print and PDF, and names the
// boxes whose texts must be in force before it prints or exports. The
// window holds a list of them; a new tab is one class and one line in
// AnalysisWindow::createTabs.
#pragma once

#include "analysiscase.h"
#include "analysisdocument.h"

#include <QString>
#include <vector>

class QWidget;

namespace herdcalc {

class NumberField;

class AnalysisTab {
public:
    virtual ~AnalysisTab() = default;

    // The tab's title with its key ("&What if").
    virtual QString tabTitle() const = 0;
    // Figures for the case on screen (when the tab is in front, or comes to it).
    virtual void showCase(const AnalysisCase& shown) = 0;
    // The tab's settings and figures, on paper.
    virtual void writeDocument(AnalysisDocument& document) const = 0;
    // Its own number boxes: a print or export stops while one is not in force.
    virtual std::vector<const NumberField*> fields() const { return {}; }
    // Printed across the page.
    virtual bool landscape() const { return false; }
    // Ctrl+P with the tab in front: true when the tab prints on its own
    // terms (after its own checks), false to print it as any tab.
    virtual bool printInFront() { return false; }
};

} // namespace herdcalc
