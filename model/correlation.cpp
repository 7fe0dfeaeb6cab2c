/*
 * Reorders columns of sampled values so that they move together with wanted rank correlations,
 * leaving the set of values in each column as it was. Normal scores are shuffled once per column,
 * mixed through two triangular factors so that they carry the wanted correlation, and each column
 * is then laid out in the order of its mixed scores. Sorting by index underlies both that last
 * step and the measuring of the rank correlation between two columns. Ties are broken by position,
 * so equal input gives equal order.
 */
#include "correlation.h"

#include "risk.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace herdcalc {

namespace {

// Horner's scheme with the constant term first: {a, b, c} gives (c * x + b) * x + a. The count
// must be at least 1, since the last coefficient is read before the loop.
double polynomial(const double* coefficients, int count, double x) {
    double value = coefficients[count - 1];
    for (int k = count - 2; k >= 0; --k)
        value = value * x + coefficients[k];
    return value;
}

// The ranks (0 for the smallest) of a column's values.
std::vector<uint32_t> ranksOf(const std::vector<double>& values) {
    // Inverts the sorting order: values {30, 10, 20} have the order {1, 2, 0} and so the ranks {2,
    // 0, 1}. Equal values get different ranks, the earlier one the lower.
    const std::vector<uint32_t> order = ascendingOrder(values);
    std::vector<uint32_t> ranks(values.size());
    for (size_t r = 0; r < order.size(); ++r)
        ranks[order[r]] = static_cast<uint32_t>(r);
    return ranks;
}

} // namespace

// A bucket sort: the values counted into buckets by where they lie between
// the lowest and the highest (each bucket's values below the next one's),
// then each bucket's few sorted in place. Bucket numbers rise with the
// value under IEEE arithmetic on every machine, so the order is exact.
std::vector<uint32_t> ascendingOrder(const std::vector<double>& values) {
    const size_t n = values.size();
    std::vector<uint32_t> order(n);
    // The index as tie-breaker makes this a strict total order, so std::sort and the insertion
    // sort below can only arrive at one result.
    const auto before = [&](uint32_t a, uint32_t b) {
        return values[a] < values[b] || (values[a] == values[b] && a < b);
    };
    if (n == 0) return order;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const double low = *lowest;
    const double span = *highest - low;
    // With all values equal the scale would divide by zero, and an infinite span would make it
    // useless, so these cases take a plain sort.
    if (!(span > 0) || !std::isfinite(span)) {
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), before);
        return order;
    }
    // About two values a bucket on average, with the table held to 2^20 buckets however long the
    // column is.
    const size_t buckets = std::clamp<size_t>(n / 2, 1, size_t{1} << 20);
    const double scale = static_cast<double>(buckets) / span;
    std::vector<uint32_t> bucketOf(n);
    std::vector<uint32_t> start(buckets + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const double b = (values[i] - low) * scale;
        // The highest value comes out at the bucket count itself, one past the end, and is put in
        // the last bucket. Values {1, 2, 4, 9} make 2 buckets with a scale of 0.25: 1, 2 and 4
        // fall in bucket 0, and 9 gives 2, taken as 1.
        bucketOf[i] = b >= static_cast<double>(buckets) ? static_cast<uint32_t>(buckets - 1)
                                                        : static_cast<uint32_t>(b);
        // Counted one place up, so that the running sum below turns start[k] into the first slot
        // of bucket k and start[k + 1] into its end.
        ++start[bucketOf[i] + 1];
    }
    for (size_t k = 1; k <= buckets; ++k)
        start[k] += start[k - 1];
    // A copy to advance while placing; start itself must keep the bucket bounds for the sorting
    // loop.
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < n; ++i)
        order[next[bucketOf[i]]++] = static_cast<uint32_t>(i);
    for (size_t k = 0; k < buckets; ++k) {
        uint32_t* first = order.data() + start[k];
        uint32_t* last = order.data() + start[k + 1];
        // Lopsided data can crowd a bucket, where insertion sort would take quadratic time.
        if (last - first > 16) {
            std::sort(first, last, before);
            continue;
        }
        for (uint32_t* p = first + 1; p < last; ++p) {
            const uint32_t draw = *p;
            uint32_t* q = p;
            for (; q > first && before(draw, q[-1]); --q)
                *q = q[-1];
            *q = draw;
        }
    }
    return order;
}

