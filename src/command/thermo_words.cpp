// The evaluator's thermodynamic words that build their grids themselves
// rather than through the field request: equivalent potential temperature
// and its saturated form, virtual temperature, the temperature on an
// equivalent potential temperature surface, the shear and storm-motion
// words, and the Corfidi vector.
#include "command/thermo_words.h"

#include <algorithm>
#include <string>

#include "command/interfaces.h"
#include "command/state.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/state.h"
#include "language/word_classes.h"
#include "language/word_registry.h"
#include "messages/message_rows.h"
#include "thermo/grid_builders.h"

namespace kest::command {
namespace {

using O = WordOutcome;

// Wraps one operator call's stack with n points per grid, 1-based slot addressing, and the exits
// shared by these words: full stack, not found and done.
struct Slots {
    OperatorWordCall& call;
    size_t n;
    explicit Slots(OperatorWordCall& c) : call(c), n(size_t(std::max(c.nx, 0)) * size_t(std::max(c.ny, 0))) {}
    bool fits(int k) const {
        // This check also applies the call's own maxSlots; e.g. with maxSlots 12, slot 13 does not
        // fit even when the stack has room for it.
        return k <= GridStackArea::kLabels && k <= call.maxSlots && size_t(k) * n <= call.gridStack.size();
    }
    O full(int k) const {
        // A full stack is signalled by raising count to the slot the word needed and going on;
        // nothing is written.
        call.count = k;
        return O::Next;
    }
    // from(k) covers slot k up to the end of the stack, so a routine that writes two grids can
    // fill both k and k+1.
    std::span<float> from(int k) const { return call.gridStack.subspan(size_t(k - 1) * n); }
    float* slot(int k) const { return call.gridStack.data() + size_t(k - 1) * n; }
    bool fetch(Word code, int k) const {
        int32_t st = 0;
        fieldSource().fetch(code, from(k), call.nx, call.ny, st);
        // A fetch into slot k counts as a success only when its status is 0.
        return st == 0;
    }
    // A word whose grid could not be built: the not-found line, as the field
    // request writes it, and the set fails.
    O failed(Word w) const {
        const auto& fs = griddataState().fieldSelection;
        // The line is padded to 90 characters and is both logged and written through WTQAVLN.
        const std::string line =
            core::fmtA(" ---- " + w.str() + " " + fs.CurrentLevelCode.str() + " " +
                           core::fmtI(fs.ForecastHour, 3) + " NOT FOUND - TRY AGAIN  ----  ",
                       90);
        core::logLine(line);
        WTQAVLN(2, line);
        return O::Fail;
    }
    O done(Word w, int count) const {
        // slotLabels is 0-based, so index count labels the first new slot; e.g. count 3 puts the
        // word on slot 4.
        call.slotLabels[size_t(call.count)] = w;
        call.count = count;
        return O::Next;
    }
};

O thetaE(OperatorWordCall& call) {
    Slots s(call);
    const int c = call.count;
    if (!s.fits(c + 1)) return s.full(c + 1);
    const auto& fs = griddataState().fieldSelection;
    // THTS asks THETAE for form 2 and THTE for form 1.
    const int form = call.word == Word("THTS") ? 2 : 1;
    if (THETAE(s.from(c + 1), call.nx, call.ny, fs.CurrentLevelCode, fs.ForecastHour, form) != 0)
        return s.failed(call.word);
    return s.done(call.word, c + 1);
}

O virtualTemperature(OperatorWordCall& call) {
    Slots s(call);
    const int c = call.count;
    // TEMP goes into c+2 and PRES into c+3 as inputs; the result is written into c+1, and only
    // that one grid stays on the stack.
    if (!s.fits(c + 3)) return s.full(c + 3);
    // A failed fetch fails the set without the not-found line that failed() writes.
    if (!s.fetch(Word("TEMP"), c + 2) || !s.fetch(Word("PRES"), c + 3)) return O::Fail;
    CALCVTEMP(s.slot(c + 1), s.slot(c + 2), s.slot(c + 3), call.nx, call.ny);
    return s.done(call.word, c + 1);
}

// The temperature of the saturated parcel lifted from the layer's first
// level to the pressure of its second.
O temperatureOnThetaE(OperatorWordCall& call) {
    Slots s(call);
    const int c = call.count;
    if (!s.fits(c + 2)) return s.full(c + 2);
    auto& fs = griddataState().fieldSelection;
    const int16_t mode = fs.LevelMode;
    // LevelMode is 2 only for the PRES fetch and is restored before any return, so the selection
    // is left as it was found.
    fs.LevelMode = 2;
    const bool ok = s.fetch(Word("PRES"), c + 1);
    fs.LevelMode = mode;
    if (!ok) return O::Fail;
    // Theta-e from the layer's first level goes into c+2; TMPTHE then writes its result over the
    // pressure in c+1.
    if (THETAE(s.from(c + 2), call.nx, call.ny, fs.LayerLevels[0], fs.ForecastHour, 1) != 0)
        return s.failed(call.word);
    TMPTHE(s.slot(c + 2), s.slot(c + 1), call.nx, call.ny, s.slot(c + 1));
    return s.done(call.word, c + 1);
}

O shear(OperatorWordCall& call) {
    Slots s(call);
    const int c = call.count;
    // Words that thermo::shearWordIsVector accepts take two slots, u then v; the others take one.
    const int grids = thermo::shearWordIsVector(call.word) ? 2 : 1;
    if (!s.fits(c + grids)) return s.full(c + grids);
    const auto& fs = griddataState().fieldSelection;
    if (GETSHEAR(call.word, s.from(c + 1), call.nx, call.ny, fs.LayerLevels[0], fs.LayerLevels[1],
                 fs.ForecastHour) != 0)
        return s.failed(call.word);
    // Index c+1 is slot c+2, so the second component gets the word as a label too; done labels
    // slot c+1.
    if (grids == 2) call.slotLabels[size_t(c + 1)] = call.word;
    return s.done(call.word, c + grids);
}

O corfidi(OperatorWordCall& call) {
    Slots s(call);
    const int c = call.count;
    if (!s.fits(c + 2)) return s.full(c + 2);
    if (CALCCORFIDI(s.from(c + 1), call.nx, call.ny, griddataState().fieldSelection.ForecastHour) != 0)
        return s.failed(call.word);
    // The Corfidi vector fills slots c+1 and c+2, and both slots carry the word as a label.
    call.slotLabels[size_t(c + 1)] = call.word;
    return s.done(call.word, c + 2);
}

}  // namespace

// Binds each word to its handler in the operator-word registry: THTE and THTS share thetaE, and
// all 25 listed shear and storm-motion words go to shear.
void registerThermoWords() {
    auto& r = language::wordRegistry().operatorWords;
    r.add(language::WordKey::word("THTE"), thetaE);
    r.add(language::WordKey::word("THTS"), thetaE);
    r.add(language::WordKey::word("VTMK"), virtualTemperature);
    r.add(language::WordKey::word("TTHE"), temperatureOnThetaE);
    r.add(language::WordKey::word("CFDV"), corfidi);
    for (const char* w : {"UAVG", "VAVG", "WAVG", "USHR", "VSHR", "TSHR", "BLKS", "TCSH", "RMSU",
                          "RMSV", "RMSS", "RMDR", "RMSP", "LMSU", "LMSV", "LMSS", "LMDR", "LMSP",
                          "SRWR", "SRWL", "SHER", "SHEL", "SHOR", "SHOL", "BRSH"})
        r.add(language::WordKey::word(w), shear);
}

}  // namespace kest::command
