// A saved page printed by the print program (BATCH/KOLVENT, run as a user
// runs it in the installation folder) shows the label lines where the
// window shows them: a chart laid over another adds its group of label lines
// below those of the chart under it, on the printed page as in the window.
// Once for a page saved by an unattended run, once for a page saved in the
// window with the menu's "Overlay with Previous Display".
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/menu_table.h"
#include "app/panels.h"
#include "app/sample_window.h"
#include "common/label_rows_recorder.h"
#include "common/printed_page.h"
#include "common/program_run.h"
#include "common/test_support.h"
#include "core/textio.h"
#include "platform/printing.h"
#include "platform/process.h"

#ifdef KEST_KOLVENT
namespace kest::test {
namespace {

namespace fs = std::filesystem;

// The page printed by BATCH/KOLVENT into PRTFIL/<page>.PDF (the machine has
// no printer); its label lines in the order printed, the title left out.
std::vector<PrintedText> printedLabelLines(const std::string& page) {
    fs::create_directories(scratchDir() / "BATCH");
    const fs::path program = scratchDir() / "BATCH" / "KOLVENT";
    if (!fs::exists(program)) fs::copy_file(KEST_KOLVENT, program);
    const platform::ProcessResult r = platform::runProgram(program.string(), {page}, scratchDir());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<PrintedText> lines;
    for (PrintedText t : printedTexts(scratchDir() / "PRTFIL" / (page + ".PDF"))) {
        t.text = core::trim(t.text);
        if (t.text != "PAGE " + page) lines.push_back(t);
    }
    return lines;
}

bool textHolds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The label lines of the heights (one group of three: the definition
// block), and of the heights with the temperatures laid over them.
class PrintedPage : public ProgramRunTest {
  protected:
    void SetUp() override {
        ProgramRunTest::SetUp();
        if (IsSkipped()) return;
        if (!platform::systemPrinter().defaultPrinterName().empty()) GTEST_SKIP() << "this machine has a printer";
    }
};

// In the window each group starts at its row (1) and each line takes the
// next text row: the heights on rows 2, 3, 4, the temperatures laid over
// them on rows 5, 6, 7. Printed, the lines keep the rows' order and one
// line spacing from row to row, and the heights stand where the plain page
// of the heights has them.
TEST_F(PrintedPage, AnOverlaySavedByAMacroIsPrintedOneGroupBelowTheOther) {
    writeText("MACROS/OV6.CMD", "SAVE WX5 HGHT 500\nENDS\nSAVE WX6 HGHT 500\nTEMP 850 C004&\nENDS\n");
    ASSERT_EQ(run({"SAMPLE.QAV", "OV6."}), kDone) << log;
    const std::vector<PrintedText> plain = printedLabelLines("WX5");
    const std::vector<PrintedText> overlay = printedLabelLines("WX6");
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(overlay.size(), 6u);
    // The definition lines of each chart: the level, the line typed, the
    // numbers of the field.
    const char* parts[6] = {":LVL= 500", "--SAVE  WX6 HGHT  500", "V:KSN",
                            ":LVL= 850", "--TEMP  850 C004",      "V:KSN"};
    const double spacing = plain[1].y - plain[0].y;
    ASSERT_GT(spacing, 0.0);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE("window row " + std::to_string(k + 2) + ": " + overlay[size_t(k)].text);
        EXPECT_TRUE(textHolds(overlay[size_t(k)].text, parts[k]));
        EXPECT_NEAR(overlay[size_t(k)].y, plain[0].y + k * spacing, 0.01);
        EXPECT_NEAR(overlay[size_t(k)].x, plain[0].x, 0.01);
    }
    // The plain page: its three lines one spacing apart, as before.
    EXPECT_NEAR(plain[2].y - plain[1].y, spacing, 0.01);
}

// The same through the window, as the forecaster did it: maximised, four
// panels, Window 4, SAVE, the menu's "Overlay with Previous Display", the
// temperatures, ENDS; then the page replayed in the window ("WX6;") and
// printed. The window's rows are those worked out above (2 to 4 and 5 to
// 7), and the printed page has the same lines in the same order, one line
// spacing apart.
class GuiPrintedPage : public SampleMenuWindowTest {
  protected:
    GuiPrintedPage() { waitsTakeNoTime = true; }
    // The last text drawn on each row since the recorder started.
    static std::map<int, std::string> lastRows(const LabelRowsRecorder& r) {
        std::map<int, std::string> last;
        for (const auto& [row, text] : r.rows) {
            // A binary byte (the grid number in a model identifier) is
            // shown as a blank.
            std::string t = core::trim(text);
            for (char& ch : t)
                if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ch = ' ';
            last[row] = t;
        }
        return last;
    }
};

TEST_F(GuiPrintedPage, AnOverlayChosenFromTheMenuIsPrintedAsTheWindowStacksIt) {
    if (!platform::systemPrinter().defaultPrinterName().empty()) GTEST_SKIP() << "this machine has a printer";
    // Maximised on the forecaster's screen of 1280 by 1024; a smaller
    // screen of the test (the offscreen one) gives the window that size, so
    // that the panels have the room above the map for both groups.
    main->showMaximized();
    settle();
    main->resize(QGuiApplication::primaryScreen()->availableGeometry().size().expandedTo(QSize(1280, 1000)));
    for (int i = 0; i < 50 && !panelsFollowTheWindow(*main); ++i) settle();
    press(kPanelSwitch);
    press(kWindow4);
    ASSERT_EQ(app::panelCount(), 4);
    ASSERT_EQ(app::currentPanel(), 4);
    type("SAVE WX6 HGHT 500");
    std::map<int, std::string> window;
    {
        LabelRowsRecorder recorder;
        press(kOverlay);
        type("TEMP 850 C004");
        window = lastRows(recorder);
    }
    type("ENDS");
    ASSERT_TRUE(fs::exists(scratchDir() / "PRTFIL" / "WX6.SVG")) << rows();
    for (int row = 2; row <= 7; ++row) ASSERT_EQ(window.count(row), 1u) << row;
    EXPECT_TRUE(textHolds(window[3], "--SAVE  WX6 HGHT  500")) << window[3];
    EXPECT_TRUE(textHolds(window[6], "--TEMP  850 C004")) << window[6];
    EXPECT_EQ(window.count(8), 0u) << window[8];
    // The page replayed in the window shows the same rows.
    {
        LabelRowsRecorder recorder;
        type("WX6;");
        const std::map<int, std::string> replayed = lastRows(recorder);
        for (int row = 2; row <= 7; ++row) {
            ASSERT_EQ(replayed.count(row), 1u) << row;
            EXPECT_EQ(replayed.at(row), window[row]) << row;
        }
    }
    const std::vector<PrintedText> printed = printedLabelLines("WX6");
    ASSERT_EQ(printed.size(), 6u);
    const double spacing = printed[1].y - printed[0].y;
    ASSERT_GT(spacing, 0.0);
    for (int row = 2; row <= 7; ++row) {
        const PrintedText& p = printed[size_t(row - 2)];
        SCOPED_TRACE("window row " + std::to_string(row) + ": " + window[row]);
        EXPECT_EQ(p.text.rfind(window[row], 0), 0u) << p.text;
        EXPECT_NEAR(p.y, printed[0].y + (row - 2) * spacing, 0.01);
    }
}

}  // namespace
}  // namespace kest::test
#endif
