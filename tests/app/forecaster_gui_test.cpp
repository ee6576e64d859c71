// The interactive window as a forecaster meets it, from the interactive
// start on the bundled sample (the program opened with "--open SAMPLE.QAV"):
// lines typed into the command bar and sent with GO, toolbar buttons and
// menu entries clicked, dialogs answered through their own widgets, keys
// sent to the focused widget. With KEST_SCREENSHOT_FORECASTER set to a
// folder, the window and the dialogs are saved there as pictures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMessageBox>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>

#include "app/animation.h"
#include "app/dialog_steps.h"
#include "app/main_loop.h"
#include "app/menu_table.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/sample_window.h"
#include "app/startup.h"
#include "app/state.h"
#include "common/menu_dialogs_fake.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "platform/dialogs.h"
#include "platform/draw_surface_qt.h"
#include "platform/window/main_window.h"
#include "platform/window/panel_widget.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

void shot(QWidget& w, const char* name) {
    if (const char* dir = std::getenv("KEST_SCREENSHOT_FORECASTER"))
        w.grab().save(QString("%1/%2.png").arg(dir, name));
}

void key(QWidget* target, int k, const QString& text = {}) {
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

class GuiForecaster : public SampleMenuWindowTest {
  protected:
    static Word level() { return griddataState().fieldSelection.CurrentLevelCode; }
};

// ---------------------------------------------------------------------------
// The animation plays under its "Animation Control" window, whose buttons
// step and change the speed; its Stop button, the command bar's STOP,
// Escape and closing the main window each end it.

TEST_F(GuiForecaster, AnAnimationPlaysUnderItsControlWindowUntilStopped) {
    if (!personAtTheScreen()) GTEST_SKIP() << "playing needs a display (the xvfb run)";
    writeText("MACROS/ANI.CMD", "ANIM\nLOOP\nHGHT  500\nENDL\n");
    auto animationButton = [this](int id) {
        return qobject_cast<QToolButton*>(main->animationToolBar()->widgetForAction(main->commandAction(id)));
    };
    auto panelShows = [](int frame) {
        QImage file(QString::fromStdString(app::animationFramePath(frame).string()));
        const QImage shown = platform::surfaceImage(*app::panelSurface(1));
        return !file.isNull() && file.convertToFormat(QImage::Format_RGB32) ==
                                     shown.convertToFormat(QImage::Format_RGB32);
    };
    struct Case {
        const char* name;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"the Stop Animation button", [&] { animationButton(kAnimationStop)->click(); }},
        {"STOP of the command bar", [&] { main->findChild<QPushButton*>("button2")->click(); }},
        {"Escape", [&] { key(field(), Qt::Key_Escape); }},
        {"closing the main window", [&] { main->close(); }},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ticks = 0, step = 0, paused = 0;
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            ++ticks;
            if (acted) return;
            if (ticks > 400) {  // never shown: end it the only way left
                acted = true;
                main->commandAction(kAnimationStop)->trigger();
                return;
            }
            QWidget* control = shownWindow("animationControl");
            if (!control) return;
            // One step a tick: each click is taken once the tick returns.
            ++step;
            if (first) {
                switch (step) {
                    case 1:
                        shot(*control, "animation-control");
                        shot(*main, "animation-playing");
                        animationButton(kAnimationFaster)->click();
                        return;
                    case 2:
                        animationButton(kAnimationPause)->click();
                        return;
                    case 3:
                        for (int f = 1; f <= 5 && paused == 0; ++f)
                            if (panelShows(f)) paused = f;
                        EXPECT_GT(paused, 0) << "the panel shows no frame";
                        animationButton(kAnimationStepForward)->click();
                        return;
                    case 4:
                        EXPECT_TRUE(panelShows(paused % 5 + 1)) << "step forward from " << paused;
                        animationButton(kAnimationStepBack)->click();
                        return;
                    case 5:
                        EXPECT_TRUE(panelShows(paused)) << "step back to " << paused;
                        break;
                    default:
                        return;
                }
            }
            acted = true;
            c.stop();
        });
        poll.start(20);
        type("ANI.");
        poll.stop();
        EXPECT_TRUE(acted);
        EXPECT_LE(ticks, 400) << "the Animation Control window never showed";
        EXPECT_FALSE(main->animationWindow()->isVisible());
        if (first) {
            EXPECT_TRUE(fs::exists(scratchDir() / "KESTOVARN" / "ANIMATE" / "005.BMP"));
            std::ifstream in(core::mapPath("KESTOVARN.LOG"));
            const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(log.find("ANIMATION: DELAY 240 MS"), std::string::npos);  // one step faster
        }
        first = false;
    }
    EXPECT_TRUE(appState().ended) << "the close request was not carried out";
}

