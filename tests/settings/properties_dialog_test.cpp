// The Properties dialog driven through a dialog of the test's own that
// behaves as the platform's does (spins keep to their ranges, text fields to
// their length, radio buttons of a group exclude each other) and whose
// messages the test scripts: filling, OK and the rewritten file, every
// "Color" button, the radio groups and check boxes, the limits, Cancel, the
// folder chooser, and the files that cannot be read or written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "core/file_writer.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "platform/tabbed_dialog.h"
#include "settings/properties_dialog.h"
#include "settings/settings_file.h"
#include "settings/state.h"

namespace kest {
namespace {

namespace fs = std::filesystem;

using platform::ControlKind;
using platform::DialogMessage;
using test::installShipped;
using test::readText;
using test::writeText;

class ScriptedDialog;
using Step = std::function<DialogMessage(ScriptedDialog&)>;

class ScriptedDialog : public platform::TabbedDialog {
  public:
    ScriptedDialog(const platform::TabbedDialogSpec& spec, std::deque<Step> script)
        : script_(std::move(script)) {
        for (const auto& page : spec.pages)
            for (const auto& box : page.boxes)
                for (const auto& c : box.controls)
                    if (c.id) {
                        EXPECT_EQ(controls.count(c.id), 0u) << "control " << c.id << " twice";
                        controls[c.id] = c;
                        pageOf[c.id] = page.id;
                    }
        front = spec.pages.front().id;
    }
    void putInteger(int id, int v) override { ints[id] = clampTo(id, v); }
    int getInteger(int id) override { return known(id) ? ints[id] : 0; }
    void putReal(int id, double v) override {
        if (known(id)) reals[id] = std::clamp(v, controls[id].realMinimum, controls[id].realMaximum);
    }
    double getReal(int id) override { return known(id) ? reals[id] : 0.0; }
    void putText(int id, const std::string& t) override {
        if (known(id)) texts[id] = t.substr(0, size_t(controls[id].maxLength));
    }
    std::string getText(int id) override { return known(id) ? texts[id] : std::string(); }
    void putChecked(int id, bool on) override {
        if (!known(id)) return;
        if (on && controls[id].kind == ControlKind::Radio)
            for (auto& [other, c] : controls)
                if (c.kind == ControlKind::Radio && c.group == controls[id].group) checks[other] = false;
        checks[id] = on;
    }
    bool getChecked(int id) override { return known(id) && checks[id]; }
    void putEnabled(int, bool) override {}
    void paintSwatch(int id, Colour c) override {
        if (known(id)) swatches[id] = c;
    }
    void putList(int, const std::vector<std::string>&, int) override {}
    int getSelected(int) override { return -1; }
    void putPicture(int, DrawSurface&) override {}
    void putBand(int, const platform::CanvasBand&) override {}
    void selectPage(int pageId) override { front = pageId; }
    DialogMessage waitMessage() override {
        if (script_.empty()) {
            ADD_FAILURE() << "the dialog waited past the end of its script";
            return {DialogMessage::Type::Button, settings::kPropertiesCancel};
        }
        Step s = std::move(script_.front());
        script_.pop_front();
        return s(*this);
    }
    void close() override { closed = true; }

    // What a person does: types into a spin (the platform keeps it in range).
    void type(int id, int v) { putInteger(id, v); }

    std::map<int, platform::ControlSpec> controls;
    std::map<int, int> pageOf;
    std::map<int, int> ints;
    std::map<int, double> reals;
    std::map<int, std::string> texts;
    std::map<int, bool> checks;
    std::map<int, Colour> swatches;
    int front = 0;
    bool closed = false;

