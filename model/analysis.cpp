#include "analysis.h"

#include <algorithm>
#include <cstdlib>

namespace herdcalc {

std::vector<int32_t> whatIfPositions(int inputKey, int32_t centre, int32_t step) {
    const InputSpec& input = inputSpec(inputKey);
    std::vector<int32_t> positions;
    for (int k = -kWhatIfReach; k <= kWhatIfReach; ++k) {
        const int64_t p = int64_t{centre} + int64_t{k} * step;
        if (p >= input.min && p <= input.max) positions.push_back(static_cast<int32_t>(p));
    }
    // A step of 0 would list the centre nine times.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

WhatIfGrid whatIfGrid(const TInputSet& base, int rowInput, int32_t rowStep, int columnInput,
                      int32_t columnStep, int measure) {
    WhatIfGrid grid;
    grid.rowInput = rowInput;
    grid.columnInput = columnInput;
    grid.measure = measure;
    grid.rowPositions = whatIfPositions(rowInput, base[rowInput], rowStep);
    grid.columnPositions = whatIfPositions(columnInput, base[columnInput], columnStep);
    grid.cells.reserve(grid.rowPositions.size() * grid.columnPositions.size());
    TInputSet inputs = base;
    for (int32_t row : grid.rowPositions) {
        inputs[rowInput] = row;
        for (int32_t column : grid.columnPositions) {
            inputs[columnInput] = column;
            grid.cells.push_back(computeBudget(inputs));
        }
    }
    return grid;
}

OneInputBudget::OneInputBudget(const TInputSet& base, int inputKey)
    : m_input(inputSpec(inputKey)), m_values(budgetValues(base)) {}

TBudgetResults OneInputBudget::at(int32_t position) {
    m_values[static_cast<int>(m_input.key)] = calculationValue(m_input, position);
    return computeBudgetOfValues(m_values);
}

int32_t defaultWhatIfStep(int inputKey) {
    switch (static_cast<InputKey>(inputKey)) {
    case InputKey::purchPrice:
    case InputKey::sellPrice:
        return 5; // $0.05 per lb
    case InputKey::NoHead:
    case InputKey::PurchWt:
    case InputKey::NoDays:
        return 10;
    case InputKey::pastChg:
        return 100; // $1 per month
    case InputKey::intRate:
        return 100; // 1 %
    case InputKey::fence:
    case InputKey::fuel:
    case InputKey::labor:
    case InputKey::deprec:
        return 10000; // $100 for the herd
    case InputKey::deathLoss:
    case InputKey::PurchShrink:
    case InputKey::SaleShrink:
        return 5; // half a per cent
    case InputKey::saleComm:
        return 50; // half a per cent
    case InputKey::adg:
        return 1; // 0.1 lb per day
    default:
        return 50; // 50 cents per head
    }
}

std::optional<int32_t> neededPosition(const TInputSet& base, int inputKey, double targetNetReturn) {
    const InputSpec& input = inputSpec(inputKey);
    const int32_t current = rangeRule(input, base[inputKey]);
    OneInputBudget budget(base, inputKey);
    auto meets = [&](int32_t position) { return budget.at(position).netRet >= targetNetReturn; };
    // Outward from the current position, the lower side first at each
    // distance: the first position that meets the target is the nearest.
    const int64_t reach = std::max(int64_t{current} - input.min, int64_t{input.max} - current);
    for (int64_t d = 0; d <= reach; ++d) {
        const int64_t lower = current - d;
        const int64_t upper = current + d;
        if (lower >= input.min && meets(static_cast<int32_t>(lower)))
            return static_cast<int32_t>(lower);
        if (d > 0 && upper <= input.max && meets(static_cast<int32_t>(upper)))
            return static_cast<int32_t>(upper);
    }
    return std::nullopt;
}

const std::vector<int>& targetInputs() {
    static const std::vector<int> keys = {
        static_cast<int>(InputKey::purchPrice), static_cast<int>(InputKey::PurchWt),
        static_cast<int>(InputKey::sellPrice),  static_cast<int>(InputKey::adg),
        static_cast<int>(InputKey::NoDays),     static_cast<int>(InputKey::deathLoss),
        static_cast<int>(InputKey::pastChg),    static_cast<int>(InputKey::intRate),
    };
    return keys;
}

LenderFigures lenderFigures(const TInputSet& inputs, const TBudgetResults& results) {
    LenderFigures figures;
    if (results.ttlCostPGain != 0)
        figures.returnOnCost = (results.netRet / results.ttlCostPGain) * 100;
    const double head = calculationValue(inputSpec(InputKey::NoHead), inputs.NoHead);
    figures.capitalPerHerd = results.ttlCostPGain * head;
    const double sellPrice = calculationValue(inputSpec(InputKey::sellPrice), inputs.sellPrice);
    figures.sellingPriceMargin = sellPrice - results.BreakPP;
    return figures;
}

std::optional<double> valueOfGain(const TInputSet& inputs, const TBudgetResults& results) {
    const double purchWt = calculationValue(inputSpec(InputKey::PurchWt), inputs.PurchWt);
    if (results.SalesWt <= purchWt) return std::nullopt;
    const double sellPrice = calculationValue(inputSpec(InputKey::sellPrice), inputs.sellPrice);
    const double purchPrice = calculationValue(inputSpec(InputKey::purchPrice), inputs.purchPrice);
    return ((results.SalesWt * sellPrice) - (purchWt * purchPrice)) / (results.SalesWt - purchWt);
}

} // namespace herdcalc
