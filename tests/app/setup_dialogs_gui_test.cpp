// The set-up dialogs, the file dialogs and the animation player as the
// platform shows them, in the real main window with the bundled sample:
// every click goes to the dialogs' own widgets. With KEST_SCREENSHOT_DIALOGS
// set to a folder, each dialog (and the playing animation) is saved there as
// a picture.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "app/bindings.h"
#include "app/dialog_steps.h"
#include "app/file_change_dialog.h"
#include "app/hour_level_dialogs.h"
#include "app/lookup_dialog.h"
#include "app/plan_area_dialog.h"
#include "app/program_window.h"
#include "griddata/fixtures.h"
#include "maps/map_select.h"
#include "maps/map_select_view.h"
#include "maps/state.h"
#include "menu_fixture.h"
#include "shown_dialogs_window.h"
#include "platform/dialogs.h"
#include "platform/tabbed_dialog.h"
#include "platform/window/main_window.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

void setupShot(QWidget& w, const char* name) {
    if (const char* dir = std::getenv("KEST_SCREENSHOT_DIALOGS"))
        w.grab().save(QString("%1/%2.png").arg(dir, name));
}

class GuiSetupDialogs : public ShownDialogsWindowTest {};

TEST_F(GuiSetupDialogs, PlanAreaFromTheLookupTableDrawsThatArea) {
    withDialogs(kDisplayPlan,
                {{"dialog109",
                  [](QWidget& d) {
                      setupShot(d, "dialog109-plan-area");
                      click(d, "button1037");
                  }},
                 {"dialog108",
                  [](QWidget& d) {
                      auto* list = d.findChild<QListWidget*>("field1014");
                      ASSERT_NE(list, nullptr);
                      EXPECT_GE(list->count(), 12);
                      list->setCurrentRow(3);  // GREAT PLAINS
                      setupShot(d, "dialog108-lookup");
                      click(d, "button1");
                  }},
                 {"dialog109", [](QWidget& d) {
                      EXPECT_DOUBLE_EQ(d.findChild<QDoubleSpinBox*>("field1031")->value(), 40.0);
                      EXPECT_DOUBLE_EQ(d.findChild<QDoubleSpinBox*>("field1035")->value(), 14.0);
                      EXPECT_EQ(d.findChild<QLineEdit*>("field1034")->text(), "W");
                      click(d, "button1039");
                  }}});
    EXPECT_EQ(appState().CommandStatus, 0);
    EXPECT_FLOAT_EQ(mapsState().planArea.FLAT, 40.0f);
    EXPECT_FLOAT_EQ(mapsState().planArea.FLON, 100.0f);
    EXPECT_FLOAT_EQ(mapsState().planArea.BLOWUP, 14.0f);
}

TEST_F(GuiSetupDialogs, HourAndLevelDialogsStoreWhatIsTyped) {
    withDialogs(kSpecsForecastHour, {{"dialog105", [](QWidget& d) {
                                          auto* list = d.findChild<QListWidget*>("field1013");
                                          ASSERT_NE(list, nullptr);
                                          EXPECT_EQ(list->count(), 5);
                                          d.findChild<QSpinBox*>("field1008")->setValue(48);
                                          setupShot(d, "dialog105-forecast-hour");
                                          click(d, "button1016");
                                      }}});
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, 48);
    withDialogs(kSpecsVerticalLevel, {{"dialog106", [](QWidget& d) {
                                           EXPECT_EQ(d.findChild<QListWidget*>("field1026")->count(), 8);
                                           d.findChild<QLineEdit*>("field1018")->setText("sfc");
                                           setupShot(d, "dialog106-vertical-level");
                                           click(d, "button1027");
                                       }}});
    EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" SFC"));
}

