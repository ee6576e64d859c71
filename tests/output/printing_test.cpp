// Printing the screen, the page geometry, the picture of the whole graphics
// area, and the print program of saved pages.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/printed_page.h"
#include "common/test_support.h"
#include "core/file_writer.h"
#include "core/log.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "messages/state.h"
#include "output/graphics_area.h"
#include "output/page_recording.h"
#include "output/page_support.h"
#include "output/pictures.h"
#include "output/print_screen.h"
#include "output/state.h"
#include "platform/draw_surface.h"
#include "platform/printing.h"
#include "platform/process.h"
#include "settings/state.h"

namespace kest {
namespace {

namespace fs = std::filesystem;

std::string printRow(int r) {
    const auto& rows = messagesState().messageArea.rows;
    return size_t(r) <= rows.size() ? core::trimRight(rows[size_t(r - 1)]) : std::string();
}

TEST(PageGeometry, PictureStretchedOntoThePage) {
    struct Case {
        int bw, bh, w, h;
        PageRect r;
    };
    // Worked by hand: TOP = H div 5, HEIGHT = H - 2 (H div 5), WIDTH =
    // ((BW 100) div BH) HEIGHT div 100, LEFT = (W - WIDTH) div 2 (at least 0).
    // A picture that would be wider than W takes W and keeps its shape:
    // HEIGHT = W BH div BW, centred in the band between the margins.
    const Case cases[] = {
        // 125 x 3961 / 100 = 4951 > 4799: 4799 x 800 / 1000 = 3839 high,
        // 1319 + (3961 - 3839) / 2 = 1380 from the top.
        {1000, 800, 4799, 6599, {0, 1380, 4799, 3839}},
        // The window's panel on an A4 page at 1200 dpi: 1120 x 622 keeps
        // its 1.80: 9916 x 622 / 1120 = 5506 high, 2806 + (8421 - 5506) / 2.
        {1120, 622, 9916, 14033, {0, 4263, 9916, 5506}},
        {800, 1000, 4799, 6599, {815, 1319, 3168, 3961}},  // 80 x 3961 / 100 = 3168
        {300, 400, 4799, 6599, {914, 1319, 2970, 3961}},   // 75 x 3961 / 100 = 2970
        {600, 600, 2399, 3299, {209, 659, 1981, 1981}},
    };
    for (const auto& c : cases) {
        const PageRect r = StretchBitmapToPage(c.bw, c.bh, c.w, c.h);
        EXPECT_EQ(r.left, c.r.left) << c.bw << "x" << c.bh;
        EXPECT_EQ(r.top, c.r.top) << c.bw << "x" << c.bh;
        EXPECT_EQ(r.width, c.r.width) << c.bw << "x" << c.bh;
        EXPECT_EQ(r.height, c.r.height) << c.bw << "x" << c.bh;
    }
}

// A printer of the test: a page of the size given, the calls kept.
struct FakePrinter final : platform::Printer {
    std::string name;
    bool starts = true;
    int width = 2400, height = 3300;
    std::string document, printerUsed;
    fs::path pdf;
    PageRect drawn;
    bool ended = false;
    std::string defaultPrinterName() override { return name; }
    bool startDocument(const std::string& printerName, const std::string& doc, core::PendingFile* pdfFile,
                       int& w, int& h) override {
        if (!starts) return false;
        printerUsed = printerName;
        document = doc;
        pdf = pdfFile ? pdfFile->temporary() : fs::path();
        w = width;
        h = height;
        return true;
    }
    bool drawPicture(const fs::path&, int left, int top, int w, int h) override {
        drawn = {left, top, w, h};
        return true;
    }
    bool endDocument() override { return ended = true; }
};

class Printing : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = std::make_unique<DrawSurface>(600, 600);
        platform::setCurrentSurface(surface.get());
        platform::bindPrinter(printer);
    }
    void TearDown() override {
        platform::setCurrentSurface(nullptr);
        platform::bindPrinter(platform::systemPrinter());
    }
    std::unique_ptr<DrawSurface> surface;
    FakePrinter printer;
};

