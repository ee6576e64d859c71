// Lines typed into the command bar and sent with GO, as a forecaster types
// them, and what the window shows afterwards: a path keeps its case, the
// hour an export moves is said, the buttons that act on a chart stay off
// while there is none, and the status bar names the file, not its folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QLabel>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <string>

#include "app/menu_table.h"
#include "app/sample_window.h"
#include "common/test_support.h"
#include "core/paths.h"
#include "core/textio.h"
#include "platform/dialogs.h"
#include "griddata/state.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

class GuiTypedLines : public SampleMenuWindowTest {
  protected:
    GuiTypedLines() { waitsTakeNoTime = true; }
    void SetUp() override {
        SampleMenuWindowTest::SetUp();
        fs::create_directories(scratchDir() / "BUFKIT");
    }
    void TearDown() override {
        SampleMenuWindowTest::TearDown();
        std::error_code ec;
        if (!outside_.empty()) fs::remove_all(outside_, ec);
    }
    // The bundled sample under a mixed-case name in folders of its own outside
    // the installation folder, deep enough that the path is longer than the
    // status bar's name field and short enough for the open-file table.
    fs::path sampleInFolders(const std::string& name) {
        if (outside_.empty()) {
            std::string pattern = (fs::temp_directory_path() / "kwXXXXXX").string();
            outside_ = ::mkdtemp(pattern.data());
        }
        const fs::path dir = outside_ / "home" / "user" / "d" / "sub";
        fs::create_directories(dir);
        fs::copy_file(scratchDir() / "SAMPLE.QAV", dir / name, fs::copy_options::overwrite_existing);
        return dir / name;
    }
    // xdotool, with the window shown and active to take the keys it sends
    // through the X server; empty where there is no X display or no
    // xdotool, and `why` says which. The waits stay as the fixture set them.
    QString typistAtTheScreen(std::string& why) {
        platform::setInteractive(true);
        if (!platform::interactive() || QGuiApplication::platformName() != "xcb") {
            why = "needs the X display (the xvfb run)";
            return {};
        }
        const QString xdotool = QStandardPaths::findExecutable("xdotool");
        if (xdotool.isEmpty()) {
            why = "xdotool is not installed (scripts/setup.sh --look)";
            return {};
        }
        main->show();
        main->activateWindow();
        settle();
        return xdotool;
    }
    bool buttonEnabled(int id) const {
        QAction* a = main->commandAction(id);
        if (a == nullptr) return false;
        // The toolbar's button, where the toolbar has one, and the menu item.
        if (auto* b = qobject_cast<QToolButton*>(main->mainToolBar()->widgetForAction(a)))
            if (!b->isEnabled()) return false;
        return a->isEnabled();
    }

  private:
    fs::path outside_;
};

// A path typed after OPEN keeps its case, in any case of the word OPEN:
// the file of that name opens, and the chart of the next line is drawn
// from it.
TEST_F(GuiTypedLines, APathTypedAfterOpenKeepsItsCase) {
    struct Case {
        const char* name;
        const char* word;
    } const cases[] = {{"Sample2.qav", "OPEN"}, {"lower3.Qav", "open"}};
    int files = griddataState().currentGridFile.OpenFileCount;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = sampleInFolders(c.name);
        type(QString::fromStdString(std::string(c.word) + " " + path.string()));
        EXPECT_EQ(rows().find("ERROR OPENING"), std::string::npos) << rows();
        EXPECT_EQ(griddataState().currentGridFile.OpenFileCount, ++files) << rows();
        type("HGHT 500");
        EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
        EXPECT_EQ(rows().find("ERROR"), std::string::npos) << rows();
    }
}

// Every other typed line is still read in upper case.
TEST_F(GuiTypedLines, WordsAfterAPathAreStillReadInUpperCase) {
    const fs::path path = sampleInFolders("Sample2.qav");
    const int files = griddataState().currentGridFile.OpenFileCount;
    type(QString::fromStdString("open " + path.string()));
    EXPECT_EQ(griddataState().currentGridFile.OpenFileCount, files + 1) << rows();
    for (const char* line : {"hght 500", "Temp 850"}) {
        SCOPED_TRACE(line);
        type(line);
        EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
        EXPECT_EQ(rows().find("ERROR"), std::string::npos) << rows();
    }
    EXPECT_NE(status().find("LEVEL= 850"), std::string::npos) << status();
}

