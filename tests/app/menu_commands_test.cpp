// The menu and toolbar command table: the command line each command id
// builds, the overlay colour kept across the stepping commands, the overlay
// toggle, the replay of the previous line, the zoom and pan macro, opening a
// grid file from the chooser, the deletion of downloaded files, documents,
// the set-up dialogs' temporary macros, and the functions not available yet.
#include <fstream>

#include "app/menu_services.h"
#include "command/state.h"
#include "common/dialog_fakes.h"
#include "common/program_starter_fake.h"
#include "core/chosen_folders.h"
#include "core/log.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "menu_fixture.h"
#include "settings/state.h"

namespace kest::test {
namespace {

class MenuCommands : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        startWithMenus();
    }
    void command(int id) { loop.menuCommand(id); }
};

TEST_F(MenuCommands, EachWordCommandHandsItsWordToTheCommandProcessor) {
    struct Case {
        int id;
        const char* set;   // the set the evaluator receives
        bool keepsColour;  // the overlay colour is the same afterwards
    };
    const Case cases[] = {
        {kEraseMap, "EMAP", false},   {kHourBack, "FH-1", true},     {kHourForward, "FH+1", true},
        {kLevelDown, "LV-1", true},   {kLevelUp, "LV+1", true},      {kFileBack, "FI-1", true},
        {kFileForward, "FI+1", true}, {kChoosePlan, "PLAN", false},  {kChooseCross, "CROS", false},
        {kChooseTime, "TIME", false}, {kStationPlot, "STWX", false}, {kSurfaceFronts, "FRNT", false},
        {kWindow1, "WIN1", true},     {kWindow2, "WIN2", true},      {kWindow3, "WIN3", true},
        {kWindow4, "WIN4", true},
    };
    // The evaluator advances the overlay colour as a drawing would.
    onSet = [](const std::string&) {
        overlayColour() = 7;
        return 0;
    };
    for (const Case& c : cases) {
        received.clear();
        overlayColour() = 3;
        command(c.id);
        EXPECT_EQ(received, std::vector<std::string>{c.set}) << c.id;
        EXPECT_EQ(overlayColour(), c.keepsColour ? 3 : 7) << c.id;
        EXPECT_FALSE(appState().ended);
    }
}

TEST_F(MenuCommands, PrintScreenRunsPrntKeepingTheOverlayColour) {
    overlayColour() = 2;
    command(kPrintScreen);
    // The command processor prints itself; the journal shows the line.
    EXPECT_NE(readText(scratchDir() / "CMDS.OUT").find("PRNT"), std::string::npos);
    EXPECT_EQ(overlayColour(), 2);
}

TEST_F(MenuCommands, SectionButtonsFollowTheVerticalCoordinateOfTheLevel) {
    struct Case {
        const char* level;
        const char* cross;
        const char* time;
    };
    for (const Case& c : {Case{"I300", "CRSI", "TIMI"}, Case{"H050", "CRSH", "TIMH"},
                          Case{" 500", "CROS", "TIME"}, Case{"S982", "CROS", "TIME"}}) {
        griddataState().fieldSelection.CurrentLevelCode = Word(c.level);
        received.clear();
        command(kChooseCross);
        command(kChooseTime);
        EXPECT_EQ(received, (std::vector<std::string>{c.cross, c.time})) << c.level;
    }
}

TEST_F(MenuCommands, TheOverlayToggleIsTakenByTheNextStationOrFrontPlot) {
    command(kHourForward);
    command(kOverlay);
    EXPECT_TRUE(commandState().OverlayToggle);
    command(kStationPlot);
    command(kSurfaceFronts);
    EXPECT_EQ(received, (std::vector<std::string>{"FH+1", "STWX&", "FRNT"}));
    EXPECT_FALSE(commandState().OverlayToggle);
}

TEST_F(MenuCommands, RedisplayReplaysThePreviousLineWithOrWithoutOverlay) {
    command(kRedisplay);  // nothing typed yet: a blank line runs nothing
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(appState().ended);

    loop.commandBarGo("HGHT 500");
    received.clear();
    overlayColour() = 4;
    command(kRedisplay);
    EXPECT_EQ(overlayColour(), 0);  // a replay without overlay starts a new picture
    command(kOverlay);
    command(kRedisplay);
    command(kRedisplay);  // the "&" of the overlay replay is taken off again
    EXPECT_EQ(received, (std::vector<std::string>{"HGHT  500", "HGHT  500&", "HGHT  500"}));
    EXPECT_EQ(core::trimRight(appState().PreviousCommandLine), " HGHT 500");
}