TEST_F(GuiSetupDialogs, FileChangeAndTheListing) {
    auto f = fixtureFile(2, 73, 37, {{"HGHT", " 500", 0}, {"HGHT", " 500", 24}});
    f.gds = latLonDescription(73, 37, -90000, 0, 5000, 5000);
    writeFixture(f, "SECOND.QAV");
    toOpen = "SECOND.QAV";
    std::vector<std::string> listings;
    menuDialogs.contentsViewer = [&](const std::string& t) { listings.push_back(t); };
    trigger(kOpenNewFile);
    ASSERT_EQ(griddataState().currentGridFile.CurrentFileNumber, 2);
    withDialogs(kChangeForecastFile, {{"dialog104", [](QWidget& d) {
                                           auto* list = d.findChild<QListWidget*>("field1004");
                                           ASSERT_NE(list, nullptr);
                                           ASSERT_EQ(list->count(), 2);
                                           EXPECT_EQ(list->currentRow(), 1);
                                           list->setCurrentRow(0);
                                           setupShot(d, "dialog104-file-change");
                                           click(d, "button1");
                                       }}});
    EXPECT_EQ(griddataState().currentGridFile.CurrentFileNumber, 1);
    // The listing in dialog 102, shown only where a person could answer.
    menuDialogs.contentsViewer = nullptr;
    platform::setInteractive(true);
    if (!platform::interactive()) GTEST_SKIP() << "dialog 102 needs a display (the xvfb run)";
    withDialogs(kListForecastFile, {{"dialog102", [](QWidget& d) {
                                         auto* text = d.findChild<QPlainTextEdit*>("field1122");
                                         ASSERT_NE(text, nullptr);
                                         EXPECT_TRUE(text->toPlainText().contains("(FIL1) --> SAMPLE.QAV"));
                                         setupShot(d, "dialog102-grid-file-contents");
                                         click(d, "button1003");
                                     }}});
    platform::setInteractive(false);
}

TEST_F(GuiSetupDialogs, AnimationControlPlaysTheFramesUntilStopped) {
    platform::setInteractive(true);
    if (!platform::interactive()) GTEST_SKIP() << "playing needs a display (the xvfb run)";
    writeText("MACROS/ANI.CMD", "ANIM\nLOOP\nHGHT  500\nENDL\n");
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* bar = shownWindow("animationControl");
        QAction* stop = main->commandAction(kAnimationStop);
        if (!stop || !main->commandAction(kAnimationFaster)->isEnabled()) return;  // still building
        if (++ticks == 12) {
            if (bar) setupShot(*bar, "animation-control");
            setupShot(*main, "animation-playing");
        }
        if (ticks == 15) stop->trigger();
    });
    poll.start(100);
    type("ANI.");
    poll.stop();
    platform::setInteractive(false);
    EXPECT_GE(ticks, 15);
    EXPECT_TRUE(fs::exists(scratchDir() / "KESTOVARN" / "ANIMATE" / "005.BMP"));
}