TEST_F(Printing, ScreenGoesToTheDefaultPrinter) {
    printer.name = "LASER";
    PRINTSCREEN();
    EXPECT_TRUE(fs::exists(test::scratchDir() / "Screen.bmp"));
    EXPECT_EQ(printer.document, "DUFELMAR32");
    EXPECT_EQ(printer.printerUsed, "LASER");
    // A 600 x 600 picture on a page of 2400 x 3300 pixels: W 2399, H 3299.
    EXPECT_EQ(printer.drawn.left, 209);
    EXPECT_EQ(printer.drawn.top, 659);
    EXPECT_EQ(printer.drawn.width, 1981);
    EXPECT_EQ(printer.drawn.height, 1981);
    EXPECT_TRUE(printer.ended);
    EXPECT_EQ(printRow(1), " SCREEN PRINTED ON PRINTER LASER");
}

TEST_F(Printing, WithoutAPrinterTheScreenGoesToAPdfFile) {
    PRINTSCREEN();
    // The document is written beside Screen.pdf and put in place when done.
    EXPECT_EQ(printer.pdf.parent_path(), test::scratchDir());
    EXPECT_EQ(printer.pdf.filename().string().rfind("Screen.pdf.", 0), 0u) << printer.pdf;
    EXPECT_TRUE(fs::exists(test::scratchDir() / "Screen.pdf"));
    EXPECT_FALSE(fs::exists(printer.pdf));
    EXPECT_EQ(printRow(1), " NO PRINTER: SCREEN WRITTEN TO Screen.pdf");
    printer.starts = false;
    PRINTSCREEN();
    EXPECT_EQ(printRow(1), " SCREEN NOT PRINTED: PDF FILE Screen.pdf CANNOT BE WRITTEN");
    printer.starts = true;
    printer.name = std::string(600, 'N');  // longer than the name buffer: no printer
    PRINTSCREEN();
    EXPECT_EQ(printer.printerUsed, "");
    EXPECT_EQ(printRow(1), " NO PRINTER: SCREEN WRITTEN TO Screen.pdf");
}