// "ANIM" first on a typed line builds no frame (the line is not run): the
// message says so, no frame is left, and the hour is where it was.
TEST_F(GuiForecaster, AnAnimationThatBuildsNoFrameLeavesTheHour) {
    fakeSleeper([](double) {});
    type("HGHT  500");
    const int16_t hour = griddataState().fieldSelection.ForecastHour;
    type("ANIM ANIM");
    EXPECT_NE(rows().find("NO ANIMATION BUILT"), std::string::npos) << rows();
    EXPECT_FALSE(fs::exists(scratchDir() / "KESTOVARN" / "ANIMATE" / "001.BMP"));
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, hour);
    type("HGHT  500");
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
}

// ---------------------------------------------------------------------------
// The GRIB converters of the File menu: the message rows say how each ended
// and name its log.

TEST_F(GuiForecaster, ConvertingGribFilesSaysHowTheConverterEnded) {
    struct Case {
        int id;
        const char* program;
    };
    for (const Case& c : {Case{kConvertRegular, "NELMARIK32"}, Case{kConvertMos, "NUSKETTAVI32"}}) {
        SCOPED_TRACE(c.program);
        const std::string name = c.program;
        writeText("BIN/" + name, "#!/bin/sh\necho \"" + name + ": NO GRIB FOLDER /nowhere\"\nexit 1\n");
        fs::permissions(scratchDir() / "BIN" / name, fs::perms::owner_all);
        press(c.id);
        EXPECT_NE(rows().find(name + " FAILED (EXIT STATUS 1): NO GRIB FOLDER /nowhere"), std::string::npos)
            << rows();
        EXPECT_NE(rows().find(name + ".LOG"), std::string::npos) << rows();
    }
}

// ---------------------------------------------------------------------------
// A time section's axis holds the file's hours, and back in the plan view
// the hour is the one the plan view had.

TEST_F(GuiForecaster, ATimeSectionKeepsToTheFilesHoursAndGivesTheHourBack) {
    type("HGHT  500");
    const int16_t planHour = griddataState().fieldSelection.ForecastHour;
    type("TSCT  40.00  100.00");
    type("TEMP");
    const auto hours = griddataState().forecastHourList.hours;
    ASSERT_FALSE(hours.empty());
    for (int16_t h : hours) EXPECT_TRUE(h % 24 == 0 && h >= 0 && h <= 96) << h;  // the sample's 0 .. 96
    type("PLAN");
    type("HGHT  500");
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, planHour);
}

// ---------------------------------------------------------------------------
// Refusals say what was wrong.

TEST_F(GuiForecaster, RefusalsSayWhatWasWrong) {
    type("OPEN DEC1505S12.QAV");
    ASSERT_EQ(griddataState().currentGridFile.OpenFileCount, 2) << rows();
    struct Case {
        const char* line;
        const char* said;
    };
    const Case cases[] = {
        {"NOSUCHMACRO.", "MACRO FILE MACROS\\NOSUCHMACRO.CMD NOT FOUND"},
        {"CTFC TEMP  850 C999999", "CONTOUR INTERVAL C999999 IS UNUSABLE"},
        {"FI+9", "NO FILE 11 IN THE LIST OF OPEN FILES (2 OPEN)"},
        {"AREA 999 999 999", "AREA REFUSED: LATITUDE 999.00 LIES BEYOND 90"},
        {"AREA ABC 10 20", "AREA REFUSED: ABC 10 20 IS NOT A LATITUDE, A LONGITUDE AND AN EXTENT"},
        {"XSCT 91 0 -91 0", "CROSS SECTION ENDS REFUSED: A LATITUDE LIES BEYOND 90"},
        {"POPT X", "PLOT OUTPUT OPTION X IS UNKNOWN"},
    };
    for (const Case& c : cases) {
        type(c.line);
        EXPECT_NE(rows().find(c.said), std::string::npos) << c.line << ": " << rows();
        EXPECT_EQ(rows().find("ERROR OPENING"), std::string::npos) << c.line << ": " << rows();
        EXPECT_EQ(rows().find(" NOT FOUND -"), std::string::npos) << c.line << ": " << rows();
    }
}

