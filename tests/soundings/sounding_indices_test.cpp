// The sounding index routines on profiles whose indices are worked out by
// hand or from published formulas coded here independently.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/log.h"
#include "reference_parcel.h"
#include "soundings/sounding_indices.h"

namespace kest {
namespace {

constexpr float M = kProfileMissing;

// A profile of up to 200 levels, columns filled with the missing value.
struct IndexColumn {
    std::vector<float> P, T, TD, DIR, SPD, Z;
    explicit IndexColumn(size_t n) : P(n, M), T(n, M), TD(n, M), DIR(n, M), SPD(n, M), Z(n, M) {}
    int32_t n() const { return int32_t(P.size()); }
    SoundingIndexSet indices(const ParcelResultSet& parcel = {}) const {
        SoundingIndexSet s;
        SOUNDINGPARMS(P.data(), T.data(), TD.data(), DIR.data(), SPD.data(), Z.data(), n(), parcel, s);
        return s;
    }
};

// ---- Storm motion, helicity and composites ----

// Z = 250 + 500 k up to 16750 m, v = 0, u = 0.002 z: grid winds are u = j at
// 500 j m, so UM = 6.5, the shear (18 - 1.5, 0) and the motions (6.5, -+7.5).
TEST(StormIndices, LinearShearProfileWorkedByHand) {
    std::vector<float> Z, U, V, PW;
    for (int k = 0; k <= 33; ++k) {
        Z.push_back(250.0f + 500.0f * float(k));
        U.push_back(0.002f * Z.back());
        V.push_back(0.0f);
        PW.push_back(1000.0f - 25.0f * float(k));
    }
    StormIndices s;
    SOUNDINGHLCYBRS(Z[0], PW.data(), U.data(), V.data(), Z.data(), int32_t(Z.size()), 2000.0f, 500.0f, s);
    struct Case {
        const char* name;
        float got, want, tol;
    } cases[] = {
        {"BRSHEAR", s.BRSHEAR, 33.0f, 1e-3f}, {"BSHRDIR", s.BSHRDIR, 270.0f, 1e-3f},
        {"BSHRSPD", s.BSHRSPD, 33.0f, 1e-3f}, {"RMDIR", s.RMDIR, 319.086f, 0.01f},  // atan2(6.5, -7.5) + 180
        {"RMSPD", s.RMSPD, 9.9247f, 0.001f},                                        // sqrt(6.5^2 + 7.5^2)
        {"LMDIR", s.LMDIR, 220.914f, 0.01f},  {"LMSPD", s.LMSPD, 9.9247f, 0.001f},
        {"SRHRM", s.SRHRM, 120.0f, 1e-3f},                                          // 16 layers x 7.5
        {"SRHLM", s.SRHLM, -120.0f, 1e-3f},   {"SRH2RM", s.SRH2RM, 252.0f, 1e-3f},  // 372 - 120
        {"SRH2LM", s.SRH2LM, 492.0f, 1e-3f},                                        // 372 + 120
        {"BRN", s.BRN, 60.606f, 0.001f},                                            // 2000 / 33
        {"EHI", s.EHI, 1.5f, 1e-4f},                                                // 120 x 2000 / 160000
        {"SCP", s.SCP, 1.98f, 1e-4f},                                               // 2 x 1.2 x 33/40
        {"STP", s.STP, 1.44f, 1e-4f},                                               // 2 x 1.2 x 12/20 x 1.0
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, c.tol) << c.name;
}

// Degenerate wind profiles leave the values that cannot be formed missing,
// never NaN.
TEST(StormIndices, DegenerateProfilesGiveMissingValues) {
    // Constant wind: no shear at all.
    std::vector<float> Z, U, V, PW;
    for (int k = 0; k < 20; ++k) {
        Z.push_back(100.0f + 600.0f * float(k));
        U.push_back(10.0f);
        V.push_back(5.0f);
        PW.push_back(1000.0f - 40.0f * float(k));
    }
    StormIndices s;
    SOUNDINGHLCYBRS(Z[0], PW.data(), U.data(), V.data(), Z.data(), 20, 2000.0f, 500.0f, s);
    EXPECT_FLOAT_EQ(s.BRSHEAR, 0.0f);
    for (float x : {s.RMDIR, s.RMSPD, s.LMDIR, s.LMSPD, s.SRHRM, s.SRHLM, s.SRH2RM, s.SRH2LM, s.BRN, s.EHI,
                    s.SCP, s.STP})
        EXPECT_EQ(x, M);

    // Wind back to its ground value at the top: BRSHEAR 0 but a shear in
    // between: storm motions exist, BRN cannot be formed.
    for (int k = 0; k < 20; ++k) U[size_t(k)] = k < 10 ? 2.0f * float(k) : 2.0f * float(19 - k);
    U[19] = U[0];
    SOUNDINGHLCYBRS(Z[0], PW.data(), U.data(), V.data(), Z.data(), 20, 2000.0f, 500.0f, s);
    EXPECT_FLOAT_EQ(s.BRSHEAR, 0.0f);
    EXPECT_NE(s.RMSPD, M);
    EXPECT_EQ(s.BRN, M);
    EXPECT_FALSE(std::isnan(s.EHI));

    // A profile ending below 6 km above its first level: no 0-6 km
    // difference, so no STP.
    std::vector<float> z2, u2, v2, p2;
    for (int k = 0; k < 10; ++k) {
        z2.push_back(300.0f + 500.0f * float(k));
        u2.push_back(0.003f * z2.back());
        v2.push_back(0.0f);
        p2.push_back(1000.0f - 50.0f * float(k));
    }
    SOUNDINGHLCYBRS(z2[0], p2.data(), u2.data(), v2.data(), z2.data(), 10, 2000.0f, 500.0f, s);
    EXPECT_NE(s.SRHRM, M);
    EXPECT_EQ(s.STP, M);
    EXPECT_FALSE(std::isnan(s.STP));
}

// ---- Layer winds ----

TEST(LayerWinds, BulkDifferenceAndMeanAndCorfidi) {
    // 10 m/s from 270 at the ground, 5 m/s from 270 at 3 km.
    const float Z[] = {0.0f, 1500.0f, 3000.0f};
    const float U[] = {10.0f, 7.5f, 5.0f};
    const float V[] = {0.0f, 0.0f, 0.0f};
    float d = 0.0f, s = 0.0f;
    SOUNDINGTHWIND(0.0f, 3.0f, 0.0f, Z, U, V, 3, d, s);
    EXPECT_NEAR(d, 90.0f, 1e-3f);
    EXPECT_NEAR(s, -5.0f, 1e-4f);
    // Not covered: the profile ends below 6 km.
    SOUNDINGTHWIND(0.0f, 6.0f, 3.0f, Z, U, V, 3, d, s);
    EXPECT_EQ(s, 99999.0f);
    EXPECT_EQ(d, 99999.0f);
    // Mean of a wind linear in height over 1-2 km: its value at 1.5 km.
    SOUNDINGAVWIND(0.0f, 2.0f, 1.0f, Z, U, V, 3, d, s);
    EXPECT_NEAR(s, 7.5f, 1e-4f);
    EXPECT_NEAR(d, 270.0f, 1e-3f);

    const float PW[] = {1000.0f, 850.0f, 700.0f, 500.0f, 300.0f};
    const float u4[] = {1.0f, 4.0f, 8.0f, 16.0f, 24.0f};
    const float v4[] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    SOUNDINGCORFIDI(PW, u4, v4, 5, d, s);
    EXPECT_NEAR(s, 9.0f, 1e-4f);  // (4 + 8 + 16 + 24) / 4 - 4
    const float same[] = {5.0f, 5.0f, 5.0f, 5.0f, 5.0f};
    SOUNDINGCORFIDI(PW, same, v4, 5, d, s);
    EXPECT_NEAR(s, 0.0f, 1e-6f);
    // Without a 300 hPa wind there is no Corfidi vector.
    SOUNDINGCORFIDI(PW, u4, v4, 4, d, s);
    EXPECT_EQ(s, M);
    EXPECT_EQ(d, M);
}

// ---- Stability indices ----

// P1, then 850 15/10, 700 5/-5, 500 -15/-25, 300 -40/-50.
IndexColumn stabilityColumn(float p1, float t1, float td1) {
    IndexColumn c(5);
    const float P[] = {p1, 850.0f, 700.0f, 500.0f, 300.0f};
    const float T[] = {t1, 15.0f, 5.0f, -15.0f, -40.0f};
    const float TD[] = {td1, 10.0f, -5.0f, -25.0f, -50.0f};
    for (size_t i = 0; i < 5; ++i) {
        c.P[i] = P[i];
        c.T[i] = T[i];
        c.TD[i] = TD[i];
        c.Z[i] = 1000.0f * float(i);
    }
    return c;
}

TEST(StabilityIndices, ReferenceLevelByFirstPressure) {
    // At 800 hPa, ln p between 850 and 700: f = ln(800/850) / ln(700/850).
    const double f = std::log(800.0 / 850.0) / std::log(700.0 / 850.0);
    const float t800 = float(15.0 - 10.0 * f), td800 = float(10.0 - 15.0 * f);
    struct Case {
        float p1;
        float k, vt, ct, tt;
    } cases[] = {
        {1000.0f, 30.0f, 30.0f, 25.0f, 55.0f},
        {905.0f, 30.0f, 30.0f, 25.0f, 55.0f},
        {899.0f, t800 + td800 + 15.0f - 10.0f, t800 + 15.0f, td800 + 15.0f, t800 + td800 + 30.0f},
        {799.0f, M, M, M, M},
    };
    for (const auto& c : cases) {
        const IndexColumn col = stabilityColumn(c.p1, 20.0f, 12.0f);
        float k = 0.0f, tt = 0.0f, ct = 0.0f, vt = 0.0f, sh = 0.0f;
        SOUNDINGK(col.P.data(), col.T.data(), col.TD.data(), 5, k);
        SOUNDINGTOTALS(col.P.data(), col.T.data(), col.TD.data(), 5, tt, ct, vt);
        SOUNDINGSHOWAL(col.P.data(), col.T.data(), col.TD.data(), 5, sh);
        EXPECT_NEAR(k, c.k, 1e-3f) << c.p1;
        EXPECT_NEAR(vt, c.vt, 1e-3f) << c.p1;
        EXPECT_NEAR(ct, c.ct, 1e-3f) << c.p1;
        EXPECT_NEAR(tt, c.tt, 1e-3f) << c.p1;
        if (c.p1 < 800.0f) {
            EXPECT_EQ(sh, M);
        }
    }
}

// A sounding whose top lies at 550 hPa has no K index.
TEST(StabilityIndices, TopBelow500GivesNoKIndex) {
    IndexColumn c = stabilityColumn(1000.0f, 20.0f, 12.0f);
    c.P[3] = 600.0f;
    c.P[4] = 550.0f;
    float k = 0.0f;
    SOUNDINGK(c.P.data(), c.T.data(), c.TD.data(), 5, k);
    EXPECT_EQ(k, M);
}

// Showalter and the lifted index lift their parcels along the drawn parcel
// curve: compared with an independent pseudo-adiabat (the Stipanuk adiabats
// lie within a kelvin of it here).
TEST(StabilityIndices, ShowalterAndLiftedFollowThePseudoAdiabat) {
    const IndexColumn c = stabilityColumn(1000.0f, 25.0f, 20.0f);
    const SoundingIndexSet s = c.indices();
    EXPECT_NEAR(s.SHWLTR, -15.0 - test::referenceParcelAt(850.0, 15.0, 10.0, 500.0), 1.0);
    EXPECT_NEAR(s.LIFTED, -15.0 - test::referenceParcelAt(1000.0, 25.0, 20.0, 500.0), 1.0);
    // The index set takes the temperature column as given: K from T.
    EXPECT_NEAR(s.KINDEX, 30.0f, 1e-3f);
}

TEST(StabilityIndices, LiftedMissingWithout500hPa) {
    IndexColumn c = stabilityColumn(1000.0f, 25.0f, 20.0f);
    for (size_t i = 0; i < 5; ++i) c.P[i] = 1000.0f - 50.0f * float(i);  // 1000 ... 800
    EXPECT_EQ(c.indices().LIFTED, M);
}

// Winds of 20 kt from 200 at 850 and 25 kt from 260 at 500 over TD850 10 and
// TT 55: 120 + 120 + 2 x 20 + 25 + 125 (sin(60 x 0.017) + 0.2), the speeds
// passing through m/s (x 0.5144) and back (x 1.9425).
TEST(StabilityIndices, SweatThroughTheIndexSet) {
    IndexColumn c = stabilityColumn(1000.0f, 25.0f, 20.0f);
    c.DIR[1] = 200.0f;
    c.SPD[1] = 20.0f;
    c.DIR[3] = 260.0f;
    c.SPD[3] = 25.0f;
    const double k = 0.5144 * 1.9425;
    const double want = 120.0 + 120.0 + 2.0 * 20.0 * k + 25.0 * k + 125.0 * (std::sin(60.0 * 0.017) + 0.2);
    EXPECT_NEAR(c.indices().SWEATX, want, 0.01);
    EXPECT_NEAR(want, 436.46, 0.01);
    // A 500 hPa wind from 200 degrees gives no shear term.
    c.DIR[3] = 200.0f;
    EXPECT_NEAR(c.indices().SWEATX, 120.0 + 120.0 + 2.0 * 20.0 * k + 25.0 * k, 0.01);
}

// ---- Energy, updraft and level diagnostics ----

TEST(EnergyIndices, HailSizeAndDValues) {
    EXPECT_NEAR(SOUNDINGHAILSIZ(30.0f), 4.2231f, 1e-4f);
    struct Case {
        float t, td, d;
    } cases[] = {{-10.0f, -12.0f, -6.0f}, {-15.0f, -15.5f, 11.0f}, {20.0f, 5.0f, -14.9f}};
    for (const auto& c : cases)
        EXPECT_NEAR(soundings::soundingDValue(c.t, c.td), c.d, 1e-4f) << c.t << " " << c.td;

    // Sign changes between levels 2 and 3 (-6 -> 11) and 3 and 4 (11 -> -14.9).
    const float Z[] = {0.0f, 1000.0f, 2000.0f, 3000.0f};
    const float T[] = {10.0f, -10.0f, -15.0f, -20.0f};
    const float TD[] = {0.0f, -12.0f, -15.5f, -25.0f};
    float dvalz[4] = {M, M, M, M};
    SOUNDINGDVALUE(0.0f, Z, T, TD, 4, dvalz);
    EXPECT_NEAR(dvalz[0], 1000.0f + 1000.0f * 6.0f / 17.0f, 0.01f);
    EXPECT_NEAR(dvalz[1], 2000.0f + 1000.0f * 11.0f / 25.9f, 0.01f);
    EXPECT_EQ(dvalz[2], M);
}

TEST(EnergyIndices, FreezingLevel) {
    const float P[] = {1000.0f, 850.0f};
    const float Z[] = {100.0f, 1500.0f};
    const float T[] = {10.0f, -10.0f};
    float frzp = M, frzlvl = M;
    SOUNDINGFRZLEV(100.0f, P, Z, T, 2, frzp, frzlvl);
    EXPECT_NEAR(frzlvl, 700.0f, 1e-3f);
    EXPECT_NEAR(frzp, 925.0f, 1e-3f);
    const float cold[] = {-5.0f, -10.0f};
    SOUNDINGFRZLEV(100.0f, P, Z, cold, 2, frzp, frzlvl);
    EXPECT_EQ(frzp, 1000.0f);
    EXPECT_EQ(frzlvl, 0.0f);
}

// The updraft's buoyancy divides by the layer-mean potential temperature in
// kelvin: w at the second level from independently computed theta and
// saturated theta (Stipanuk's OS with the Bolton vapour pressure).
TEST(EnergyIndices, UpdraftBuoyancyUsesKelvinTheta) {
    const float P[] = {1000.0f, 900.0f};
    const float Z[] = {0.0f, 900.0f};
    const float T[] = {20.0f, 10.0f};
    auto theta = [](double t, double p) { return (t + 273.15) * std::pow(1000.0 / p, 0.2857143); };
    auto ws = [](double t, double p) { return 622.0 * test::esBolton(t) / (p - test::esBolton(t)); };
    auto thetaES = [&](double t, double p) {
        return (t + 273.16) * std::pow(1000.0 / p, 0.286) * std::exp(2.6518986 * ws(t, p) / (t + 273.16)) -
               273.16 + 273.15;
    };
    const double tm = 0.5 * (theta(20, 1000) + theta(10, 900));
    const double tesm = 0.5 * (thetaES(20, 1000) + thetaES(10, 900));
    const double b = 0.67 * (tesm - tm) / tm + 0.000165 * (ws(20, 1000) + ws(10, 900));
    const double want = std::sqrt(19.6 * 900.0 * b);
    float w[2] = {M, M};
    const float vvmax = SOUNDINGVVEL(M, P, Z, T, 0.0f, 2, w);
    EXPECT_NEAR(w[1], want, 0.01 * want);
    EXPECT_FLOAT_EQ(vvmax, w[1]);
    EXPECT_EQ(w[0], 0.0f);
}

TEST(EnergyIndices, Deficit) {
    // theta_c = 30 deg C at 1000 hPa over an environment warming from 20 to
    // 22 deg C at 900 hPa, 1000 m above: the integral of 9.8 (30 - theta) /
    // (theta + 273.15) over the layer where theta < 30, with p and T linear
    // in height, summed finely here.
    const float P[] = {1000.0f, 900.0f, 800.0f};
    const float Z[] = {0.0f, 1000.0f, 2000.0f};
    const float T[] = {20.0f, 22.0f, 15.0f};
    double want = 0.0;
    const int steps = 100000;
    for (int i = 0; i < steps; ++i) {
        const double z = (i + 0.5) * 1000.0 / steps;
        const double p = 1000.0 - 0.1 * z, t = 20.0 + 0.002 * z;
        const double th = (t + 273.16) * std::pow(1000.0 / p, 0.286) - 273.16;
        if (th < 30.0) want += 9.8 * (30.0 - th) / (th + 273.15) * (1000.0 / steps);
    }
    EXPECT_NEAR(SOUNDINGDEFICIT(P, Z, T, 30.0f, 3), want, 0.03 * want);
    // The first level already reaches theta_c.
    EXPECT_EQ(SOUNDINGDEFICIT(P, Z, T, 20.0f, 3), 0.0f);
    // Never reached: 8888 and the line in the log.
    EXPECT_EQ(SOUNDINGDEFICIT(P, Z, T, 60.0f, 3), 8888.0f);
    EXPECT_NE(core::logContents().find(" Intersection of THETA and ENV not found"), std::string::npos);
}

// 199 levels within 10 m and one gap of 10 km: the densified copy would need
// 230 levels; it stops at 200 and still sums.
TEST(EnergyIndices, DeficitStaysWithinItsWorkLevels) {
    std::vector<float> P, Z, T;
    for (int k = 0; k < 199; ++k) {
        Z.push_back(0.05f * float(k));
        P.push_back(1000.0f - 0.005f * float(k));
        T.push_back(20.0f);
    }
    Z.push_back(10000.0f);
    P.push_back(300.0f);
    T.push_back(60.0f);
    const float d = SOUNDINGDEFICIT(P.data(), Z.data(), T.data(), 25.0f, int32_t(P.size()));
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_GT(d, 0.0f);
}

// ---- The driver ----

TEST(SoundingParms, TooFewLevelsKeepThePresets) {
    IndexColumn c = stabilityColumn(1000.0f, 25.0f, 20.0f);
    c.P.resize(4);
    const SoundingIndexSet s = c.indices();
    for (float x : {s.PWATER, s.KINDEX, s.TOTAL, s.FRZP, s.FRZLVL, s.CORFSPD, s.DVALZ[0], s.AVGSPD})
        EXPECT_EQ(x, M);
    EXPECT_NE(core::logContents().find("Not enough pressure levels for analysis."), std::string::npos);
}

// No level carries a wind: every wind value keeps its preset (the mean wind
// its 99 / 999).
TEST(SoundingParms, NoWindLevels) {
    const SoundingIndexSet s = stabilityColumn(1000.0f, 25.0f, 20.0f).indices();
    for (float x : {s.SHR03SPD, s.SHR36SPD, s.BRSHEAR, s.RMSPD, s.SRHRM, s.CORFSPD, s.SWEATX})
        EXPECT_EQ(x, M);
    EXPECT_EQ(s.AVGSPD, 99.0f);
    EXPECT_EQ(s.AVGDIR, 999.0f);
    EXPECT_NE(s.KINDEX, M);
}

// A level whose speed is out of range (or an observed missing speed in
// knots) does not enter the wind routines.
TEST(SoundingParms, OutOfRangeWindLevelIsSkipped) {
    IndexColumn c(8);
    for (size_t i = 0; i < 8; ++i) {
        c.P[i] = 1000.0f - 100.0f * float(i);
        c.Z[i] = 1000.0f * float(i);
        c.T[i] = 20.0f - 7.0f * float(i);
        c.TD[i] = c.T[i] - 5.0f;
        c.DIR[i] = 270.0f;
        c.SPD[i] = 10.0f * float(i) / 0.5144f;  // u = 10 m/s per km
    }
    c.SPD[7] = 300.0f / 0.5144f;  // 300 m/s: out of range
    c.SPD[6] = -9999.0f * 1.9425f;
    const SoundingIndexSet s = c.indices();
    EXPECT_NEAR(s.BRSHEAR, 50.0f, 1e-3f);  // levels 1 to 6 only
    EXPECT_NEAR(s.SHR03SPD, 30.0f, 1e-3f);
}

TEST(SoundingParms, ConvectiveTemperatureAndBuoyancyDepth) {
    const IndexColumn c = stabilityColumn(1000.0f, 25.0f, 20.0f);
    ParcelResultSet parcel;
    EXPECT_EQ(c.indices(parcel).CONVT, M);
    EXPECT_EQ(c.indices(parcel).DEFICIT, M);
    EXPECT_EQ(c.indices(parcel).DENBUOY, M);
    parcel.cclP = 800.0f;
    parcel.cclT = 10.0f;
    parcel.cape = 1500.0f;
    parcel.lfcP = 800.0f;
    parcel.elP = 300.0f;
    const SoundingIndexSet s = c.indices(parcel);
    // theta of (10 deg C, 800 hPa) brought down the dry adiabat to 1000 hPa.
    const double convt = (10.0 + 273.16) * std::pow(1000.0 / 800.0, 0.286) - 273.16;
    EXPECT_NEAR(s.CONVT, convt, 0.02);
    EXPECT_NEAR(s.DENBUOY, 1500.0f / 500.0f, 1e-4f);
    parcel.elP = 800.0f;  // no depth
    EXPECT_EQ(c.indices(parcel).DENBUOY, M);
}

}  // namespace
}  // namespace kest
