// A section left for the plan view and chosen again with the toolbar, as a
// forecaster does: "Choose Plan Display", a plan chart, then "Choose Cross
// Section Display" (or "Choose Time Section Display"). The panel shows the
// frame of the kept section at once, and the next field is drawn in it, both
// as a fresh set-up of the same section and that field show them, in one
// panel and in four.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "app/menu_table.h"
#include "app/panels.h"
#include "app/picture_agreement.h"
#include "app/program_window.h"
#include "app/sample_window.h"
#include "platform/draw_surface_qt.h"
#include "platform/window/main_window.h"

namespace kest::test {
namespace {

struct ModeCase {
    const char* setUp;  // the line that defines the section
    const char* field;
    int back;           // the toolbar button that chooses the section again
    int panels;
};

class GuiSectionModes : public SampleMenuWindowTest, public ::testing::WithParamInterface<ModeCase> {
  protected:
    GuiSectionModes() { waitsTakeNoTime = true; }
    void windowSize(QSize size) {
        main->resize(size);
        for (int i = 0; i < 50 && !panelsFollowTheWindow(*main); ++i) settle();
        settle();
    }
    static QImage picture() {
        return platform::surfaceImage(*app::panelSurface(app::currentPanel())).convertToFormat(QImage::Format_RGB32);
    }
    static QRgb ground() {
        const Colour c = app::panelBackground();
        return QColor(platform::colourRed(c), platform::colourGreen(c), platform::colourBlue(c)).rgb();
    }
    static void expectSame(const QImage& shown, const QImage& fresh, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(shown.size(), fresh.size());
        EXPECT_GE(sameColouredInk(shown, fresh, ground()), 0.98);
        if (const char* dir = std::getenv("KEST_SCREENSHOT_SECTION_MODES")) {
            shown.save(QString::fromStdString(std::string(dir) + "/" + what + "_back.png"));
            fresh.save(QString::fromStdString(std::string(dir) + "/" + what + "_fresh.png"));
        }
    }
};

TEST_P(GuiSectionModes, TheSectionChosenAgainShowsItsFrameAndFieldsAsAFreshOne) {
    const ModeCase& c = GetParam();
    windowSize({1262, 610});
    if (c.panels == 4) {
        type("4PNL");
        type("WIN1");
        ASSERT_EQ(app::panelCount(), 4);
    }
    type(c.setUp);
    ASSERT_EQ(rows().find("REFUSED"), std::string::npos) << rows();
    const QImage frame = picture();
    type(c.field);
    const QImage field = picture();

    press(kChoosePlan);
    ASSERT_NE(status().find(" M/"), std::string::npos) << status();
    type("HGHT 500");
    press(c.back);
    const std::string name = std::string(c.setUp).substr(0, 4) + "_" + std::to_string(c.panels);
    expectSame(picture(), frame, name + "_frame");
    type(c.field);
    expectSame(picture(), field, name + "_" + c.field);
    // Typed once more, the field is drawn in the same frame again.
    type(c.field);
    expectSame(picture(), field, name + "_" + c.field + "_again");
}

INSTANTIATE_TEST_SUITE_P(Sections, GuiSectionModes,
                         ::testing::Values(ModeCase{"XSCT 40.00 110.00 45.00 90.00", "TEMP", kChooseCross, 1},
                                           ModeCase{"XSCT 40.00 110.00 45.00 90.00", "TEMP", kChooseCross, 4},
                                           ModeCase{"TSCT 40.00 100.00", "TEMP", kChooseTime, 1},
                                           ModeCase{"TSCT 40.00 100.00", "TEMP", kChooseTime, 4}));

}  // namespace
}  // namespace kest::test
