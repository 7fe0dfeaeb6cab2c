#include "randomdraws.h"

#include <bit>
#include <cmath>

namespace herdcalc {

namespace {

constexpr double kLn2High = 0x1.62e42fefa3800p-1; // ln 2 in two parts: k x high is exact
constexpr double kLn2Low = 0x1.ef35793c76730p-45;

// The ziggurat's layers: the normal density cut into 128 strips of equal
// area, the bottom one with its tail beyond kTail (Doornik's constants).
constexpr int kLayers = 128;
constexpr double kTail = 3.442619855899;
constexpr double kLayerArea = 9.91256303526217e-3;

struct Ziggurat {
    Ziggurat() {
        double f = portableExp(-0.5 * kTail * kTail);
        x[0] = kLayerArea / f;
        x[1] = kTail;
        x[kLayers] = 0;
        for (int i = 2; i < kLayers; ++i) {
            x[i] = std::sqrt(-2 * portableLog(kLayerArea / x[i - 1] + f));
            f = portableExp(-0.5 * x[i] * x[i]);
        }
        for (int i = 0; i < kLayers; ++i)
            ratio[i] = x[i + 1] / x[i];
    }
    std::array<double, kLayers + 1> x;
    std::array<double, kLayers> ratio;
};

const Ziggurat& ziggurat() {
    static const Ziggurat layers;
    return layers;
}

using GammaShape = PertDistribution::GammaShape;

double gammaOf(RiskRandom& random, const GammaShape& shape) {
    for (;;) {
        double x;
        double v;
        do {
            x = random.normal();
            v = 1.0 + shape.c * x;
        } while (v <= 0);
        v = v * v * v;
        const double u = 1.0 - random.uniform(); // (0, 1]: its log is finite
        const double x2 = x * x;
        if (u < 1.0 - 0.0331 * (x2 * x2)) return shape.d * v;
        // The test log u < x^2/2 + d (1 - v + log v) is, with w = c x and
        // d c^2 = 1/9, log u < 3 d h(w) where h(w) = log(1 + w) - w + w^2/2
        // - w^3/3 = -w^4/4 + w^5/5 - ... For |w| <= 1/2 the series brackets
        // h, and 1 - 1/u <= log u <= u - 1: most draws are decided without
        // a logarithm, the rest by the test itself.
        const double w = shape.c * x;
        if (w >= -0.5 && w <= 0.5) {
            const double w4 = (w * w) * (w * w);
            const double fifth = w >= 0 ? (w4 * w) / 5 : (w4 * w) / (5 * (1 + w));
            const double lowest = 3 * shape.d * (w >= 0 ? -w4 / 4 : -w4 / 4 + fifth);
            const double highest = 3 * shape.d * (w >= 0 ? -w4 / 4 + fifth : -w4 / 4);
            if (u - 1 < lowest) return shape.d * v;
            if (1 - 1 / u >= highest) continue;
        }
        if (portableLog(u) < 0.5 * x2 + shape.d * (1.0 - v + portableLog(v))) return shape.d * v;
    }
}

} // namespace

Xoshiro256::Xoshiro256(uint64_t seed, uint64_t stream) {
    seed ^= stream * 0xd1b54a32d192ed03u; // stream 0 is the seed's own
    for (uint64_t& word : m_state) {
        uint64_t z = (seed += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        word = z ^ (z >> 31);
    }
}

namespace {

// log(k / 128) for k = 91 to 181, each as a double and the remainder below
// it (from 60-digit arithmetic), so that a sum of the two is exact to well
// beyond a double.
struct TwoPart {
    double high;
    double low;
};
constexpr int kFirstCentre = 91;
constexpr TwoPart kLogOfCentre[] = {
    {-0x1.5d5bddf595f30p-2, 0x1.6541148cbb8a2p-56},  // 91/128
    {-0x1.522ae0738a3d8p-2, 0x1.8f7e9b38a6979p-57},  // 92/128
    {-0x1.4718dc271c41bp-2, -0x1.8fb4c14c56eefp-60}, // 93/128
    {-0x1.3c25277333184p-2, 0x1.2ad27e50a8ec6p-56},  // 94/128
    {-0x1.314f1e1d35ce4p-2, 0x1.3d69909e5c3dcp-56},  // 95/128
    {-0x1.269621134db92p-2, -0x1.e0efadd9db02bp-56}, // 96/128
    {-0x1.1bf99635a6b95p-2, 0x1.12aeb84249223p-57},  // 97/128
    {-0x1.1178e8227e47cp-2, 0x1.0e63a5f01c691p-57},  // 98/128
    {-0x1.07138604d5862p-2, -0x1.cdb16ed4e9138p-56}, // 99/128
    {-0x1.f991c6cb3b379p-3, -0x1.f665066f980a2p-57}, // 100/128
    {-0x1.e530effe71012p-3, -0x1.2276041f43042p-59}, // 101/128
    {-0x1.d1037f2655e7bp-3, -0x1.60629242471a2p-57}, // 102/128
    {-0x1.bd087383bd8adp-3, -0x1.dd355f6a516d7p-60}, // 103/128
    {-0x1.a93ed3c8ad9e3p-3, -0x1.bcafa9de97203p-57}, // 104/128
    {-0x1.95a5adcf7017fp-3, -0x1.142c507fb7a3dp-58}, // 105/128
    {-0x1.823c16551a3c2p-3, 0x1.1232ce70be781p-57},  // 106/128
    {-0x1.6f0128b756abcp-3, 0x1.8de59c21e166cp-57},  // 107/128
    {-0x1.5bf406b543db2p-3, 0x1.1f5b44c0df7e7p-61},  // 108/128
    {-0x1.4913d8333b561p-3, 0x1.0d5604930f135p-58},  // 109/128
    {-0x1.365fcb0159016p-3, -0x1.7d411a5b944adp-58}, // 110/128
    {-0x1.23d712a49c202p-3, 0x1.6e38161051d69p-57},  // 111/128
    {-0x1.1178e8227e47cp-3, 0x1.0e63a5f01c691p-58},  // 112/128
    {-0x1.fe89139dbd566p-4, 0x1.ac9f4215f9393p-58},  // 113/128
    {-0x1.da727638446a2p-4, -0x1.401fa71733019p-58}, // 114/128
    {-0x1.b6ac88dad5b1cp-4, 0x1.0057eed1ca59fp-59},  // 115/128
    {-0x1.9335e5d594989p-4, 0x1.478a85704ccb7p-58},  // 116/128
    {-0x1.700d30aeac0e1p-4, 0x1.72566212cdd05p-61},  // 117/128
    {-0x1.4d3115d207eacp-4, -0x1.769f42c7842ccp-58}, // 118/128
    {-0x1.2aa04a44717a5p-4, 0x1.d15d38d2fa3f7p-58},  // 119/128
    {-0x1.08598b59e3a07p-4, 0x1.dd7009902bf32p-58},  // 120/128
    {-0x1.ccb73cdddb2ccp-5, 0x1.e48fb0500efd4p-59},  // 121/128
    {-0x1.894aa149fb343p-5, -0x1.a8be97660a23dp-60}, // 122/128
    {-0x1.466aed42de3eap-5, 0x1.cdd6f7f4a137ep-59},  // 123/128
    {-0x1.0415d89e74444p-5, -0x1.c05cf1d753622p-59}, // 124/128
    {-0x1.8492528c8cabfp-6, 0x1.d192d0619fa67p-60},  // 125/128
    {-0x1.0205658935847p-6, -0x1.27c8e8416e71fp-60}, // 126/128
    {-0x1.010157588de71p-7, -0x1.46662d417ced0p-62}, // 127/128
    {0x0.0p+0, 0x0.0p+0},                            // 128/128
    {0x1.fe02a6b106789p-8, -0x1.e44b7e3711ebfp-67},  // 129/128
    {0x1.fc0a8b0fc03e4p-7, -0x1.83092c59642a1p-62},  // 130/128
    {0x1.7b91b07d5b11bp-6, -0x1.5b602ace3a510p-60},  // 131/128
    {0x1.f829b0e783300p-6, 0x1.33e3f04f1ef23p-60},   // 132/128
    {0x1.39e87b9febd60p-5, -0x1.5bfa937f551bbp-59},  // 133/128
    {0x1.77458f632dcfcp-5, 0x1.18d3ca87b9296p-59},   // 134/128
    {0x1.b42dd711971bfp-5, -0x1.eb9759c130499p-60},  // 135/128
    {0x1.f0a30c01162a6p-5, 0x1.85f325c5bbacdp-59},   // 136/128
    {0x1.16536eea37ae1p-4, -0x1.79da3e8c22cdap-60},  // 137/128
    {0x1.341d7961bd1d1p-4, -0x1.b599f227becbbp-58},  // 138/128
    {0x1.51b073f06183fp-4, 0x1.a49e39a1a8be4p-58},   // 139/128
    {0x1.6f0d28ae56b4cp-4, -0x1.906d99184b992p-58},  // 140/128
    {0x1.8c345d6319b21p-4, -0x1.4a697ab3424a9p-61},  // 141/128
    {0x1.a926d3a4ad563p-4, 0x1.942f48aa70ea9p-58},   // 142/128
    {0x1.c5e548f5bc743p-4, 0x1.5d617ef8161b1p-60},   // 143/128
    {0x1.e27076e2af2e6p-4, -0x1.61578001e0162p-60},  // 144/128
    {0x1.fec9131dbeabbp-4, -0x1.5746b9981b36cp-58},  // 145/128
    {0x1.0d77e7cd08e59p-3, 0x1.9a5dc5e9030acp-57},   // 146/128
    {0x1.1b72ad52f67a0p-3, 0x1.483023472cd74p-58},   // 147/128
    {0x1.29552f81ff523p-3, 0x1.301771c407dbfp-57},   // 148/128
    {0x1.371fc201e8f74p-3, 0x1.de6cb62af18a0p-58},   // 149/128
    {0x1.44d2b6ccb7d1ep-3, 0x1.9f4f6543e1f88p-57},   // 150/128
    {0x1.526e5e3a1b438p-3, -0x1.746ff8a470d3ap-57},  // 151/128
    {0x1.5ff3070a793d4p-3, -0x1.bc60efafc6f6ep-58},  // 152/128
    {0x1.6d60fe719d21dp-3, -0x1.caae268ecd179p-57},  // 153/128
    {0x1.7ab890210d909p-3, 0x1.be36b2d6a0608p-59},   // 154/128
    {0x1.87fa06520c911p-3, -0x1.bf7fdbfa08d9ap-57},  // 155/128
    {0x1.9525a9cf456b4p-3, 0x1.d904c1d4e2e26p-57},   // 156/128
    {0x1.a23bc1fe2b563p-3, 0x1.93711b07a998cp-59},   // 157/128
    {0x1.af3c94e80bff3p-3, -0x1.398cff3641985p-58},  // 158/128
    {0x1.bc286742d8cd6p-3, 0x1.4fce744870f55p-58},   // 159/128
    {0x1.c8ff7c79a9a22p-3, -0x1.4f689f8434012p-57},  // 160/128
    {0x1.d5c216b4fbb91p-3, 0x1.6e443597e4d40p-57},   // 161/128
    {0x1.e27076e2af2e6p-3, -0x1.61578001e0162p-59},  // 162/128
    {0x1.ef0adcbdc5936p-3, 0x1.48637950dc20dp-57},   // 163/128
    {0x1.fb9186d5e3e2bp-3, -0x1.caaae64f21acbp-57},  // 164/128
    {0x1.0402594b4d041p-2, -0x1.28ec217a5022dp-57},  // 165/128
    {0x1.0a324e27390e3p-2, 0x1.7dcfde8061c03p-56},   // 166/128
    {0x1.1058bf9ae4ad5p-2, 0x1.89fa0ab4cb31dp-58},   // 167/128
    {0x1.1675cababa60ep-2, 0x1.ce63eab883717p-61},   // 168/128
    {0x1.1c898c16999fbp-2, -0x1.0e5c62aff1c44p-60},  // 169/128
    {0x1.22941fbcf7966p-2, -0x1.76f5eb09628afp-56},  // 170/128
    {0x1.2895a13de86a3p-2, 0x1.7ad24c13f040ep-56},   // 171/128
    {0x1.2e8e2bae11d31p-2, -0x1.8f4cdb95ebdf9p-56},  // 172/128
    {0x1.347dd9a987d55p-2, -0x1.4dd4c580919f8p-57},  // 173/128
    {0x1.3a64c556945eap-2, -0x1.c68651945f97cp-57},  // 174/128
    {0x1.404308686a7e4p-2, -0x1.0bcfb6082ce6dp-56},  // 175/128
    {0x1.4618bc21c5ec2p-2, 0x1.f42decdeccf1dp-56},   // 176/128
    {0x1.4be5f957778a1p-2, -0x1.259b35b04813dp-57},  // 177/128
    {0x1.51aad872df82dp-2, 0x1.3927ac19f55e3p-59},   // 178/128
    {0x1.5767717455a6cp-2, 0x1.526adb283660cp-56},   // 179/128
    {0x1.5d1bdbf5809cap-2, 0x1.4236383dc7fe1p-56},   // 180/128
    {0x1.62c82f2b9c795p-2, 0x1.7b7af915300e5p-57},   // 181/128
};

// 1/n! for n = 0 to 14: exp's series.
constexpr double kInverseFactorials[] = {
    0x1.0000000000000p+0,  0x1.0000000000000p+0,  0x1.0000000000000p-1,  0x1.5555555555555p-3,
    0x1.5555555555555p-5,  0x1.1111111111111p-7,  0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-13,
    0x1.a01a01a01a01ap-16, 0x1.71de3a556c734p-19, 0x1.27e4fb7789f5cp-22, 0x1.ae64567f544e4p-26,
    0x1.1eed8eff8d898p-29, 0x1.6124613a86d09p-33, 0x1.93974a8c07c9dp-37};

constexpr uint64_t kExponentBits = 0x7ffull << 52;

} // namespace

double portableLog(double x) {
    // x = m 2^e with m in [1/sqrt 2, sqrt 2); c = k/128 the nearest centre,
    // log m = log c + 2 atanh s with s = (m - c)/(m + c), |s| < 1/350: four
    // terms of the series reach the last bit. m - c is exact.
    int e;
    double m;
    const auto bits = std::bit_cast<uint64_t>(x);
    if ((bits & kExponentBits) == 0) { // subnormal: rare, by the library's exact frexp
        m = std::frexp(x, &e);
    } else {
        e = static_cast<int>((bits & kExponentBits) >> 52) - 1022;
        m = std::bit_cast<double>((bits & ~kExponentBits) | (uint64_t{1022} << 52));
    }
    if (m < 0.70710678118654752440) {
        m *= 2;
        --e;
    }
    const int k = static_cast<int>(m * 128 + 0.5);
    const double c = k * 0x1p-7;
    const double s = (m - c) / (m + c);
    const double s2 = s * s;
    const double series = 2 * s * (1 + s2 * (1.0 / 3 + s2 * (1.0 / 5 + s2 * (1.0 / 7))));
    const TwoPart& logC = kLogOfCentre[k - kFirstCentre];
    return (e * kLn2High + logC.high) + (series + (logC.low + e * kLn2Low));
}

double portableExp(double x) {
    if (x < -745) return 0;
    if (x > 709) return HUGE_VAL;
    // x = k ln 2 + r with |r| <= ln 2 / 2; exp r by its series to degree 14.
    const double t = x / (kLn2High + kLn2Low);
    const int k = static_cast<int>(t < 0 ? t - 0.5 : t + 0.5);
    const double r = (x - k * kLn2High) - k * kLn2Low;
    double series = kInverseFactorials[14];
    for (int n = 13; n >= 0; --n)
        series = kInverseFactorials[n] + r * series;
    if (k < -1021) return std::ldexp(series, k); // the result is subnormal: rare
    return series * std::bit_cast<double>(static_cast<uint64_t>(k + 1023) << 52);
}

RiskRandom::RiskRandom(uint64_t seed, uint64_t stream)
    : m_engine(seed, stream), m_width(ziggurat().x.data()), m_ratio(ziggurat().ratio.data()) {}

double RiskRandom::normalOutsideTheBox(int layer, double u) {
    if (layer == 0) {
        // The tail beyond kTail, by Marsaglia's method.
        double x;
        double y;
        do {
            x = portableLog(1.0 - uniform()) / kTail;
            y = portableLog(1.0 - uniform());
        } while (-2 * y < x * x);
        return u < 0 ? x - kTail : kTail - x;
    }
    // Between the layer's box and the curve: under the curve, or draw again.
    const double x = u * m_width[layer];
    const double f0 = portableExp(-0.5 * (m_width[layer] * m_width[layer] - x * x));
    const double f1 = portableExp(-0.5 * (m_width[layer + 1] * m_width[layer + 1] - x * x));
    if (f1 + uniform() * (f0 - f1) < 1.0) return x;
    return normal();
}

double RiskRandom::gamma(double shape) {
    if (shape < 1) {
        // Gamma(a) = Gamma(a + 1) x U^(1/a) for shapes below 1.
        const double g = gammaOf(*this, GammaShape(shape + 1));
        return g * portableExp(portableLog(1.0 - uniform()) / shape);
    }
    return gammaOf(*this, GammaShape(shape));
}

double RiskRandom::beta(double a, double b) {
    const double x = gamma(a);
    const double y = gamma(b);
    return x / (x + y);
}

PertDistribution::PertDistribution(double low, double mode, double high)
    : m_low(low), m_width(high - low), m_alpha(m_width > 0 ? 1 + 4 * (mode - low) / m_width : 1),
      m_beta(m_width > 0 ? 1 + 4 * (high - mode) / m_width : 1), m_gammaAlpha(m_alpha),
      m_gammaBeta(m_beta) {
    // Whole shapes (a mode at an end, in the middle, or at a quarter: a
    // spread as a ratio of the mode is one) are drawn as order statistics;
    // a shape within 1e-9 of a whole number counts as one.
    const double whole = std::round(m_alpha);
    if (m_width > 0 && std::fabs(m_alpha - whole) < 1e-9)
        m_orderStatistic = static_cast<int>(whole);
}

PertDistribution::GammaShape::GammaShape(double shape)
    : d(shape - 1.0 / 3.0), c(1.0 / std::sqrt(9.0 * d)) {}

double PertDistribution::draw(RiskRandom& random) const {
    if (m_width <= 0) return m_low;
    if (m_orderStatistic > 0) {
        // Beta(k, 6 - k) is the k-th smallest of five uniforms: sorted by a
        // network of nine exchanges.
        std::array<double, 5> u;
        for (double& x : u)
            x = random.uniform();
        const auto exchange = [&u](int i, int j) {
            const double low = std::min(u[i], u[j]);
            u[j] = std::max(u[i], u[j]);
            u[i] = low;
        };
        exchange(0, 1), exchange(3, 4), exchange(2, 4), exchange(2, 3), exchange(0, 3);
        exchange(0, 2), exchange(1, 4), exchange(1, 3), exchange(1, 2);
        return m_low + m_width * u[m_orderStatistic - 1];
    }
    const double x = gammaOf(random, m_gammaAlpha);
    const double y = gammaOf(random, m_gammaBeta);
    return m_low + m_width * (x / (x + y));
}

double pertMean(double low, double mode, double high) {
    return (low + 4 * mode + high) / 6;
}

} // namespace herdcalc