// A line of a macro is refused in the words it is refused in when typed; a
// refused area leaves no earlier error beside its reason.
TEST_F(GuiForecaster, RefusalsReadTheSameTypedOrFromAMacro) {
    struct Case {
        const char* line;
        const char* said;
    };
    const Case cases[] = {
        {"CTFC TEMP  850 C999999", "CONTOUR INTERVAL C999999 IS UNUSABLE"},
        {"LONGNAME.", "MACRO FILE MACROS\\LONGNAME.CMD NOT FOUND (A MACRO NAME HAS 1 TO 4 CHARACTERS)"},
    };
    for (const Case& c : cases) {
        type(c.line);
        EXPECT_NE(rows().find(c.said), std::string::npos) << c.line << ": " << rows();
        writeText("MACROS/RFSD.CMD", std::string(c.line) + "\n");
        type("RFSD.");
        EXPECT_NE(rows().find(c.said), std::string::npos) << "in a macro: " << c.line << ": " << rows();
        EXPECT_EQ(rows().find(" NOT FOUND -"), std::string::npos)
            << "in a macro: " << c.line << ": " << rows();
    }
    type("HGHT  555");
    ASSERT_NE(rows().find("NOT FOUND"), std::string::npos) << rows();
    type("AREA ABC 10 20");
    EXPECT_NE(rows().find("AREA REFUSED: ABC 10 20"), std::string::npos) << rows();
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
}

// ---------------------------------------------------------------------------
// A zoom or pan draws the chart on the panel again, at its level and hour,
// and leaves the level and hour as they were.

TEST_F(GuiForecaster, AZoomAfterALevelStepDrawsTheChartShownAndKeepsTheLevel) {
    type("HGHT");  // the level of the sample's start: 500 hPa
    ASSERT_EQ(level(), Word(" 500"));
    ASSERT_NE(status().find("LEVEL= 500"), std::string::npos) << status();
    // The word steps the level and draws nothing (the toolbar's step draws
    // the chart again): the next chart is at 300 hPa.
    type("LV+1");
    ASSERT_EQ(level(), Word(" 300"));
    for (int id : {kZoomIn, kZoomIn, kPanWest}) {
        SCOPED_TRACE(id);
        press(id);
        EXPECT_EQ(level(), Word(" 300"));
        EXPECT_EQ(griddataState().requestedFieldRecord.level1, Word(" 500"));  // the chart drawn
        EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
    }
    shot(*main, "zoom-after-level-step");
    type("HGHT");
    EXPECT_EQ(griddataState().requestedFieldRecord.level1, Word(" 300"));
}

// ---------------------------------------------------------------------------
// Right after the interactive start the Forecast Hour and Vertical Level
// dialogs list the file's hours and levels.

TEST_F(GuiForecaster, HourAndLevelDialogsListTheFileRightAfterTheStart) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    withDialogs(kSpecsForecastHour, {{"dialog105", [](QWidget& d) {
                                          auto* list = d.findChild<QListWidget*>("field1013");
                                          ASSERT_NE(list, nullptr);
                                          EXPECT_EQ(list->count(), 5);  // 0, 24 ... 96
                                          shot(d, "forecast-hour-at-start");
                                          click(d, "button2");
                                      }}});
    withDialogs(kSpecsVerticalLevel, {{"dialog106", [](QWidget& d) {
                                           auto* list = d.findChild<QListWidget*>("field1026");
                                           ASSERT_NE(list, nullptr);
                                           EXPECT_GT(list->count(), 0);
                                           click(d, "button2");
                                       }}});
}