// The mouse over the pane of a map panel, in pixels of the pane.
void sendMouse(QWidget& panel, QEvent::Type t, QPointF p, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* pane = panel.findChild<QWidget*>("field1600");
    ASSERT_NE(pane, nullptr);
    QMouseEvent e(t, p, pane->mapToGlobal(p), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(pane, &e);
}
// A press at a, moves towards b (the panel takes them before the next step).
void dragStart(QWidget& panel, QPointF a, QPointF b) {
    sendMouse(panel, QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton);
    sendMouse(panel, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    sendMouse(panel, QEvent::MouseMove, (a + b) / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(panel, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
}
// Mid-drag: the shot, then the release at b.
void dragEnd(QWidget& panel, const char* name, QPointF b) {
    setupShot(panel, name);
    sendMouse(panel, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

TEST_F(GuiSetupDialogs, MapPanelsDragABandAndReturnThePick) {
    // The plan panel from dialog 109's "Map Select": its pick fills 109.
    withDialogs(kDisplayPlan, {{"dialog109", [](QWidget& d) { click(d, "button1124"); }},
                               {"dialog134",
                                [](QWidget& d) {
                                    dragStart(d, {200, 100}, {300, 180});
                                }},
                               {"dialog134",
                                [](QWidget& d) {
                                    dragEnd(d, "dialog134-plan-panel-drag", {300, 180});
                                }},
                               {"dialog134",
                                [](QWidget& d) {
                                    EXPECT_GT(d.findChild<QDoubleSpinBox*>("field1459")->value(), 1.0);
                                    click(d, "button1530");
                                }},
                               {"dialog109", [](QWidget& d) {
                                    EXPECT_GT(d.findChild<QDoubleSpinBox*>("field1035")->value(), 1.0);
                                    click(d, "button1040");
                                }}});
    // The line and point panels, as their set-up dialogs will call them.
    struct Panel {
        QString dialog;
        const char* shotName;
        int ok;
        int (*run)(MapSelectResult&);
    };
    for (const Panel& p : {Panel{"dialog135", "dialog135-line-panel-drag", 1546, MAPSELECTCROS},
                           Panel{"dialog136", "dialog136-point-panel", 1558, MAPSELECTTSHBT}}) {
        int step = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* d = shownWindow(p.dialog);
            if (!d) return;
            if (step == 0) dragStart(*d, {150, 150}, {380, 150});
            if (step == 1) dragEnd(*d, p.shotName, {380, 150});
            if (step == 2) click(*d, QString("button%1").arg(p.ok));
            ++step;
        });
        poll.start(30);
        MapSelectResult r;
        EXPECT_EQ(p.run(r), 0) << p.shotName;
        poll.stop();
        EXPECT_GE(step, 3) << p.shotName;
        EXPECT_GT(r.latitude + r.longitude, 0.0f) << p.shotName;
    }
}

// A box dragged across 0 E on the plan panel, from 55 N 10 W to 35 N 20 E:
// its centre is 45 N 5 E, halfway along the shorter way between its edges,
// and a box across 180 (170 E to 160 W) keeps its centre at 175 W.
TEST_F(GuiSetupDialogs, APlanPanelBoxAcrossZeroEastIsCentredBetweenItsEdges) {
    // The pane position of a point (longitude west-positive) in the view
    // drawn last, in pixels of the pane.
    auto at = [](QWidget& d, float lat, float lonWest) {
        float x = 0, y = 0;
        maps::earthToGrid(lat, lonWest, x, y);
        const GridWindow& b = mapsState().mapSelectTransform.ctrans1Window;
        const QWidget* pane = d.findChild<QWidget*>("field1600");
        const double u = (x - b.XLLFT) / (b.XURHT - b.XLLFT), v = (y - b.YLLFT) / (b.YURHT - b.YLLFT);
        return QPointF(u * pane->width(), (1.0 - v) * pane->height());
    };
    struct Case {
        float lat0, lon0, lat1, lon1;  // the corners, longitudes west-positive
        float latitude, longitude;
        char ew;
    };
    const Case cases[] = {{55, 10, 35, -20, 45, 5, 'E'}, {55, -170, 35, 160, 45, 175, 'W'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ew);
        int step = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* d = shownWindow("dialog134");
            if (!d) return;
            switch (step++) {
                case 0: {  // a click at the box's centre, then Zoom In there
                    const QPointF p = at(*d, 0.5f * (c.lat0 + c.lat1), c.longitude * (c.ew == 'E' ? -1 : 1));
                    sendMouse(*d, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
                    sendMouse(*d, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
                    click(*d, "button1461");
                    return;
                }
                case 1:
                    dragStart(*d, at(*d, c.lat0, c.lon0), at(*d, c.lat1, c.lon1));
                    return;
                case 2:
                    dragEnd(*d, "dialog134-box-across-0E", at(*d, c.lat1, c.lon1));
                    return;
                case 3:
                    click(*d, "button1530");
                    return;
                default:
                    return;
            }
        });
        poll.start(30);
        MapSelectResult r;
        EXPECT_EQ(MAPSELECTPLAN(r), 0);
        poll.stop();
        EXPECT_GE(step, 4);
        EXPECT_NEAR(r.latitude, c.latitude, 1.0f);
        EXPECT_EQ(r.latitudeLetter, 'N');
        EXPECT_NEAR(r.longitude, c.longitude, 1.0f);
        EXPECT_EQ(r.longitudeLetter, c.ew);
    }
}

// A box wider than half the globe, dragged over the Atlantic on the whole
// globe's plan panel (panned seven steps of 25 degrees west, to 5 E) from
// 45 N 100 W to 35 N 100 E, or from 150 W to 150 E, has its centre inside
// it, at 40 N 0 E, and Plan View's OK takes that area.
class GuiWideBox : public GuiSetupDialogs {
  protected:
    // The pane position of a point (longitude west-positive) in the view
    // drawn last, the longitude taken round the globe to where the pane
    // shows it.
    static QPointF at(QWidget& d, float lat, float lonWest) {
        float x = 0, y = 0, x10 = 0, x20 = 0, unused = 0;
        maps::earthToGrid(lat, lonWest, x, y);
        maps::earthToGrid(lat, -10.0f, x10, unused);
        maps::earthToGrid(lat, -20.0f, x20, unused);
        const float turn = 36.0f * (x20 - x10);  // grid columns round the globe
        const GridWindow& b = mapsState().mapSelectTransform.ctrans1Window;
        while (x > b.XURHT) x -= turn;
        while (x < b.XLLFT) x += turn;
        const QWidget* pane = d.findChild<QWidget*>("field1600");
        const double u = (x - b.XLLFT) / (b.XURHT - b.XLLFT), v = (y - b.YLLFT) / (b.YURHT - b.YLLFT);
        return QPointF(u * pane->width(), (1.0 - v) * pane->height());
    }
    // Drags a box from `edge` degrees west to `edge` degrees east, 45 N to
    // 35 N, over the Atlantic and takes it with OK: its centre is about 0
    // and the plan area drawn is centred there.
    void dragAcrossTheAtlantic(float edge) {
        bool inPane = true;
        double centreShown = 999.0;
        char letter = '?';
        const std::string setupShot = "dialog134-box-" + std::to_string(int(2 * edge)) + "-wide";
        std::vector<DialogStep> steps = {{"dialog109", [](QWidget& d) { click(d, "button1124"); }}};
        for (int k = 0; k < 7; ++k)
            steps.push_back({"dialog134", [](QWidget& d) { click(d, "button1526"); }});
        steps.push_back({"dialog134", [&](QWidget& d) {
                             const QPointF a = at(d, 45.0f, edge), b = at(d, 35.0f, -edge);
                             const QRectF pane(QPointF(0, 0), d.findChild<QWidget*>("field1600")->size());
                             inPane = pane.contains(a) && pane.contains(b) && a.x() < b.x();
                             dragStart(d, a, b);
                         }});
        steps.push_back(
            {"dialog134", [&](QWidget& d) { dragEnd(d, setupShot.c_str(), at(d, 35.0f, -edge)); }});
        steps.push_back({"dialog134", [&](QWidget& d) {
                             centreShown = d.findChild<QDoubleSpinBox*>("field1457")->value();
                             if (auto* e = d.findChild<QLineEdit*>("field1458"))
                                 letter = e->text().toStdString()[0];
                             click(d, "button1530");
                         }});
        steps.push_back({"dialog109", [](QWidget& d) { click(d, "button1039"); }});
        withDialogs(kDisplayPlan, steps);
        EXPECT_TRUE(inPane) << "the corners lie outside the pane or the wrong way round";
        EXPECT_NEAR(centreShown, 0.0, 1.0) << letter;
        const PlanArea& area = mapsState().planArea;
        EXPECT_NEAR(area.FLAT, 40.0f, 1.0f);
        EXPECT_NEAR(std::remainder(area.FLON, 360.0f), 0.0f, 1.0f) << area.FLON;
    }
};

TEST_F(GuiWideBox, From100WTo100E) { dragAcrossTheAtlantic(100.0f); }
TEST_F(GuiWideBox, From150WTo150E) { dragAcrossTheAtlantic(150.0f); }

}  // namespace
}  // namespace kest::test
