// The dialogs take what is typed into them, as a forecaster types it: a
// station identifier keyed into the Station ID fields (of the point set-up
// and of the cross section set-up) fills in the station's place; the
// observation editor shows the observation file of the open grid file and
// saves what was typed into it. Two menu entries say what they do where
// there is nothing to do: Redisplay Previous Command before any chart, and
// Help > KESTOVARN Documentation, which leads to the README.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

#include "app/dialog_steps.h"
#include "app/menu_table.h"
#include "app/point_dialog.h"
#include "app/sample_window.h"
#include "app/section_dialogs.h"
#include "common/test_support.h"
#include "core/log.h"
#include "core/textio.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

class GuiTypedDialogs : public SampleMenuWindowTest {
  protected:
    GuiTypedDialogs() { waitsTakeNoTime = true; }

    // Keys the text into the field as a person types it, one key at a time.
    static void keyIn(QWidget& d, int field, const char* text) {
        auto* f = d.findChild<QLineEdit*>(QString("field%1").arg(field));
        ASSERT_NE(f, nullptr) << field;
        f->setFocus();
        QTest::keyClicks(f, text);
    }
    static std::string textOf(QWidget& d, int field) {
        auto* f = d.findChild<QLineEdit*>(QString("field%1").arg(field));
        return f ? f->text().toStdString() : std::string("(no field)");
    }
    static double valueOf(QWidget& d, int field) {
        auto* f = d.findChild<QDoubleSpinBox*>(QString("field%1").arg(field));
        return f ? f->value() : -999.0;
    }
    // While `command` runs: a Station ID dialog shown again once `typed` is
    // set (the identifier was not taken, and the program asks anew) is
    // cancelled, and so is then the set-up dialog that asked, so that the
    // test fails instead of waiting; true when it was.
    static bool askedAgain(const char* dialog, const char* cancel, const char* setup, const QString& setupCancel,
                           const bool& typed, const std::function<void()>& command) {
        bool again = false;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (!typed) return;
            if (QWidget* d = shownWindow(dialog)) {
                again = true;
                click(*d, cancel);
            } else if (QWidget* s = again ? shownWindow(setup) : nullptr) {
                click(*s, setupCancel);
            }
        });
        guard.start(50);
        command();
        guard.stop();
        return again;
    }
    // A place as the dialogs show it: degrees and hemisphere letters.
    struct Place {
        double latitude = -999.0, longitude = -999.0;
        std::string north, west;
    };
};

// Display > Sounding/Hodograph/Bufkit/Trajectory, Station ID: the field
// starts empty, KOUN typed key by key goes in whole, and OK fills in the
// point of DATA/STNID.DAT's line "KOUN 35.22 -97.45": 35.22 N 97.45 W.
TEST_F(GuiTypedDialogs, StationIdTypedFillsThePointOfTheStation) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    std::string before, typed;
    bool done = false;
    Place shown;
    const bool again = askedAgain("dialog110", "button1043", "dialog133", QString("button%1").arg(app::kPointCancel), done, [&] {
        withDialogs(kDisplayPoint,
                    {{"dialog133", [](QWidget& d) { click(d, QString("button%1").arg(app::kPointStation)); }},
                     {"dialog110",
                      [&](QWidget& d) {
                          before = textOf(d, 1041);
                          keyIn(d, 1041, "KOUN");
                          typed = textOf(d, 1041);
                          click(d, "button1042");
                          done = true;
                      }},
                     {"dialog133", [&](QWidget& d) {
                          shown = {valueOf(d, app::kPointLatitude), valueOf(d, app::kPointLongitude),
                                   textOf(d, app::kPointLatitudeLetter), textOf(d, app::kPointLongitudeLetter)};
                          click(d, QString("button%1").arg(app::kPointCancel));
                      }}});
    });
    EXPECT_FALSE(again) << "the identifier typed was not taken: the dialog asked again";
    EXPECT_EQ(before, "") << "an empty field is empty";
    EXPECT_EQ(typed, "KOUN");
    EXPECT_NEAR(shown.latitude, 35.22, 0.005);
    EXPECT_EQ(shown.north, "N");
    EXPECT_NEAR(shown.longitude, 97.45, 0.005);
    EXPECT_EQ(shown.west, "W");
}