// An hour the file does not have is refused in the dialog, which stays up
// and says which hours the file has; one it has is taken.
TEST_F(GuiForecaster, TheHourDialogRefusesAnHourTheFileDoesNotHave) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    const int16_t before = griddataState().fieldSelection.ForecastHour;
    auto answer = [](int hour) {
        return [hour](QWidget& d) {
            auto* spin = d.findChild<QSpinBox*>("field1008");
            ASSERT_NE(spin, nullptr);
            spin->setValue(hour);
            click(d, "button1016");  // OK
        };
    };
    std::string refusedRows;
    withDialogs(kSpecsForecastHour, {{"dialog105", answer(50)},
                                     {"dialog105",
                                      [&](QWidget& d) {
                                          refusedRows = rows();
                                          shot(*main, "hour-refused");
                                          EXPECT_EQ(griddataState().fieldSelection.ForecastHour, before);
                                          answer(48)(d);
                                      }}});
    EXPECT_NE(refusedRows.find("FORECAST HOUR 50 IS NOT IN THE FILE: ITS HOURS ARE 0 24 48 72 96"),
              std::string::npos)
        << refusedRows;
    EXPECT_EQ(shownWindow("dialog105"), nullptr);
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, 48);
    type("HGHT  500");
    EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
}

TEST_F(GuiForecaster, AnHourDialogWithoutItsListSaysWhy) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    fs::remove(core::mapPath("CURRTIM.DSP"));
    press(kSpecsForecastHour);
    EXPECT_EQ(shownWindow("dialog105"), nullptr);
    EXPECT_NE(rows().find("NO LIST CURRTIM.DSP"), std::string::npos) << rows();
}

// ---------------------------------------------------------------------------
// The single-page dialogs open with their first field focused; Tab moves
// through the fields in reading order, and what is typed goes into them.

TEST_F(GuiForecaster, DialogsOpenWithTheirFirstFieldFocusedAndTabInReadingOrder) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    auto focusName = [](QWidget& d) {
        QWidget* f = d.focusWidget();
        return f ? f->objectName().toStdString() : std::string("(none)");
    };
    auto tab = [](QWidget& d) {
        key(d.focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    std::vector<std::string> planOrder, hourOrder;
    bool lookupFocused = false;
    withDialogs(kDisplayPlan, {{"dialog109",
                                [&](QWidget& d) {
                                    for (int i = 0; i < 6; ++i) {
                                        planOrder.push_back(focusName(d));
                                        if (d.focusWidget()) tab(d);
                                    }
                                    click(d, "button1037");  // Lookup
                                }},
                               {"dialog108",
                                [&](QWidget& d) {
                                    lookupFocused = focusName(d) == "field1014";
                                    click(d, "button2");
                                }},
                               {"dialog109", [](QWidget& d) { click(d, "button1040"); }}});
    EXPECT_EQ(planOrder, (std::vector<std::string>{"field1031", "field1032", "field1033", "field1034",
                                                   "field1035", "button1036"}));
    EXPECT_TRUE(lookupFocused);
    withDialogs(kSpecsForecastHour, {{"dialog105", [&](QWidget& d) {
                                          hourOrder.push_back(focusName(d));
                                          // Typed into the focused field, then Enter for OK.
                                          if (QWidget* f = d.focusWidget()) {
                                              key(f, Qt::Key_4, "4");
                                              key(f, Qt::Key_8, "8");
                                          }
                                          tab(d);
                                          hourOrder.push_back(focusName(d));
                                          click(d, "button1016");
                                      }}});
    EXPECT_EQ(hourOrder, (std::vector<std::string>{"field1008", "field1010"}));
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, 48);
}

// ---------------------------------------------------------------------------
// A typed LIST shows the listing in its window, as the menu entry does.

TEST_F(GuiForecaster, ATypedListShowsTheListingWindow) {
    if (!personAtTheScreen()) GTEST_SKIP() << "the listing window needs a display (the xvfb run)";
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* d = shownWindow("dialog102")) {
            shown = true;
            click(*d, "button1003");
        }
    });
    poll.start(20);
    type("LIST");
    poll.stop();
    EXPECT_TRUE(shown);
}

// ---------------------------------------------------------------------------
// A Products sequence: Enter in its "Command Window" chooses the line; STOP
// in the pause between its charts ends it and takes the question away.

TEST_F(GuiForecaster, AProductsSequenceStartsWithEnterAndStopClearsItsQuestion) {
    if (!personAtTheScreen()) GTEST_SKIP() << "the command window needs a display (the xvfb run)";
    bool chosen = false, stopped = false;
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ++ticks;
        if (QWidget* d = shownWindow("dialog114")) {
            auto* list = d->findChild<QListWidget*>("list1081");
            ASSERT_NE(list, nullptr);
            if (ticks < 100) {
                list->setCurrentRow(1);  // Z5SQ
                key(list, Qt::Key_Return);
            } else {
                click(*d, "button1083");  // Enter did nothing: cancel
            }
            chosen = !shownWindow("dialog114");
        } else if (!stopped && rows().find("PRESS [Enter]") != std::string::npos) {
            stopped = true;
            main->findChild<QPushButton*>("button2")->click();
        }
    });
    poll.start(20);
    press(50500);
    poll.stop();
    EXPECT_TRUE(chosen) << "Enter did not choose the line";
    EXPECT_TRUE(stopped) << "the sequence never paused";
    EXPECT_EQ(rows().find("PRESS [Enter]"), std::string::npos) << rows();
}

