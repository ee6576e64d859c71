// The menu bar and both toolbars of the real main window on the platform the
// tests run on, with the bundled sample: their texts, tooltips, icons and
// states; every menu item and toolbar button triggered once, each building
// its command line or opening its dialog. With KEST_SCREENSHOT_MENUS set to a
// folder, the window, the Products menu and a sheet of the toolbar icons are
// saved there as pictures.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>

#include "app/bindings.h"
#include "app/program_window.h"
#include "common/command_fakes.h"
#include "griddata/state.h"
#include "menu_fixture.h"
#include "platform/svg_icon.h"
#include "platform/window/main_window.h"
#include "platform/window/panel_widget.h"

namespace kest::test {
namespace {

// Runs the real main window, unlike the fixture's recording window: SetUp installs the shipped
// data, binds the real grid-file reader, the scripted dialogs and a recording evaluator, then
// starts the program, so each test reads the widgets through main and the handed-on command sets
// through recorder.
class MenuGui : public MenuTest {
  protected:
    RecordingEvaluator recorder;
    void SetUp() override {
        MenuTest::SetUp();
        const auto data = sourceDir() / "data";
        // Copies every regular file under data except those whose relative path starts with
        // "USER/" (rfind at position 0 is a prefix test), e.g. "USER/KESTCFG.DAT" is skipped.
        for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
            if (!e.is_regular_file()) continue;
            const std::string rel = e.path().lexically_relative(data).generic_string();
            if (rel.rfind("USER/", 0) != 0) installShipped(rel);
        }
        app::bindInterfaces();  // the real grid-file reader
        platform::bindMenuDialogs(menuDialogs);
        command::bindCommandSetEvaluator(recorder);  // the sets handed on are watched
        // Every file question is answered with the scratch SAMPLE.QAV, whatever the title, filter
        // or start folder, so Open loads the sample without a real dialog.
        menuDialogs.fileChooser = [](std::string_view, std::string_view, const std::filesystem::path&) {
            return std::optional<std::string>((scratchDir() / "SAMPLE.QAV").string());
        };
        ProgramStart s;
        s.displayAvailable = true;
        // An ASSERT in SetUp returns from SetUp on failure, so settle is then skipped and the test
        // body does not run.
        ASSERT_EQ(test::startInMainWindow(s, loop, main, true), kEnterMainLoop);
        settle();
    }
    void TearDown() override {
        // The window is destroyed before the base teardown runs, while the state it was built on
        // still exists.
        main.reset();
        MenuTest::TearDown();
    }
    // Twenty rounds of up to 10 ms each let posted events, resizes and repaints from a trigger be
    // handled before the checks look at the widgets.
    static void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Keeps the toolbar's order, so index i lines up with the i-th entry of the button table.
    static std::vector<QAction*> buttons(QToolBar* bar) {
        std::vector<QAction*> out;
        for (QAction* a : bar->actions())
            if (!a->isSeparator()) out.push_back(a);
        return out;
    }
    // Titles match exactly, ampersand included (e.g. "&Help"); the caller dereferences the result,
    // so a wrong title crashes the test.
    QMenu* popup(const QString& title) const {
        for (QAction* a : main->menuBar()->actions())
            if (a->text() == title) return a->menu();
        return nullptr;
    }
    // Joins each recorded set's words with one space, e.g. {"FH+1"} gives "FH+1"; spaces inside a
    // word are kept as they are.
    std::vector<std::string> evaluated() const {
        std::vector<std::string> out;
        for (const RecordedSet& s : recorder.received) {
            std::string t;
            for (const std::string& w : s.words) t += (t.empty() ? "" : " ") + w;
            out.push_back(t);
        }
        return out;
    }
    // A greyed action would ignore trigger(), so its id goes straight to the main loop instead,
    // and every command still runs once.
    void trigger(int id) {
        QAction* a = main->commandAction(id);
        ASSERT_NE(a, nullptr) << id;
        if (a->isEnabled())
            a->trigger();
        else
            loop.menuCommand(id);  // what the action would deliver
        settle();
    }

