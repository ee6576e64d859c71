// The program itself, unattended, on the shipped observation grid file: the
// macro OBS draws station models, identifiers and fronts and saves each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/program_run.h"
#include "common/test_support.h"
#include "platform/draw_surface.h"
#include "platform/process.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

TEST(ObservationRun, TheObsMacroSavesFourPicturesWithTheFrontColours) {
    const fs::path program = programPath();
    if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
    // A fresh installation folder, as the run script makes it.
    installFreshFolder();
    const auto r = runProgramUnattended({"DEC1505S12.QAV", "OBS."});

    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string log = readText(scratchDir() / "KESTOVARN.LOG");
    EXPECT_NE(log.find("grddrx2: KESTCFG.DAT INDIR = OBS\\RAW\\\n"), std::string::npos) << log;
    EXPECT_NE(
        log.find(
            "TOTAL FRONTAL FINDINGS\nWARM = 1\nCOLD = 2\nOCLD = 1\nSTNR = 1\nTROF = 1\nHIGH = 3\nLOWS = 2\n"),
        std::string::npos)
        << log;
    for (const char* p : {"OSFC.PNG", "OIDS.PNG", "O850.PNG"})
        EXPECT_TRUE(fs::exists(scratchDir() / "PRTFIL" / p)) << p;

    int w = 0, h = 0;
    const fs::path fronts = scratchDir() / "PRTFIL" / "OFNT.PNG";
    ASSERT_TRUE(DrawSurface::pictureSize(fronts, w, h));
    DrawSurface picture(w, h);
    ASSERT_EQ(picture.load(fronts), 0);
    struct Colour {
        int r, g, b;
        int count = 0;
    } colours[] = {{0, 0, 255}, {255, 0, 0}, {145, 44, 238}, {139, 71, 38}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (auto& c : colours) c.count += picture.pixel(x, y) == platform::rgbColour(c.r, c.g, c.b);
    for (const auto& c : colours) EXPECT_GT(c.count, 20) << c.r << " " << c.g << " " << c.b;
}

}  // namespace
}  // namespace kest::test
