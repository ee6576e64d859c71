// Label words: the request table, its limit and the display-kind checks.
#include <gtest/gtest.h>

#include "label_support.h"
#include "output/label_commands.h"
#include "output/label_inputs.h"

namespace kest {
namespace {

class LabelCommandTest : public test::LabelFixture {};

TEST_F(LabelCommandTest, ThirteenthWordIsRefusedWithTheLimit) {
    init();
    // Twelve codes fill the table, and "LTM" appears twice, so a repeated code takes a slot of its
    // own rather than replacing the earlier one.
    const char* codes[] = {"LTM", "LPL", "LFL", "LLN", "LDN", "LMN",
                           "LFO", "LFD", "LWT", "LND", "LDE", "LTM"};
    for (int i = 0; i < 12; ++i) LBLCMD(codes[i], i + 1);
    EXPECT_EQ(outputState().labelState.requestCount, 12);
    // Requests that are accepted draw nothing on the panel.
    EXPECT_TRUE(drawnRows().empty());

    // The thirteenth word is refused. The count stays at 12, the stored entries are kept, and one
    // row is drawn at row 0, blank-padded to 80 columns, naming the refused code and the limit 12.
    LBLCMD("LTM", 1);
    const auto& ls = outputState().labelState;
    EXPECT_EQ(ls.requestCount, 12);
    auto rows = drawnRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, 0);
    EXPECT_EQ(rows[0].second, core::fmtA("TOO MANY LABEL REQUESTS. CMD,MAX=  LTM12", 80));
    EXPECT_EQ(ls.requests[8].code, "LWT");
    EXPECT_EQ(ls.requests[8].line, 9);
    // The refusal text is built from the limit and the code it is given, so the same call for
    // "LFD" ends in "LFD12".
    EXPECT_EQ(output::labelRequestRefusal(12, "LFD", 1, 1), "TOO MANY LABEL REQUESTS. CMD,MAX=  LFD12");
}

TEST_F(LabelCommandTest, SectionAndPlanViewCodes) {
    init();
    LBLCMD("LLL", 3);  // plan view
    // A code refused in plan view is not stored, and the rejection text is the last row drawn.
    EXPECT_EQ(outputState().labelState.requestCount, 0);
    EXPECT_EQ(core::trimRight(drawnRows().back().second), "LLL#/LSN# NOT ALLOWED WITH PLAN VIEW");

    // Under these section modes LLL and LSN are accepted, while LFL is refused with its own
    // message.
    setSectionModes(2, 1);
    LBLCMD("LLL", 3);
    LBLCMD("LSN", 4);
    EXPECT_EQ(outputState().labelState.requestCount, 2);
    LBLCMD("LFL", 1);
    EXPECT_EQ(core::trimRight(drawnRows().back().second), "LPL#/LFL# NOT ALLOWED WITH TIME/CROSS SECTION");

    // Under these modes LPL is refused as well, so the count stays at 2.
    setSectionModes(1, 3);
    LBLCMD("LPL", 1);
    EXPECT_EQ(outputState().labelState.requestCount, 2);
    LBLCMD("LTM", 40);  // lines are 1 to 29
    // A line beyond the range is stored as 29 rather than refused. It is the third request, so it
    // sits at index 2.
    EXPECT_EQ(outputState().labelState.requests[2].line, 29);
}

TEST_F(LabelCommandTest, ClearingEmptiesRequestsFlagsAndTheLog) {
    init();
    LBLCMD("LTM", 1);
    output::setLabelRequestLogged(true);
    output::setLabelLastGridUsed(true);
    outputState().labelState.pendingTextFlag = true;
    griddata::appendFieldRequestLine({24, -999, Word(" 500"), Word("-999"), 1});
    // CLBLFLG zeroes the request count and the logged, last-grid and pending-text flags. It also
    // restarts the request log, so the log holds only its "--START" line.
    CLBLFLG();
    EXPECT_EQ(outputState().labelState.requestCount, 0);
    EXPECT_FALSE(output::labelRequestLogged());
    EXPECT_FALSE(output::labelLastGridUsed());
    EXPECT_FALSE(outputState().labelState.pendingTextFlag);
    EXPECT_EQ(test::readText(test::scratchDir() / "KESTLBL.GRD"), "--START\n");
}

}  // namespace
}  // namespace kest