// A PDF or a screen picture on a full disk, or in a folder that refuses
// it: the old file stays, nothing is left beside it, and the rows say the
// system's reason naming the file.
TEST_F(Printing, APdfThatCannotBeWrittenKeepsTheOldOneAndSaysWhy) {
    const struct {
        core::WriteFault fault;
        const char* kept;
        const char* said;
    } cases[] = {
        {{ENOSPC, "Screen.pdf"}, "Screen.pdf",
         " SCREEN NOT PRINTED: CANNOT WRITE Screen.pdf: NO SPACE LEFT ON THE DISK"},
        {{EACCES, "Screen.pdf"}, "Screen.pdf",
         " SCREEN NOT PRINTED: CANNOT WRITE Screen.pdf: PERMISSION DENIED"},
        {{ENOSPC, "Screen.bmp"}, "Screen.bmp",
         " SCREEN NOT PRINTED: CANNOT WRITE Screen.bmp: NO SPACE LEFT ON THE DISK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        test::writeText(c.kept, "the old file");
        core::setWriteFault(c.fault);
        PRINTSCREEN();
        core::setWriteFault(std::nullopt);
        EXPECT_EQ(printRow(1), c.said);
        EXPECT_EQ(test::readText(test::scratchDir() / c.kept), "the old file");
        for (const auto& e : fs::directory_iterator(test::scratchDir()))
            EXPECT_EQ(e.path().filename().string().find(".tmp~"), std::string::npos) << e.path();
    }
}

TEST_F(Printing, TheMachinesPrinterWritesThePdfFile) {
    platform::bindPrinter(platform::systemPrinter());
    if (!platform::systemPrinter().defaultPrinterName().empty()) GTEST_SKIP() << "this machine has a printer";
    PRINTSCREEN();
    std::ifstream in(test::scratchDir() / "Screen.pdf", std::ios::binary);
    std::string head(5, ' ');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

TEST_F(Printing, FourPanelsMakeOnePicture) {
    struct Panels final : GraphicsArea {
        std::vector<std::unique_ptr<DrawSurface>> s;
        std::vector<DrawSurface*> panels() override {
            std::vector<DrawSurface*> out;
            for (auto& p : s) out.push_back(p.get());
            return out;
        }
    } area;
    const Colour colours[4] = {platform::rgbColour(255, 0, 0), platform::rgbColour(0, 255, 0),
                               platform::rgbColour(0, 0, 255), platform::rgbColour(0, 0, 0)};
    for (int k = 0; k < 4; ++k) area.s.push_back(std::make_unique<DrawSurface>(200, 100, colours[k]));
    output::bindGraphicsArea(area);
    platform::setCurrentSurface(area.s[1].get());
    graphicsState().FourPanelFlag = true;
    settingsState().settingsStore.PictureFileType = ".BMP";
    ASSERT_EQ(SAVEBMP("four"), 0);
    DrawSurface whole(400, 200);
    ASSERT_EQ(whole.load(test::scratchDir() / "four.BMP"), 0);
    int w = 0, h = 0;
    ASSERT_TRUE(DrawSurface::pictureSize(test::scratchDir() / "four.BMP", w, h));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 200);
    // Device pixels count from the bottom: panel 3 bottom left, 2 top right.
    EXPECT_EQ(whole.pixel(10, 190), colours[0]);
    EXPECT_EQ(whole.pixel(390, 190), colours[1]);
    EXPECT_EQ(whole.pixel(10, 10), colours[2]);
    EXPECT_EQ(whole.pixel(390, 10), colours[3]);
    // One panel: the current one alone.
    graphicsState().FourPanelFlag = false;
    ASSERT_EQ(SAVEBMP("one"), 0);
    ASSERT_TRUE(DrawSurface::pictureSize(test::scratchDir() / "one.BMP", w, h));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
}

#ifdef KEST_KOLVENT
// The print program, installed as BATCH/KOLVENT of the test's folder.
class PrintProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!platform::systemPrinter().defaultPrinterName().empty())
            GTEST_SKIP() << "this machine has a printer";
        fs::create_directories(test::scratchDir() / "BATCH");
        fs::copy_file(KEST_KOLVENT, test::scratchDir() / "BATCH" / "KOLVENT");
    }
};

