// Saturated adiabats: the OS family (Stipanuk 1973), the Wobus family, and
// the pseudo-adiabatic lapse rate for numerical ascents.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/physical_constants.h"
#include "thermo/adiabats.h"
#include "thermo/saturated_adiabat.h"
#include "thermo/thermo_constants.h"
#include "thermo/thermo_functions.h"

namespace kest {
using namespace thermo;

namespace {
constexpr double kLn10 = 2.302585092994046;

// The Nordquist vapour pressure of ESAT (hPa) at tk (K), in double precision.
inline double esatK(double tk) {
    const double log10e = 23.832241 - 5.02808 * std::log10(tk) -
                          1.3816e-7 * std::exp(kLn10 * (11.344 - 0.0303998 * tk)) +
                          8.1328e-3 * std::exp(kLn10 * (3.49149 - 1302.8844 / tk)) - 2949.076 / tk;
    return std::exp(kLn10 * log10e);
}

// Saturation mixing ratio (g/kg) 622 es/(p - es) with the ESAT vapour pressure.
inline double wsK(double tk, double p) {
    const double es = esatK(tk);
    return 622.0 * es / (p - es);
}

// The same in single precision, the precision the saturated-adiabat search
// was designed for; TSA runs it a dozen times per call and the parcel engine
// calls TSA hundreds of times per sounding.
constexpr float kLn10f = 2.3025851f;
inline float esatKf(float tk) {
    const float log10e = 23.832241f - 5.02808f * std::log10(tk) -
                         1.3816e-7f * std::exp(kLn10f * (11.344f - 0.0303998f * tk)) +
                         8.1328e-3f * std::exp(kLn10f * (3.49149f - 1302.8844f / tk)) - 2949.076f / tk;
    return std::exp(kLn10f * log10e);
}

// TSA's search halves a bracket twelve times from the same start, so it only
// ever tries the 4095 temperatures of one binary tree: node 1 is 253.16 K,
// the children of node k are 2k (d colder) and 2k + 1 (d warmer), d halving
// from 60 K at each depth; where the search ends is a node one depth further
// down. The temperatures, their vapour pressures and logarithms are worked
// out once, by the same single-precision steps as the search would take, so
// that a search reads them instead of computing them and finds exactly the
// same root.
constexpr int kSearchPasses = 12;
constexpr float kSearchStart = 253.16f, kSearchBracket = 120.0f;
constexpr size_t kSearchNodes = size_t(1) << kSearchPasses;
static_assert(kSearchPasses % 2 == 0, "the search takes its steps in pairs");
struct SearchTree {
    std::array<float, 2 * kSearchNodes> t{};  // down to where a search ends
    std::array<float, kSearchNodes> es{};
    std::array<double, kSearchNodes> lnT{};
    // The same 4095 nodes in order of temperature (1 coldest, 4095 warmest),
    // and where a search ends when the root lies between the nodes g and
    // g + 1 of that order (g 0 to 4095) and every step's sign is sure.
    std::array<float, kSearchNodes> tByRank{}, esByRank{};
    std::array<double, kSearchNodes> lnTByRank{};
    std::array<double, kSearchNodes> kOverTByRank{};  // 2.6518986/t
    std::array<float, kSearchNodes> endOfGap{};
    // ln(1 + k/128) and 1/(1 + k/128), k = 0 to 127, for lnOfFloat.
    std::array<double, 128> lnHead{}, invHead{};
    bool ordered = true;  // vapour pressure rises with the rank, as a sure step needs
};

// The rank of the node k (heap order) among the nodes by temperature: the
// node m of depth d (k = 2^d + m) has rank (2m + 1) 2^(11 - d).
size_t rankOf(size_t k) {
    int depth = 0;
    while ((size_t(2) << depth) <= k) ++depth;
    const size_t m = k - (size_t(1) << depth);
    return (2 * m + 1) << (kSearchPasses - 1 - depth);
}
const SearchTree& searchTree() {
    static const SearchTree table = [] {
        SearchTree tree;
        tree.t[1] = kSearchStart;
        float d = kSearchBracket;
        for (int depth = 0; depth < kSearchPasses; ++depth) {
            d *= 0.5f;
            for (size_t k = size_t(1) << depth; k < size_t(2) << depth; ++k) {
                tree.es[k] = esatKf(tree.t[k]);
                tree.lnT[k] = std::log(double(tree.t[k]));
                tree.t[2 * k] = tree.t[k] + -d;
                tree.t[2 * k + 1] = tree.t[k] + d;
            }
        }
        for (size_t k = 1; k < kSearchNodes; ++k) {
            const size_t r = rankOf(k);
            tree.tByRank[r] = tree.t[k];
            tree.esByRank[r] = tree.es[k];
            tree.lnTByRank[r] = tree.lnT[k];
            tree.kOverTByRank[r] = double(2.6518986f) / double(tree.t[k]);
        }
        for (size_t r = 2; r < kSearchNodes; ++r)
            if (!(tree.esByRank[r] > tree.esByRank[r - 1]) || !(tree.tByRank[r] > tree.tByRank[r - 1]))
                tree.ordered = false;
        for (size_t k = 0; k < 128; ++k) {
            tree.lnHead[k] = std::log(1.0 + double(k) / 128.0);
            tree.invHead[k] = 1.0 / (1.0 + double(k) / 128.0);
        }
        for (size_t g = 0; g < kSearchNodes; ++g) {
            // Down the tree with the rank of each node: the children of a node
            // of depth d lie 2^(10 - d) ranks below and above it.
            size_t k = 1, rank = kSearchNodes / 2, step = kSearchNodes / 4;
            for (int pass = 0; pass < kSearchPasses; ++pass, step /= 2) {
                const bool warmer = rank <= g;
                k = 2 * k + size_t(warmer);
                rank = warmer ? rank + step : rank - step;
            }
            tree.endOfGap[g] = tree.t[k];
        }
        return tree;
    }();
    return table;
}

// ln q of a positive normal float to about 4e-14: the exponent's share and
// that of the first seven bits of the mantissa from the table, the rest by
// five terms of the series of ln(1 + u), 0 <= u < 1/128.
double lnOfFloat(float q, const SearchTree& tree) {
    const uint32_t bits = std::bit_cast<uint32_t>(q);
    const int exponent = int(bits >> 23) - 127;
    const uint32_t mantissa = bits & 0x7fffffu;
    const size_t head = mantissa >> 16;
    const double m = 1.0 + double(mantissa) * 0x1.0p-23;
    const double u = (m - (1.0 + double(head) / 128.0)) * tree.invHead[head];
    const double series = u * (1.0 - u * (0.5 - u * (1.0 / 3.0 - u * (0.25 - u * 0.2))));
    return double(exponent) * 0.69314718055994530942 + tree.lnHead[head] + series;
}

// How far apart (as a difference of logarithms) the two sides of the search
// equation must be for their order to be that of the single-precision
// values: expf, powf and the two products round by at most 3.6e-7 together
// (a logarithm worked out by lnOfFloat adds 1e-14).
constexpr double kSignMargin = 1.0e-6;

// One step of TSA's search at one node: the exponent of its equation and
// how far apart the logarithms of its two sides lie.
struct SearchProbe {
    float e;
    double apart;
};

// The same at a node by rank, and whether its sign is sure.
struct RankProbe {
    double apart;
    bool sure;
};
}  // namespace

// Stipanuk (1973): OS = theta exp(2.6518986 ws/TK) - 273.16 (deg C), theta =
// TK (1000/p)^0.286, ws = 622 es/(p - es) with es as ESAT. T add-below-120.
float OS(float t, float p) {
    const double tk = toKelvinBelow(t);
    if (p <= 0.0f || tk <= 0.0) return kNoValue;
    const double theta = tk * std::pow(1000.0 / p, 0.286);
    return float(theta * std::exp(2.6518986 * wsK(tk, p) / tk) - kC2K16);
}

namespace {
// TSA's whole search for the adiabat a (K) at p: the temperature (K) where
// it ends. Twelve halvings of a 120 K bracket around 253.16 K; stops early
// when the residual is below 1e-7.
//
// Each step asks only for the sign of x = a exp(e) - tg pf (single
// precision, e = -2.6518986 ws/tg, pf = (1000/p)^0.286). Where the
// logarithms of the two sides, e + ln a and ln tg + ln pf, differ by more
// than kSignMargin their order decides it without the exponential; only a
// step that close to the root works x out, so the search takes the same steps
// and ends on the same temperature as one that works x out every time.
// Outside the range where the margin holds (pf beyond 0.02..50, a not a
// positive ordinary number) every step works x out. The steps are taken two
// at a time: a node and both its children are looked at together, the three
// divisions of one side independent of each other.
float fullSearch(float a, float p) {
    const SearchTree& tree = searchTree();
    const float q = 1000.0f / p;
    const double lnRatio = a > 0.0f && a < 1.0e30f && q >= 1.0e-6f && q <= 1.0e6f
                               ? double(0.286f) * std::log(double(q)) - std::log(double(a))
                               : std::numeric_limits<double>::quiet_NaN();  // NaN: work x out
    float pf = -1.0f;  // worked out when a step first needs it
    auto probe = [&](size_t k) {
        const float es = tree.es[k];
        const float ws = 622.0f * es / (p - es);
        const float e = -2.6518986f * ws / tree.t[k];
        return SearchProbe{e, double(e) - tree.lnT[k] - lnRatio};
    };
    // 1 when the root lies above node k, 0 below, -1 when x is zero there.
    auto warmer = [&](const SearchProbe& s, size_t k) {
        if (std::fabs(s.apart) > kSignMargin) [[likely]]
            return int(s.apart > 0.0);
        if (pf < 0.0f) pf = std::pow(q, 0.286f);
        const float x = a * std::exp(s.e) - tree.t[k] * pf;
        if (std::fabs(x) < 1.0e-7f) return -1;
        return int(x >= 0.0f);
    };
    size_t node = 1;
    for (int depth = 0; depth < kSearchPasses; depth += 2) {
        const SearchProbe here = probe(node);
        const SearchProbe children[2] = {probe(2 * node), probe(2 * node + 1)};
        int w = warmer(here, node);
        if (w < 0) break;
        node = 2 * node + size_t(w);
        const SearchProbe& next = children[w];
        w = warmer(next, node);
        if (w < 0) break;
        node = 2 * node + size_t(w);
    }
    return tree.t[node];
}

}  // namespace

thermo::SaturatedAdiabat::SaturatedAdiabat(float os)
    : a_(float(toKelvinBelow(os, 220.0))),
      lnA_(a_ > 0.0f && a_ < 1.0e30f ? std::log(double(a_)) : std::numeric_limits<double>::quiet_NaN()) {}

void thermo::SaturatedAdiabat::remember(double lnQ, double t) {
    // Divided differences, worked out here rather than where the next guess
    // is wanted; a repeated pressure starts the parabola again.
    if (known_ >= 1 && lnQ != lnQ_[0]) {
        // The two reciprocals do not wait for each other.
        const double across = 1.0 / (lnQ - lnQ_[0]), across2 = 1.0 / (lnQ - lnQ_[1]);
        const double slope = (t - t0_) * across;
        if (known_ >= 2 && lnQ != lnQ_[1]) {
            curve_ = (slope - slope_) * across2;
            known_ = 3;
        } else {
            curve_ = 0.0;
            known_ = 2;
        }
        slope_ = slope;
    } else {
        known_ = 1;
    }
    lnQ_[1] = lnQ_[0];
    lnQ_[0] = lnQ;
    t0_ = t;
}

// Where TSA's search ends can be read off once two neighbouring nodes by
// temperature, g and g + 1, are known surely to lie on either side of the
// root: every node at or below g then sends the search warmer and every node
// at or above g + 1 colder (the vapour pressure rises with the temperature,
// so the logarithms of the search equation fall monotonically across the
// nodes by far more than the margin), and the search ends at endOfGap[g].
// That holds while the pressure stays above the vapour pressure of every
// node the search may try above the root (the first one, 253.16 K, and
// then nodes within 60 K of the root). The pair is found by chord steps from a first guess: the previous
// results on this adiabat carried on in ln p (a parabola through the last
// three), or the dry adiabat. Anything
// unsure (a step within the margin, an unusual range, no pair after a few
// tries) runs the whole search.
float thermo::SaturatedAdiabat::temperatureAt(float p) {
    if (p <= 0.0f) return kNoValue;
    const SearchTree& tree = searchTree();
    const float q = 1000.0f / p;
    if (!(q >= 1.0e-6f && q <= 1.0e6f) || std::isnan(lnA_) || !tree.ordered) {
        const float t = fullSearch(a_, p);
        return float(double(t) - kC2K16);
    }
    const double lnQ = lnOfFloat(q, tree);  // q is a positive normal float here
    const double lnRatio = double(0.286f) * lnQ - lnA_;
    constexpr double kStep = 2.0 * double(kSearchBracket) / double(kSearchNodes);  // between nodes
    constexpr int kLastRank = int(kSearchNodes) - 1;
    auto gapOf = [&](double t) {
        const double x = (t - double(kSearchStart)) * (1.0 / kStep) + double(kSearchNodes / 2);
        if (std::isnan(x)) return int(kSearchNodes / 2);
        return x <= 0.0 ? 0 : x >= double(kLastRank) ? kLastRank : int(x);  // x > 0: truncation is floor
    };
    // How far apart the logarithms lie at the node of rank r, worked out in
    // double precision: the search's single-precision exponent may differ
    // from it by five roundings, 3e-7 of its size, which the test for a
    // sure step allows for.
    auto probe = [&](int r) {
        const double es = tree.esByRank[size_t(r)];
        const double e = -622.0 * es / (double(p) - es) * tree.kOverTByRank[size_t(r)];
        const double apart = e - tree.lnTByRank[size_t(r)] - lnRatio;
        return RankProbe{apart, std::fabs(apart) > kSignMargin + 3.5e-7 * std::fabs(e)};
    };
    double guess;
    if (known_ >= 2)  // on the parabola (a line, from two roots)
        guess = t0_ + (lnQ - lnQ_[0]) * (slope_ + (lnQ - lnQ_[1]) * curve_);
    else if (known_ == 1)
        guess = t0_ * (1.0 - 0.2 * (lnQ - lnQ_[0]));
    else {
        // One Newton step from the dry adiabat (where the logarithms differ
        // by the exponent alone), with the Clausius-Clapeyron slope of the
        // vapour pressure, L/Rv = 5417 K.
        const double dry = std::exp(-lnRatio);
        const float es = tree.esByRank[size_t(std::max(gapOf(dry), 1))];
        const double ws = 622.0 * es / (p - es), e = -2.6518986 * ws / dry;
        const double slope = e * (5417.0 / (dry * dry) * p / (p - es) - 1.0 / dry) - 1.0 / dry;
        guess = p - es > 0.0f && slope < 0.0 ? dry - e / slope : dry - 10.0;
    }
    int g = gapOf(guess);
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The nodes g and g + 1; none below the coldest or above the warmest.
        constexpr double kInf = std::numeric_limits<double>::infinity();
        const RankProbe lower = g >= 1 ? probe(g) : RankProbe{kInf, true};
        const RankProbe upper = g < kLastRank ? probe(g + 1) : RankProbe{-kInf, true};
        if (!lower.sure || !upper.sure) break;
        const double below = lower.apart, above = upper.apart;
        if (below > 0.0 && above < 0.0) {
            // The warmest node the search may try: the first one, or one within
            // 60 K (1024 nodes) above the root.
            const int top =
                std::min(std::max(g + 1 + int(kSearchNodes / 4), int(kSearchNodes / 2)), kLastRank);
            if (!(p - tree.esByRank[size_t(top)] > 0.0f)) break;
            const float t = tree.endOfGap[size_t(g)];
            // The next guess starts from where the root lies between the
            // two nodes, not from where the search ends.
            const double lo = tree.tByRank[size_t(g)], hi = g < kLastRank ? tree.tByRank[size_t(g + 1)] : lo;
            remember(lnQ, std::isfinite(below) && std::isfinite(above)
                              ? lo + (hi - lo) * below / (below - above)
                              : double(t));
            return float(double(t) - kC2K16);
        }
        // Both on one side: a chord step, at least one node on.
        int next = below > 0.0 ? g + 1 : g - 1;
        if (g >= 1 && g < kLastRank) {
            const double slope =
                (above - below) / (double(tree.tByRank[size_t(g + 1)]) - tree.tByRank[size_t(g)]);
            if (slope < 0.0) {
                const int chord = gapOf(double(tree.tByRank[size_t(g)]) - below / slope);
                next = below > 0.0 ? std::max(chord, g + 1) : std::min(chord, g - 1);
            }
        }
        g = next;
    }
    const float t = fullSearch(a_, p);
    remember(lnQ, double(t));
    return float(double(t) - kC2K16);
}

