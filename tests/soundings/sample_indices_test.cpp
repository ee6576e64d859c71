// The index sets of two columns of the bundled sample grid file (5 S 60 W
// and 35 N 100 W), built through the sounding front half, checked against
// the indices worked out here from the columns' own values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/test_support.h"
#include "griddata/fixtures.h"
#include "griddata/level_lists.h"
#include "griddata/state.h"
#include "reference_parcel.h"
#include "soundings/sounding_commands.h"
#include "soundings/sounding_indices.h"
#include "thermo/parcel_engine.h"

namespace kest {
namespace {

// Short name for the profile's missing value, used to find where the dew point column ends.
constexpr float kSampleM = kProfileMissing;

// Index of the first level whose pressure equals p exactly, or -1 when no level does.
int levelOf(const SoundingProfile& pr, float p) {
    for (int k = 0; k < pr.N; ++k)
        if (pr.P[size_t(k)] == p) return k;
    return -1;
}

TEST(SampleSoundings, IndexSetsOfTwoColumns) {
    // The grid file and its lookup tables are installed and opened before any command can build a
    // column.
    test::installShipped("SAMPLE.QAV");
    test::installShipped("GRIB/GRID.DAT");
    test::installShipped("DATA/MAPTYPE.DAT");
    test::installShipped("DATA/STNID.DAT");
    ASSERT_EQ(test::openNew("SAMPLE.QAV"), 0);
    char done = ' ';
    SAVLVTM(done);

    for (const char* where : {"SKEW LAT5.00S LON60.00W", "SKEW LAT35.00N LON100.00W"}) {
        SCOPED_TRACE(where);
        std::string text = where;
        // The command text is a fixed 90-character field padded with blanks.
        text.resize(90, ' ');
        SoundingCommandStore store;
        int32_t status = 0;
        ASSERT_TRUE(soundings::buildSoundingProfile(store, text, "SKEW", "SKEW", status));
        SoundingProfile& pr = store.profile;
        // Each column has seven levels, from 1000 up to 100 hPa.
        ASSERT_EQ(pr.N, 7);
        EXPECT_EQ(pr.P[0], 1000.0f);
        EXPECT_EQ(pr.P[6], 100.0f);

        // CALCCONVECT works on these copies, so the profile's own T and TDX reach SOUNDINGPARMS
        // unchanged whatever it does with its arrays.
        ProfileColumn t = pr.T, td = pr.TDX;
        ParcelResultSet parcel;
        CALCCONVECT(31, 0, pr.P.data(), t.data(), td.data(), pr.Z.data(), pr.N, 1, parcel);
        SoundingIndexSet s;
        SOUNDINGPARMS(pr.P.data(), pr.T.data(), pr.TDX.data(), pr.DIR.data(), pr.SPD.data(), pr.Z.data(),
                      pr.N, parcel, s);

        const int i850 = levelOf(pr, 850.0f), i700 = levelOf(pr, 700.0f), i500 = levelOf(pr, 500.0f);
        ASSERT_GE(i850, 0);
        ASSERT_GE(i700, 0);
        ASSERT_GE(i500, 0);
        const double t850 = pr.T[size_t(i850)], td850 = pr.TD[size_t(i850)], t700 = pr.T[size_t(i700)],
                     td700 = pr.TD[size_t(i700)], t500 = pr.T[size_t(i500)];
        // K index = T850 + Td850 - T500 - (T700 - Td700), built from the column's own values.
        EXPECT_NEAR(s.KINDEX, t850 + td850 - t500 - (t700 - td700), 1e-3);
        EXPECT_NEAR(s.VERTOT, t850 - t500, 1e-3);
        EXPECT_NEAR(s.CRSTOT, td850 - t500, 1e-3);
        EXPECT_NEAR(s.TOTAL, t850 + td850 - 2 * t500, 1e-3);
        // The independent RK4 parcel lifted from 850 to 500 hPa is allowed to differ by 1 K.
        EXPECT_NEAR(s.SHWLTR, t500 - test::referenceParcelAt(850.0, t850, td850, 500.0), 1.0);
        EXPECT_NEAR(s.LIFTED, t500 - test::referenceParcelAt(1000.0, pr.T[0], pr.TD[0], 500.0), 1.0);

        // Precipitable water of the moist levels: q dp / g by trapezoids.
        double pw = 0.0;
        // The loop stops at the first pair whose upper dew point is missing. Each trapezoid is the
        // mean q times dp; hPa x 1000 is dyn/cm^2, and dividing by g in cm/s^2 gives centimetres
        // of water.
        for (int k = 0; k + 1 < pr.N && pr.TD[size_t(k + 1)] != kSampleM; ++k) {
            auto q = [&](int i) {
                // Specific humidity from the mixing ratio: w = 0.622 e / (p - e), q = w / (1 + w).
                const double e = test::esBolton(pr.TD[size_t(i)]), w = 0.622 * e / (pr.P[size_t(i)] - e);
                return w / (1.0 + w);
            };
            pw += 0.5 * (q(k) + q(k + 1)) * (pr.P[size_t(k)] - pr.P[size_t(k + 1)]) * 1000.0 / 980.616;
        }
        EXPECT_NEAR(s.PWATER, pw, 0.03 * pw);

        // Freezing level: the first crossing of 0 deg C, linear in T.
        if (pr.T[0] > 0.0f) {
            // a is the first level at or below 0 deg C, and one has to exist.
            int a = 1;
            while (a < pr.N && pr.T[size_t(a)] > 0.0f) ++a;
            ASSERT_LT(a, pr.N);
            // f is the fraction of the layer below the crossing; for example, 5 and -5 deg C give
            // f = 0.5. The result is measured from the first level's height.
            const double f = pr.T[size_t(a - 1)] / (pr.T[size_t(a - 1)] - pr.T[size_t(a)]);
            EXPECT_NEAR(s.FRZLVL, pr.Z[size_t(a - 1)] + f * (pr.Z[size_t(a)] - pr.Z[size_t(a - 1)]) - pr.Z[0],
                        1.0);
        }

        // Bulk shear of the whole wind profile from the first and last winds.
        int top = pr.N - 1;
        while (top > 0 && pr.DIR[size_t(top)] == kSampleM) --top;
        auto uv = [&](int k, double& u, double& v) {
            // Knots are converted to m/s (x 0.5144), and the direction is the one the wind blows
            // from. For example, from 270 at 10 m/s gives u = 10, v = 0.
            const double sp = pr.SPD[size_t(k)] * 0.5144, d = pr.DIR[size_t(k)] * M_PI / 180.0;
            u = -sp * std::sin(d);
            v = -sp * std::cos(d);
        };
        double u0, v0, u1, v1;
        uv(0, u0, v0);
        uv(top, u1, v1);
        EXPECT_NEAR(s.BRSHEAR, std::hypot(u1 - u0, v1 - v0), 0.01);
    }
}

}  // namespace
}  // namespace kest
