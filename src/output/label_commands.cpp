/*
 * Collects label requests. LBLCMD asks labelRequestRefusal whether a code may be stored, given the
 * count so far and the section modes, then appends code and line to outputState().labelState; a
 * refused code is logged, drawn as label text and followed by a wait. CLBLFLG clears the requests
 * and flags and restarts the request log.
 */
#include "output/label_commands.h"

#include <algorithm>

#include "core/log.h"
#include "core/textio.h"
#include "messages/message_rows.h"
#include "output/label_draw.h"
#include "output/label_inputs.h"
#include "output/label_store.h"
#include "output/state.h"

namespace kest {

std::string output::labelRequestRefusal(int storedCount, std::string_view code, int crossSectionMode,
                                        int timeSectionMode) {
    if (storedCount >= LabelState::kMaxRequests)
        return "TOO MANY LABEL REQUESTS. CMD,MAX=  " + core::fmtA(code, 3) +
               core::fmtI(LabelState::kMaxRequests, 2);
    // Plan view means both section modes below 2.
    const bool planView = crossSectionMode < 2 && timeSectionMode < 2;
    if (planView && (code == "LLL" || code == "LSN")) return "LLL#/LSN# NOT ALLOWED WITH PLAN VIEW";
    if (!planView && (code == "LPL" || code == "LFL")) return "LPL#/LFL# NOT ALLOWED WITH TIME/CROSS SECTION";
    return {};
}

void LBLCMD(std::string_view code, int line) {
    auto& ls = outputState().labelState;
    LabelSectionState sec = labelSectionState();
    std::string refusal =
        output::labelRequestRefusal(ls.requestCount, code, sec.crossSectionMode, sec.timeSectionMode);
    if (!refusal.empty()) {
        core::logLine("LBLCMD: " + refusal);
        output::drawLabelText(0, core::fmtA(refusal, 80));
        TWAIT(-3);
        return;
    }
    // The count check above keeps this slot inside the array.
    auto& r = ls.requests[size_t(ls.requestCount)];
    r.code = core::fmtA(code, 3);
    // The line is held to 1 to 29, so 40 becomes 29.
    r.line = std::clamp(line, 1, 29);
    ++ls.requestCount;
}

void CLBLFLG() {
    auto& ls = outputState().labelState;
    output::setLabelRequestLogged(false);
    output::setLabelLastGridUsed(false);
    ls.pendingTextFlag = false;
    ls.requestCount = 0;
    if (!griddata::restartRequestLog()) output::labelReadError("CLBLFLG", "KESTLBL.GRD", 1);
}

}  // namespace kest