TEST_F(MenuCommands, ZoomAndPanWriteTheAreaMacroAndRunIt) {
    struct Case {
        int id;
        float flat, flon, blowup;  // the area before
        const char* areaLine;      // the macro's AREA line, worked out by hand
    };
    const Case cases[] = {
        {kZoomOut, 40.0f, 100.0f, 45.0f, "AREA 40.0 100.0 65.0"},  // step 20 from 40 on
        {kZoomIn, 40.0f, 100.0f, 45.0f, "AREA 40.0 100.0 25.0"},
        {kPanWest, 40.0f, 100.0f, 60.0f, "AREA 40.0 125.0 60.0"},   // west-positive longitudes
        {kPanEast, 40.0f, 100.0f, 30.0f, "AREA 40.0 85.0 30.0"},    // step 15 from 30 on
        {kPanNorth, 85.0f, -20.0f, 12.0f, "AREA 90.0 -20.0 12.0"},  // step 5, latitude held at 90
        {kPanSouth, 10.0f, 0.0f, 8.0f, "AREA 7.5 0.0 8.0"},         // step 2.5 below 10
        {kZoomIn, 10.0f, 0.0f, 20.0f, "AREA 10.0 0.0 10.0"},        // step 10 from 20 on
        // A negative longitude and a three-digit extent stay apart.
        {kZoomOut, 0.0f, -177.5f, 182.9f, "AREA 0.0 -177.5 207.9"},
    };
    for (const Case& c : cases) {
        mapsState().planArea = PlanArea{c.flat, c.flon, c.blowup};
        received.clear();
        command(c.id);
        std::vector<std::string> macro;
        ASSERT_TRUE(core::readLines(scratchDir() / "MACROS/0000.CMD", macro));
        EXPECT_EQ(macro, (std::vector<std::string>{"LOOP", c.areaLine, "EMAP", "ENDL"})) << c.id;
        ASSERT_FALSE(received.empty()) << c.id;
        EXPECT_EQ(received.back(), "EMAP") << c.id;
    }
}

TEST_F(MenuCommands, ChosenFilesSplitIntoTheFolderAndTheName) {
    std::string dir, name;
    ASSERT_TRUE(app::splitChosenPath((scratchDir() / "GRIDS" / "GFS" / "JAN0287.QAV").string(), dir, name));
    EXPECT_EQ(dir, "GRIDS\\GFS\\");
    EXPECT_EQ(name, "JAN0287.QAV");
    ASSERT_TRUE(app::splitChosenPath((scratchDir() / "SAMPLE.QAV").string(), dir, name));
    EXPECT_EQ(dir, ".\\");
    EXPECT_EQ(name, "SAMPLE.QAV");
    // A file chosen elsewhere is read where it lies: its absolute folder.
    const auto outside = scratchDir().parent_path() / (scratchDir().filename().string() + "_grids");
    std::filesystem::create_directories(outside);
    EXPECT_FALSE(core::inChosenFolder(outside / "elsewhere.qav"));
    ASSERT_TRUE(app::splitChosenPath((outside / "elsewhere.qav").string(), dir, name));
    EXPECT_EQ(dir, outside.generic_string() + "/");
    EXPECT_EQ(name, "elsewhere.qav");
    // Only that folder's files are read there; the same name built from
    // typed text without the choice stays below the installation folder.
    EXPECT_TRUE(core::inChosenFolder(outside / "OTHER.QAV"));
    EXPECT_EQ(core::mapPathExact(dir + "ELSEWHERE.QAV"), outside / "ELSEWHERE.QAV");
    std::ofstream(outside / "elsewhere.qav") << "x";
    EXPECT_EQ(core::mapPath(dir + "ELSEWHERE.QAV"), outside / "elsewhere.qav");  // the case as it lies
    EXPECT_EQ(core::mapPathExact(outside.parent_path().generic_string() + "/x.QAV"),
              core::installRoot() / outside.parent_path().relative_path() / "x.QAV");
    EXPECT_EQ(core::mapPathExact("..\\x.QAV"), core::installRoot() / "x.QAV");
    std::filesystem::remove_all(outside);
}

