// The program itself, unattended, on the shipped observation grid file: the
// macro OBS draws station models, identifiers and fronts and saves each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/test_support.h"
#include "platform/draw_surface.h"
#include "platform/process.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

fs::path programPath() {
    std::error_code ec;
    const auto self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path().parent_path() / "kestovarn";
}

TEST(ObservationRun, TheObsMacroSavesFourPicturesWithTheFrontColours) {
    const fs::path program = programPath();
    if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
    // A fresh installation folder, as the run script makes it.
    fs::copy(sourceDir() / "data", scratchDir(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* d :
         {"DATA", "USER", "MACROS", "GRIB/USER", "OBS", "MAPFIL", "PRTFIL", "HELP", "DOC", "BATCH"})
        fs::create_directories(scratchDir() / d);
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (const char* old = std::getenv(v)) saved.push_back({v, old});
        unsetenv(v);
    }
    setenv("KESTOVARN_HOME", scratchDir().c_str(), 1);
    const auto r = platform::runProgram(program.string(), {"DEC1505S12.QAV", "OBS."}, scratchDir());
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    unsetenv("KESTOVARN_HOME");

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