// OK in Plan View without a change leaves the area as it was.
TEST_F(GuiForecaster, PlanViewOkWithoutAChangeKeepsTheArea) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    const PlanArea before = mapsState().planArea;
    ASSERT_GT(before.BLOWUP, 180.0f);  // the sample's whole globe
    withDialogs(kDisplayPlan, {{"dialog109", [](QWidget& d) { click(d, "button1039"); }}});
    EXPECT_NEAR(mapsState().planArea.BLOWUP, before.BLOWUP, 0.051);
    EXPECT_NEAR(mapsState().planArea.FLAT, before.FLAT, 0.051);
}

// The Properties dialog shows all eight tabs at its opening size.
TEST_F(GuiForecaster, PropertiesShowsAllEightTabs) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    int inView = 0;
    withDialogs(kProperties, {{"dialog125", [&](QWidget& d) {
                                   auto* bar = d.findChild<QTabBar*>();
                                   ASSERT_NE(bar, nullptr);
                                   for (int i = 0; i < bar->count(); ++i)
                                       if (bar->rect().contains(bar->tabRect(i))) ++inView;
                                   shot(d, "properties");
                                   click(d, "button1467");
                               }}});
    EXPECT_EQ(inView, 8);
}

// A file that becomes current without the hour in use (hour 96 of the
// sample; the observation file DEC1505S12.QAV holds hour 0 only), opened or
// made current by its number, starts at its first hour and says so; its
// chart then draws.
TEST_F(GuiForecaster, AFileWithoutTheCurrentHourStartsAtItsFirstHour) {
    fakeSleeper([](double) {});
    struct ForecastStep {
        const char* line;
        int hour;  // the hour in use afterwards
        bool told;  // the message rows say the hour was set to the file's first
    };
    const ForecastStep steps[] = {
        {"HGHT  500 F096", 96, false}, {"OPEN DEC1505S12.QAV", 0, true}, {"HGHT  500", 0, false},
        {"FIL1", 0, false},            {"HGHT  500 F096", 96, false},    {"FIL2", 0, true},
        {"HGHT  500", 0, false},
    };
    for (const ForecastStep& st : steps) {
        SCOPED_TRACE(st.line);
        type(st.line);
        EXPECT_EQ(griddataState().fieldSelection.ForecastHour, st.hour);
        EXPECT_EQ(rows().find("NOT FOUND"), std::string::npos) << rows();
        EXPECT_EQ(rows().find("FORECAST HOUR 96 IS NOT IN THIS FILE: HOUR SET TO ITS FIRST HOUR, 0") !=
                      std::string::npos,
                  st.told)
            << rows();
    }
}

// A line typed and sent with Enter while the error message of the line
// before still waits is not lost: it runs once that line is done, and the
// command bar is ready again.
TEST_F(GuiForecaster, ALineSentDuringAnErrorsWaitRunsNext) {
    bool sent = false;
    fakeSleeper([&](double) {
        if (sent) return;
        sent = true;
        field()->setText("HGHT  850");
        key(field(), Qt::Key_Return, "\r");
    });
    type("OPEN NOPE.QAV");
    EXPECT_TRUE(sent) << "the failed open did not wait";
    EXPECT_NE(core::logContents().find("ERROR OPENING FORECAST FILE NOPE.QAV"), std::string::npos);
    settle();
    EXPECT_EQ(level(), Word(" 850"));
    EXPECT_EQ(field()->text().toStdString(), "");
}

