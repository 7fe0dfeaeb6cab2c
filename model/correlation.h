// Inputs that move together: draws that keep each input's own distribution
// exactly (the same values, in another order) and take a rank correlation
// among the inputs, by the method of Iman and Conover (1982): van der
// Waerden scores, rearranged by the Cholesky factors of their own
// correlation and of the target, give each input's draws their order.
// Plain C++; portable arithmetic, so the same seed gives the same order on
// every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace herdcalc {

class RiskRandom;

// The standard normal's quantile at p in (0, 1) (Wichura's algorithm AS 241,
// to about 16 digits).
double normalQuantile(double p);

// A symmetric k x k matrix, row by row.
struct SquareMatrix {
    int size = 0;
    std::vector<double> cells;
    double& at(int row, int column) { return cells[static_cast<size_t>(row * size + column)]; }
    double at(int row, int column) const { return cells[static_cast<size_t>(row * size + column)]; }
    static SquareMatrix identity(int size);
};

// The lower Cholesky factor L with L L' = m; none when m is not positive
// definite.
std::optional<SquareMatrix> choleskyFactor(const SquareMatrix& m);

// The Pearson correlation of normal scores that gives a rank (Spearman)
// correlation: 2 sin(pi r / 6).
double normalCorrelationOfRank(double rankCorrelation);

// Puts each column's values in the order that gives the columns the target
// rank correlations (a positive definite matrix, checked before); the values
// of each column stay the same. Columns hold one value per draw.
void imanConover(std::vector<std::vector<double>>& columns, const SquareMatrix& rankCorrelation,
                 uint64_t seed);

// The places of the values in ascending order, ties in their own order: a
// stable sort, linear where a comparison sort of a million draws is not.
std::vector<uint32_t> ascendingOrder(const std::vector<double>& values);

// Spearman's rank correlation of two columns of draws (no ties).
double rankCorrelationOf(const std::vector<double>& a, const std::vector<double>& b);

} // namespace herdcalc
