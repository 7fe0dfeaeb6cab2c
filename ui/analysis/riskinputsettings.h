// The Risk tab's uncertain inputs as kept between runs: each row's most
// likely value as an offset from the case's (the basis's as typed, once
// typed), low and high as ratios of most likely or offsets from it; the
// basis row apart; the draws and the seed. Read back whatever the locale;
// a row that cannot be read, or a second row of one input, is dropped
// alone, and a count out of its range gives its default.
#pragma once

#include <optional>
#include <vector>

namespace herdcalc {

struct KeptUncertainRow {
    int inputKey = 0;
    double mostLikely = 0;
    bool ratios = false;
    double low = 0;
    double high = 0;
    bool mostLikelyTyped = false;
};

struct RiskInputSettings {
    // None: no rows were chosen, and the starting rows come with the case.
    std::optional<std::vector<KeptUncertainRow>> rows;
    KeptUncertainRow basis{.inputKey = -1, .low = -5, .high = 5};
    int draws = 100000;
    int seed = 1;

    static RiskInputSettings load();
    void save() const;
};

} // namespace herdcalc
