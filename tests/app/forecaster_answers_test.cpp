// The window as a forecaster meets it, functions that must say what they
// did: a station plot of a level without reports, the list of saved pages,
// a section prompt answered, the hour dialog's rows, the labels of an
// overlay. Lines are typed into the command bar and sent with GO, buttons
// and menu entries clicked; the answers to a prompt are typed into the
// command bar while the prompt waits.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "app/menu_table.h"
#include "app/sample_window.h"
#include "common/test_support.h"
#include "griddata/state.h"
#include "output/label_draw.h"

namespace kest::test {
namespace {

class ForecasterAnswers : public SampleMenuWindowTest {
  protected:
    ForecasterAnswers() { waitsTakeNoTime = true; }
    // The message rows, one string a row.
    std::vector<std::string> rowList() const {
        std::vector<std::string> out;
        std::string all = rows();
        size_t at = 0;
        while (at <= all.size()) {
            const size_t end = all.find('\n', at);
            std::string r = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
            while (!r.empty() && r.back() == ' ') r.pop_back();
            out.push_back(r);
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return out;
    }
    // The row that holds the text, -1 when none does.
    int rowOf(const std::string& text) const {
        const auto list = rowList();
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k].find(text) != std::string::npos) return int(k);
        return -1;
    }
};

// A station plot where the file has no reports says so, naming the level
// and the observation file; one of a level with reports says nothing of it.
TEST_F(ForecasterAnswers, AStationPlotOfALevelWithoutReportsSaysSo) {
    type("OPEN DEC1505S12.QAV");
    ASSERT_EQ(griddataState().currentGridFile.OpenFileCount, 2) << rows();
    type("SLVL SFC");
    type("STWX");
    EXPECT_EQ(rows().find("NO STATION REPORTS"), std::string::npos) << rows();
    // The file's soundings have no 150 hPa line.
    type("SLVL 150");
    type("STWX");
    EXPECT_NE(rows().find("NO STATION REPORTS AT 150 HPA IN .\\OBS\\DEC1505S12.DAT"), std::string::npos)
        << rows();
    // The toolbar's button, as the forecaster met it.
    type("SLVL 150");
    press(kStationPlot);
    EXPECT_NE(rows().find("NO STATION REPORTS AT 150 HPA"), std::string::npos) << rows();
}

// The list of saved pages: its heading above the names, the prompt on top.
TEST_F(ForecasterAnswers, TheListOfSavedPagesHasItsHeadingAboveTheNames) {
    for (const char* page : {"WX1", "WX2"}) writeText(std::string("PRTFIL/") + page + ".SVG", "page");
    type("LSVG");
    const int heading = rowOf("SAVED PAGES IN PRTFIL:");
    const int names = rowOf("WX1   WX2");
    ASSERT_GE(heading, 0) << rows();
    ASSERT_GE(names, 0) << rows();
    EXPECT_LT(heading, names) << rows();
    EXPECT_EQ(rowOf("INPUT 4 CHARACTER COMMANDS"), 0) << rows();
}

// The label rows the panel draws, recorded while they are drawn.
class RecordedRows : public LabelRows {
  public:
    RecordedRows() { output::bindLabelRows(*this); }
    ~RecordedRows() override { output::bindLabelRows(output::panelLabelRows()); }
    void drawRow(int row, std::string_view text) override {
        drawn.emplace_back(row, std::string(text));
        output::panelLabelRows().drawRow(row, text);
    }
    // Whether a row shows the text at the end: the last text drawn on each
    // row is what stays on the picture.
    bool shows(const std::string& text) const {
        std::map<int, std::string> last;
        for (const auto& d : drawn) last[d.first] = d.second;
        for (const auto& [row, t] : last)
            if (t.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::pair<int, std::string>> drawn;
};

// With Overlay on, the chart drawn over the first keeps the first one's
// label lines beside its own: both fields are named.
TEST_F(ForecasterAnswers, AnOverlayKeepsTheLabelsOfTheChartUnderIt) {
    type("HGHT 500");
    RecordedRows rowsDrawn;
    press(kOverlay);
    type("TEMP 500");
    EXPECT_TRUE(rowsDrawn.shows("--HGHT  500")) << "the first field's labels are gone";
    EXPECT_TRUE(rowsDrawn.shows("--TEMP  500"));
}

// ---------------------------------------------------------------------------
// Prompts answered in the command bar (a person at the screen).

class GuiForecasterAnswers : public ForecasterAnswers {
  protected:
    // Runs the line; each time the rows show a prompt ("to quit"), the next
    // answer is typed into the command bar and sent with GO. Returns the
    // rows as they stood while each prompt waited.
    std::vector<std::string> typeAnswering(const QString& line, std::vector<QString> answers) {
        std::vector<std::string> seen;
        size_t next = 0;
        bool answering = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (answering || next >= answers.size() || rows().find("to quit") == std::string::npos) return;
            if (seen.size() > next) return;
            answering = true;
            seen.push_back(rows());
            field()->setText(answers[next++]);
            main->findChild<QPushButton*>("button1")->click();
            answering = false;
        });
        poll.start(20);
        type(line);
        poll.stop();
        EXPECT_EQ(next, answers.size()) << "not every prompt came up";
        return seen;
    }
};

// An answer of words is refused saying why, a blank answer quits; either
// way the prompt goes from the rows and the answer from the command bar.
TEST_F(GuiForecasterAnswers, ASectionPromptAnsweredSaysWhatBecameOfTheAnswer) {
    if (!personAtTheScreen()) GTEST_SKIP() << "a prompt needs a person at the screen (the xvfb run)";
    struct Case {
        const char* answer;
        const char* said;  // nullptr: nothing is said
    } const cases[] = {
        {"DEF GHI", "CROSS SECTION ENDS REFUSED: THEY ARE NOT TWO LATITUDES AND TWO LONGITUDES"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto seen = typeAnswering("XSCT ABC", {c.answer});
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NE(seen[0].find("Input XSCT left, right lat/lon"), std::string::npos) << seen[0];
        EXPECT_EQ(rows().find("to quit"), std::string::npos) << rows();
        if (c.said) {
            EXPECT_NE(rows().find(c.said), std::string::npos) << rows();
        }
        EXPECT_EQ(field()->text().toStdString(), "");
        EXPECT_EQ(griddataState().fieldSelection.CurrentLevelCode, Word(" 500"));
    }
    // A good answer draws the section.
    typeAnswering("XSCT ABC", {"40 100 40 80"});
    EXPECT_EQ(rows().find("REFUSED"), std::string::npos) << rows();
    EXPECT_EQ(field()->text().toStdString(), "");
}

// After a refused hour, an hour the file has is taken and the refusal goes
// from the rows.
TEST_F(GuiForecasterAnswers, TheHourDialogsRefusalGoesWhenAnHourIsTaken) {
    if (!personAtTheScreen()) GTEST_SKIP() << "dialogs need a display (the xvfb run)";
    auto answer = [](int hour) {
        return [hour](QWidget& d) {
            auto* spin = d.findChild<QSpinBox*>("field1008");
            ASSERT_NE(spin, nullptr);
            spin->setValue(hour);
            click(d, "button1016");  // OK
        };
    };
    std::string refused;
    withDialogs(kSpecsForecastHour, {{"dialog105", answer(36)}, {"dialog105", [&](QWidget& d) {
                                                                      refused = rows();
                                                                      answer(48)(d);
                                                                  }}});
    EXPECT_NE(refused.find("FORECAST HOUR 36 IS NOT IN THE FILE"), std::string::npos) << refused;
    EXPECT_EQ(griddataState().fieldSelection.ForecastHour, 48);
    EXPECT_EQ(rows().find("IS NOT IN THE FILE"), std::string::npos) << rows();
}

}  // namespace
}  // namespace kest::test