// The status bar names the grid file in use by its name, wherever it lies.
TEST_F(GuiTypedLines, TheStatusBarNamesAFileOpenedByItsPath) {
    const fs::path path = sampleInFolders("Sample2.qav");
    type(QString::fromStdString("OPEN " + path.string()));
    type("HGHT 500");
    EXPECT_NE(status().find(" Sample2.qav"), std::string::npos) << status();
    EXPECT_EQ(status().find("/home/user"), std::string::npos) << status();
    // The toolbar's step back to the bundled sample, opened by its bare name.
    press(kFileBack);
    EXPECT_NE(status().find(" SAMPLE.QAV"), std::string::npos) << status();
}

// The profile export leaves the hour in use at the file's last hour, and the
// message rows say so; the next chart is drawn at that hour.
TEST_F(GuiTypedLines, TheExportSaysItMovedTheHour) {
    type("SFHR 24");
    ASSERT_NE(status().find("FHR= 24"), std::string::npos) << status();
    type("BUFK LAT35.00N LON100.00W");
    EXPECT_NE(rows().find("PROCESSING BUFKIT DATA COMPLETE"), std::string::npos) << rows();
    EXPECT_NE(rows().find("HOUR SET TO 96 BY BUFK"), std::string::npos) << rows();
    type("TEMP 850");
    EXPECT_NE(status().find("FHR= 96"), std::string::npos) << status();
    // At the last hour already, the export moves nothing and says nothing of it.
    type("BUFK LAT35.00N LON100.00W");
    EXPECT_NE(rows().find("PROCESSING BUFKIT DATA COMPLETE"), std::string::npos) << rows();
    EXPECT_EQ(rows().find("HOUR SET TO"), std::string::npos) << rows();
}

// Keys typed at the X keyboard, as fast as a script types them, after a
// click into the command bar: each line arrives whole, its path with its
// case, try after try. The keys go through the X server (xdotool), not
// straight to a widget.
TEST_F(GuiTypedLines, ALineTypedFastAtTheKeyboardArrivesWhole) {
    std::string why;
    const QString xdotool = typistAtTheScreen(why);
    if (xdotool.isEmpty()) GTEST_SKIP() << why;
    int files = griddataState().currentGridFile.OpenFileCount;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::string name = "Fast" + std::to_string(round) + ".qav";
        const fs::path path = sampleInFolders(name);
        const QPoint at = field()->mapToGlobal(field()->rect().center());
        // The window takes the keys while they come.
        auto xdo = [&](const QStringList& args) {
            QProcess typist;
            typist.start(xdotool, args);
            QElapsedTimer clock;
            clock.start();
            while (typist.state() != QProcess::NotRunning && clock.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_EQ(typist.exitCode(), 0) << typist.readAllStandardError().toStdString();
        };
        xdo({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1", "type",
             "--delay", "30", QString::fromStdString("OPEN " + path.string())});
        xdo({"key", "Return"});
        settle();
        EXPECT_EQ(griddataState().currentGridFile.OpenFileCount, ++files) << rows();
        EXPECT_NE(status().find(" " + name), std::string::npos) << status();
        EXPECT_EQ(field()->text().toStdString(), "");
    }
}

// The lines of the journal CMDS.OUT, their blanks at the ends cut.
std::vector<std::string> journalLines() {
    std::vector<std::string> lines;
    core::readLines(core::mapPath("CMDS.OUT"), lines);
    for (auto& l : lines) l = core::trim(l);
    return lines;
}

// Keys typed at the X keyboard at an ordinary speed (100 ms a key) while a
// line runs that sets up a new area (AREA, ASTN), which waits after its
// message: every Return typed starts a line of its own, in the order typed,
// and nothing typed is lost or run together. The waits take their real time.
class GuiTypedReturns : public GuiTypedLines {
  protected:
    GuiTypedReturns() { waitsTakeNoTime = false; }
};