TEST_F(MenuCommands, OpeningAFileFromTheChooserOpensItAndEnablesTheToolbar) {
    std::string title, filter;
    menuDialogs.fileChooser = [&](std::string_view t, std::string_view f, const std::filesystem::path&) {
        title = t;
        filter = f;
        return std::optional<std::string>((scratchDir() / "GRIDS" / "A.QAV").string());
    };
    for (int id : {kChangeForecastFile, kPrintScreen, kHourBack, kZoomIn, kChoosePlan})
        EXPECT_FALSE(enabled(id));
    command(kOpenQavFile);
    EXPECT_EQ(title, "Select QAV Data File");
    EXPECT_EQ(filter, "All files|*.*|");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].newFile);
    EXPECT_EQ(core::trimRight(griddataState().openFileChoice.SelectedFileName), "A.QAV");
    EXPECT_EQ(appState().CommandStatus, 0);
    for (int id :
         {kChangeForecastFile, kListForecastFile, kPrintScreen, kRedisplay, kChoosePlan, kZoomOut, kPanSouth})
        EXPECT_TRUE(enabled(id)) << id;
    // The hour, level and file steps work.
    for (int id : {kHourBack, kHourForward, kLevelDown, kLevelUp, kFileBack, kFileForward})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_TRUE(checked(kChoosePlan));
    EXPECT_TRUE(checked(kDisplayPlan));
    // A file made from model output: no station plots, no fronts.
    EXPECT_FALSE(enabled(kStationPlot));
    EXPECT_FALSE(enabled(kSurfaceFronts));
    EXPECT_EQ(core::trimRight(row(1)), "INPUT 4 CHARACTER COMMANDS AND DELIMITERS OR EXIT");
    // The window shows the states.
    EXPECT_EQ(menuWindow.shown[kHourForward], std::make_pair(true, false));
    EXPECT_EQ(menuWindow.shown[kFileForward], std::make_pair(true, false));
    EXPECT_EQ(menuWindow.shown[kZoomIn], std::make_pair(true, false));
    EXPECT_EQ(menuWindow.shown[kChoosePlan], std::make_pair(true, true));
}

TEST_F(MenuCommands, OpeningReportsFilesWithoutLatLonAndFilesThatDoNotOpen) {
    menuDialogs.fileChooser = [](std::string_view, std::string_view, const std::filesystem::path&) {
        return std::optional<std::string>((scratchDir() / "B.QAV").string());
    };
    openStatus = -99;
    command(kOpenNewFile);
    EXPECT_TRUE(logged("USER ATTEMPTED TO OPEN A FILE THAT\nWAS MISSING INTERNAL LAT/LON VALUES"));
    openStatus = 9999;
    command(kOpenNewFile);
    EXPECT_TRUE(logged("MESSAGE BOX (Error): ERROR OPENING GRID DATA FILE"));
    EXPECT_FALSE(enabled(kHourForward));
}

TEST_F(MenuCommands, CancellingTheChooserReadsTheFolderSettingAgain) {
    auto& store = settingsState().settingsStore;
    const std::string before = store.ProcessedDataDirectory;
    store.ProcessedDataDirectory = "CHANGED\\";
    menuDialogs.fileChooser = [](std::string_view, std::string_view, const std::filesystem::path&) {
        return std::optional<std::string>();
    };
    command(kOpenQavFile);
    EXPECT_EQ(store.ProcessedDataDirectory, before);
    EXPECT_TRUE(opened.empty());
    // A chosen text that names no file is refused with a message.
    menuDialogs.fileChooser = [](std::string_view, std::string_view, const std::filesystem::path&) {
        return std::optional<std::string>("/");
    };
    command(kOpenQavFile);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(logged("MESSAGE BOX (Error): / names no file to open."));
    // A file outside the installation folder is opened where it lies.
    menuDialogs.fileChooser = [](std::string_view, std::string_view, const std::filesystem::path&) {
        return std::optional<std::string>("/nowhere/X.QAV");
    };
    command(kOpenQavFile);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(core::trimRight(griddataState().openFileChoice.SelectedFileName), "X.QAV");
    EXPECT_TRUE(logged("OPEN: /nowhere/X.QAV"));
}