// Stipanuk (1973): temperature (deg C) at p on the saturated adiabat of OS
// value os (below 220 gets 273.16), by the search above.
float TSA(float os, float p) {
    if (p <= 0.0f) return kNoValue;
    return thermo::SaturatedAdiabat(os).temperatureAt(p);
}

// The saturated parcel at (p, T deg C) lifted (or lowered) to p2 (deg C).
float WETLIFT(float p, float t, float p2) { return TSA(OS(float(double(t) + kC2K16), p), p2); }

// Temperature (K) on the saturated adiabat of OS value os (K) at p: Newton
// steps X = (os - (OS(T) + 273.15))/(OS(T + 1) - OS(T)), at most 100; -9999.0
// when the step does not fall below 0.01 K. guess 0: built-in first guess.
float TMST(float os, float p, float guess) {
    const double a = os;
    double first = guess;
    if (guess == 0.0f) {
        const double warm = a - 270.0 > 0.0 ? a - 270.0 : 0.0;
        first = (a - 0.5 * std::pow(warm, 1.05)) * std::pow(0.001 * p, 0.2);
    }
    double t = first - kC2K15;
    for (int step = 0; step < 100; ++step) {
        const double os0 = OS(float(t), p);
        const double slope = double(OS(float(t + 1.0), p)) - os0;
        if (slope == 0.0 || !std::isfinite(slope)) return kNoValue;
        const double x = (a - (os0 + kC2K15)) / slope;
        if (!std::isfinite(x)) return kNoValue;
        t += x;
        if (std::fabs(x) < 0.01) return float(t + kC2K15);
    }
    return kNoValue;
}