    std::unique_ptr<platform::MainWindow> main;
};

TEST_F(MenuGui, MenuBarAndBothToolbarsWithTheirTooltips) {
    QStringList titles;
    for (QAction* a : main->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Products", "&Specs", "&Display", "&Help"}));
    QStringList help;
    for (QAction* a : popup("&Help")->actions()) help << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(help, QStringList({"Macro Help", "-", "KESTOVARN Documentation", "GRIB 1 Documentation",
                                 "GRIB 2 Documentation", "-", "About"}));

    ASSERT_NE(main->mainToolBar(), nullptr);
    const auto expected = app::mainToolBarButtons();
    const auto shown = buttons(main->mainToolBar());
    // 29 buttons and five separators mean six groups; the loop below needs the buttons in the
    // table's order.
    ASSERT_EQ(shown.size(), 29u);
    int separators = 0;
    for (QAction* a : main->mainToolBar()->actions()) separators += a->isSeparator() ? 1 : 0;
    EXPECT_EQ(separators, 5);  // six groups
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], main->commandAction(expected[i].id));
        EXPECT_FALSE(shown[i]->icon().isNull()) << expected[i].id;
    }
    // Each tooltip in the table must be the text on its action, not only on the toolbar button.
    for (const ToolTip& t : app::toolTips())
        EXPECT_EQ(main->commandAction(t.id)->toolTip().toStdString(), t.text) << t.id;
    EXPECT_EQ(main->commandAction(kSurfaceFronts)->toolTip(), "Display Surface Fronts");
    // The step buttons' tooltips are spelt right.
    EXPECT_EQ(main->commandAction(kHourForward)->toolTip(), "Increment Forecast Hour");
    EXPECT_EQ(main->commandAction(kLevelDown)->toolTip(), "Decrement Grid Level");
    const auto animation = buttons(main->animationToolBar());
    ASSERT_EQ(animation.size(), 7u);
    EXPECT_EQ(animation[0]->toolTip(), "Stop Animation");
    EXPECT_EQ(animation[6]->toolTip(), "Decrease Animation Speed");
    // Hidden at start: it acts only while an animation plays.
    EXPECT_FALSE(main->animationWindow()->isVisible());
    // All seven fit the 160-pixel "Animation Control" window.
    main->showAnimationWindow(true);
    settle();
    // Each animation button must be shown and end inside the toolbar's width, i.e. none spills
    // into an overflow menu.
    for (QAction* a : animation) {
        QWidget* b = main->animationToolBar()->widgetForAction(a);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible()) << a->toolTip().toStdString();
        EXPECT_LE(b->geometry().right(), main->animationToolBar()->width()) << a->toolTip().toStdString();
    }
    EXPECT_TRUE(main->animationWindow()->isVisible());
    main->showAnimationWindow(false);

    // Greyed until a file is open.
    EXPECT_TRUE(main->commandAction(kOpenQavFile)->isEnabled());
    EXPECT_FALSE(main->commandAction(kHourForward)->isEnabled());
    EXPECT_FALSE(main->commandAction(kAnimationStart)->isEnabled());
    EXPECT_TRUE(main->commandAction(kWindow1)->isChecked());

    // The Products menu from the shipped list, the placeholder last.
    QStringList products;
    // Texts are trimmed and separators shown as "-", so the list compares with the shipped order
    // directly.
    for (QAction* a : popup("&Products")->actions())
        products << (a->isSeparator() ? "-" : a->text().trimmed());
    EXPECT_EQ(products,
              QStringList({"Heights and temperatures", "Winds (300 and 200 hPa: the sample has no 250 hPa)",
                           "-", "Surface", "Forecast sequences, hour by hour", "empty"}));
}