// Deleting downloaded files.
class DeleteFiles : public MenuCommands {
  protected:
    void put(const std::string& rel) { writeText(rel, "x"); }
    bool has(const std::string& rel) const { return std::filesystem::exists(scratchDir() / rel); }
    void answer(bool yes) {
        menuDialogs.confirmAnswer = [yes](std::string_view, std::string_view) { return yes; };
    }
};

TEST_F(DeleteFiles, NothingIsDeletedWithoutConfirmation) {
    put("GRIB/NWS/a.grb");
    command(kDeleteRegular);  // nobody answers: no
    EXPECT_TRUE(has("GRIB/NWS/a.grb"));
    answer(false);
    command(kDeleteRegular);
    EXPECT_TRUE(has("GRIB/NWS/a.grb"));
    EXPECT_FALSE(logged("All NWS GRIB files delete"));
}

TEST_F(DeleteFiles, AConfirmedDeletionEmptiesTheFolderAndSaysSo) {
    answer(true);
    put("GRIB/NWS/a.grb");
    put("GRIB/NWS/B.GRB");
    put("GRIB/NWS/keep/c.grb");  // folders inside are left alone
    put("GRIB/MOS/m.grb");
    command(kDeleteRegular);
    EXPECT_FALSE(has("GRIB/NWS/a.grb"));
    EXPECT_FALSE(has("GRIB/NWS/B.GRB"));
    EXPECT_TRUE(has("GRIB/NWS/keep/c.grb"));
    EXPECT_TRUE(has("GRIB/MOS/m.grb"));
    EXPECT_TRUE(logged("MESSAGE BOX (NWS GRIB Files Delete): All NWS GRIB files delete"));
}

// A GRIB file's first bytes: "GRIB", the length or reserved octets, and
// the edition in the eighth octet.
std::string gribBytes(int edition) { return std::string("GRIB\0\0\0", 7) + char(edition) + "rest"; }

// The download puts the octant files into the WAFS folder itself, where the
// converter reads them, or into its octant folders; the deletion takes the
// GRIB files of all of them and nothing else, and its summary names them.
TEST_F(DeleteFiles, TheDownloadedWafsGribFilesAndOnlyThoseAreDeleted) {
    answer(true);
    const char* grib[] = {"GRIB/WAFS/WAFS_I.GRB", "GRIB/WAFS/WAFS_J.GRB", "GRIB/WAFS/OctantI/fh.0024_tl.press_gr",
                          "GRIB/WAFS/OctantP/P.GRB2"};
    for (const char* f : grib) writeText(f, gribBytes(f[std::string(f).size() - 1] == '2' ? 2 : 1));
    // A bulletin heading before the message still makes a GRIB file.
    writeText("GRIB/WAFS/OctantK/K.BIN", "HTXA50 KWBC 151200\r\r\n" + gribBytes(1));
    const char* kept[] = {"GRIB/WAFS/README.TXT", "GRIB/WAFS/OctantJ/notes.grb", "GRIB/WAFS/keep/c.grb"};
    for (const char* f : kept) writeText(f, "the user's notes on GRIB files");
    writeText("GRIB/WAFS/keep/c.grb", gribBytes(1));  // a folder of the user's: left alone
    command(kDeleteWafs);
    for (const char* f : grib) EXPECT_FALSE(has(f)) << f;
    EXPECT_FALSE(has("GRIB/WAFS/OctantK/K.BIN"));
    for (const char* f : kept) EXPECT_TRUE(has(f)) << f;
    EXPECT_FALSE(logged("Failed to delete"));  // octant folders that are not there hold nothing
    EXPECT_TRUE(logged("MESSAGE BOX (WAFS GRIB Files Delete): All WAFS GRIB files delete\n\n"
                       "5 GRIB files deleted:\n"
                       "   GRIB\\WAFS\\WAFS_I.GRB\n"
                       "   GRIB\\WAFS\\WAFS_J.GRB\n"
                       "   GRIB\\WAFS\\OctantI\\fh.0024_tl.press_gr\n"
                       "   GRIB\\WAFS\\OctantK\\K.BIN\n"
                       "   GRIB\\WAFS\\OctantP\\P.GRB2\n\n"
                       "2 files that are not GRIB kept:\n"
                       "   GRIB\\WAFS\\README.TXT\n"
                       "   GRIB\\WAFS\\OctantJ\\notes.grb"));
    // One of each: said in the singular.
    std::filesystem::remove(scratchDir() / "GRIB/WAFS/OctantJ/notes.grb");
    writeText("GRIB/WAFS/WAFS_I.GRB", gribBytes(1));
    command(kDeleteWafs);
    EXPECT_TRUE(logged("All WAFS GRIB files delete\n\n1 GRIB file deleted:\n   GRIB\\WAFS\\WAFS_I.GRB\n\n"
                       "1 file that is not GRIB kept:\n   GRIB\\WAFS\\README.TXT"))
        << core::logContents();
    // Nothing left: the summary says so.
    command(kDeleteWafs);
    EXPECT_TRUE(logged("All WAFS GRIB files delete\n\nThere was no GRIB file to delete."));
}