  private:
    bool known(int id) {
        if (controls.count(id)) return true;
        ADD_FAILURE() << "no control " << id;
        return false;
    }
    int clampTo(int id, int v) {
        if (!known(id)) return 0;
        return std::clamp(v, controls[id].minimum, controls[id].maximum);
    }
    std::deque<Step> script_;
};

// The dialog platform of these tests: the script of the next dialog and the
// choosers' answers, with what each was asked.
class ScriptedPlatform : public platform::DialogPlatform {
  public:
    std::unique_ptr<platform::TabbedDialog> openTabbedDialog(
        const platform::TabbedDialogSpec& spec) override {
        ++opened;
        auto d = std::make_unique<ScriptedDialog>(spec, std::move(script));
        script.clear();
        last = d.get();
        return d;
    }
    std::optional<Colour> chooseColour(std::string_view, Colour start) override {
        colourStarts.push_back(start);
        if (last) frontAtChooser = last->front;
        return colour;
    }
    std::optional<std::string> chooseFolder(std::string_view title, const std::string& start) override {
        folderTitles.emplace_back(title);
        folderStarts.push_back(start);
        if (last) frontAtChooser = last->front;
        return folder;
    }

    std::deque<Step> script;
    std::optional<Colour> colour;
    std::optional<std::string> folder;
    int opened = 0;
    ScriptedDialog* last = nullptr;  // valid while the dialog is open
    std::vector<Colour> colourStarts;
    std::vector<std::string> folderTitles, folderStarts;
    int frontAtChooser = 0;
};

Step press(int id) {
    return [id](ScriptedDialog&) { return DialogMessage{DialogMessage::Type::Button, id}; };
}
Step ok() { return press(settings::kPropertiesOk); }
Step cancel() { return press(settings::kPropertiesCancel); }
// Runs a check or a change on the open dialog, then reports a field change.
Step then(std::function<void(ScriptedDialog&)> f) {
    return [f](ScriptedDialog& d) {
        f(d);
        return DialogMessage{DialogMessage::Type::FieldChanged, 0};
    };
}

fs::path settingsPath() { return test::scratchDir() / "USER/KESTCFG.DAT"; }
fs::path streamlinePath() { return test::scratchDir() / "USER/STREAMLN.DAT"; }

std::vector<std::string> shippedLines() {
    std::vector<std::string> lines;
    EXPECT_TRUE(core::readLines(test::sourceDir() / "data/USER/KESTCFG.DAT", lines));
    return lines;
}

void writeLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    writeText("USER/KESTCFG.DAT", s);
}

// The shipped file with some lines replaced (line number, text).
void writeSettingsWith(const std::map<int, std::string>& changes) {
    std::vector<std::string> lines = shippedLines();
    for (const auto& [n, text] : changes) lines[size_t(n - 1)] = text;
    writeLines(lines);
}

std::vector<std::string> fileLines() {
    std::vector<std::string> lines;
    EXPECT_TRUE(core::readLines(settingsPath(), lines));
    return lines;
}

std::string lineOf(int n) {
    const auto lines = fileLines();
    return n <= int(lines.size()) ? lines[size_t(n - 1)] : std::string("(missing)");
}

bool logged(const std::string& text) { return core::logContents().find(text) != std::string::npos; }

class PropertiesDialog : public ::testing::Test {
  protected:
    void SetUp() override { platform::bindDialogPlatform(dialogs); }
    void run(std::deque<Step> script) {
        dialogs.script = std::move(script);
        PROPERTIESCONFIG();
        dialogs.last = nullptr;
    }
    ScriptedPlatform dialogs;
};

// ---------------------------------------------------------------------------

TEST_F(PropertiesDialog, OkRewritesTheWholeFileInItsOwnForm) {
    std::vector<std::string> lines = shippedLines();
    lines[0] = "   GRIB\\WAFS\\";  // leading blanks
    lines[16] = "  7 extra";       // no control of its own
    lines[38] = "255 0 0";
    lines[39] = "0 128 255";
    lines[87] = "1.5";
    for (int i = 98; i <= 100; ++i) lines.push_back("line " + std::to_string(i));
    writeLines(lines);

    run({ok()});
    ASSERT_EQ(dialogs.opened, 1);

    const std::vector<std::string> out = fileLines();
    ASSERT_EQ(out.size(), 97u);  // the 100-line file is cut to 97
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].size(), 90u) << "line " << i + 1;
    // Worked out by hand from the column rules of each line.
    struct Case {
        int line;
        std::string start;
    } cases[] = {
        {1, "GRIB\\WAFS\\ "},  {17, "    7 "},      {39, " 255   0   0 "},
        {40, "   0 128 255 "}, {88, "    1.5000 "}, {97, "   60 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(out[size_t(c.line - 1)].substr(0, c.start.size()), c.start) << "line " << c.line;
    // Every other line is as shipped (the shipped file is in the written form).
    const std::set<int> changed{1, 17, 39, 40, 88};
    const std::vector<std::string> shipped = shippedLines();
    for (int n = 1; n <= 97; ++n)
        if (!changed.count(n)) {
            EXPECT_EQ(out[size_t(n - 1)], shipped[size_t(n - 1)]) << "line " << n;
        }

    // The streamline page was not changed: the streamline display's file is
    // not written.
    EXPECT_FALSE(fs::exists(streamlinePath()));
    EXPECT_FALSE(fs::exists(settingsPath().string() + ".tmp~"));
    EXPECT_FALSE(fs::exists(streamlinePath().string() + ".tmp~"));
    EXPECT_TRUE(dialogs.last == nullptr);
}

TEST(PropertiesSwatch, PacksRedGreenAndBlue) {
    // red + 256 green + 65536 blue
    EXPECT_EQ(settings::swatchColour({255, 128, 0}), 33023);
    EXPECT_EQ(settings::swatchColour({0, 128, 255}), 16744448);
}

TEST_F(PropertiesDialog, SwatchesShowTheFileThenFollowTheSpins) {
    writeSettingsWith({{39, "255 128 0"}, {41, "0 128 255"}});
    run({then([](ScriptedDialog& d) {
             EXPECT_EQ(d.swatches[1232], 33023u);
             EXPECT_EQ(d.swatches[1240], 16744448u);
             d.type(1229, 0);  // red of line 39
         }),
         then([](ScriptedDialog& d) { EXPECT_EQ(d.swatches[1232], 128u * 256u); }),
         [](ScriptedDialog& d) {
             d.swatches.clear();
             return DialogMessage{DialogMessage::Type::TabChanged, 129};
         },
         then([](ScriptedDialog& d) {
             // A page in front repaints its own ten swatches.
             EXPECT_EQ(d.swatches.size(), 10u);
         }),
         cancel()});
}

// Each of the 57 "Color" buttons: the chooser starts from the row's colour
// with the row's page in front; after (12, 34, 56) and OK only the row's
// own line has changed.
TEST_F(PropertiesDialog, EveryColorButtonChangesOnlyItsOwnLine) {
    installShipped("USER/KESTCFG.DAT");
    run({ok()});  // the shipped file rewritten unchanged
    const std::vector<std::string> before = fileLines();
    ASSERT_EQ(before, shippedLines());

    std::set<int> lines;
    for (const settings::ColourRowSpec& row : settings::colourRows()) {
        installShipped("USER/KESTCFG.DAT");
        dialogs.colour = platform::rgbColour(12, 34, 56);
        dialogs.colourStarts.clear();
        run({press(row.button), then([&](ScriptedDialog& d) {
                 EXPECT_EQ(d.swatches[row.swatch], platform::rgbColour(12, 34, 56)) << row.label;
                 EXPECT_EQ(d.ints[row.red], 12) << row.label;
             }),
             ok()});
        EXPECT_EQ(dialogs.frontAtChooser, row.page) << row.label;
        const std::vector<std::string> out = fileLines();
        ASSERT_EQ(out.size(), 97u);
        for (int n = 1; n <= 97; ++n) {
            if (n == row.line)
                EXPECT_EQ(out[size_t(n - 1)], core::fmtA("  12  34  56", 90)) << row.label;
            else
                EXPECT_EQ(out[size_t(n - 1)], before[size_t(n - 1)]) << row.label << ": line " << n;
        }
        ASSERT_EQ(dialogs.colourStarts.size(), 1u);
        const std::string& shipped = before[size_t(row.line - 1)];
        EXPECT_EQ(dialogs.colourStarts[0],
                  platform::rgbColour(int(*core::readI(shipped, 1, 4)), int(*core::readI(shipped, 5, 8)),
                                      int(*core::readI(shipped, 9, 12))))
            << row.label;
        lines.insert(row.line);
    }
    EXPECT_EQ(lines.size(), 57u);
    // The two rows the faults were seen on.
    const auto& rows = settings::colourRows();
    auto rowOf = [&](const char* label) {
        return *std::find_if(rows.begin(), rows.end(),
                             [&](const auto& r) { return std::string(r.label) == label; });
    };
    EXPECT_EQ(rowOf("Color 8").line, 30);
    EXPECT_EQ(rowOf("1 - SKY COVERAGE SYMBOL").line, 46);
}

// Radio groups and check boxes: what a line selects, and what OK writes.
TEST_F(PropertiesDialog, RadioGroupsAndCheckBoxesStoreTheirWords) {
    struct Case {
        int line;
        std::string text;
        int selected;  // the button or box expected on (0: the box expected clear)
        int clearBox;  // a check box expected clear
        std::string written;
    } cases[] = {
        {8, "meter", 1387, 0, "FEET    "},       // "Feet"
        {9, "EUROPE", 1413, 0, "OTHER   "},      // "OTHER (HI REZ)"
        {16, "nobanner", 1405, 0, "BANNER   "},  // "BANNER"
        {12, "c", 1394, 0, "K"},                 // "DEG K"
        {95, "2", 1416, 0, "0"},                 // "W+/E-"
        {80, "2", 0, 1302, "0"},                 // "Dry Adiabats" clear
        {96, "0", 1582, 0, "0"},                 // "Manual Speed Scaling"
        {10, ".BMP", 1389, 0, ".BMP"},
        {11, "WMO", 1390, 0, "WMO "},
        {14, "AROW", 1400, 0, "AROW"},
        {15, "4PNL", 1403, 0, "4PNL"},
        {13, "KLM", 1397, 0, "KLM"},
    };
    for (const Case& c : cases) {
        writeSettingsWith({{c.line, c.text}});
        run({then([&](ScriptedDialog& d) {
                 if (c.selected) {
                     EXPECT_TRUE(d.checks[c.selected]) << "line " << c.line;
                 }
                 if (c.clearBox) {
                     EXPECT_FALSE(d.checks[c.clearBox]) << "line " << c.line;
                 }
             }),
             ok()});
        EXPECT_EQ(lineOf(c.line), core::fmtA(c.written, 90)) << "line " << c.line << " \"" << c.text << "\"";
    }
}

// Nothing becomes asterisks: a value beyond its field shows as the nearest
// value the field holds, and OK writes that.
TEST_F(PropertiesDialog, EveryFieldKeepsToItsRange) {
    writeSettingsWith({{23, "256 -1 99999"},
                       {55, "0 0 300"},  // the sounding border's blue
                       {43, "7"},
                       {18, "999"},
                       {97, "123456"},
                       {88, "123456.5"},
                       {89, "-20000"}});
    run({then([](ScriptedDialog& d) {
             EXPECT_EQ(d.reals[1569], 99999.9999);
             EXPECT_EQ(d.reals[1570], -9999.9999);
         }),
         ok(),  // refused: the streamline file holds four characters
         then([](ScriptedDialog& d) {
             d.putReal(1569, 2.5);
             d.putReal(1570, -0.5);
         }),
         ok()});
    struct Case {
        int line;
        std::string written;
    } cases[] = {
        {23, " 255   0 255"}, {55, "   0   0 255"}, {43, "4"},          {18, "  255"},
        {97, "99999"},        {88, "    2.5000"},   {89, "   -0.5000"},
    };
    for (const auto& c : cases) EXPECT_EQ(lineOf(c.line), core::fmtA(c.written, 90)) << "line " << c.line;

    // Every spin, real and text field of the dialog has its limits.
    const auto spec = settings::propertiesDialogSpec();
    ScriptedDialog probe(spec, {});
    for (const auto& [id, c] : probe.controls) {
        if (c.kind == ControlKind::IntegerSpin) {
            EXPECT_EQ(c.minimum, 0) << id;
            EXPECT_GT(c.maximum, 0) << id;
        }
        if (c.kind == ControlKind::RealField) {
            EXPECT_EQ(c.realMinimum, -9999.9999) << id;
            EXPECT_EQ(c.realMaximum, 99999.9999) << id;
        }
    }
    int colourSpins = 0;
    for (const auto& row : settings::colourRows())
        for (int id : {row.red, row.green, row.blue}) {
            EXPECT_EQ(probe.controls[id].kind, ControlKind::IntegerSpin) << id;
            EXPECT_EQ(probe.controls[id].maximum, 255) << id;
            ++colourSpins;
        }
    EXPECT_EQ(colourSpins, 171);
    struct Limit {
        int id, maximum;
    } limits[] = {{1245, 4}, {1246, 4}, {1247, 4}, {1408, 255}, {1584, 99999}};
    for (const auto& l : limits) EXPECT_EQ(probe.controls[l.id].maximum, l.maximum) << l.id;
    bool knots = false;
    for (const auto& page : spec.pages)
        for (const auto& box : page.boxes)
            for (const auto& c : box.controls) knots |= c.text == "Maximum Wind Speed Ring (KNOTS) =";
    EXPECT_TRUE(knots);
    const std::map<int, int> widths{{1221, 55}, {1222, 55}, {1223, 55}, {1224, 55},
                                    {1225, 55}, {1226, 60}, {1228, 55}};
    for (const auto& [id, width] : widths) EXPECT_EQ(probe.controls[id].maxLength, width) << id;
}

TEST_F(PropertiesDialog, CancelAfterBothChoosersLeavesTheFileAsItWas) {
    writeSettingsWith({{39, "255 0 0"}});  // a file not in the written form
    fs::create_directories(test::scratchDir() / "PICS");
    const std::string before = readText(settingsPath());
    dialogs.colour = platform::rgbColour(1, 2, 3);
    dialogs.folder = (test::scratchDir() / "PICS").string();
    run({press(1519), press(1563), then([](ScriptedDialog& d) { EXPECT_EQ(d.texts[1226], "PICS\\"); }),
         cancel()});
    EXPECT_EQ(readText(settingsPath()), before);
    EXPECT_FALSE(fs::exists(streamlinePath()));
    EXPECT_EQ(dialogs.colourStarts.size(), 1u);
    EXPECT_EQ(dialogs.folderTitles, std::vector<std::string>{"Select Screen Print Directory"});
}

// The folder chooser: a folder of the installation keeps its blanks and
// case, gets one separator at its end, and the working directory stays.
TEST_F(PropertiesDialog, ChosenFoldersKeepBlanksCaseAndTheWorkingDirectory) {
    installShipped("USER/KESTCFG.DAT");
    const fs::path cwd = fs::current_path();
    const fs::path root = test::scratchDir();
    fs::create_directories(root / "My Data/Obs Files");
    struct Case {
        int button, field, line;
        std::string chosen;
        std::string shown;    // "": refused, the field as it was
        std::string message;  // the box of a refusal
    } cases[] = {
        {1561, 1224, 4, (root / "My Data/Obs Files").string(), "My Data\\Obs Files\\", ""},
        {1561, 1224, 4, (root / "My Data/Obs Files").string() + "/", "My Data\\Obs Files\\", ""},
        {1562, 1225, 5, root.string(), ".\\", ""},
        {1564, 1228, 7, "/usr/share", "", "/usr/share lies outside it"},
        {1563, 1226, 6, (root / std::string(70, 'P')).string(), "", "longer than the 60 characters"},
    };
    for (const Case& c : cases) {
        installShipped("USER/KESTCFG.DAT");
        const std::string old = core::trimRight(shippedLines()[size_t(c.line - 1)]);
        dialogs.folder = c.chosen;
        run({press(c.button), then([&](ScriptedDialog& d) {
                 EXPECT_EQ(d.texts[c.field], c.shown.empty() ? old : c.shown) << c.chosen;
                 EXPECT_EQ(fs::current_path(), cwd);
             }),
             ok()});
        EXPECT_EQ(lineOf(c.line), core::fmtA(c.shown.empty() ? old : c.shown, 90)) << c.chosen;
        EXPECT_EQ(dialogs.frontAtChooser, 127);
        if (!c.message.empty()) {
            EXPECT_TRUE(logged(c.message)) << c.chosen;
        }
    }
    EXPECT_EQ(fs::current_path(), cwd);
}

// Directories keep blanks and case from one opening to the next, and the
// settings loader reads them whole.
TEST_F(PropertiesDialog, TypedDirectoriesSurviveTheNextOpening) {
    installShipped("USER/KESTCFG.DAT");
    run({then([](ScriptedDialog& d) {
             d.putText(1221, "  Grib/My Data/");
             d.putText(1226, "Pictures/Mixed Case/");
             d.putText(1225, std::string(80, 'x'));  // typing stops at 55
         }),
         ok()});
    EXPECT_EQ(lineOf(1), core::fmtA("Grib/My Data/", 90));
    EXPECT_EQ(lineOf(6), core::fmtA("Pictures/Mixed Case/", 90));
    EXPECT_EQ(lineOf(5), core::fmtA(std::string(55, 'x'), 90));
    run({then([](ScriptedDialog& d) {
             EXPECT_EQ(d.texts[1221], "Grib/My Data/");
             EXPECT_EQ(d.texts[1226], "Pictures/Mixed Case/");
         }),
         cancel()});
}

// A data folder typed outside the installation folder is refused with the
// reason, as one chosen there is, and nothing is written; a folder typed
// inside it, relative or whole, is taken.
TEST_F(PropertiesDialog, ATypedDataFolderOutsideTheInstallationIsRefused) {
    struct Case {
        int field, line;
        std::string typed;
        bool taken;
    } cases[] = {
        {1225, 5, "/tmp/", false},
        {1225, 5, "..\\elsewhere\\", false},
        {1222, 2, "C:\\..\\..\\NWS\\", false},
        {1225, 5, "GRIB\\NWS\\", true},
        {1228, 7, "BUFKIT\\..\\PRTFIL\\", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        installShipped("USER/KESTCFG.DAT");
        const std::string before = readText(settingsPath());
        if (c.taken) {
            run({then([&](ScriptedDialog& d) { d.putText(c.field, c.typed); }), ok()});
            EXPECT_EQ(lineOf(c.line), core::fmtA(c.typed, 90));
        } else {
            run({then([&](ScriptedDialog& d) { d.putText(c.field, c.typed); }), ok(),
                 then([](ScriptedDialog& d) { EXPECT_EQ(d.front, 127); }), cancel()});
            EXPECT_TRUE(logged("\"" + c.typed + "\" (line " + std::to_string(c.line) + " of " +
                               settingsPath().string() + ") lies outside it. Nothing was written."));
            EXPECT_EQ(readText(settingsPath()), before);
        }
    }
}

TEST_F(PropertiesDialog, AStreamlineValueTheDisplayCannotHoldIsRefused) {
    installShipped("USER/KESTCFG.DAT");
    const std::string before = readText(settingsPath());
    run({then([](ScriptedDialog& d) { d.putReal(1572, 12345.0); }), ok(), then([](ScriptedDialog& d) {
             EXPECT_EQ(d.front, 132);
             d.putReal(1572, 0.75);
         }),
         ok()});
    EXPECT_TRUE(logged("The streamline value 12345.0000 does not fit"));
    EXPECT_EQ(lineOf(91), core::fmtA("    0.7500", 90));
    std::vector<std::string> streamlines;
    ASSERT_TRUE(core::readLines(streamlinePath(), streamlines));
    EXPECT_EQ(streamlines, (std::vector<std::string>{"1.0", "1.5", "0.5", "0.75", "0.33", "0.25"}));
    (void)before;
}

TEST(StreamlineFile, ValuesInFourCharacters) {
    struct Case {
        float value;
        std::string text;
    } cases[] = {
        {1.5f, "1.5"},    {0.67f, "0.67"},   {1.0f, "1.0"},     {250.0f, "250"},  {-0.5f, "-0.5"},
        {12.34f, "12.3"}, {9999.0f, "9999"}, {-999.0f, "-999"}, {10000.0f, ""},   {-1000.0f, ""},
        {0.125f, ".125"}, {2.0f / 3.0f, ".667"}, {-0.25f, "-.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(settings::formatStreamlineValue(c.value), c.text) << c.value;
}

// A file that cannot be read, or is short, opens no dialog; one that cannot
// be written keeps its old contents and leaves no temporary file.
TEST_F(PropertiesDialog, DamagedOrUnwritableFilesKeepTheOldFileWhole) {
    // Missing.
    run({});
    EXPECT_EQ(dialogs.opened, 0);
    EXPECT_TRUE(logged("Unable to read " + settingsPath().string()));

    // Unreadable: a folder where the file should be.
    fs::create_directories(settingsPath());
    run({});
    EXPECT_EQ(dialogs.opened, 0);
    fs::remove(settingsPath());

    // Short: 50 lines.
    std::vector<std::string> lines = shippedLines();
    lines.resize(50);
    writeLines(lines);
    const std::string shortFile = readText(settingsPath());
    run({});
    EXPECT_EQ(dialogs.opened, 0);
    EXPECT_TRUE(logged(settingsPath().string() + " holds 50 lines of the 97"));
    EXPECT_EQ(readText(settingsPath()), shortFile);

    // Unwritable: the folder refuses the file, or the disk is full (the
    // tests may run as root, who writes into any folder: the writing
    // routine's seam makes the write fail), and then a USER folder without
    // write permission where that counts. The box says the system's reason.
    installShipped("USER/KESTCFG.DAT");
    const std::string whole = readText(settingsPath());
    const struct {
        int error;
        const char* reason;
    } failures[] = {{EACCES, "PERMISSION DENIED"}, {ENOSPC, "NO SPACE LEFT ON THE DISK"}};
    for (const auto& f : failures) {
        core::setWriteFault(core::WriteFault{f.error, "KESTCFG.DAT"});
        run({then([](ScriptedDialog& d) { d.type(1150, 7); }), ok()});
        core::setWriteFault(std::nullopt);
        EXPECT_TRUE(logged("Unable to write " + settingsPath().string() + ": " + f.reason)) << f.reason;
        EXPECT_EQ(readText(settingsPath()), whole);
    }
    if (::geteuid() != 0) {
        fs::permissions(test::scratchDir() / "USER", fs::perms::owner_read | fs::perms::owner_exec);
        run({ok()});
        fs::permissions(test::scratchDir() / "USER", fs::perms::owner_all);
        EXPECT_EQ(readText(settingsPath()), whole);
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(test::scratchDir() / "USER"))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"KESTCFG.DAT"});
}

}  // namespace
}  // namespace kest