// Temperature (K) at 1000 hPa on the saturated adiabat through (T, p).
float THWC(float p, float t) { return TMST(float(double(OS(t, p)) + kC2K15), 1000.0f, 0.0f); }

// Wobus function (deg C), polynomial fits on either side of 20 deg C.
float WOBUS(float t) {
    const double x = double(t) - 20.0;
    if (x <= 0.0) {
        const double pol =
            1.0 + x * (-0.008841661 +
                       x * (0.00014714143 + x * (-9.671988e-07 + x * (-3.260722e-08 - 3.8598072e-10 * x))));
        return float(15.13 / std::pow(pol, 4));
    }
    const double pol =
        1.0 +
        x * (0.0036182988 +
             x * (-1.3603273e-05 +
                  x * (4.961892e-07 +
                       x * (-6.1059366e-09 + x * (3.940155e-11 + x * (-1.258813e-13 + 1.668828e-16 * x))))));
    return float(29.93 / std::pow(pol, 4) + 0.96 * x - 14.8);
}

// WOBUS with t above 120 made Celsius (273.15) and written back.
float WOBF(float& t) {
    if (t > 120.0f) t = float(t - kC2K15);
    return WOBUS(t);
}

// Temperature (deg C) at p on the Wobus saturated adiabat whose 1000-hPa
// temperature is thetaM (deg C): secant iteration on the Wobus identity with
// the dry exponent 0.28541. Returns when the correction is within 0.1 K;
// -9999.0 when that does not happen within 100 passes.
float SATLFT(float p, float thetaM) {
    if (p == 1000.0f) return thetaM;
    if (p <= 0.0f) return kNoValue;
    const double pw = std::pow(0.001 * p, 0.28541);
    float thm = thetaM;
    double t1 = (double(thetaM) + kC2K15) * pw - kC2K15;
    float t1f = float(t1);
    double e1 = double(WOBF(t1f)) - WOBF(thm);
    double rate = 1.0;
    for (int pass = 0; pass < 100; ++pass) {
        const double t2 = t1 - e1 * rate;
        float e2f = float((t2 + kC2K15) / pw - kC2K15);
        float t2f = float(t2);
        double e2 = double(e2f) + WOBF(t2f) - WOBF(e2f) - thetaM;
        const double eor = e2 * rate;
        if (!std::isfinite(eor)) return kNoValue;
        if (std::fabs(eor) <= 0.1) return float(t2 - eor);
        if (e2 == e1) return kNoValue;
        rate = (t2 - t1) / (e2 - e1);
        t1 = t2;
        e1 = e2;
    }
    return kNoValue;
}