// Display > Cross Section, Station ID: both fields take four typed letters;
// the end points become those of KOKC (35.38 -97.60) and KOUN (35.22 -97.45).
TEST_F(GuiTypedDialogs, CrossSectionStationIdsTypedFillTheEndPoints) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    std::string typed[2];
    bool done = false;
    Place left, right;
    const bool again = askedAgain("dialog111", "button1047", "dialog112", QString("button%1").arg(app::kCrossCancel), done, [&] {
        withDialogs(
            kDisplayCross,
            {{"dialog112", [](QWidget& d) { click(d, QString("button%1").arg(app::kCrossStation)); }},
             {"dialog111",
              [&](QWidget& d) {
                  keyIn(d, 1045, "KOKC");
                  keyIn(d, 1044, "KOUN");
                  typed[0] = textOf(d, 1045);
                  typed[1] = textOf(d, 1044);
                  click(d, "button1046");
                  done = true;
              }},
             {"dialog112", [&](QWidget& d) {
                  left = {valueOf(d, app::kCrossLeftLatitude), valueOf(d, app::kCrossLeftLongitude),
                          textOf(d, app::kCrossLeftLatitudeLetter), textOf(d, app::kCrossLeftLongitudeLetter)};
                  right = {valueOf(d, app::kCrossRightLatitude), valueOf(d, app::kCrossRightLongitude),
                           textOf(d, app::kCrossRightLatitudeLetter), textOf(d, app::kCrossRightLongitudeLetter)};
                  click(d, QString("button%1").arg(app::kCrossCancel));
              }}});
    });
    EXPECT_FALSE(again) << "the identifiers typed were not taken: the dialog asked again";
    EXPECT_EQ(typed[0], "KOKC");
    EXPECT_EQ(typed[1], "KOUN");
    EXPECT_NEAR(left.latitude, 35.38, 0.005);
    EXPECT_NEAR(left.longitude, 97.60, 0.005);
    EXPECT_EQ(left.north + left.west, "NW");
    EXPECT_NEAR(right.latitude, 35.22, 0.005);
    EXPECT_NEAR(right.longitude, 97.45, 0.005);
    EXPECT_EQ(right.north + right.west, "NW");
}

// File > Convert Observation Files > Edit with DEC1505S12.QAV open: the
// editor shows OBS/DEC1505S12.DAT as it is on the disk (the folder setting
// is blank-padded in the settings file), and Save writes what was typed.
TEST_F(GuiTypedDialogs, TheObservationEditorShowsAndSavesTheFile) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    const fs::path file = scratchDir() / "OBS" / "DEC1505S12.DAT";
    const std::string onDisk = readText(file);
    ASSERT_GT(onDisk.size(), 100u);
    type("OPEN DEC1505S12.QAV");
    std::string named, shown, refused;
    // A box that refuses the save is answered, and what it said kept.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                refused = box->text().toStdString();
                box->accept();
            }
    });
    boxes.start(50);
    withDialogs(kConvertObservations,
                {{"dialog121",
                  [&](QWidget& d) {
                      named = textOf(d, 1568);
                      click(d, "button1567");
                  }},
                 {"textEditor",
                  [&](QWidget& d) {
                      auto* edit = d.findChild<QPlainTextEdit*>("editorText");
                      ASSERT_NE(edit, nullptr);
                      shown = edit->toPlainText().toStdString();
                      edit->moveCursor(QTextCursor::End);
                      edit->setFocus();
                      QTest::keyClicks(edit, " KXYZ 99999");
                      click(d, "editorSave");
                      click(d, "editorClose");
                  }},
                 {"dialog121", [](QWidget& d) { click(d, "button1112"); }}});
    boxes.stop();
    EXPECT_EQ(refused, "");
    EXPECT_EQ(named, "DEC1505S12.DAT");
    EXPECT_EQ(shown, onDisk);
    EXPECT_EQ(readText(file), onDisk + " KXYZ 99999");
    EXPECT_EQ(core::logContents().find("DOES NOT EXIST"), std::string::npos) << core::logContents();
}

// Redisplay Previous Command before any command ran: nothing is drawn, and
// the message rows say why.
TEST_F(GuiTypedDialogs, RedisplayBeforeAnyCommandSaysThereIsNone) {
    const size_t logAt = core::logContents().size();
    press(kRedisplay);
    EXPECT_NE(rows().find("NO PREVIOUS COMMAND TO REDISPLAY"), std::string::npos) << rows();
    EXPECT_EQ(core::logContents().find("DUFELMAR32", logAt), std::string::npos);
    // After a chart it draws that chart again.
    type("HGHT 500");
    const size_t again = core::logContents().size();
    press(kRedisplay);
    EXPECT_EQ(rows().find("NO PREVIOUS COMMAND"), std::string::npos) << rows();
    EXPECT_NE(core::logContents().find("HGHT", again), std::string::npos);
}

// Help > KESTOVARN Documentation: no user guide is installed, and the note
// says that the README is the guide.
TEST_F(GuiTypedDialogs, TheDocumentationEntryLeadsToTheReadme) {
    const size_t logAt = core::logContents().size();
    press(kDocKestovarn);
    const std::string log = core::logContents().substr(logAt);
    EXPECT_NE(log.find("is not installed"), std::string::npos) << log;
    EXPECT_NE(log.find("README.md"), std::string::npos) << log;
}

}  // namespace
}  // namespace kest::test