TEST_F(MenuGui, EveryMenuItemAndButtonOnceOnTheSample) {
    std::vector<std::string> helpAnswers, documents, contents;
    // Picks index 1 when there is more than one line, else index 0, and always accepts.
    menuDialogs.listChooser = [](std::string_view, const std::vector<std::string>& lines) {
        return platform::ListChoice{lines.size() > 1 ? 1 : 0, true};  // the first line after the heading
    };
    // The help dialog is scripted to run one search and keep its text, or "" when the search finds
    // none.
    menuDialogs.helpScript = [&](const platform::HelpSearch& search, const platform::HelpMessageLog&) {
        helpAnswers.push_back(search("Z500").text.value_or(""));
    };
    menuDialogs.documentOpener = [&](const std::filesystem::path& p) {
        documents.push_back(p.filename().string());
        return true;
    };
    menuDialogs.contentsViewer = [&](const std::string& t) { contents.push_back(t); };
    // Only the users guide is placed in DOC; the GRIB 1 document stays absent, which produces the
    // log line checked at the end.
    writeText("DOC/KESTOVARN Users Guide.pdf", "%PDF");

    // Opening through the chooser must leave the file open, its name selected and the
    // file-dependent actions enabled before any other item is tried.
    trigger(kOpenQavFile);
    ASSERT_EQ(griddataState().flags.FileOpenFlag, -1);
    EXPECT_EQ(core::trimRight(griddataState().openFileChoice.SelectedFileName), "SAMPLE.QAV");
    EXPECT_TRUE(main->commandAction(kHourForward)->isEnabled());
    EXPECT_TRUE(main->commandAction(kFileForward)->isEnabled());
    EXPECT_TRUE(main->commandAction(kZoomIn)->isEnabled());
    EXPECT_TRUE(main->commandAction(kChoosePlan)->isChecked());
    EXPECT_TRUE(main->commandAction(kDisplayPlan)->isChecked());
    EXPECT_TRUE(main->messageRows()->text().contains("INPUT 4 CHARACTER COMMANDS AND DELIMITERS OR EXIT"));

    // The words each command hands over, as the evaluator receives them.
    const std::map<int, std::string> words = {
        {kListFile, "LIST"},       {kListForecastFile, "LIST"},
        {kEraseMap, "EMAP"},       {kHourBack, "FH-1"},
        {kHourForward, "FH+1"},    {kLevelDown, "LV-1"},
        {kLevelUp, "LV+1"},        {kFileBack, "FI-1"},
        {kFileForward, "FI+1"},    {kChoosePlan, "PLAN"},
        {kChooseCross, "CROS"},    {kChooseTime, "TIME"},
        {kStationPlot, "STWX"},    {kSurfaceFronts, "FRNT"},
        {kWindow1, "WIN1"},        {kWindow2, "WIN2"},
        {kWindow3, "WIN3"},        {kWindow4, "WIN4"},
        {kZoomOut, "EMAP"},        {kZoomIn, "EMAP"},
        {kPanWest, "EMAP"},        {kPanEast, "EMAP"},
        {kPanNorth, "EMAP"},       {kPanSouth, "EMAP"},
        {50100, "HGHT  850 C030"}, {50200, "BARB WIND  300"},
        {50400, "PRES  SFC C020"}, {50500, "HGHT  500 C060 F000"},
    };
    std::vector<int> ids;
    // Walks the menu tree depth first; id 0 marks a node with no command of its own and is
    // skipped, while its items are still visited.
    for (const auto& n : app::menuBarLayout()) {
        std::function<void(const platform::MenuNode&)> walk = [&](const platform::MenuNode& m) {
            if (m.id != 0) ids.push_back(m.id);
            for (const auto& c : m.items) walk(c);
        };
        walk(n);
    }
    // An id in both the menu bar and a toolbar is triggered once per appearance.
    for (const auto& b : app::mainToolBarButtons()) ids.push_back(b.id);
    for (const auto& b : app::animationToolBarButtons()) ids.push_back(b.id);
    for (int id : {50100, 50200, 50400, 50500}) ids.push_back(id);

    for (int id : ids) {
        // Exit ends the program, Open already ran and the panel switch rebuilds the menus, so all
        // three are tried separately afterwards.
        if (id == kExit || id == kOpenQavFile || id == kPanelSwitch) continue;
        // Cleared before each trigger so evaluated() holds only that command's sets.
        recorder.received.clear();
        trigger(id);
        ASSERT_FALSE(appState().ended) << id;
        const auto got = evaluated();
        if (auto w = words.find(id); w != words.end()) {
            ASSERT_FALSE(got.empty()) << id;
            // Zoom and pan run their AREA line and "EMAP" (then the chart
            // the panel showed); the others the word.
            if (id >= kZoomOut && id <= kPanSouth)
                EXPECT_NE(std::find(got.begin(), got.end(), w->second), got.end()) << id;
            else
                EXPECT_EQ(got.front(), w->second) << id;
        } else if (id != kPrintScreen && id != kRedisplay && id != kOpenNewFile) {
            // Any command without listed words must hand on nothing, except the three above, whose
            // sets are not checked.
            EXPECT_TRUE(got.empty()) << id;
        }
    }
    // The help dialog ran exactly once across all the triggers.
    EXPECT_EQ(helpAnswers.size(), 1u);
    EXPECT_NE(helpAnswers.at(0).find("500 hPa heights"), std::string::npos);
    EXPECT_EQ(documents, std::vector<std::string>{"KESTOVARN Users Guide.pdf"});
    EXPECT_TRUE(logged("The GRIB 1 documentation is not installed: there is no file "));
    EXPECT_TRUE(logged("DIALOG (KESTOVARN Properties): CANCEL (no one to answer)"));
    EXPECT_TRUE(logged("Frontal Position Files Delete: NOT CONFIRMED - NOTHING DELETED"));

    // The panel switch there and back, then Exit.
    trigger(kPanelSwitch);
    // Four panels enable the other windows; switching back greys them again.
    EXPECT_EQ(main->graphicsArea()->panelCount(), 4);
    EXPECT_TRUE(main->commandAction(kWindow3)->isEnabled());
    trigger(kPanelSwitch);
    EXPECT_EQ(main->graphicsArea()->panelCount(), 1);
    EXPECT_FALSE(main->commandAction(kWindow3)->isEnabled());
    // Five entries and one separator: the rebuilt Products menu holds them once.
    EXPECT_EQ(popup("&Products")->actions().size(), 6);  // rebuilt once, not doubled
    trigger(kExit);
    EXPECT_TRUE(appState().ended);
}

