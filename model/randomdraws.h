// Random draws that are the same on every machine: a portable logarithm
// and exponential, the xoshiro256** engine, normal, gamma and beta draws,
// and the PERT distribution of a three-point guess.
#pragma once

#include <array>
#include <cstdint>

namespace herdcalc {

// Logarithm and exponential from additions, multiplications and divisions
// only (each rounded by IEEE rules on every machine), so that a draw never
// depends on which of the C library's variants a processor gets. Within
// three units in the last place (the logarithm's worst found: 2.9).
double portableLog(double x); // x > 0
double portableExp(double x);

// xoshiro256** of Blackman and Vigna (https://prng.di.unimi.it/), its state
// filled from the seed by splitmix64 as they advise: fast, and its output
// fixed by its definition. Streams of one seed start from other states.
class Xoshiro256 {
public:
    explicit Xoshiro256(uint64_t seed, uint64_t stream = 0);
    uint64_t operator()() {
        const uint64_t result = rotate(m_state[1] * 5, 7) * 9;
        const uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = rotate(m_state[3], 45);
        return result;
    }

private:
    static uint64_t rotate(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<uint64_t, 4> m_state;
};

// Uniform, normal, gamma and beta draws from one engine.
class RiskRandom {
public:
    explicit RiskRandom(uint64_t seed, uint64_t stream = 0);
    // [0, 1) from the top 53 bits of one draw.
    double uniform() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }
    // Standard normal, by the ziggurat method (Marsaglia and Tsang, 128
    // layers): one draw gives the layer (low 7 bits) and the point (top 53).
    double normal() {
        const uint64_t bits = m_engine();
        const auto layer = static_cast<int>(bits & 127);
        const double u = 2.0 * (static_cast<double>(bits >> 11) * 0x1.0p-53) - 1.0;
        if ((u < 0 ? -u : u) < m_ratio[layer]) return u * m_width[layer]; // inside the box
        return normalOutsideTheBox(layer, u);
    }
    // Gamma with scale 1, by Marsaglia and Tsang; shape > 0.
    double gamma(double shape);
    // Beta(a, b) as X / (X + Y) of two gammas.
    double beta(double a, double b);

private:
    double normalOutsideTheBox(int layer, double u);

    Xoshiro256 m_engine;
    const double* m_width; // the ziggurat's layers, shared by every engine
    const double* m_ratio;
};

// Each uncertain input is drawn from PERT over [low, high] with that mode:
// low + (high - low) x Beta(a, b), a = 1 + 4 (mode - low) / (high - low),
// b = 1 + 4 (high - mode) / (high - low); low = high gives low. Both shapes
// lie between 1 and 5 and add up to 6: where they are whole numbers the
// beta is the a-th smallest of five uniforms, else X / (X + Y) of two
// gammas.
class PertDistribution {
public:
    PertDistribution(double low, double mode, double high);
    double draw(RiskRandom& random) const;
    double alpha() const { return m_alpha; }
    double beta() const { return m_beta; }

    // The constants of Marsaglia and Tsang's gamma method for one shape (>= 1).
    struct GammaShape {
        explicit GammaShape(double shape);
        double d;
        double c;
    };

private:
    double m_low;
    double m_width;
    double m_alpha;
    double m_beta;
    GammaShape m_gammaAlpha;
    GammaShape m_gammaBeta;
    int m_orderStatistic = 0; // k for Beta(k, 6 - k), else 0
};
// Its mean:
double pertMean(double low, double mode, double high);

} // namespace herdcalc