// The entry offers the folders the downloaded reports lie in, those the
// converter reads (Surface\ and Upper\ below the observation folder of the
// settings), and deletes the report files there; the bulletins of
// Surface\Front have their own entry and stay, a file of the user's beside
// the reports stays, and the summary names what went and what stayed.
TEST_F(DeleteFiles, TheObservationFilesAreDeletedWhereTheyLie) {
    answer(true);
    std::string offered;
    menuDialogs.confirmAnswer = [&](std::string_view, std::string_view text) {
        offered = std::string(text);
        return true;
    };
    const char* reports[] = {"OBS/RAW/Surface/METAR_2005121512.TXT", "OBS/RAW/Surface/METAR_2005121600.TXT",
                             "OBS/RAW/Upper/TEMP_2005121512.TXT"};
    for (const char* f : reports) put(f);
    put("OBS/RAW/Surface/Front/CODSUS_2005121512.TXT");
    put("OBS/DEC1505S12.DAT");  // a converted file, not a download
    // The user's own files beside the reports: not reports by their names.
    const char* notReports[] = {"OBS/RAW/Surface/MY_NOTES.txt", "OBS/RAW/Upper/TEMP_20051215.TXT",
                                "OBS/RAW/Upper/TEMP_2005121512.TXT.bak"};
    for (const char* f : notReports) put(f);
    command(kDeleteObservations);
    EXPECT_EQ(offered,
              "Delete these downloaded files?\n   OBS\\RAW\\Surface\\*.*\n   OBS\\RAW\\Upper\\*.*\n(report files only)");
    for (const char* f : reports) EXPECT_FALSE(has(f)) << f;
    for (const char* f : notReports) EXPECT_TRUE(has(f)) << f;
    EXPECT_TRUE(has("OBS/RAW/Surface/Front/CODSUS_2005121512.TXT"));
    EXPECT_TRUE(has("OBS/DEC1505S12.DAT"));
    EXPECT_FALSE(logged("Failed to delete"));
    EXPECT_TRUE(logged("MESSAGE BOX (Observation Files Delete): All Observation files delete\n\n"
                       "3 report files deleted:\n"
                       "   OBS\\RAW\\Surface\\METAR_2005121512.TXT\n"
                       "   OBS\\RAW\\Surface\\METAR_2005121600.TXT\n"
                       "   OBS\\RAW\\Upper\\TEMP_2005121512.TXT\n\n"
                       "3 files that are not reports kept:\n"
                       "   OBS\\RAW\\Surface\\MY_NOTES.txt\n"
                       "   OBS\\RAW\\Upper\\TEMP_20051215.TXT\n"
                       "   OBS\\RAW\\Upper\\TEMP_2005121512.TXT.bak"))
        << core::logContents();
    // Nothing left to delete: the summary says so.
    command(kDeleteObservations);
    EXPECT_TRUE(logged("All Observation files delete\n\nThere was no report file to delete."));
}

TEST_F(DeleteFiles, AMissingFolderIsReportedAndTheOthersAreStillEmptied) {
    answer(true);
    put("OBS/RAW/Surface/METAR_2005121512.TXT");
    std::filesystem::remove_all(scratchDir() / "OBS/RAW/Upper");
    command(kDeleteObservations);
    EXPECT_TRUE(logged("MESSAGE BOX (Error): Failed to delete Upper files"));
    EXPECT_FALSE(logged("Failed to delete Surface files"));
    EXPECT_FALSE(has("OBS/RAW/Surface/METAR_2005121512.TXT"));
    EXPECT_FALSE(logged("All Observation files delete"));  // no summary after a failure
}

