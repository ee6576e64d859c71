// The pictures of the sample's Products, drawn in a running program and
// saved as PNG files, decoded and compared pixel for pixel: with the panel
// they were saved from, and with checksums of the decoded pixels recorded
// from the program before its picture saving and work pictures were
// reworked (the checksums do not depend on how a picture is encoded, only
// on what it shows).
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/sample_pictures.h"
#include "app/startup.h"
#include "app/state.h"
#include "command/command_line.h"
#include "command/evaluator.h"
#include "common/test_support.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "maps/map_background.h"
#include "output/pictures.h"
#include "platform/draw_surface.h"
#include "platform/window/main_window.h"
#include "settings/state.h"

namespace kest {
namespace {

using test::installSample;
using test::pixelChecksum;

std::string hex(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The number of pixels where the decoded picture and the panel differ.
long differingPixels(const QImage& decoded, DrawSurface& panel) {
    if (decoded.width() != panel.width() || decoded.height() != panel.height()) return -1;
    long n = 0;
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x) {
            const QRgb p = decoded.pixel(x, y);
            // The panel counts rows from the bottom.
            n += panel.pixel(x, panel.height() - 1 - y) != platform::rgbColour(qRed(p), qGreen(p), qBlue(p));
        }
    return n;
}

struct Product {
    const char* line;  // as typed (the lines of the shipped macros)
    const char* name;  // the picture's name
    const char* checksum;
};

// Recorded on the shipped sample (the map with its lakes, the texts in the
// program's own faces).
const Product kProducts[] = {
    {"HGHT  500 C060", "Z500", "f632f2ffea19dce6"},
    {"HGHT  200 C120", "Z200", "b231f479d70eb74f"},
    {"TEMP  850 C004", "T850", "7036c5693dff207b"},
    {"TEMP  SFC C005", "TSFC", "23ff4b004179593a"},
    {"PRES  SFC C020", "SFCP", "1106cd5d9c28c59f"},
    {"SPFH  850", "Q850", "704233116ec10ac0"},
    {"CTFC TEMP  850 C004", "T8FC", "24b5ff657d0bc876"},
    {"CTFC TPCP  SFC", "RAIN", "75d8332f41a3b05f"},
    // The overlay keeps the label lines of the heights above those of the
    // temperatures.
    {"TEMP  850 C004 DASH&HGHT  500 C060", "ZT85", "26a04df4194b1986"},
    {"HGHT  500 C060 F048", "Z548", "9987438542bab8e1"},
};

class ProductPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        ASSERT_EQ(run("OPEN SAMPLE.QAV"), 0);
    }
    void TearDown() override { app::releasePanels(); }

    // The program as the interactive start leaves it, without entering the
    // loop, in a fresh installation with the sample.
    void startProgram() {
        installSample();
        ProgramStart start;
        start.displayAvailable = true;
        const int st = test::startInMainWindow(start, loop_, window_, false);
        ASSERT_EQ(st, kEnterMainLoop);
    }

    // The picture "SAVS" saved under the name, decoded.
    static QImage savedPicture(const char* name) {
        return QImage(
            QString::fromStdString((test::scratchDir() / "PRTFIL" / (std::string(name) + ".PNG")).string()));
    }

    int run(const std::string& line) {
        auto& app = appState();
        app.CommandLine = core::fmtA(line, 90);
        app.CommandStatus = 0;
        DUFELMAR32(command::gridStack(), app.NX, app.NY, app.CommandLine, app.CommandStatus);
        return app.CommandStatus;
    }

    MainLoop loop_;
    std::unique_ptr<platform::MainWindow> window_;
};

TEST_F(ProductPictures, SavedPicturesDecodeToThePanelAndToThePicturesOfBefore) {
    for (const Product& p : kProducts) {
        SCOPED_TRACE(p.line);
        EXPECT_EQ(run(p.line), 0);
        // Saved as "SAVS" saves it, with the panel as the line left it.
        ASSERT_EQ(SAVEBMP(p.name), 0);
        const QImage decoded = savedPicture(p.name);
        ASSERT_FALSE(decoded.isNull());
        DrawSurface* panel = app::panelSurface(app::currentPanel());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(differingPixels(decoded, *panel), 0);
        EXPECT_EQ(hex(pixelChecksum(decoded)), p.checksum);
    }
}

// An unattended run opens the grid file in automatic mode: its map
// background is drawn when the first display needs it, not at open. The
// pictures are those of the interactive program.
class UnattendedProductPictures : public ProductPictures {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        // As the run of a grid file and a macro on the command line opens it.
        griddataState().openFileChoice.AutomaticModeFlag = -1;
        griddataState().openFileChoice.AutoFileName = "SAMPLE.QAV";
        ASSERT_EQ(run("OPEN SAMPLE.QAV"), 0);
    }
};

TEST_F(UnattendedProductPictures, SavedPicturesAreThePicturesOfBefore) {
    for (const Product& p : kProducts) {
        SCOPED_TRACE(p.line);
        EXPECT_EQ(run(p.line), 0);
        ASSERT_EQ(SAVEBMP(p.name), 0);
        const QImage decoded = savedPicture(p.name);
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(hex(pixelChecksum(decoded)), p.checksum);
    }
}

// The map drawn at the first display is the map of the open: map caches
// emptied and line colours changed in between change nothing.
TEST_F(UnattendedProductPictures, TheFirstDisplayDrawsTheMapAsItWasAtOpen) {
    for (int plotMode : {1, 2, 3}) maps::writeEmptyMapCache(plotMode);
    auto& colours = settingsState().colourTable;
    colours.BoundaryColour = int32_t(platform::rgbColour(255, 0, 255));
    colours.LatLonLineColour = int32_t(platform::rgbColour(255, 0, 255));
    const Product& z500 = kProducts[0];
    EXPECT_EQ(run(z500.line), 0);
    ASSERT_EQ(SAVEBMP(z500.name), 0);
    const QImage decoded = savedPicture(z500.name);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(hex(pixelChecksum(decoded)), z500.checksum);
}

// The unattended run of the shipped S500 macro: its picture is the one the
// program drew before the rework.
TEST(ProductPicturesUnattended, TheSampleRunSavesThePictureOfBefore) {
    installSample();
    MainLoop loop;
    std::unique_ptr<platform::MainWindow> window;
    ProgramStart start;
    start.arguments = {"SAMPLE.QAV", "S500."};
    const int status = test::startInMainWindow(start, loop, window, false);
    app::releasePanels();
    ASSERT_EQ(status, kExitDone);
    const QImage decoded(QString::fromStdString((test::scratchDir() / "PRTFIL" / "H500.PNG").string()));
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(hex(pixelChecksum(decoded)), "a2a4467c8c6085f8");
}

}  // namespace
}  // namespace kest