TEST_F(PrintProgram, PrintsASavedPageOrSaysWhyNot) {
    test::writePage(
        "WX1", {test::pen(1121, 801, 0, 18), test::pen(1, 3, 0, 10), test::labelLine(" 500 HPA HEIGHTS")});
    EXPECT_EQ(SNDPRT("WX1"), 0);
    EXPECT_TRUE(fs::exists(test::scratchDir() / "PRTFIL" / "WX1.PDF"));
    EXPECT_EQ(printRow(1), " PAGE WX1 WRITTEN TO PRTFIL/WX1.PDF");
    // Missing and damaged pages.
    EXPECT_EQ(SNDPRT("NONE"), 1);
    EXPECT_EQ(printRow(1), " PAGE NONE NOT PRINTED: page PRTFIL/NONE.SVG not found");
    test::writePage("CUT", {test::pen(2, 2, 0, 10), test::labelLine(" ONE")});
    EXPECT_EQ(SNDPRT("CUT"), 1);
    EXPECT_NE(printRow(1).find("is damaged"), std::string::npos);
    // The printer page goes through PRTONE and recording goes on after it.
    outputState().printOptions.currentOption = 'P';
    ASSERT_EQ(DRWPAG("&PRT"), 0);
    output::writePageLabelBlock(1, 2);
    output::writePageLabelLine(5, " TEXT");
    int status = 1;
    PRTONE(Word(), status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(test::scratchDir() / "PRTFIL" / "&PRT.PDF"));
    EXPECT_EQ(outputState().pages.PageRecordingSwitch, 1);
    EXPECT_EQ(outputState().pages.PageContentFlag, -1);
    // A page named by word that is missing.
    PRTONE(Word("GONE"), status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(printRow(1), " PAGE PRTFIL\\GONE.SVG NOT FOUND: NOTHING PRINTED");
}

// The print program run as a user runs it (BATCH/KOLVENT WX1 in the
// installation folder) and through PRNT's routing: an empty page is
// refused, and a PDF that cannot be written says the system's reason,
// leaves the old PDF as it was and nothing beside it, and ends 1.
TEST_F(PrintProgram, AnEmptyPageOrAPdfThatCannotBeWrittenFails) {
    const struct {
        bool empty;         // the page holds no record
        const char* fault;  // KEST_WRITE_FAULT ("" none)
        const char* said;   // its one line on standard error
    } cases[] = {
        {true, "", "kolvent: page PRTFIL/WX1.SVG is empty: nothing to print"},
        {false, "ENOSPC:WX1.PDF", "kolvent: cannot write PRTFIL/WX1.PDF: NO SPACE LEFT ON THE DISK"},
        {false, "EACCES:WX1.PDF", "kolvent: cannot write PRTFIL/WX1.PDF: PERMISSION DENIED"},
        {false, "EROFS:WX1.PDF", "kolvent: cannot write PRTFIL/WX1.PDF: THE DISK IS READ-ONLY"},
    };
    // The test's own writes do not take the seam the print program gets.
    core::setWriteFault(std::nullopt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        if (c.empty)
            test::writeText("PRTFIL/WX1.SVG", "");
        else
            test::writePage("WX1", {test::pen(1121, 801, 0, 18), test::pen(1, 3, 0, 10),
                                    test::labelLine(" 500 HPA HEIGHTS")});
        test::writeText("PRTFIL/WX1.PDF", "the old PDF");
        if (*c.fault) setenv("KEST_WRITE_FAULT", c.fault, 1);
        const platform::ProcessResult r =
            platform::runProgram((test::scratchDir() / "BATCH" / "KOLVENT").string(), {"WX1"}, test::scratchDir());
        const int printed = SNDPRT("WX1");
        unsetenv("KEST_WRITE_FAULT");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        EXPECT_EQ(printed, 1);
        EXPECT_EQ(printRow(1), std::string(" PAGE WX1 NOT PRINTED: ") + (c.said + 9));
        EXPECT_EQ(test::readText(test::scratchDir() / "PRTFIL" / "WX1.PDF"), "the old PDF");
        for (const auto& e : fs::directory_iterator(test::scratchDir() / "PRTFIL"))
            EXPECT_EQ(e.path().filename().string().find(".tmp~"), std::string::npos) << e.path();
    }
}

// The same on a real small file system filled up (where the test may mount
// one): the PDF engine says nothing of a write that fails, so the PDF is
// made whole before it is written.
TEST_F(PrintProgram, APdfOnAFullDiskKeepsTheOldOne) {
    const fs::path folder = test::scratchDir() / "PRTFIL";
    fs::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=128k") != 0)
        GTEST_SKIP() << "no file system can be mounted here: the seam stands in for a full disk";
    test::writePage("WX1", {test::pen(1121, 801, 0, 18), test::pen(1, 3, 0, 10),
                            test::labelLine(" 500 HPA HEIGHTS")});
    test::writeText("PRTFIL/WX1.PDF", "the old PDF");
    {
        std::ofstream fill(folder / "FILL", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {
        }
    }
    const platform::ProcessResult r =
        platform::runProgram((test::scratchDir() / "BATCH" / "KOLVENT").string(), {"WX1"}, test::scratchDir());
    const std::string kept = test::readText(folder / "WX1.PDF");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    ::umount2(folder.c_str(), MNT_DETACH);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("kolvent: cannot write PRTFIL/WX1.PDF: NO SPACE LEFT ON THE DISK"), std::string::npos)
        << r.output;
    EXPECT_EQ(kept, "the old PDF");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"FILL", "WX1.PDF", "WX1.SVG"}));
}