TEST_F(DeleteFiles, TheInstallationFolderAndBlankSettingsAreRefused) {
    answer(true);
    auto& store = settingsState().settingsStore;
    for (const char* setting : {".\\", "", "C:\\", "GRIB\\..\\"}) {
        store.MosGribDirectory = setting;
        command(kDeleteMos);
        EXPECT_TRUE(has("USER/KESTCFG.DAT")) << setting;
        EXPECT_TRUE(has("MACROS/CMDMENU.LST")) << setting;
    }
    EXPECT_TRUE(logged("MESSAGE BOX (Error): Failed to delete MOS GRIB files"));
    EXPECT_FALSE(logged("All MOS GRIB files delete"));
}

TEST_F(MenuCommands, DocumentsOpenOnlyFromTheInstallationFolder) {
    std::vector<std::filesystem::path> openedDocs;
    menuDialogs.documentOpener = [&](const std::filesystem::path& p) {
        openedDocs.push_back(p);
        return true;
    };
    command(kDocGrib1);  // missing
    EXPECT_TRUE(openedDocs.empty());
    EXPECT_TRUE(logged("The GRIB 1 documentation is not installed: there is no file "));
    writeText("DOC/KESTOVARN Users Guide.pdf", "%PDF");
    command(kDocKestovarn);
    ASSERT_EQ(openedDocs.size(), 1u);
    EXPECT_EQ(openedDocs[0].filename(), "KESTOVARN Users Guide.pdf");
    // A folder that leads out of the installation folder is not followed.
    const auto outside = scratchDir().parent_path() / (scratchDir().filename().string() + "_outside");
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "grib2_doc.html") << "<html/>";
    std::filesystem::create_directories(scratchDir() / "DOC");
    std::filesystem::create_directory_symlink(outside, scratchDir() / "DOC" / "GRIB2");
    command(kDocGrib2);
    EXPECT_EQ(openedDocs.size(), 1u);
    std::filesystem::remove_all(outside);
}

// The program's menu services, with a plan-view set-up dialog of the test's
// own; bound while it lives.
class PlanDialog : public MenuServices {
  public:
    explicit PlanDialog(std::function<int(std::string&)> dialog) : dialog_(std::move(dialog)) {
        app::bindMenuServices(*this);
    }
    ~PlanDialog() override { app::bindMenuServices(app::programMenuServices()); }
    int MENUDISPLAYPLANENTRY(std::string& line) override { return dialog_(line); }
    int MENUDISPLAYCROSSENTRY(std::string& line) override { return real().MENUDISPLAYCROSSENTRY(line); }
    int MENUDISPLAYTIMEENTRY(std::string& line) override { return real().MENUDISPLAYTIMEENTRY(line); }
    int MENUDISPLAYSNDHDOBUFTRJENTRY(std::string& line) override {
        return real().MENUDISPLAYSNDHDOBUFTRJENTRY(line);
    }
    void MENUSPECSFORECASTENTRY(int& status) override { real().MENUSPECSFORECASTENTRY(status); }
    void MENUSPECSVERTICALENTRY(int& status) override { real().MENUSPECSVERTICALENTRY(status); }
    void CHANGEFORECASTFILE() override { real().CHANGEFORECASTFILE(); }
    void INGESTGRIB(int kind) override { real().INGESTGRIB(kind); }
    void INGESTOBS() override { real().INGESTOBS(); }
    void CREATEDLMENU1(int id) override { real().CREATEDLMENU1(id); }
    void PROPERTIESCONFIG() override { real().PROPERTIESCONFIG(); }

  private:
    static MenuServices& real() { return app::programMenuServices(); }
    std::function<int(std::string&)> dialog_;
};