TEST_F(GuiTypedReturns, EveryReturnTypedWhileAnAreaLineRunsStartsItsOwnLine) {
    std::string why;
    const QString xdotool = typistAtTheScreen(why);
    if (xdotool.isEmpty()) GTEST_SKIP() << why;
    for (const char* first : {"HGHT 300&AREA 0 0 0", "HGHT 300&ASTN KOUN"}) {
        SCOPED_TRACE(first);
        const size_t before = journalLines().size();
        const QPoint at = field()->mapToGlobal(field()->rect().center());
        QProcess typist;
        // One typist for all three lines, which types on while a line runs.
        QString script = xdotool + " mousemove --sync " + QString::number(at.x()) + " " + QString::number(at.y()) +
                         " click 1";
        for (const char* line : {first, "HGHT 500", "WIND 300"})
            script += " && " + xdotool + " type --delay 100 '" + line + "' && " + xdotool + " key Return";
        typist.start("/bin/sh", {"-c", script});
        QElapsedTimer clock;
        clock.start();
        while (typist.state() != QProcess::NotRunning && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(typist.exitCode(), 0) << typist.readAllStandardError().toStdString();
        // The lines still held run once the one before has ended.
        while (clock.elapsed() < 60000 && journalLines().size() < before + 3)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
        const std::vector<std::string> journal = journalLines();
        ASSERT_GE(journal.size(), before);
        const std::vector<std::string> added(journal.begin() + long(before), journal.end());
        std::string all;
        for (const auto& l : added) all += l + " | ";
        ASSERT_EQ(added.size(), 3u) << all << " field: " << field()->text().toStdString() << " rows: " << rows();
        EXPECT_EQ(added[1], "HGHT 500");
        EXPECT_EQ(added[2], "WIND 300");
        EXPECT_EQ(rows().find("UNUSABLE"), std::string::npos) << rows();
        EXPECT_EQ(field()->text().toStdString(), "");
    }
}

// A line longer than a line holds is refused, and so is an AREA line whose
// later sets do not fit on it; it stays in the command bar and in the
// Command History, so that it can be mended and sent again.
TEST_F(GuiTypedLines, ARefusedLongLineStaysToBeShortened) {
    const std::string longLine = "HGHT 500&TEMP 850&RELH 700&WIND 300&VORT 500&THTA 850&MIXR 850&DEWP 850&PMSL";
    struct Case {
        std::string line;
        const char* said;
        const char* recalled;  // what RPT1 says of the line (null: not tried)
    } const cases[] = {
        {longLine + " OOOOOOOOO", "LINE OF 86 CHARACTERS REFUSED", "RPT1: LINE OF 86 CHARACTERS NOT RUN"},
        {"HGHT 500 TEMP 850 RELH 700 WIND 300 VORT 500 THTA 850 MIXR 850 DEWP 850 PMSL", "WORDS REFUSED", nullptr},
        {"AREA 40.00 100.00 30.00&HGHT 500&TEMP 850 C004&BARB WIND 300&HGHT 700&TEMP 700",
         "SETS AFTER AREA DO NOT FIT ON ITS LINE",
         "RPT1: SETS AFTER AREA DO NOT FIT, NOT RUN (SPLIT IT FROM COMMAND HISTORY)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        type(QString::fromStdString(c.line));
        EXPECT_NE(rows().find(c.said), std::string::npos) << rows();
        EXPECT_EQ(field()->text().toStdString(), c.line);
        // Recalled to run, it is refused again: it is mended first.
        if (c.recalled) {
            type("RPT1");
            EXPECT_NE(rows().find(c.recalled), std::string::npos) << rows();
        }
        // The history's first entry is the refused line, whole.
        field()->clear();
        main->findChild<QPushButton*>("button1102")->click();  // Command History
        settle();
        EXPECT_EQ(field()->text().toStdString(), c.line);
        // Shortened, it runs.
        type("HGHT 500");
    }
}

// The journal CMDS.OUT holds the lines that ran, as they were typed: a line
// refused for its form before any of its sets runs is not in it, none cut to
// 79 characters; a line whose set was evaluated and failed is.
TEST_F(GuiTypedLines, TheJournalHoldsTheLinesThatRan) {
    struct Case {
        const char* line;
        const char* said;
    } const refused[] = {
        {"HGHT 500&TEMP 850 C004&BARB WIND 300&HGHT 700&TEMP 700 C004&HGHT 300&TEMP 500 C004",
         "LINE OF 82 CHARACTERS REFUSED"},
        {"HGHT 500 C20", "CONTOUR INTERVAL C20 IS UNUSABLE"},
        {"TEMPERATURE 850", "WORD TEMPERATURE IS UNUSABLE"},
        {"AREA 40.00 100.00 30.00&HGHT 500&TEMP 850 C004&BARB WIND 300&HGHT 700&TEMP 700",
         "SETS AFTER AREA DO NOT FIT ON ITS LINE"},
    };
    const std::vector<std::string> before = journalLines();
    for (const Case& c : refused) {
        SCOPED_TRACE(c.line);
        type(c.line);
        EXPECT_NE(rows().find(c.said), std::string::npos) << rows();
        EXPECT_EQ(journalLines(), before);
    }
    // Lines whose sets the evaluator took: one that drew, one whose failing
    // set runs first and stops its line, one whose operator stands after its
    // operand.
    const std::vector<std::string> ran = {"HGHT 500", "HGHT 500&ZZZZ 500", "HGHT 500 SMTH"};
    for (const std::string& line : ran) type(QString::fromStdString(line));
    EXPECT_NE(rows().find("SMTH AFTER ITS OPERAND"), std::string::npos) << rows();
    std::vector<std::string> expected = before;
    expected.insert(expected.end(), ran.begin(), ran.end());
    EXPECT_EQ(journalLines(), expected);
}

// A line sent from the command bar while an animation's frames are built is
// typed ahead as any other: the frames are all built and played, the rows
// name the line while they play, and it runs once the animation is stopped.
// The keys go through the X server; the waits take their real time.
TEST_F(GuiTypedReturns, ALineSentWhileTheFramesAreBuiltRunsWhenTheAnimationEnds) {
    std::string why;
    const QString xdotool = typistAtTheScreen(why);
    if (xdotool.isEmpty()) GTEST_SKIP() << why;
    fs::remove_all(scratchDir() / "KESTOVARN" / "ANIMATE");
    const size_t before = journalLines().size();
    const QPoint at = field()->mapToGlobal(field()->rect().center());
    QProcess typist;
    typist.start("/bin/sh", {"-c", xdotool + " mousemove --sync " + QString::number(at.x()) + " " +
                                       QString::number(at.y()) + " click 1 && " + xdotool +
                                       " type --delay 30 'HGHT 500&ANIM' && " + xdotool + " key Return && " +
                                       xdotool + " type --delay 30 'HGHT 300' && " + xdotool + " key Return"});
    std::string playingRows;
    bool stopped = false;
    // Once the frames play and the typist is done, the animation is stopped
    // (the frames play inside the event processing below).
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* control = main->animationWindow();
        if (stopped || typist.state() != QProcess::NotRunning || !control || !control->isVisible()) return;
        playingRows = rows();
        stopped = true;
        main->commandAction(kAnimationStop)->trigger();
    });
    poll.start(20);
    QElapsedTimer clock;
    clock.start();
    while (!stopped && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    poll.stop();
    ASSERT_TRUE(stopped) << "the frames never played: " << rows();
    EXPECT_EQ(typist.exitCode(), 0) << typist.readAllStandardError().toStdString();
    while (clock.elapsed() < 60000 && journalLines().size() < before + 2)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    settle();
    EXPECT_NE(playingRows.find("ANIMATION PLAYING"), std::string::npos) << playingRows;
    EXPECT_NE(playingRows.find("HGHT 300 RUNS WHEN THE ANIMATION ENDS"), std::string::npos) << playingRows;
    size_t frames = 0;
    for (const auto& e : fs::directory_iterator(scratchDir() / "KESTOVARN" / "ANIMATE")) frames += e.is_regular_file();
    EXPECT_EQ(frames, 5u);  // hours 0 to 96 of the sample, none left out
    const std::vector<std::string> journal = journalLines();
    ASSERT_EQ(journal.size(), before + 2) << rows();
    EXPECT_EQ(journal[before], "HGHT 500&ANIM");
    EXPECT_EQ(journal[before + 1], "HGHT 300");
    EXPECT_NE(status().find("LEVEL= 300"), std::string::npos) << status();
    EXPECT_EQ(rows().find("STOPPED WHILE BUILDING"), std::string::npos) << rows();
}

class GuiTypedLinesNoFile : public GuiTypedLines {
  protected:
    GuiTypedLinesNoFile() { startWithTheSample = false; }
};

// With no grid file open there is no chart to overlay or erase: neither a
// refused line nor the command bar's other buttons make those buttons
// available. Once a file is open they are.
TEST_F(GuiTypedLinesNoFile, OverlayAndEraseMapStayOffWithoutAFile) {
    ASSERT_FALSE(buttonEnabled(kOverlay));
    ASSERT_FALSE(buttonEnabled(kEraseMap));
    for (const char* line : {"HGHT 500", "ZZZZ", "C20 HGHT 500"}) {
        SCOPED_TRACE(line);
        type(line);
        EXPECT_FALSE(buttonEnabled(kOverlay));
        EXPECT_FALSE(buttonEnabled(kEraseMap));
    }
    main->findChild<QPushButton*>("button2")->click();  // STOP
    settle();
    EXPECT_FALSE(buttonEnabled(kOverlay));
    EXPECT_FALSE(buttonEnabled(kEraseMap));
    type("OPEN SAMPLE.QAV");
    type("HGHT 500");
    EXPECT_TRUE(buttonEnabled(kOverlay));
    EXPECT_TRUE(buttonEnabled(kEraseMap));
}

}  // namespace
}  // namespace kest::test