// The label groups of a page printed where the window puts them. In the
// window a group starts at its row, or at the last line of the group before
// it when that lies further down, and each of its lines (an empty one too)
// takes the next text row: a group of row 1 shows its lines on rows 2, 3,
// 4 and a chart laid over it its lines on rows 5, 6, 7. The printed page
// keeps the plain page's place of each row (the first group's lines where
// they always were) and one line spacing from row to row, measured on a
// page of one group.
TEST_F(PrintProgram, TheLabelGroupsOfAnOverlayArePrintedOneBelowTheOther) {
    struct Group {
        int row;
        std::vector<std::string> lines;  // "" an empty line
    };
    const struct {
        const char* what;
        std::vector<Group> groups;
        std::vector<std::pair<std::string, int>> rows;  // each text and its window row
    } cases[] = {
        {"one chart", {{1, {"A1", "A2", "A3"}}}, {{"A1", 2}, {"A2", 3}, {"A3", 4}}},
        {"an overlay",
         {{1, {"A1", "A2", "A3"}}, {1, {"B1", "B2", "B3"}}},
         {{"A1", 2}, {"A2", 3}, {"A3", 4}, {"B1", 5}, {"B2", 6}, {"B3", 7}}},
        {"two overlays",
         {{1, {"A1", "A2", "A3"}}, {1, {"B1", "B2", "B3"}}, {1, {"C1", "C2", "C3"}}},
         {{"A3", 4}, {"B1", 5}, {"B3", 7}, {"C1", 8}, {"C3", 10}}},
        // An empty line takes its row all the same.
        {"an empty line", {{1, {"A1", "", "A3"}}, {1, {"B1"}}}, {{"A1", 2}, {"A3", 4}, {"B1", 5}}},
        // A group whose own row lies below the lines before it starts there.
        {"a lower row", {{1, {"A1", "A2"}}, {8, {"B1", "B2"}}}, {{"A2", 3}, {"B1", 9}, {"B2", 10}}},
        // A first group placed lower pushes the overlay's group down.
        {"a lower first group", {{5, {"A1", "A2"}}, {1, {"B1", "B2"}}}, {{"A1", 6}, {"A2", 7}, {"B1", 8}, {"B2", 9}}},
    };
    // An empty line of a group is stored with the length -3.
    const test::PageRecord empty{true, 0, 0, 0, 0, -3, std::string(132, ' ')};
    auto print = [&empty](const std::vector<Group>& groups) {
        std::vector<test::PageRecord> page{test::pen(1121, 801, 0, 18)};
        for (const Group& g : groups) {
            page.push_back(test::pen(int(g.lines.size()), g.row, 0, 10));
            for (const std::string& l : g.lines) page.push_back(l.empty() ? empty : test::labelLine(" " + l));
        }
        test::writePage("WX6", page);
        const platform::ProcessResult r =
            platform::runProgram((test::scratchDir() / "BATCH" / "KOLVENT").string(), {"WX6"}, test::scratchDir());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::map<std::string, double> at;
        for (const test::PrintedText& t : test::printedTexts(test::scratchDir() / "PRTFIL" / "WX6.PDF"))
            at[core::trim(t.text)] = t.y;
        return at;
    };
    // The plain page: where row 2 stands, and the spacing of the rows.
    const auto plain = print({{1, {"A1", "A2"}}});
    ASSERT_EQ(plain.count("A1") + plain.count("A2"), 2u);
    const double row2 = plain.at("A1"), spacing = plain.at("A2") - plain.at("A1");
    ASSERT_GT(spacing, 0.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto at = print(c.groups);
        for (const auto& [text, row] : c.rows) {
            ASSERT_EQ(at.count(text), 1u) << text;
            EXPECT_NEAR(at.at(text), row2 + (row - 2) * spacing, 0.01) << text << " on window row " << row;
        }
    }
}

TEST_F(PrintProgram, WithoutTheProgramNothingIsPrinted) {
    fs::remove(test::scratchDir() / "BATCH" / "KOLVENT");
    test::writePage("WX1", {test::pen(1, 1, 0, 3)});
    EXPECT_EQ(SNDPRT("WX1"), -1);
    EXPECT_EQ(printRow(1), " PAGE WX1 NOT PRINTED: BATCH\\KOLVENT CANNOT BE STARTED");
}
#endif

}  // namespace
}  // namespace kest