TEST_F(MenuCommands, SetUpDialogsRunTheirTemporaryMacroOnlyAfterOk) {
    int shown = 0;
    {
        PlanDialog ok([&](std::string& line) {
            ++shown;
            writeText("MACROS/0000.CMD", "LOOP\nAREA  45.0  90.0 40.0\nEMAP\nENDL\n");
            line = core::fmtA("0000.", 90);
            return 0;
        });
        command(kDisplayPlan);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(received.back(), "EMAP");
    received.clear();
    {
        PlanDialog cancel([&](std::string&) { return 999; });
        command(kDisplayPlan);
    }
    EXPECT_TRUE(received.empty());
}

// The File menu's conversions and downloads open their dialogs and start
// their programs from BIN\.
TEST_F(MenuCommands, ConversionsAndDownloadsOpenTheirDialogsAndStartTheirPrograms) {
    FakeDialogPlatform dialogs;
    ProgramStarterFake programs;
    for (const char* p : {"NELMARIK32", "NUSKETTAVI32"}) writeText(std::string("BIN/") + p, "");
    command(kConvertRegular);
    command(kConvertMos);
    ASSERT_EQ(programs.started.size(), 2u);
    EXPECT_EQ(programs.started[0].program, scratchDir() / "BIN" / "NELMARIK32");
    EXPECT_EQ(programs.started[1].program, scratchDir() / "BIN" / "NUSKETTAVI32");
    for (const char* list : {"WAFSGDL.LST", "EREGGDL.LST", "OBSDL.LST", "FRNTDL.LST"})
        writeText(std::string("GRIB/USER/") + list, "category\n");
    struct Case {
        int id;
        int dialog;
        int cancel;
    };
    const Case cases[] = {{kConvertWafs, 107, 1024},          {kConvertObservations, 121, 1112},
                          {kDownloadWafs, 115, 1087},         {kDownloadEnsembleRegular, 115, 1087},
                          {kDownloadObservations, 122, 1115}, {kDownloadFronts, 138, 1577}};
    for (const Case& c : cases) {
        dialogs.specs.clear();
        dialogs.script = {FakeDialog::press(c.cancel)};
        command(c.id);
        ASSERT_EQ(dialogs.specs.size(), 1u) << c.id;
        EXPECT_EQ(dialogs.specs[0].id, c.dialog) << c.id;
        EXPECT_FALSE(logged("MENU COMMAND " + std::to_string(c.id) + " (")) << c.id;
    }
    EXPECT_EQ(programs.started.size(), 2u);
    EXPECT_TRUE(received.empty());
}

// The point dialog opens; a run without anyone to answer cancels it at once
// and nothing runs.
TEST_F(MenuCommands, PointSetupOpensItsDialog) {
    command(kDisplayPoint);
    EXPECT_TRUE(
        logged("DIALOG (Sounding/Hodograph/Bufkit/Trajectory Point Setup): CANCEL (no one to answer)"));
    EXPECT_FALSE(logged("(Sounding/Hodograph/Bufkit/Trajectory): NOT AVAILABLE YET"));
    EXPECT_TRUE(received.empty());
}

// Properties reads the settings file and opens its dialog, which a run
// without anyone to answer cancels at once: the file stays as it was.
TEST_F(MenuCommands, PropertiesOpensTheSettingsDialog) {
    const std::string before = readText(scratchDir() / "USER/KESTCFG.DAT");
    command(kProperties);
    EXPECT_TRUE(logged("DIALOG (KESTOVARN Properties): CANCEL (no one to answer)"));
    EXPECT_FALSE(logged("(Properties): NOT AVAILABLE YET"));
    EXPECT_EQ(readText(scratchDir() / "USER/KESTCFG.DAT"), before);
    EXPECT_TRUE(received.empty());
}

TEST_F(MenuCommands, IgnoredIdsDoNothingAndExitEnds) {
    for (int id :
         std::initializer_list<int>{40016, 40020, 40024, 40041, 40100, kAnimationStop, kAnimationSlower,
                                    40125, 40136, kProductsPlaceholder, 59999, 60000})
        command(id);
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(appState().ended);
    command(kExit);
    EXPECT_TRUE(appState().ended);
    EXPECT_EQ(logLines().back(), "KESTOVARN ENDING WITH STATUS 0 - GOODBYE");
}

TEST_F(MenuCommands, ListShowsTheGridFileContentsFilledByTheListing) {
    std::string shown;
    menuDialogs.contentsViewer = [&](const std::string& text) { shown = text; };
    onSet = [](const std::string& set) {
        if (set == "LIST") griddataState().GridFileContentsText = "HGHT  500   0\r\n";
        return 0;
    };
    command(kListForecastFile);
    EXPECT_EQ(shown, "HGHT  500   0\r\n");
    onSet = nullptr;
    shown.clear();
    command(kListFile);  // nothing listed: said so
    EXPECT_EQ(shown, "");
    EXPECT_TRUE(logged("LIST: THE GRID FILE CONTENTS ARE NOT AVAILABLE"));
}

}  // namespace
}  // namespace kest::test
