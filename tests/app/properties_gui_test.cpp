// The Properties dialog as the platform builds it, in the real main window
// with the bundled sample: opened from the menu with its eight pages and the
// file's colours in its swatches, Cancel, and OK reaching the next picture
// (the picture type and folder, the colour of the latitude/longitude net),
// and the streamline file written only when its page was changed.
// The choosers are scripted; every click goes to the dialog's own widgets.
// With KEST_SCREENSHOT_PROPERTIES set to a folder, each page is saved there
// as a picture.
#include <sys/stat.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <cstdlib>

#include "app/bindings.h"
#include "app/program_window.h"
#include "menu_fixture.h"
#include "platform/tabbed_dialog.h"
#include "platform/window/main_window.h"
#include "settings/properties_dialog.h"
#include "shown_dialogs_window.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

QDialog* propertiesDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "dialog125" && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

class GuiProperties : public ShownDialogsWindowTest {
  protected:
    // File > Properties; each step runs in turn once the dialog is up and
    // has taken the messages of the step before (the last ends it with OK or
    // Cancel).
    void properties(std::vector<std::function<void(QDialog&)>> steps) {
        size_t next = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QDialog* d = propertiesDialog();
            if (d && next < steps.size()) steps[next++](*d);
        });
        poll.start(20);
        trigger(kProperties);
        poll.stop();
        EXPECT_EQ(next, steps.size()) << "the Properties dialog did not take every step";
        EXPECT_EQ(propertiesDialog(), nullptr);
    }
    static void click(QDialog& d, const char* name) {
        auto* b = d.findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    static long count(DrawSurface* s, Colour c) {
        long n = 0;
        for (int y = 0; y < s->height(); ++y)
            for (int x = 0; x < s->width(); ++x) n += s->pixel(x, y) == c;
        return n;
    }
};

TEST_F(GuiProperties, OpensFromTheMenuWithEightPagesInTheFilesColours) {
    const std::string before = readText(scratchDir() / "USER/KESTCFG.DAT");
    properties({[&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "KESTOVARN Properties");
        auto* tabs = d.findChild<QTabWidget*>("field1149");
        ASSERT_NE(tabs, nullptr);
        const QStringList titles{"KESTOVARN Contour Colors", "Surface/Upper Air Station Colors",
                                 "Streamline Settings",      "KESTOVARN Settings",
                                 "KESTOVARN Map Colors",     "KESTOVARN Data Directories",
                                 "Sounding Colors",          "Hodograph Colors"};
        ASSERT_EQ(tabs->count(), titles.size());
        for (int i = 0; i < tabs->count(); ++i) EXPECT_EQ(tabs->tabText(i), titles[i]);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_TRUE(d.findChild<QPushButton*>("button1466")->isDefault());
        const char* shots = std::getenv("KEST_SCREENSHOT_PROPERTIES");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            settle();
            // Every page shows whole on a 1024 x 768 screen.
            const QSize need = d.sizeHint().expandedTo(d.size());
            EXPECT_LE(need.width(), 1024) << titles[i].toStdString();
            EXPECT_LE(need.height(), 740) << titles[i].toStdString();
            if (shots)
                d.grab().save(QString("%1/properties-%2.png").arg(shots).arg(tabs->widget(i)->objectName()));
        }
        // The swatches show the shipped colours: "Color 1" is line 23.
        std::vector<std::string> lines;
        ASSERT_TRUE(core::readLines(scratchDir() / "USER/KESTCFG.DAT", lines));
        for (const auto& row : settings::colourRows()) {
            auto* swatch = d.findChild<QLabel*>(QString("field%1").arg(row.swatch));
            ASSERT_NE(swatch, nullptr) << row.label;
            const std::string& l = lines[size_t(row.line - 1)];
            const QString rgb = QString("rgb(%1, %2, %3)")
                                    .arg(*core::readI(l, 1, 4))
                                    .arg(*core::readI(l, 5, 8))
                                    .arg(*core::readI(l, 9, 12));
            EXPECT_TRUE(swatch->styleSheet().contains(rgb))
                << row.label << " " << swatch->styleSheet().toStdString();
            EXPECT_EQ(d.findChild<QSpinBox*>(QString("field%1").arg(row.red))->value(),
                      *core::readI(l, 1, 4));
        }
        click(d, "button1467");
    }});
    EXPECT_EQ(readText(scratchDir() / "USER/KESTCFG.DAT"), before);
}

// ".BMP" and a new picture folder, then OK: the next "SAVS T1" writes T1.BMP
// there; the working directory stays and "HGHT 500" still draws.
TEST_F(GuiProperties, PictureTypeAndFolderReachTheNextPicture) {
    const fs::path folder = scratchDir() / "NEW PICS";
    fs::create_directories(folder);
    dialogs.folder = folder.string();
    const fs::path cwd = fs::current_path();
    properties({[&](QDialog& d) {
                    click(d, "field1389");
                    click(d, "button1563");
                },
                [&](QDialog& d) {
                    EXPECT_EQ(d.findChild<QLineEdit*>("field1226")->text().toStdString(), "NEW PICS\\");
                    click(d, "button1466");
                }});
    EXPECT_EQ(fs::current_path(), cwd);
    EXPECT_EQ(core::trimRight(settingsState().settingsStore.PictureFileType), ".BMP");
    type("HGHT 500");
    DrawSurface* s = app::panelSurface(1);
    ASSERT_NE(s, nullptr);
    const long blank = count(s, s->pixel(0, 0));
    EXPECT_GT(long(s->width()) * s->height() - blank, long(s->width()) * s->height() / 100)
        << "nothing drawn";
    type("SAVS T1");
    EXPECT_TRUE(fs::exists(folder / "T1.BMP"));
}