// The standard normal value below which a share p lies; p must be strictly between 0 and 1. The
// middle and the two tails use separate rational approximations, and the upper tail mirrors the
// lower one by sign.
double normalQuantile(double p) {
    // Wichura, Applied Statistics 37 (1988), algorithm AS 241, PPND16.
    static constexpr double a[] = {3.3871328727963666080e0,  1.3314166789178437745e+2,
                                   1.9715909503065514427e+3, 1.3731693765509461125e+4,
                                   4.5921953931549871457e+4, 6.7265770927008700853e+4,
                                   3.3430575583588128105e+4, 2.5090809287301226727e+3};
    static constexpr double b[] = {1.0,
                                   4.2313330701600911252e+1,
                                   6.8718700749205790830e+2,
                                   5.3941960214247511077e+3,
                                   2.1213794301586595867e+4,
                                   3.9307895800092710610e+4,
                                   2.8729085735721942674e+4,
                                   5.2264952788528545610e+3};
    static constexpr double c[] = {1.42343711074968357734e0,  4.63033784615654529590e0,
                                   5.76949722146069140550e0,  3.64784832476320460504e0,
                                   1.27045825245236838258e0,  2.41780725177450611770e-1,
                                   2.27238449892691845833e-2, 7.74545014278341407640e-4};
    static constexpr double d[] = {1.0,
                                   2.05319162663775882187e0,
                                   1.67638483018380384940e0,
                                   6.89767334985100004550e-1,
                                   1.48103976427480074590e-1,
                                   1.51986665636164571966e-2,
                                   5.47593808499534494600e-4,
                                   1.05075007164441684324e-9};
    static constexpr double e[] = {6.65790464350110377720e0,  5.46378491116411436990e0,
                                   1.78482653991729133580e0,  2.96560571828504891230e-1,
                                   2.65321895265761230930e-2, 1.24266094738807843860e-3,
                                   2.71155556874348757815e-5, 2.01033439929228813265e-7};
    static constexpr double f[] = {1.0,
                                   5.99832206555887937690e-1,
                                   1.36929880922735805310e-1,
                                   1.48753612908506148525e-2,
                                   7.86869131145613259100e-4,
                                   1.84631831751005468180e-5,
                                   1.42151175831644588870e-7,
                                   2.04426310338993978564e-15};
    const double q = p - 0.5;
    if (std::fabs(q) <= 0.425) {
        // 0.180625 is 0.425 squared, so r runs from 0 at the edge of the middle range (p of 0.075
        // or 0.925) up to 0.180625 at p = 0.5.
        const double r = 0.180625 - q * q;
        return q * polynomial(a, 8, r) / polynomial(b, 8, r);
    }
    // The smaller tail's share, so both tails share one formula. The switch at r = 5 below comes
    // at a share of e^-25.
    double r = q < 0 ? p : 1 - p;
    r = std::sqrt(-portableLog(r));
    const double value = r <= 5 ? polynomial(c, 8, r - 1.6) / polynomial(d, 8, r - 1.6)
                                : polynomial(e, 8, r - 5) / polynomial(f, 8, r - 5);
    return q < 0 ? -value : value;
}

SquareMatrix SquareMatrix::identity(int size) {
    SquareMatrix m{size, std::vector<double>(static_cast<size_t>(size * size), 0.0)};
    for (int i = 0; i < size; ++i)
        m.at(i, i) = 1;
    return m;
}

// Row by row, each entry using only entries already found; only the lower triangle of m is read.
// {1, 0.5; 0.5, 1} gives {1, 0; 0.5, 0.866}.
std::optional<SquareMatrix> choleskyFactor(const SquareMatrix& m) {
    SquareMatrix l{m.size, std::vector<double>(m.cells.size(), 0.0)};
    for (int i = 0; i < m.size; ++i) {
        for (int j = 0; j <= i; ++j) {
            double sum = m.at(i, j);
            for (int k = 0; k < j; ++k)
                sum -= l.at(i, k) * l.at(j, k);
            if (i == j) {
                // Written as a negation so that a NaN is refused too; a pivot near zero would blow
                // up the divisions by it.
                if (!(sum > 1e-12)) return std::nullopt; // not positive definite
                l.at(i, i) = std::sqrt(sum);
            } else {
                l.at(i, j) = sum / l.at(j, j);
            }
        }
    }
    return l;
}

// For normal pairs, the ordinary correlation that goes with a given rank correlation: 0.5 becomes
// 0.518, while 0, 1 and -1 stay as they are.
double normalCorrelationOfRank(double rankCorrelation) {
    return 2 * std::sin(3.14159265358979323846 / 6 * rankCorrelation);
}

