// The texts of the message panel: general help, the help text of every
// caption label, and the About text.
#pragma once

#include <string_view>
#include <vector>

namespace herdcalc {

struct CaptionHelp {
    std::string_view captionLabel; // object name of the caption label
    std::string_view text;
};

// The 32 caption labels with a help text: the 22 inputs in key order, then
// the ten results in screen order.
const std::vector<CaptionHelp>& captionHelpTable();

// Help text of a caption label; empty for a label without one.
std::string_view captionHelpText(std::string_view captionLabel);

const std::vector<std::string_view>& generalHelpLines();
const std::vector<std::string_view>& aboutLines();

} // namespace herdcalc
