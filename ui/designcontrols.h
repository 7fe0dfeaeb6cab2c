// The main window's controls made from the design's places: each kind of
// place becomes its widget (a panel, a caption that can be clicked, a value
// label, a spinner, a list that lists a case file of any length), in its
// design text; the window names, places and connects them.
#pragma once

#include "designgeometry.h"

class QWidget;

namespace herdcalc {

QWidget* createDesignControl(const DesignPlace& place, QWidget* parent);

} // namespace herdcalc