// Wet-bulb potential temperature (deg C) by the Wobus method: theta -
// WOBUS(theta) + WOBUS(TL), TL the empirical LCL temperature; T, Td in K.
float THW(float t, float p, float td) {
    const double tc = double(t) - kC2K16, tdc = double(td) - kC2K16;
    const double theta = (tc + kC2K15) * std::pow(1000.0 / p, core::kKappa) - kC2K16;
    const double d = tc - tdc;
    const double tl = tc - d * (1.2185 + 0.001278 * tc + d * (-0.00219 + 1.173e-05 * d - 5.2e-06 * tc));
    return float(theta - WOBUS(float(theta)) + WOBUS(float(tl)));
}

// Pseudo-adiabatic lapse rate dT/dp (K/Pa), AMS Glossary of Meteorology, with
// Rd = 287.0586, eps = 0.01801528/0.0289645 (molar masses of water and dry
// air), cp = 1005.7 and L = 2501000 - 2370 Tc (J/kg):
// (Rd T/p + eps L e/p^2)/(cp + eps^2 L^2 e/(Rd p T^2)).
// p in Pa; T add-below-120 (273.16); e = VP(T, 1) brought from hPa to Pa.
float PMALRRHS(float p, float t) {
    const double tk = toKelvinBelow(t);
    if (p <= 0.0f || tk <= 0.0) return kNoValue;
    const double tc = tk - kC2K16;
    const double pp = p;
    const double l = 2501000.0 - 2370.0 * tc;
    const double e = 100.0 * double(VP(float(tk), 1));
    const double num = 287.0586 * tk / pp + 0.01801528 * l * e / (0.0289645 * pp * pp);
    const double den = 1005.7 + 0.01801528 * l * l * e / (13.3678408625 * pp * tk * tk);
    return float(num / den);
}

}  // namespace kest
