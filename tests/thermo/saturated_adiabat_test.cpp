// Following one saturated adiabat through many pressures, as the parcel
// engine does: every temperature must be the one TSA's twelve halvings give,
// however the pressures come (small steps up, large steps, downward, jumps),
// and must lie within the search's last half-step of the true root of
// Stipanuk's (1973) equation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "thermo/adiabats.h"
#include "thermo/reference_formulas.h"
#include "thermo/saturated_adiabat.h"

namespace kest {
namespace {

// Nordquist (1973) vapour pressure (hPa) as Stipanuk's search uses it.
double nordquist(double tk) {
    return std::pow(10.0, 23.832241 - 5.02808 * std::log10(tk) -
                              1.3816e-7 * std::pow(10.0, 11.344 - 0.0303998 * tk) +
                              8.1328e-3 * std::pow(10.0, 3.49149 - 1302.8844 / tk) - 2949.076 / tk);
}

// Stipanuk (1973): the temperature (K) at p whose theta exp(2.6518986 ws/T)
// is the adiabat's value a (K), in double precision by bisection.
double stipanukRoot(double a, double p) {
    return ref::bisect(
        [&](double tk) {
            const double es = nordquist(tk);
            const double ws = 622.0 * es / (p - es);
            return a * std::exp(-2.6518986 * ws / tk) - tk * std::pow(1000.0 / p, 0.286);
        },
        100.0, p < 150.0 ? 260.0 : 330.0);  // colder than where es nears p
}

// Stipanuk's search as published, step by step in single precision: twelve
// halvings of a 120 K bracket around 253.16 K, the vapour pressure worked
// out at every step. Degrees Celsius out, as TSA.
float publishedSearch(float os, float p) {
    const float a = os < 220.0f ? float(double(os) + 273.16) : os;
    float tg = 253.16f, d = 120.0f;
    for (int pass = 0; pass < 12; ++pass) {
        d *= 0.5f;
        const float l10 = 23.832241f - 5.02808f * std::log10(tg) -
                          1.3816e-7f * std::exp(2.3025851f * (11.344f - 0.0303998f * tg)) +
                          8.1328e-3f * std::exp(2.3025851f * (3.49149f - 1302.8844f / tg)) - 2949.076f / tg;
        const float es = std::exp(2.3025851f * l10);
        const float ws = 622.0f * es / (p - es);
        const float x = a * std::exp(-2.6518986f * ws / tg) - tg * std::pow(1000.0f / p, 0.286f);
        if (std::fabs(x) < 1.0e-7f) break;
        tg += x >= 0.0f ? d : -d;
    }
    return float(double(tg) - 273.16);
}

bool adiabatSameBits(float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; }

struct Walk {
    const char* name;
    float os;              // deg C (OS values below 220 get 273.16)
    std::vector<float> p;  // hPa, in the order they are asked for
};

std::vector<float> adiabatSteps(float from, float to, float step) {
    std::vector<float> p;
    for (float x = from; step > 0 ? x <= to : x >= to; x += step) p.push_back(x);
    return p;
}

TEST(SaturatedAdiabat, FollowingAnAdiabatGivesTheSearchesOwnTemperatures) {
    std::vector<float> jumps;
    for (int k = 0; k < 300; ++k) jumps.push_back(100.0f + float((k * 577) % 950) + 0.37f * float(k % 7));
    const std::vector<Walk> walks = {
        {"tropical parcel, 1 hPa steps up", 40.0f, adiabatSteps(1010.0f, 100.0f, -1.0f)},
        {"tropical parcel, 25 hPa steps up", 40.0f, adiabatSteps(1000.0f, 100.0f, -25.0f)},
        {"mid-latitude parcel, uneven steps up", 15.0f, adiabatSteps(950.0f, 150.0f, -13.7f)},
        {"cold parcel, 1 hPa steps up", -20.0f, adiabatSteps(900.0f, 200.0f, -1.0f)},
        {"warm adiabat, downward", 55.0f, adiabatSteps(200.0f, 1050.0f, 7.3f)},
        {"stratospheric air, 0.1 hPa steps", 400.0f, adiabatSteps(120.0f, 80.0f, -0.1f)},
        {"OS given in kelvin", 300.0f, adiabatSteps(1000.0f, 200.0f, -10.0f)},
        {"jumps about", 25.0f, jumps},
    };
    for (const Walk& w : walks) {
        thermo::SaturatedAdiabat adiabat(w.os);
        const double a = w.os < 220.0f ? double(w.os) + 273.16 : w.os;
        int wrong = 0, far = 0;
        for (float p : w.p) {
            const float t = adiabat.temperatureAt(p);
            const float expected = publishedSearch(w.os, p);
            if (!adiabatSameBits(t, expected) && ++wrong <= 3)
                ADD_FAILURE() << w.name << " at " << p << " hPa: " << t << " against " << expected;
            if (!adiabatSameBits(TSA(w.os, p), expected) && ++wrong <= 3)
                ADD_FAILURE() << w.name << ": TSA at " << p << " hPa: " << TSA(w.os, p) << " against "
                              << expected;
            // The last halving step is 120/4096 K; single precision adds a hair.
            const double root = stipanukRoot(a, p) - 273.16;
            if (std::fabs(t - root) > 0.0296 && ++far <= 3)
                ADD_FAILURE() << w.name << " at " << p << " hPa: " << t << " C, the root is " << root << " C";
        }
        EXPECT_EQ(wrong, 0) << w.name;
        EXPECT_EQ(far, 0) << w.name;
    }
}

TEST(SaturatedAdiabat, UnusualInputsAnswerAsTheSearchDoes) {
    // Beyond the ordinary range (huge OS values, pressures far beyond the
    // atmosphere's, a vapour pressure above the pressure) the answer is
    // still that of the published search, and zero pressure is missing.
    struct Case {
        float os, p;
    };
    for (const Case c : {Case{9.9e31f, 500.0f}, Case{-9.9e31f, 500.0f}, Case{-273.16f, 500.0f},
                         Case{60.0f, 30.0f}, Case{90.0f, 50.0f}, Case{20.0f, 1.0e-3f}, Case{20.0f, 5.0e9f},
                         Case{-100.0f, 1000.0f}, Case{150.0f, 1000.0f}}) {
        thermo::SaturatedAdiabat adiabat(c.os);
        EXPECT_TRUE(adiabatSameBits(adiabat.temperatureAt(c.p), publishedSearch(c.os, c.p)))
            << c.os << " at " << c.p << ": " << adiabat.temperatureAt(c.p) << " against "
            << publishedSearch(c.os, c.p);
    }
    thermo::SaturatedAdiabat adiabat(20.0f);
    EXPECT_EQ(adiabat.temperatureAt(0.0f), -9999.0f);
    EXPECT_EQ(adiabat.temperatureAt(-5.0f), -9999.0f);
}

}  // namespace
}  // namespace kest