// A box the program shows is wide enough for its whole title and the
// buttons of its title bar, also when its text is short: the boxes of
// Delete Observation Files (the question, then what was deleted).
TEST_F(GuiForecaster, ABoxIsAsWideAsItsTitle) {
    if (!personAtTheScreen()) GTEST_SKIP() << "no display";
    main->show();
    settle();
    std::vector<std::string> narrow, titles;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        const QString title = box->windowTitle();
        titles.push_back(title.toStdString());
        // The title in the box's own face, and 100 pixels for the buttons
        // and the icon of the title bar.
        const int needed = box->fontMetrics().horizontalAdvance(title) + 100;
        if (box->width() < needed)
            narrow.push_back(title.toStdString() + ": " + std::to_string(box->width()) + " < " +
                             std::to_string(needed));
        if (QAbstractButton* yes = box->button(QMessageBox::Yes))
            yes->click();
        else
            key(box, Qt::Key_Return, "\r");
    });
    poll.start(20);
    press(kDeleteObservations);
    poll.stop();
    settle();
    EXPECT_FALSE(titles.empty()) << "no box came up";
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Observation Files Delete"), titles.end());
    EXPECT_TRUE(narrow.empty()) << narrow.front();
}

// A box the program shows hands the keyboard back to the command field once
// it is answered with Return, wherever the focus was before.
TEST_F(GuiForecaster, TheCommandFieldHasTheKeysAgainAfterABox) {
    if (!personAtTheScreen()) GTEST_SKIP() << "no display";
    main->show();
    main->activateWindow();
    settle();
    main->mainToolBar()->setFocus();
    settle();
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || answered) return;
        answered = true;
        key(box, Qt::Key_Return, "\r");
    });
    poll.start(20);
    press(kAbout);
    poll.stop();
    settle();
    EXPECT_TRUE(answered) << "no box came up";
    EXPECT_EQ(QApplication::focusWidget(), field());
}

// Keys typed at the keyboard: each goes to whichever widget has the focus
// when it is pressed; the line ends with Return.
void typeAtTheKeyboard(const std::string& line) {
    for (char c : line) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), c);
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// After GO or STOP is clicked with the mouse, the next line typed goes into
// the command field and Return sends it: the chart is drawn at its level and
// the journal holds no empty line. After "Command History" the recalled line
// stands in the field, which has the keys to edit it.
TEST_F(GuiForecaster, AfterAButtonIsClickedTheNextTypedLineRuns) {
    if (!personAtTheScreen()) GTEST_SKIP() << "no display";
    main->show();
    main->activateWindow();
    settle();
    struct Case {
        const char* button;
        const char* first;  // in the field when the button is clicked
        const char* next;   // typed afterwards
        Word level;         // of the chart the typed line draws
    };
    const Case cases[] = {
        {"button1", "HGHT  850", "HGHT 300", Word(" 300")},  // GO
        {"button2", "HGHT  700", "HGHT 500", Word(" 500")},  // STOP
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        field()->setText(c.first);
        QTest::mouseClick(main->findChild<QPushButton*>(c.button), Qt::LeftButton);
        settle();
        typeAtTheKeyboard(c.next);
        settle();
        EXPECT_EQ(level(), c.level);
        EXPECT_EQ(field()->text().toStdString(), "");
    }
    std::ifstream journal(scratchDir() / "CMDS.OUT");
    std::string line;
    int lines = 0;
    while (std::getline(journal, line)) {
        ++lines;
        EXPECT_NE(line.find_first_not_of(' '), std::string::npos) << "an empty line in the journal";
    }
    EXPECT_GE(lines, 3);

    QTest::mouseClick(main->findChild<QPushButton*>("button1102"), Qt::LeftButton);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), field());
    EXPECT_NE(field()->text().toStdString().find("HGHT"), std::string::npos) << field()->text().toStdString();
}

using GuiWithoutAFile = NoFileWindowTest;

// Started with no grid file, the toolbar's steps are greyed; a file opened
// by a typed OPEN makes them available, as one opened from the menu does.
TEST_F(GuiWithoutAFile, ATypedOpenMakesTheToolbarAvailable) {
    const int ids[] = {kHourForward, kLevelUp, kListForecastFile, kRedisplay};
    for (int id : ids) {
        ASSERT_NE(main->commandAction(id), nullptr) << id;
        EXPECT_FALSE(main->commandAction(id)->isEnabled()) << id << " before a file is open";
    }
    type("OPEN SAMPLE.QAV");
    EXPECT_NE(griddataState().flags.FileOpenFlag, 0);
    for (int id : ids) EXPECT_TRUE(main->commandAction(id)->isEnabled()) << id << " after the typed OPEN";
}

}  // namespace
}  // namespace kest::test
