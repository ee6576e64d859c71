// CAPE, CIN and profile refinement on columns whose buoyancy is known in
// closed form: the environment's potential temperature is set by Poisson's
// equation (kappa 0.286) a given amount above or below the parcel's, so the
// integral g (theta_p - theta_e)/theta_e dz is summed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "thermo/adiabats.h"
#include "thermo/parcel_energy.h"
#include "thermo/reference_formulas.h"

namespace kest {
namespace {

// Temperature (deg C) at p whose potential temperature (deg C, kappa 0.286,
// 273.16 offset) is theta.
float tempOfTheta(double theta, double p) {
    return float((theta + 273.16) * std::pow(p / 1000.0, 0.286) - 273.16);
}

TEST(ParcelEnergy, IntposHalvesDeepLayers) {
    std::vector<float> a(16), b(16), c(16);
    a[0] = 0.0f;
    a[1] = 1000.0f;
    b[0] = 1000.0f;
    b[1] = 900.0f;
    c[0] = 20.0f;
    c[1] = 10.0f;
    int n = 2;
    INTPOS(300.0f, a.data(), b.data(), c.data(), n, 16);
    ASSERT_EQ(n, 5);
    const float wantA[] = {0, 250, 500, 750, 1000}, wantB[] = {1000, 975, 950, 925, 900},
                wantC[] = {20, 17.5f, 15, 12.5f, 10};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(a[size_t(i)], wantA[i]);
        EXPECT_FLOAT_EQ(b[size_t(i)], wantB[i]);
        EXPECT_FLOAT_EQ(c[size_t(i)], wantC[i]);
    }
    // Never inserts where a decreases; a step that is not positive inserts
    // nothing (it would otherwise never end); the capacity is never passed.
    a[0] = 1000.0f;
    a[1] = 0.0f;
    n = 2;
    INTPOS(300.0f, a.data(), b.data(), c.data(), n, 16);
    EXPECT_EQ(n, 2);
    a[0] = 0.0f;
    a[1] = 1000.0f;
    INTPOS(0.0f, a.data(), b.data(), c.data(), n, 16);
    EXPECT_EQ(n, 2);
    INTPOS(-5.0f, a.data(), b.data(), c.data(), n, 16);
    EXPECT_EQ(n, 2);
    INTPOS(1.0f, a.data(), b.data(), c.data(), n, 3);
    EXPECT_EQ(n, 3);
}

TEST(ParcelEnergy, IntposHalvesTheLowerPartFirstAndStopsAtItsCapacity) {
    // Heights 0, 1000, 1100 with a 300 m step: the first layer is halved
    // (500), its lower half again (250), then its upper half (750); the
    // 100 m layer above is left alone. With less room the insertions stop
    // where the room runs out, in that order, and the rest stays as it was.
    struct Case {
        int capacity;
        std::vector<float> heights;
    };
    for (const Case& k :
         {Case{16, {0, 250, 500, 750, 1000, 1100}}, Case{6, {0, 250, 500, 750, 1000, 1100}},
          Case{5, {0, 250, 500, 1000, 1100}}, Case{4, {0, 500, 1000, 1100}}, Case{3, {0, 1000, 1100}}}) {
        std::vector<float> a = {0.0f, 1000.0f, 1100.0f}, b = {1000.0f, 900.0f, 890.0f},
                           c = {20.0f, 10.0f, 9.0f};
        a.resize(16);
        b.resize(16);
        c.resize(16);
        int n = 3;
        INTPOS(300.0f, a.data(), b.data(), c.data(), n, k.capacity);
        ASSERT_EQ(n, int(k.heights.size())) << k.capacity;
        for (int i = 0; i < n; ++i) {
            const float h = k.heights[size_t(i)];
            EXPECT_FLOAT_EQ(a[size_t(i)], h) << k.capacity << " " << i;
            // b and c are linear in the height on each original layer.
            EXPECT_NEAR(b[size_t(i)], h <= 1000.0f ? 1000.0f - 0.1f * h : 890.0f, 1e-3f)
                << k.capacity << " " << i;
            EXPECT_NEAR(c[size_t(i)], h <= 1000.0f ? 20.0f - 0.01f * h : 9.0f, 1e-4f)
                << k.capacity << " " << i;
        }
    }
}

// A lower segment from 1000 to 900 hPa in 30 equal height steps over depth
// h, the environment's theta delta above the parcel's theta of 20 C; the LCL
// and LFC at the top point. CIN = -g delta/(theta_e + 273.15) h.
float dryCin(double h, double delta) {
    const int n = 31;
    std::vector<float> p(n), z(n), t(n);
    for (int i = 0; i < n; ++i) {
        p[size_t(i)] = float(1000.0 - 100.0 * i / (n - 1));
        z[size_t(i)] = float(h * i / (n - 1));
        t[size_t(i)] = tempOfTheta(20.0 + delta, p[size_t(i)]);
    }
    return NEGAREA(900.0f, z[n - 1], 900.0f, z[n - 1], t[n - 1], 20.0f, OS(t[n - 1], 900.0f), p.data(),
                   z.data(), t.data(), n);
}

TEST(ParcelEnergy, CinClamps) {
    const double perMetre = 9.8 * 3.0 / (23.0 + 273.15);
    // -300 J/kg stays -300, and -600 stays -600 (a strong cap is not shown
    // as a moderate one); -0.5 is reported as -1.0.
    EXPECT_NEAR(dryCin(300.0 / perMetre, 3.0), -300.0, 1.0);
    EXPECT_NEAR(dryCin(600.0 / perMetre, 3.0), -600.0, 2.0);
    EXPECT_EQ(dryCin(0.5 / perMetre, 3.0), -1.0f);
    // A parcel warmer than the environment has no inhibition at all.
    EXPECT_EQ(dryCin(3000.0, -3.0), -1.0f);
}

// An upper segment from 200 to 100 hPa (LFC at 200 hPa, 30 steps of 100 m)
// for a parcel whose saturated adiabat has OS value 50 C: at these
// temperatures (below -65 C) it holds almost no vapour and keeps theta 50 C.
// The environment's theta (deg C) at each point is given.
float cape(const std::vector<double>& thetaEnv, std::vector<float>* zOut = nullptr) {
    const int n = int(thetaEnv.size());
    std::vector<float> p(static_cast<size_t>(n)), z(p.size()), t(p.size());
    for (int i = 0; i < n; ++i) {
        p[size_t(i)] = float(200.0 - 100.0 * i / (n - 1));
        z[size_t(i)] = float(12000.0 + 100.0 * i);
        t[size_t(i)] = tempOfTheta(thetaEnv[size_t(i)], p[size_t(i)]);
    }
    if (zOut) *zOut = z;
    return POSAREA(p[0], -9999.0f, t[0], -9999.0f, z[0], -999.9f, 50.0f, p.data(), z.data(), t.data(), n);
}

TEST(ParcelEnergy, CapeOverBuoyantBands) {
    // Buoyant by 4 K, then 4 K colder, then buoyant again by 2 K: the area
    // above the equilibrium level counts too, since the integral runs to the
    // top of the segment.
    std::vector<double> th(31);
    for (int i = 0; i < 31; ++i) th[size_t(i)] = i < 10 ? 46.0 : i < 20 ? 54.0 : 48.0;
    std::vector<float> z;
    const float got = cape(th, &z);
    double sum = 0.0;
    for (int k = 0; k + 1 < 31; ++k) {
        const double me = 0.5 * (th[size_t(k)] + th[size_t(k + 1)]);
        if (50.0 > me) sum += (50.0 - me) / (me + 273.15) * (z[size_t(k + 1)] - z[size_t(k)]);
    }
    EXPECT_NEAR(got, 9.8 * sum, 9.8 * sum * 0.03);
    // Warmer everywhere: every layer counts.
    std::vector<double> warm(31, 45.0);
    EXPECT_NEAR(cape(warm), 9.8 * 5.0 / (45.0 + 273.15) * 3000.0, 9.8 * 5.0 / 318.15 * 3000.0 * 0.03);
    // Nowhere warmer: -1.0.
    std::vector<double> cold(31, 60.0);
    EXPECT_EQ(cape(cold), -1.0f);
}

TEST(ParcelEnergy, EnergyGuardsAndTheLclBelowTheFirstLevel) {
    // A cold high column: levels 250 ... 150 hPa, heights 130 m per hPa.
    // The parcel starts at 250 hPa with the environment's theta of 40 C; its
    // LCL lies at 245 hPa, between the parcel and the next level, and its LFC
    // at 200 hPa. Between them the environment's theta is 41 C; the parcel,
    // on the saturated adiabat through the LFC (so cold it is almost dry),
    // keeps theta 40 C. The inhibition is -g (theta_e - 40)/(theta_e + 273.15)
    // integrated over height from the parcel, theta_e going linearly from 40
    // at 250 hPa to 41 at 240 hPa (the environment's own 40.5 at the LCL, not
    // the parcel's 40) and back to 40 at the LFC.
    const int n = 11;
    float p[n], z[n], t[n];
    auto zOf = [](double pp) { return float(10000.0 + 130.0 * (250.0 - pp)); };
    for (int i = 0; i < n; ++i) {
        p[i] = 250.0f - 10.0f * i;
        z[i] = zOf(p[i]);
        t[i] = tempOfTheta(p[i] < 245.0f && p[i] > 200.0f ? 41.0 : 40.0, p[i]);
    }
    const float parcelT = tempOfTheta(40.0, 250.0);
    const float lclT = tempOfTheta(40.0, 245.0);
    float lfcT = tempOfTheta(40.0, 200.0);
    float cape = 0.0f, cin = 0.0f, mpl = 123.0f;
    ENERGY(250.0f, parcelT, z[0], 245.0f, lclT, zOf(245.0), 200.0f, -9999.0f, lfcT, -9999.0f, zOf(200.0),
           -999.9f, p, t, z, n, cape, cin, mpl);
    double want = 0.0;
    const double z250 = zOf(250.0), z240 = zOf(240.0), z210 = zOf(210.0), z200 = zOf(200.0);
    for (double zz = z250; zz < z200; zz += 1.0) {
        const double zm = zz + 0.5;
        const double th = zm < z240   ? 40.0 + (zm - z250) / (z240 - z250)
                          : zm < z210 ? 41.0
                                      : 41.0 - (zm - z210) / (z200 - z210);
        want -= 9.8 * (th - 40.0) / (th + 273.15);
    }
    EXPECT_NEAR(cin, want, std::fabs(want) * 0.08);
    EXPECT_EQ(mpl, 9.9e31f);  // no equilibrium level: never used up inside the sounding

    // No LFC: CAPE -1, CIN 1, the maximum parcel level left alone; an LFC
    // temperature above 200 is still made Celsius in place.
    mpl = 123.0f;
    float lfcK = 250.0f;
    ENERGY(250.0f, parcelT, z[0], 245.0f, lclT, zOf(245.0), -9999.0f, -9999.0f, lfcK, -9999.0f, -999.9f,
           -999.9f, p, t, z, n, cape, cin, mpl);
    EXPECT_EQ(cape, -1.0f);
    EXPECT_EQ(cin, 1.0f);
    EXPECT_EQ(mpl, 123.0f);
    EXPECT_NEAR(lfcK, 250.0 - 273.16, 1e-4);
    // A parcel within 2 hPa of its LFC has CIN 1.0.
    float lfc2 = tempOfTheta(40.0, 248.5);
    ENERGY(250.0f, parcelT, z[0], 249.0f, lclT, zOf(249.0), 248.5f, -9999.0f, lfc2, -9999.0f, zOf(248.5),
           -999.9f, p, t, z, n, cape, cin, mpl);
    EXPECT_EQ(cin, 1.0f);
}

}  // namespace
}  // namespace kest
