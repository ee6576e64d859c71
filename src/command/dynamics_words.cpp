#include "command/dynamics_words.h"

#include <algorithm>
#include <string>

#include "command/state.h"
#include "core/log.h"
#include "dynamics/diagnostics.h"
#include "griddata/state.h"
#include "language/word_classes.h"
#include "language/word_registry.h"
#include "platform/dialogs.h"

namespace kest::command {
namespace {

using O = WordOutcome;

// The stack of one word at work.
struct Stack {
    OperatorWordCall& call;
    size_t n;
    explicit Stack(OperatorWordCall& c) : call(c), n(size_t(std::max(c.nx, 0)) * size_t(std::max(c.ny, 0))) {}
    int32_t c() const { return call.count; }
    bool fits(int k) const {
        return k <= GridStackArea::kLabels && k <= call.maxSlots && size_t(k) * n <= call.gridStack.size();
    }
    // The word needs slot k: the evaluator reports the full stack.
    O full(int k) const {
        call.count = k;
        return O::Next;
    }
    float* slot(int k) const { return call.gridStack.data() + size_t(k - 1) * n; }
    // The word's results end at slot count, the first of them labelled with it.
    O done(int first, int count) const {
        call.slotLabels[size_t(first - 1)] = call.word;
        call.count = count;
        return O::Next;
    }
};

// A potential-vorticity word on the wrong kind of level: a log line and a
// box, nothing pushed, and the set goes on.
O wrongLevels(const char* kind, const char* layers) {
    const std::string a = std::string("UNABLE TO CALCULATE ") + kind;
    core::logLine(a + " POTENTIAL VORTICITY ON  " + layers);
    platform::messageBox(platform::MessageKind::Error, "Error", a + "\nPOTENTIAL VORTICITY ON\n" + layers);
    return O::Next;
}

O ertel(OperatorWordCall& call) {
    Stack s(call);
    if (!s.fits(s.c() + 1)) return s.full(s.c() + 1);
    int32_t st = 0;
    CALCERPV(call.gridStack, call.nx, call.ny, s.c() + 1, st);
    return s.done(s.c() + 1, s.c() + 1);
}

// The isobaric words need pressure levels: neither the current level nor a
// layer level of height or isentropic kind, and layer codes that read as
// pressures.
O isobaric(OperatorWordCall& call) {
    const auto& fs = griddataState().fieldSelection;
    auto hi = [](Word l) { return l.at(0) == 'H' || l.at(0) == 'I'; };
    if (hi(fs.CurrentLevelCode) || hi(fs.LayerLevels[0]) || hi(fs.LayerLevels[1]) ||
        !dynamics::isPressureLayer(fs.LayerLevels[0], fs.LayerLevels[1]))
        return wrongLevels("ISOBARIC", "NON-PRESSURE LAYERS");
    Stack s(call);
    if (!s.fits(s.c() + 1)) return s.full(s.c() + 1);
    int32_t st = 0;
    CALCPV(call.gridStack, s.c() + 1, call.nx, call.ny, call.word, st);
    return s.done(s.c() + 1, s.c() + 1);
}

O isentropic(OperatorWordCall& call) {
    const auto& fs = griddataState().fieldSelection;
    if (fs.CurrentLevelCode.at(0) != 'I' || fs.LayerLevels[0].at(0) != 'I' || fs.LayerLevels[1].at(0) != 'I')
        return wrongLevels("ISENTROPIC", "NON-ISENTROPIC LAYERS");
    Stack s(call);
    if (!s.fits(s.c() + 1)) return s.full(s.c() + 1);
    int32_t st = 0;
    CALCIPV(call.gridStack, call.nx, call.ny, s.c() + 1, fs.LayerLevels[0], fs.LayerLevels[1], call.word, st);
    return s.done(s.c() + 1, s.c() + 1);
}

// The wind pair on top (u below v) becomes one grid in place of u.
O petterssen(OperatorWordCall& call) {
    Stack s(call);
    const int c = s.c();
    if (c < 2) return O::Fail;
    // The slots above the pair are the routine's work space.
    const int last = c + int(kFrontogenesisWorkGrids);
    if (!s.fits(last)) return s.full(last);
    int32_t st = 0;
    CALCFRTG(s.slot(c - 1), s.slot(c), s.slot(c - 1),
             call.gridStack.subspan(size_t(c) * s.n, kFrontogenesisWorkGrids * s.n), call.nx, call.ny, st);
    if (st != 0) return O::Fail;
    return s.done(c - 1, c - 1);
}

// "EFG" and "RFG" with the term in the fourth letter; any other fourth
// letter keeps the term last chosen.
O twins(OperatorWordCall& call) {
    Stack s(call);
    const int c = s.c();
    if (c < 2) return O::Fail;
    auto& mode = commandState().evaluator.ShapeMode;
    const bool scalar = call.word.first3("EFG");
    const char term = call.word.at(3);
    const char* terms = scalar ? "NDTG" : "NDTV";
    for (int k = 0; k < 4; ++k)
        if (term == terms[k]) mode = k + 1;
    int32_t st = 0;
    if (scalar)
        CALCESCALARFRNTG(s.slot(c - 1), s.slot(c), s.slot(c - 1), call.nx, call.ny, mode, st);
    else
        CALCROTFRNTG(s.slot(c - 1), s.slot(c), s.slot(c - 1), call.nx, call.ny, mode, st);
    if (st != 0) return O::Fail;
    return s.done(c - 1, c - 1);
}

O frontSpeed(OperatorWordCall& call) {
    Stack s(call);
    const int c = s.c();
    if (!s.fits(c + 2)) return s.full(c + 2);
    int32_t st = 0;
    FRNTSPEED(call.gridStack, call.nx, call.ny, c + 1, st);
    if (st != 0) return O::Fail;
    return s.done(c + 1, c + 2);
}

O frontalWave(OperatorWordCall& call) {
    Stack s(call);
    const int c = s.c();
    if (!s.fits(c + 1)) return s.full(c + 1);
    int32_t st = 0;
    FRNTWAVE(call.gridStack, call.nx, call.ny, c + 1, st);
    if (st != 0) return O::Fail;
    return s.done(c + 1, c + 1);
}

O jacobian(OperatorWordCall& call) {
    Stack s(call);
    int32_t count = s.c();
    if (count < 2) return O::Fail;
    CALCJCBN(call.gridStack, call.nx, call.ny, count);
    return s.done(count, count);
}

// The two-hour winds: a new pair of grids, counted whatever the fetches gave.
O twoHourWind(OperatorWordCall& call) {
    Stack s(call);
    const int c = s.c();
    if (!s.fits(c + 2)) return s.full(c + 2);
    int32_t count = c + 1, st = 0;
    if (call.word == Word("INAD"))
        CALCINAD(call.gridStack, call.nx, call.ny, count, st);
    else
        CALCISAL(call.gridStack, call.nx, call.ny, count, st);
    return s.done(c + 1, c + 2);
}

}  // namespace

void registerDynamicsWords() {
    using language::WordKey;
    auto& r = language::wordRegistry().operatorWords;
    r.add(WordKey::word("ERPV"), ertel);
    for (const char* w : {"PVSA", "PVEA", "PVAA", "PVTS", "PVTA", "PVTE"}) r.add(WordKey::word(w), isobaric);
    r.add(WordKey::word("IPVO"), isentropic);
    r.add(WordKey::word("IPVA"), isentropic);
    r.add(WordKey::word("FRTG"), petterssen);
    r.add(WordKey::prefix("EFG"), twins);
    r.add(WordKey::prefix("RFG"), twins);
    r.add(WordKey::word("FNSP"), frontSpeed);
    r.add(WordKey::word("FNTW"), frontalWave);
    r.add(WordKey::word("JCBN"), jacobian);
    r.add(WordKey::word("INAD"), twoHourWind);
    r.add(WordKey::word("ISAL"), twoHourWind);
}

}  // namespace kest::command