// Every column must have as many values as the first. Values are only moved within their column,
// so each keeps its own distribution.
void imanConover(std::vector<std::vector<double>>& columns, const SquareMatrix& rankCorrelation,
                 uint64_t seed) {
    const int k = static_cast<int>(columns.size());
    if (k < 2) return;
    const size_t n = columns.front().size();
    // Van der Waerden scores, each column's in an order of its own.
    std::vector<double> scores(n);
    // Dividing by n + 1 keeps p off 0 and 1: three draws take 0.25, 0.5 and 0.75.
    for (size_t i = 0; i < n; ++i)
        scores[i] = normalQuantile(static_cast<double>(i + 1) / static_cast<double>(n + 1));
    std::vector<std::vector<double>> r(static_cast<size_t>(k), scores);
    for (int j = 0; j < k; ++j) {
        RiskRandom random(seed, 1000 + static_cast<uint64_t>(j));
        std::vector<double>& column = r[static_cast<size_t>(j)];
        for (size_t i = n - 1; i > 0; --i) { // Fisher-Yates
            // The smaller of this and i is used below, in case rounding carries the product up to
            // i + 1.
            const auto swap = static_cast<size_t>(random.uniform() * static_cast<double>(i + 1));
            std::swap(column[i], column[std::min(swap, i)]);
        }
    }
    // T = the scores' own correlation, Q its factor; P the target for normal
    // scores, L its factor. R (Q^-1)' L' has correlation P.
    SquareMatrix t = SquareMatrix::identity(k);
    double squares = 0;
    for (double s : scores)
        squares += s * s;
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < a; ++b) {
            double sum = 0;
            for (size_t i = 0; i < n; ++i)
                sum += r[static_cast<size_t>(a)][i] * r[static_cast<size_t>(b)][i];
            // The scores are symmetric about zero and every column holds the same ones, so no mean
            // is taken off and one sum of squares serves all pairs.
            t.at(a, b) = t.at(b, a) = sum / squares;
        }
    SquareMatrix target = rankCorrelation;
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b)
            if (a != b) target.at(a, b) = normalCorrelationOfRank(rankCorrelation.at(a, b));
    // Shuffled scores can be dependent by chance when draws are few, and a target can be one no
    // set of columns could have. Either way the return comes before any column is touched.
    const std::optional<SquareMatrix> q = choleskyFactor(t);
    const std::optional<SquareMatrix> l = choleskyFactor(target);
    if (!q || !l) return;
    // S = L Q^-1 (lower triangular): the new score of a draw is S times its old ones.
    SquareMatrix qInverse{k, std::vector<double>(t.cells.size(), 0.0)};
    for (int column = 0; column < k; ++column) {
        for (int row = 0; row < k; ++row) {
            double sum = row == column ? 1.0 : 0.0;
            for (int m = 0; m < row; ++m)
                sum -= q->at(row, m) * qInverse.at(m, column);
            qInverse.at(row, column) = sum / q->at(row, row);
        }
    }
    SquareMatrix s{k, std::vector<double>(t.cells.size(), 0.0)};
    for (int a = 0; a < k; ++a)
        for (int b = 0; b < k; ++b)
            for (int m = 0; m < k; ++m)
                s.at(a, b) += l->at(a, m) * qInverse.at(m, b);
    std::vector<double> mixed(n);
    std::vector<double> sorted;
    for (int a = 0; a < k; ++a) {
        for (size_t i = 0; i < n; ++i) {
            double sum = 0;
            for (int b = 0; b <= a; ++b)
                sum += s.at(a, b) * r[static_cast<size_t>(b)][i];
            mixed[i] = sum;
        }
        // The column's own values, in the order of the mixed scores' ranks.
        std::vector<double>& column = columns[static_cast<size_t>(a)];
        // Sorted values are copied out first because the column is overwritten in place. Column
        // {30, 10, 20} with mixed scores {0.1, 0.9, -0.5} becomes {20, 30, 10}: the lowest score
        // gets the lowest value.
        const std::vector<uint32_t> valueOrder = ascendingOrder(column);
        sorted.resize(n);
        for (size_t r = 0; r < n; ++r)
            sorted[r] = column[valueOrder[r]];
        const std::vector<uint32_t> scoreOrder = ascendingOrder(mixed);
        for (size_t r = 0; r < n; ++r)
            column[scoreOrder[r]] = sorted[r];
    }
}

// Spearman's formula from squared rank differences; both columns must be equally long. {1, 2, 3}
// against {3, 1, 2} has differences -2, 1, 1, so 1 - 36 / 24 = -0.5. Fewer than two values give
// NaN.
double rankCorrelationOf(const std::vector<double>& a, const std::vector<double>& b) {
    const std::vector<uint32_t> ra = ranksOf(a);
    const std::vector<uint32_t> rb = ranksOf(b);
    const auto n = static_cast<double>(a.size());
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = static_cast<double>(ra[i]) - static_cast<double>(rb[i]);
        sum += d * d;
    }
    return 1 - 6 * sum / (n * (n * n - 1));
}

} // namespace herdcalc
