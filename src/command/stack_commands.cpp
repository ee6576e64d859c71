// Grid-stack commands: the words that list, push a zero grid, summarise,
// smooth, combine, copy and swap the grids on the top of the stack.
#include "command/stack_commands.h"

#include <array>

#include "command/interfaces.h"
#include "command/state.h"
#include "core/log.h"
#include "griddata/grid_open.h"
#include "gridmath/grid_kernels.h"
#include "gridmath/smoothing.h"
#include "gridmath/stack_operators.h"
#include "messages/word_utils.h"

namespace kest {
namespace {

// Status for a handled word, including one that did nothing because its slots would not fit.
constexpr int32_t kDone = 1000;
// Status for LFIL, FILS and LIST, where a listing is shown instead of a computation.
constexpr int32_t kListing = 998;
// Status for too few grids on the stack, or for a called routine that returned a non-zero status.
constexpr int32_t kTooFew = 1900;
// The limit handed to GDSTAT with each statistic word.
constexpr float kStatisticLimit = 9.8e29f;

// The stack and the slots of one call.
struct Stack {
    // grids is the whole stack; size is nx*ny points per slot, with a negative dimension counted
    // as 0.
    std::span<float> grids;
    int32_t nx, ny;
    size_t size;

    // Slots are 1-based: slot 1 starts at element 0, and slot 3 of a 10x10 grid starts at element
    // 200.
    float* slot(int k) const { return grids.data() + size_t(k - 1) * size; }
    // Slot k lies inside the stack and the label table.
    bool fits(int k) const {
        // E.g. with 100-point grids and a 1,000-element stack, slot 10 fits and slot 11 does not;
        // slot 21 never fits, because there are 20 labels.
        return k >= 1 && k <= GridStackArea::kLabels && size_t(k) * size <= grids.size();
    }
};

// The per-slot labels passed to the sum, product and quotient routines.
std::span<Word> labels() { return commandState().gridStack.SlotLabels; }

// Smoothing: weight 0.1 for a fourth character "O", else 0.25; the digit 2
// to 9 of the fourth character is the number of passes, else one pass; a
// vector ("V") smooths slot c-1 before slot c.
void smooth(const Stack& s, int c, Word w) {
    const char fourth = w.at(3);
    const float weight = fourth == 'O' ? 0.1f : 0.25f;
    const int digit = messages::digitValue(fourth);
    const int passes = digit >= 2 && digit <= 9 ? digit : 1;
    const bool vector = w.at(0) == 'V';
    // The bounds 1..nx and 1..ny are passed as 16-bit values, so each pass covers the whole grid.
    const int16_t nx = int16_t(s.nx), ny = int16_t(s.ny);
    for (int p = 0; p < passes; ++p) {
        // Slot c+1 is the work grid, which is why needOf requires slot c+1 to fit; for a vector,
        // slot c-1 is smoothed before slot c in every pass.
        if (vector) SMOOTH(s.slot(c - 1), s.slot(c + 1), s.nx, s.ny, 1, nx, 1, ny, weight);
        SMOOTH(s.slot(c), s.slot(c + 1), s.nx, s.ny, 1, nx, 1, ny, weight);
    }
}

// Any word starting with SMT or VSM also counts, so SMT2 to SMT9 and VSM with a digit are
// smoothing words besides the four listed.
bool isSmoothingWord(Word w) {
    const std::string t = w.str();
    return w.isOneOf({"SMOO", "SMTH", "VSMT", "VSMO"}) || t.compare(0, 3, "SMT") == 0 ||
           t.compare(0, 3, "VSM") == 0;
}

// Single-grid functions that GMATH receives under their own word; INV1 also reaches GMATH through
// INVS.
bool isMathWord(Word w) {
    return w.isOneOf({"EXPP", "EX10", "INVS", "SQRT", "LG10", "ABSV", "ASIN", "ACOS", "COSN", "SINE", "TNGT",
                      "ATAN", "ALOG"});
}

// The least count of a word and the highest slot it writes (0: not a stack
// word).
struct Need {
    int least = 0;
    int highest = 0;
};

// needOf is the gate in GCMDS: least is the grid count required on entry and highest is the top
// slot used, checked before anything runs. E.g. VCPY with c=4 needs at least 2 grids, and slot 6
// must fit.
Need needOf(Word w, int c) {
    // ZERO needs no grid on the stack and pushes one at c+1.
    if (w.isOneOf({"ZERO"})) return {0, c + 1};
    if (w.isOneOf({"GMEN", "GMIN", "GMAX", "GSDV", "ZPOS", "ZNEG", "INV1", "HRLY", "PRHR", "DALY", "PRDY"}) ||
        isMathWord(w))
        return {1, c};
    // Smoothing uses c+1 as its work grid; the vector form needs both components on the stack.
    if (isSmoothingWord(w)) return {w.at(0) == 'V' ? 2 : 1, c + 1};
    if (w == Word("QUAD")) return {1, c + 1};
    if (w == Word("SCPY")) return {1, c + 1};
    if (w.isOneOf(
            {"SMAX", "SMIN", "MAGN", "XCMP", "UCMP", "YCMP", "VCMP", "SSWP", "SSUM", "SAVR", "SDVD", "SMLT"}))
        return {2, c};
    // VCPY copies the top vector (c-1, c) into c+1 and c+2.
    if (w == Word("VCPY")) return {2, c + 2};
    // These take two vectors, that is, four grids.
    if (w.isOneOf({"VSWP", "VSUM", "VAVR", "VDVD", "VMLT", "DOTP", "CRSP"})) return {4, c};
    return {};
}

}  // namespace

void GCMDS(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t& count, Word word, int32_t& status) {
    core::traceStart("gcmds");
    status = 0;
    // A negative dimension gives a slot size of 0 instead of a wrapped huge value.
    const Stack s{gridStack, nx, ny, size_t(std::max(nx, 0)) * size_t(std::max(ny, 0))};
    const int c = count;
    // i2 and j2 close the full-grid range 1..i2, 1..j2 that is passed to the kernels.
    const int16_t i2 = int16_t(nx), j2 = int16_t(ny);

    // Listings run whatever the count is and leave the stack untouched.
    if (word.isOneOf({"LFIL", "FILS"})) {
        LSTFIL();
        status = kListing;
    } else if (word.isOneOf({"LIST", "L   ", "   L"})) {
        command::gridFiles().listInventory();
        status = kListing;
    } else if (const Need need = needOf(word, c); need.highest > 0) {
        // Too few grids is checked first: SSWP with one grid gives 1900 even when its slots would
        // fit.
        if (c < need.least) {
            status = kTooFew;
        } else if (!s.fits(need.highest)) {
            // Nothing is done; the caller reports the full stack for the
            // count the word would need.
            count = need.highest;
            status = kDone;
        } else {
            status = kDone;
            int32_t st = 0;
            // Pushes raise count and two-into-one words (SMAX, SMIN, MAGN) lower it; the stack
            // combiners receive count itself.
            if (word == Word("ZERO")) {
                ACONST(s.slot(c + 1), nx, ny, 0.0f);
                count = c + 1;
            } else if (word.isOneOf({"GMEN", "GMIN", "GMAX", "GSDV"})) {
                int32_t missing = 0;
                float mn = 0, mx = 0, mean = 0, sd = 0;
                GDSTAT(s.slot(c), nx, ny, kStatisticLimit, missing, mn, mx, mean, sd, st);
                // GDSTAT status 999 fails every statistic word; status 998 fails only GSDV at this
                // point.
                if (st == 999 || (st == 998 && word == Word("GSDV"))) {
                    status = kTooFew;
                } else {
                    const float v = word == Word("GMEN")   ? mean
                                    : word == Word("GMIN") ? mn
                                    : word == Word("GMAX") ? mx
                                                           : sd;
                    // The whole top grid is overwritten with the chosen statistic; e.g. GMAX of a
                    // grid whose largest value is 12.5 fills it with 12.5.
                    ACONST(s.slot(c), nx, ny, v);
                }
            } else if (word.isOneOf({"ZPOS", "ZNEG"})) {
                // ZPOS passes +1 and ZNEG passes -1 as ZEROPM's sign argument.
                ZEROPM(s.slot(c), nx, ny, 1, i2, 1, j2, word == Word("ZPOS") ? 1 : -1);
            } else if (isSmoothingWord(word)) {
                smooth(s, c, word);
            } else if (word.isOneOf({"SMAX", "SMIN"})) {
                // Slots c-1 and c are combined into c-1, and the top grid is dropped.
                MAXMIN(s.slot(c - 1), s.slot(c), nx, ny, 1, i2, 1, j2, word == Word("SMAX") ? 1 : -1);
                count = c - 1;
            } else if (word == Word("INV1")) {
                GMATH(s.slot(c), s.slot(c), Word("INVS"), nx, ny, 1, i2, 1, j2);
                // After the reciprocal is taken in place, GRPLAC runs twice on the same grid: with
                // 1.0 and sign 1, then with -1.0 and sign -1.
                GRPLAC(s.slot(c), nx, ny, 1, i2, 1, j2, 1.0f, 1);
                GRPLAC(s.slot(c), nx, ny, 1, i2, 1, j2, -1.0f, -1);
            } else if (word == Word("QUAD")) {
                // QUAD receives the whole stack and the count; slot c+1 has already been checked
                // to fit.
                QUAD(gridStack, nx, ny, c);
            } else if (word == Word("MAGN")) {
                // The magnitude of the vector (c-1, c) is written over c-1, and the pair becomes
                // one grid.
                GMGNTD(s.slot(c - 1), s.slot(c), s.slot(c - 1), nx, ny, 1, i2, 1, j2);
                count = c - 1;
            } else if (isMathWord(word)) {
                GMATH(s.slot(c), s.slot(c), word, nx, ny, 1, i2, 1, j2);
            } else if (word.isOneOf({"XCMP", "UCMP", "YCMP", "VCMP"})) {
                // XCMP and UCMP pass component 1; YCMP and VCMP pass 2.
                UVCOMP(gridStack, nx, ny, count, word.isOneOf({"XCMP", "UCMP"}) ? 1 : 2);
            } else if (word == Word("SCPY")) {
                SGRCPY(s.slot(c), s.slot(c + 1), nx, ny);
                count = c + 1;
            } else if (word == Word("SSWP")) {
                SGRSWP(s.slot(c - 1), s.slot(c), nx, ny);
            } else if (word == Word("VCPY")) {
                VGRCPY(s.slot(c - 1), s.slot(c), s.slot(c + 1), s.slot(c + 2), nx, ny);
                count = c + 2;
            } else if (word == Word("VSWP")) {
                // Swaps the vector in c-3, c-2 with the vector in c-1, c.
                VGRSWP(s.slot(c - 3), s.slot(c - 2), s.slot(c - 1), s.slot(c), nx, ny);
            } else if (word.isOneOf({"VSUM", "VAVR"})) {
                VSUMDF(gridStack, nx, ny, count, 1, labels(), st);
                if (st == 0 && word == Word("VAVR")) {
                    // After a successful VSUMDF, slots c-3 and c-2 are halved, so values 4 and 6
                    // there become 2 and 3.
                    GMULTC(s.slot(c - 3), s.slot(c - 3), 0.5f, nx, ny, 1, i2, 1, j2);
                    GMULTC(s.slot(c - 2), s.slot(c - 2), 0.5f, nx, ny, 1, i2, 1, j2);
                }
            } else if (word.isOneOf({"SSUM", "SAVR"})) {
                SSUMDF(gridStack, nx, ny, count, 1, labels(), st);
                // After a successful SSUMDF, SAVR halves slot c-1.
                if (st == 0 && word == Word("SAVR"))
                    GMULTC(s.slot(c - 1), s.slot(c - 1), 0.5f, nx, ny, 1, i2, 1, j2);
            } else if (word.isOneOf({"VDVD", "VMLT"})) {
                VMLTDV(gridStack, nx, ny, count, word == Word("VMLT") ? 1 : -1, labels(), st);
            } else if (word.isOneOf({"SDVD", "SMLT"})) {
                SMLTDV(gridStack, nx, ny, count, word == Word("SMLT") ? 1 : -1, labels(), st);
            } else if (word == Word("DOTP")) {
                VDOTPR(gridStack, nx, ny, count, 1, i2, 1, j2, st);
            } else if (word == Word("CRSP")) {
                VCRSPR(gridStack, nx, ny, count, 1, i2, 1, j2, st);
            } else if (word.isOneOf({"HRLY", "PRHR", "DALY", "PRDY"})) {
                // A vector's both components are scaled: with two or more
                // grids the one below the top goes with it.
                const float factor = word.isOneOf({"HRLY", "PRHR"}) ? 3600.0f : 86400.0f;
                // E.g. a value of 0.001 becomes 3.6 for HRLY and 86.4 for DALY.
                GMULTC(s.slot(c), s.slot(c), factor, nx, ny, 1, i2, 1, j2);
                if (c >= 2) GMULTC(s.slot(c - 1), s.slot(c - 1), factor, nx, ny, 1, i2, 1, j2);
            }
            // A non-zero st from any routine called above makes the word fail with 1900.
            if (st != 0) status = kTooFew;
        }
    }
    core::traceEnd("gcmds");
}

}  // namespace kest