TEST_F(MenuGui, Screenshots) {
    const char* folder = std::getenv("KEST_SCREENSHOT_MENUS");
    // Without the folder variable the test is skipped rather than failed.
    if (!folder) GTEST_SKIP() << "KEST_SCREENSHOT_MENUS not set";
    const QString dir = QString::fromLocal8Bit(folder);
    trigger(kOpenQavFile);
    // Draws a chart first, so the window picture is not an empty map.
    loop.commandBarGo("HGHT 500");
    settle();
    main->resize(1100, 700);
    settle();
    EXPECT_TRUE(main->grab().save(dir + "/menus_window.png"));
    QMenu* products = popup("&Products");
    // The menus are popped up by hand, since a menu bar entry shows nothing until it is opened.
    products->popup(main->mapToGlobal(QPoint(60, 30)));
    settle();
    EXPECT_TRUE(products->grab().save(dir + "/menus_products.png"));
    products->hide();
    QMenu* fileMenu = popup("&File");
    fileMenu->popup(main->mapToGlobal(QPoint(10, 30)));
    settle();
    EXPECT_TRUE(fileMenu->grab().save(dir + "/menus_file.png"));
    fileMenu->hide();
    EXPECT_TRUE(main->animationWindow()->grab().save(dir + "/menus_animation.png"));

    // Every icon at four sizes beside its tooltip, on the toolbar's colour
    // and greyed.
    std::vector<platform::ToolButtonSpec> all = app::mainToolBarButtons();
    for (const auto& b : app::animationToolBarButtons()) all.push_back(b);
    // Each icon takes a 52-pixel row and a sheet holds 18 rows; with 36 buttons that makes two
    // sheets, for items 0-17 and 18-35, each 52*18+10 = 946 pixels high.
    const int row = 52, perSheet = 18;
    for (size_t first = 0, sheetNo = 1; first < all.size(); first += perSheet, ++sheetNo) {
        const size_t last = std::min(all.size(), first + perSheet);
        QImage sheet(640, row * int(last - first) + 10, QImage::Format_ARGB32);
        sheet.fill(QApplication::palette().window().color());
        QPainter p(&sheet);
        for (size_t i = first; i < last; ++i) {
            const QIcon icon = platform::svgIcon(":/icons/" + QString::fromStdString(all[i].icon) + ".svg");
            int x = 10;
            const int y = 5 + row * int(i - first);
            for (int s : {16, 24, 32, 48}) {
                // Each size is centred in the 48-pixel band, e.g. 16 is drawn 16 pixels down; x
                // moves on by size plus 12, so the icons start at 10, 38, 74 and 118.
                p.drawPixmap(x, y + (48 - s) / 2, icon.pixmap(QSize(s, s)));
                x += s + 12;
            }
            // After the 48-pixel icon, x is 178: the greyed 24-pixel icon goes there, centred with
            // a 12-pixel offset, and the text starts 40 pixels further on.
            p.drawPixmap(x, y + 12, icon.pixmap(QSize(24, 24), QIcon::Disabled));
            p.drawText(x + 40, y + 30, QString::fromStdString(all[i].text));
        }
        // Painting is ended before the image is saved, so the saved picture has every drawn row.
        p.end();
        EXPECT_TRUE(sheet.save(dir + QString("/menus_icons_%1.png").arg(sheetNo)));
    }
}

}  // namespace
}  // namespace kest::test
