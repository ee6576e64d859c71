// A section left for the plan view ("PLAN") and entered again with its
// re-entry word ("CROS", "TIME") in an unattended run of the program: the
// picture saved right after the re-entry holds the section's frame, and the
// one saved after a field holds that field in it, each as after a fresh
// set-up of the same section.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "app/picture_agreement.h"
#include "common/program_run.h"
#include "common/test_support.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

struct ReentryCase {
    const char* setUp;
    const char* reentry;
};

class UnattendedSectionModes : public ::testing::TestWithParam<ReentryCase> {
  protected:
    void SetUp() override {
        if (!fs::exists(programPath())) GTEST_SKIP() << "the program is not built";
        installFreshFolder();
    }
    static QImage saved(const char* name) {
        return QImage(QString::fromStdString((scratchDir() / "PRTFIL" / (std::string(name) + ".PNG")).string()));
    }
};

TEST_P(UnattendedSectionModes, TheSectionEnteredAgainIsDrawnAsAFreshOne) {
    const ReentryCase& c = GetParam();
    writeText("MACROS/RUN.CMD", std::string(c.setUp) + "\nSAVS FRAME1\nTEMP\nSAVS FIELD1\nPLAN\nHGHT 500\n" +
                                    c.reentry + "\nSAVS FRAME2\nTEMP\nSAVS FIELD2\n");
    const auto r = runProgramUnattended({"SAMPLE.QAV", "RUN."});
    ASSERT_TRUE(r.started);
    ASSERT_FALSE(r.crashed) << r.output;
    EXPECT_EQ(r.exitCode, kDone) << readText(scratchDir() / "KESTOVARN.LOG");
    const QImage frame1 = saved("FRAME1"), field1 = saved("FIELD1");
    ASSERT_FALSE(frame1.isNull());
    ASSERT_FALSE(field1.isNull());
    const QRgb ground = frame1.pixel(0, 0);
    EXPECT_GE(sameColouredInk(saved("FRAME2"), frame1, ground), 0.98) << "the frame after " << c.reentry;
    EXPECT_GE(sameColouredInk(saved("FIELD2"), field1, ground), 0.98) << "TEMP after " << c.reentry;
}

INSTANTIATE_TEST_SUITE_P(Sections, UnattendedSectionModes,
                         ::testing::Values(ReentryCase{"XSCT 40.00 110.00 45.00 90.00", "CROS"},
                                           ReentryCase{"TSCT 40.00 100.00", "TIME"}));

}  // namespace
}  // namespace kest::test