// A settings file the user keeps elsewhere behind a link, private to him:
// OK writes the new settings where the link leads, the link stays a link
// and the file stays 0600.
TEST_F(GuiProperties, TheSettingsFileKeepsItsLinkAndItsMode) {
    const fs::path link = scratchDir() / "USER/KESTCFG.DAT",
                   settingsFile = scratchDir() / "SHARED/KESTCFG.DAT";
    fs::create_directories(settingsFile.parent_path());
    fs::rename(link, settingsFile);
    fs::create_symlink("../SHARED/KESTCFG.DAT", link);
    ASSERT_EQ(::chmod(settingsFile.c_str(), 0600), 0);
    properties({[&](QDialog& d) {
        click(d, "field1389");  // pictures as .BMP
        click(d, "button1466");
    }});
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::status(settingsFile).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> lines;
    ASSERT_TRUE(core::readLines(settingsFile, lines));
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(core::trimRight(lines[9]), ".BMP");  // line 10: the picture type
}

// A processed-data folder typed outside the installation (on the Data
// Directories page): OK is refused with the reason and the dialog stays up;
// Cancel then leaves the settings file as it was.
TEST_F(GuiProperties, ATypedDataFolderOutsideTheInstallationIsRefused) {
    const std::string before = readText(scratchDir() / "USER/KESTCFG.DAT");
    properties({[&](QDialog& d) {
                    auto* folder = d.findChild<QLineEdit*>("field1225");
                    ASSERT_NE(folder, nullptr);
                    folder->setText("/tmp/");
                    click(d, "button1466");
                },
                [&](QDialog& d) {
                    EXPECT_TRUE(d.isVisible());
                    click(d, "button1467");
                }});
    EXPECT_TRUE(logged("\"/tmp/\" (line 5 of")) << readText(scratchDir() / "KESTOVARN.LOG");
    EXPECT_TRUE(logged("lies outside it. Nothing was written."));
    EXPECT_EQ(readText(scratchDir() / "USER/KESTCFG.DAT"), before);
}

// "Lat/Lon - Cross/Time Section Colors" made pure red with the chooser: the
// next "HGHT 500" draws the net red where it drew it grey before.
TEST_F(GuiProperties, ANetColourChosenReachesTheNextChart) {
    type("HGHT 500");
    DrawSurface* s = app::panelSurface(1);
    ASSERT_NE(s, nullptr);
    const Colour grey = platform::rgbColour(150, 150, 150), red = platform::rgbColour(255, 0, 0);
    std::vector<std::pair<int, int>> net;
    for (int y = 0; y < s->height(); ++y)
        for (int x = 0; x < s->width(); ++x)
            if (s->pixel(x, y) == grey) net.emplace_back(x, y);
    const long redBefore = count(s, red);
    ASSERT_GT(net.size(), 1000u) << "no net drawn";

    dialogs.colour = red;
    properties({[&](QDialog& d) { click(d, "button1519"); },
                [&](QDialog& d) {
                    EXPECT_TRUE(d.findChild<QLabel*>("field1232")->styleSheet().contains("rgb(255, 0, 0)"));
                    EXPECT_EQ(d.findChild<QSpinBox*>("field1229")->value(), 255);
                    click(d, "button1466");
                }});
    ASSERT_EQ(dialogs.colourStarts, std::vector<Colour>{grey});
    EXPECT_EQ(readText(scratchDir() / "USER/KESTCFG.DAT").substr(38 * 91, 12), " 255   0   0");

    type("HGHT 500");
    s = app::panelSurface(1);
    long nowRed = 0;
    for (const auto& [x, y] : net) nowRed += s->pixel(x, y) == red;
    // Pixels of exactly the net's grey are mostly the net, a few are the
    // smoothed edges of darker lines; the net's own have turned red.
    EXPECT_GE(nowRed, long(net.size()) * 2 / 3) << nowRed << " of " << net.size();
    EXPECT_GE(count(s, red) - redBefore, long(net.size()) * 2 / 3);
    EXPECT_LE(count(s, grey), long(net.size()) / 4);
}

// The streamline display's USER/STREAMLN.DAT belongs to the Streamline
// Settings page: OK after a colour was changed leaves it as it was, byte for
// byte; a value changed on that page is written there as the shipped file
// writes its values, the others as they stood.
TEST_F(GuiProperties, OnlyAChangedStreamlinePageRewritesItsFile) {
    installShipped("USER/STREAMLN.DAT");
    const fs::path streamlines = scratchDir() / "USER/STREAMLN.DAT";
    const std::string shipped = readText(streamlines);
    ASSERT_EQ(shipped, "1.0\n1.5\n0.5\n0.67\n0.33\n0.25\n");
    dialogs.colour = platform::rgbColour(255, 0, 0);
    properties({[&](QDialog& d) { click(d, "button1519"); }, [&](QDialog& d) { click(d, "button1466"); }});
    EXPECT_EQ(readText(scratchDir() / "USER/KESTCFG.DAT").substr(38 * 91, 12), " 255   0   0");
    EXPECT_EQ(readText(streamlines), shipped);
    properties({[&](QDialog& d) {
        auto* separation = d.findChild<QDoubleSpinBox*>("field1571");
        ASSERT_NE(separation, nullptr);
        separation->setValue(0.4);
        click(d, "button1466");
    }});
    EXPECT_EQ(readText(streamlines), "1.0\n1.5\n0.4\n0.67\n0.33\n0.25\n");
}

}  // namespace
}  // namespace kest::test
