// The command-set evaluator: entry, whole-set words, the outer passes over
// section hours and levels, and the word walk.
#include "command/evaluator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "command/interfaces.h"
#include "command/set_evaluator.h"
#include "command/state.h"
#include "core/grid.h"
#include "core/log.h"
#include "core/textio.h"
#include "griddata/field_request.h"
#include "griddata/state.h"
#include "language/word_registry.h"
#include "messages/message_rows.h"
#include "messages/state.h"
#include "messages/word_utils.h"
#include "output/label_store.h"
#include "planview/state.h"
#include "thermo/state.h"

namespace kest {
namespace {

// The potential-vorticity words that a cross section evaluates over the
// layer between two section levels.
bool isLayerVorticityWord(Word w) {
    return w.isOneOf({"PVSA", "PVEA", "PVAA", "PVTS", "PVTE", "PVTA", "IPVO", "IPVA"});
}

// The whole-set handler registered for the set's first word; NotTaken when
// the table has none.
WordOutcome askWholeSet(const language::WordTable<language::WholeSetHandler>& table, WholeSetCall& call) {
    const auto handler = table.find(call.set.words[0]);
    return handler ? handler(call) : WordOutcome::NotTaken;
}

// Whether a word of a set may put a grid on the stack: a field or an
// operator. Numbers (levels among them), contour intervals and the
// evaluator's own display settings put nothing there.
bool givesOperand(Word w) {
    if (w.isBlank() || !std::isalpha(static_cast<unsigned char>(w.at(0)))) return false;
    float number = 0.0f;
    if (command::readNumberWord(w, number)) return false;
    if (w.isOneOf({"CISV", "CINX", "RCLR", "SCLR", "XWID", "XNRO", "DPOS", "DNEG", "DUMP", "LOWD", "LOWS", "HIID",
                   "HIIS", "MIND", "MINS", "MAXD", "MAXS", "HILO", "MXMN", "NCLB", "NLBL", "CONT", "LAST", " MAP",
                   "EMAP", "OLAY"}) ||
        w.first3("DAT") || w.first3("BOX") || w.first3("LST"))
        return false;
    // A contour interval ("C060").
    if (w.at(0) == 'C' && w.str().find_first_not_of("0123456789.+- ", 1) == std::string::npos) return false;
    return true;
}

// "LST" followed by a digit 1 to 9, or 0.
int lstDigit(Word w) {
    if (!w.first3("LST")) return 0;
    const int d = w.digit4();
    return d >= 1 && d <= 9 ? d : 0;
}

}  // namespace

std::vector<float>& command::gridStack() { return commandState().gridStack.GridStack; }

void command::fitGridStack(std::vector<float>& stack, int nx, int ny) {
    const size_t grid = size_t(std::max(nx, 0)) * size_t(std::max(ny, 0));
    const size_t need = std::min(GridStackArea::kSize, grid * size_t(GridStackArea::kLabels));
    if (stack.size() < need) stack.resize(need, 0.0f);
}

bool command::readNumberWord(Word w, float& value) {
    std::string t;
    for (char c : w.str()) {
        if (c == ' ') continue;  // blanks are ignored in the number
        t.push_back(c == 'D' || c == 'd' ? 'E' : c);
    }
    if (t.empty()) return false;
    bool digit = false;
    for (char c : t) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digit = true;
        else if (c != '+' && c != '-' && c != '.' && c != 'E' && c != 'e')
            return false;
    }
    if (!digit) return false;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size()) return false;
    value = float(v);
    return true;
}

int DOIT(CommandSet& set, const CommandLineWords& line, std::vector<float>& gridStack, int nx, int ny,
         EnsembleAccumulators& acc, int statusIn) {
    // The program's own stack is allocated as the sets need it; a stack a
    // caller sized is used as it is.
    if (&gridStack == &commandState().gridStack.GridStack) command::fitGridStack(gridStack, nx, ny);
    return SetEvaluator(set, line, gridStack, nx, ny, acc, statusIn).run();
}

SetEvaluator::SetEvaluator(CommandSet& set, const CommandLineWords& line, std::vector<float>& gridStack,
                           int nx, int ny, EnsembleAccumulators& acc, int statusIn)
    : set_(set),
      line_(line),
      stack_(gridStack.data(), std::min(gridStack.size(), GridStackArea::kSize)),
      nx_(std::max(nx, 0)),
      ny_(std::max(ny, 0)),
      gridSize_(size_t(std::max(nx, 0)) * size_t(std::max(ny, 0))),
      maxSlots_(gridSize_ > 0 ? int(std::min<size_t>(stack_.size() / gridSize_, 1u << 30)) : 0),
      acc_(acc),
      entryStatus_(statusIn) {}

bool SetEvaluator::slotsFit(int slots) const {
    return slots <= GridStackArea::kLabels && (gridSize_ == 0 || slots <= maxSlots_);
}

bool SetEvaluator::sectionMode() const {
    return sections().CrossSectionMode > 1 || sections().TimeSectionMode > 1;
}

Flow SetEvaluator::stackFull(Word w) {
    const std::string text = "GRID STACK FULL - " + w.str() + " NOT EVALUATED";
    core::logLine("DOIT: " + text);
    WTQAVMSG(text, " ", 0, 0);
    return Flow::Fail;
}

// An operator met first in the walk, with nothing on the stack, was written
// after the words that give its operand ("WIND 500 DFRM"): say that it goes
// first, in the set's own words.
Flow SetEvaluator::operatorAfterOperand(Word w) {
    // The operator goes just before the first word that gives it an
    // operand; the page being saved and its name stay in front.
    int at = word(1).isOneOf({"SAVE", "SAVM"}) ? 3 : 1;
    while (at < N_ && !givesOperand(word(at))) ++at;
    if (at == N_) at = 1;
    std::string example;
    for (int k = 1; k < N_; ++k) {
        if (k == at) example += " " + core::trim(w.str());
        if (const std::string t = core::trim(word(k).str()); !t.empty()) example += " " + t;
    }
    example = core::trim(example);
    const std::string text =
        " " + core::trim(w.str()) + " AFTER ITS OPERAND: THE OPERATOR GOES FIRST (" + example + ")";
    core::logLine("DOIT:" + text);
    messages::sayError(2, text);
    return Flow::Fail;
}

// An operator or stack word last in its set found nothing on the stack and
// said nothing: when words to its left would give its operand, it was
// written after them; when none would, it has no operand at all.
Flow SetEvaluator::operatorWithoutOperand(int i, bool saidNothing) {
    const Word w = word(i);
    if (!saidNothing || count_ != 0 || i != N_) return Flow::Fail;
    for (int k = 1; k < i; ++k)
        if (givesOperand(word(k))) return operatorAfterOperand(w);
    const std::string text = " " + core::trim(w.str()) + " HAS NO OPERAND: THE FIELD IT WORKS ON GOES AFTER IT (" +
                             core::trim(w.str()) + " FIELD LEVEL)";
    core::logLine("DOIT:" + text);
    messages::sayError(2, text);
    return Flow::Fail;
}

int SetEvaluator::run() {
    // 1. Entry.
    core::traceStart("doit");
    thermoState().shearSettings.ShearLayerFlag = 0;
    status_ = 0;
    ev().ensembleMemberCollected = false;
    ev().endedBySetting = false;
    griddataState().requestedFieldRecord.quietMiss = Word();
    entryOverlay_ = plot().OverlayColourIndex;
    specErrorsAtEntry_ = planviewState().SpecErrorCount;
    entrySelection_ = griddataState().fieldSelection;
    entryPlanLevel_ = sections().PlanLevelCopy;
    entryPlanHour_ = sections().PlanHourCopy;

    N_ = 0;
    WholeSetCall call{set_, line_, stack_, nx_, ny_, N_, 0, entryOverlay_, status_};

    // 2. First group of whole-set words.
    switch (askWholeSet(language::wordRegistry().wholeSetFirst, call)) {
        case WordOutcome::Finish:
            return finish();
        case WordOutcome::EndQuietly:
            return endQuietly();
        case WordOutcome::EndWithReset:
            return endWithReset();
        default:
            break;
    }

    // 3. Reset for the set.
    auto& fs = griddataState().fieldSelection;
    fs.LevelMode = 0;
    fs.HourMode = 0;
    count_ = area().GridStackCount;
    startCount_ = count_;
    area().GridStackCount = 0;
    area().SlotLabels.fill(Word());
    style_ = Word("MXN ");
    extrema_ = Word();
    labelSwitch_ = true;

    // 4. Trailing blanks.
    const int capacity = std::min(set_.count, CommandSet::kCapacity);
    N_ = 0;
    for (int k = capacity; k >= 1; --k)
        if (!word(k).isBlank()) {
            N_ = k;
            break;
        }
    if (N_ == 0) return finish();

    // 5. Overlay delimiter.
    if (word(1) == Word("OLAY")) set_.delims[size_t(N_ - 1)] = '&';
    if (delim(N_) != '&') plot().OverlayColourIndex = 0;

    return afterPreparation();
}

// Steps 6 to 8: section words, the return to the plan view and the second
// group of whole-set words; a change of forecast file under a section sets
// the section up again.
int SetEvaluator::afterPreparation() {
    WholeSetCall call{set_, line_, stack_, nx_, ny_, N_, startCount_, entryOverlay_, status_};
    const auto& registry = language::wordRegistry();
    // One change of file sets the section up once more; never without end.
    for (int restarts = 0; restarts < 3; ++restarts) {
        WordOutcome o = askWholeSet(registry.sectionWords, call);
        if (o == WordOutcome::EndQuietly) return endQuietly();
        if (o == WordOutcome::Finish) return finish();
        const Word w1 = word(1);
        if (o == WordOutcome::ReturnToPlanView || w1 == Word("AREA") || w1 == Word("PLAN")) {
            o = askWholeSet(registry.planReset, call);
            if (o == WordOutcome::EndQuietly) return endQuietly();
        }
        ev().CurrentCommandWord = word(1);
        o = askWholeSet(registry.wholeSetSecond, call);
        switch (o) {
            case WordOutcome::Finish:
                return finish();
            case WordOutcome::EndQuietly:
                return endQuietly();
            case WordOutcome::EndWithReset:
                return endWithReset();
            case WordOutcome::Fail:
                return failEnd();
            case WordOutcome::RestartSectionWords:
                continue;
            default:
                break;
        }
        if (auto r = passes()) return *r;
    }
    return endWithReset();
}

// Step 9: the outer passes, then the drawing. Nothing when the section is
// to be set up again.
std::optional<int> SetEvaluator::passes() {
    auto& fs = griddataState().fieldSelection;
    const auto& hours = griddataState().forecastHourList.hours;
    const auto& levels = griddataState().sectionLevelList.levels;
    const int hourCount = sections().TimeSectionDefined ? std::max<int>(1, int(hours.size())) : 1;
    sectionPasses_ = 0;
    const Word w1 = word(1);
    for (int hp = 1; hp <= hourCount; ++hp) {
        publishPasses(hp, 0);
        if (sections().TimeSectionMode > 1 && size_t(hp) <= hours.size()) {
            fs.ForecastHour = hours[size_t(hp - 1)];
            fs.HourMode = 0;
        }
        ev().StationRequest = {0, 0, 0};
        const int levelCount = std::max<int>(1, sections().CrossSectionMode);
        bool skipRestOfHour = false;
        for (int lp = 1; lp <= levelCount && !skipRestOfHour; ++lp) {
            publishPasses(hp, lp);
            if (sections().CrossSectionMode > 1) {
                if (size_t(lp) <= levels.size()) fs.CurrentLevelCode = levels[size_t(lp - 1)];
                if (sections().CrossSectionDefined && isLayerVorticityWord(w1)) {
                    if (lp == levelCount || size_t(lp) >= levels.size()) continue;
                    fs.LayerLevels = {levels[size_t(lp - 1)], levels[size_t(lp)]};
                }
            }
            fs.LevelMode = 0;
            count_ = 0;
            const Flow f = levelPass(hp, lp);
            switch (f) {
                case Flow::Continue:
                    if (sectionMode()) {
                        sectionStep(hp, lp);
                        if (w1 == Word("XLBB")) skipRestOfHour = true;
                    }
                    break;
                case Flow::Fail:
                    if (!sectionMode()) return failEnd();
                    break;  // the level pass ends; the section goes on
                case Flow::LevelPassEnd:
                    break;
                case Flow::Restart:
                    return std::nullopt;
                default:
                    return endFlow(f);
            }
        }
        if (sectionMode() && w1 == Word("XLBL")) break;
    }
    // The passes' progress row says nothing once they are done.
    if (sectionPasses_ > 0) {
        const auto& rows = messagesState().messageArea.rows;
        if (!rows.empty() && rows[0].rfind("  PROCESSING LEVEL ", 0) == 0) WTQAVLN(1, "");
    }
    // 14. The result is drawn.
    return drawResult();
}

int SetEvaluator::endFlow(Flow f) {
    switch (f) {
        case Flow::EndQuietly:
            return endQuietly();
        case Flow::EndWithReset:
            return endWithReset();
        case Flow::Finish:
            return finish();
        case Flow::NoData:
            return noDataEnd();
        default:
            return failEnd();
    }
}

// Step 10, the preparation of a pass, then the word walk.
Flow SetEvaluator::levelPass(int hourPass, int levelPass) {
    const bool firstPass = hourPass == 1 && levelPass == 1;
    const Word w1 = word(1);
    if (firstPass) {
        const Word last = word(N_);
        const bool reuses = last == Word("LAST") || (lstDigit(last) > 0 && entryStatus_ != 1);
        if (!reuses) std::fill(ev().SectionValues.begin(), ev().SectionValues.end(), kMissing);
    }
    // Text words put their text on the screen and end the set.
    std::span<const Word> words(set_.words.data(), size_t(N_));
    const std::string_view delims(set_.delims.data(), size_t(N_));
    if (w1 == Word("TEXT")) {
        ev().CurrentCommandWord = Word("TXT ");
        int lineNo = 1;
        SCRNTXT("TXT", lineNo, words, delims, N_);
        return Flow::EndQuietly;
    }
    if (w1.first3("TXT") || w1.first3("LTX")) {
        int lineNo = messages::digitValue(w1.at(3));
        SCRNTXT(w1.str().substr(0, 3), lineNo, words, delims, N_);
        return Flow::EndQuietly;
    }
    ev().SetStartLevel = griddataState().fieldSelection.CurrentLevelCode;
    if (firstPass) {
        if (!operandDuplication()) return Flow::Fail;
        core::logLine(" WRITE COMMAND SET");
        std::string text = " ";
        for (int k = 1; k <= 15; ++k) {
            text += k <= set_.count ? word(k).str() : "    ";
            text.push_back(k <= set_.count ? delim(k) : ' ');
        }
        core::logLine(text);
    }
    return walk(hourPass, levelPass);
}

// Step 11: the words from the last to the first.
Flow SetEvaluator::walk(int hourPass, int levelPass) {
    skip_ = 0;
    for (int i = N_; i >= 1; --i) {
        ev().CurrentCommandWord = word(i);
        commandState().StatusLineHold = 0;
        publishWordPosition(i, N_);
        status_ = 0;

        // Pass 1: overlay marks.
        if (hourPass == 1 && delim(i) == '&') {
            if (i == N_) {
                if (levelPass == 1 && (planviewState().contourOverride.Flag & 1) == 0)
                    plot().OverlayColourIndex = plot().OverlayColourIndex + 1;
            } else {
                // The words to the right form a finished drawing; those to
                // the left are drawn over it.
                const Flow f = drawInsideSet();
                if (f != Flow::Continue) return f;
            }
        }

        // Pass 2: the word classes.
        const Flow f = evaluateWord(i, hourPass, levelPass);
        if (f != Flow::Continue) return f;
    }
    return Flow::Continue;
}

Flow SetEvaluator::evaluateWord(int i, int hourPass, int levelPass) {
    Word w = word(i);

    // 1. A word consumed as a number by the operator to its left.
    --skip_;
    if (skip_ >= 0) return Flow::Continue;
    skip_ = std::max(skip_, -1);

    // 2. The section value-plot words as word 1 are read by the drawing.
    if (i == 1 && (w == Word("XLBL") || w == Word("XLBB"))) return Flow::Continue;

    // 3. Label words.
    const auto& registry = language::wordRegistry();
    if (const auto label = registry.labelWords.find(w)) {
        if (hourPass == 1 && levelPass == 1) label(w);
        if (i == 1 && count_ == 0) return Flow::EndQuietly;
        return Flow::Continue;
    }

    // 4. Rewrites by the depth of the stack.
    w = rewrite(w);

    // 5. The evaluator's own settings.
    if (auto f = evaluatorSetting(w, i)) return *f;

    // 6. Number arguments.
    if (auto f = numberArgument(w, i)) return *f;

    // 7. Setting words (found by the word as it stands in the set).
    if (const auto setting = registry.settingWords.find(word(i))) {
        int32_t consumed = 0, st = 0;
        setting(stack_, nx_, ny_, count_, std::span<Word>(set_.words.data(), size_t(N_)),
                std::span<char>(set_.delims.data(), size_t(N_)), i, consumed, st);
        if (st == 900) return Flow::Fail;
        if (st == 999) {
            plot().OverlayColourIndex = entryOverlay_;
            ev().endedBySetting = true;
            return Flow::EndQuietly;
        }
        if (st == 1000) {
            skip_ = std::clamp<int32_t>(consumed, 0, i - 1);
            if (count_ == 0 && i - skip_ <= 1) return Flow::EndQuietly;
            return Flow::Continue;
        }
    }

    // 8. Stack commands.
    if (const auto stackWord = registry.stackWords.find(w)) {
        int32_t st = 0;
        int32_t c = count_;
        const size_t logBefore = core::logContents().size();
        stackWord(stack_, nx_, ny_, c, w, st);
        if (st == 998) return Flow::EndWithReset;
        if (st == 1900) return operatorWithoutOperand(i, core::logContents().size() == logBefore);
        if (st == 1000) {
            if (c < 0 || !slotsFit(c)) return stackFull(w);
            count_ = c;
            return Flow::Continue;
        }
    }

    // 9. Constant prompts and the operator words.
    if (w.isOneOf({"SADC", "SSBC", "VADC", "VSBC", "SMLC", "SDVC", "VMLC", "VDVC"})) return constantPrompt(w);
    if (const auto operatorWord = registry.operatorWords.find(w)) {
        int32_t c = count_;
        OperatorWordCall call{stack_,
                              nx_,
                              ny_,
                              c,
                              maxSlots_,
                              std::span<Word>(set_.words.data(), size_t(N_)),
                              std::span<char>(set_.delims.data(), size_t(N_)),
                              i,
                              N_,
                              w,
                              area().SlotLabels,
                              style_,
                              startCount_};
        // An operator that fails at once, saying nothing (no field it looked
        // for, no message), found no operand on the stack.
        const size_t logBefore = core::logContents().size();
        const WordOutcome o = operatorWord(call);
        if (o == WordOutcome::Fail && count_ == 0 && i == N_)
            return operatorWithoutOperand(i, core::logContents().size() == logBefore);
        if (o != WordOutcome::NotTaken) {
            if (c < 0 || !slotsFit(c)) return stackFull(w);
            count_ = c;
            switch (o) {
                case WordOutcome::Next:
                    return Flow::Continue;
                case WordOutcome::Fail:
                    return Flow::Fail;
                case WordOutcome::EndWithReset:
                    return Flow::EndWithReset;
                case WordOutcome::EndQuietly:
                    return Flow::EndQuietly;
                case WordOutcome::Finish:
                    return Flow::Finish;
                case WordOutcome::RestartSectionWords:
                    return Flow::Restart;
                default:
                    return Flow::Continue;
            }
        }
    }

    // 10. A parameter code.
    return fetch(w, sectionMode() ? std::string() : unreadWord(i, w));
}

std::string SetEvaluator::unreadWord(int i, Word w) const {
    const std::string t = core::trim(w.str());
    if (t.empty()) return {};
    const std::string head = " WORD " + t + " NOT READ: ";
    // Words that stand alone in their set.
    auto standsAlone = [](Word x) { return x.isOneOf({"ENDS", "ENDM", "PRNT", "4PNL", "1PNL"}); };
    // A word after SFHR that is no hour goes on as a field; not found, it
    // is named as the hour it was meant to be.
    if (i > 1 && word(i - 1).isOneOf({"SFHR", "FHOR"}))
        return " " + core::trim(word(i - 1).str()) + " REFUSED: " + t + " IS NO FORECAST HOUR (" +
               core::trim(word(i - 1).str()) + " 24)";
    if (i > 1 && standsAlone(word(i - 1)))
        return head + core::trim(word(i - 1).str()) + " TAKES NO WORD AFTER IT";
    if (standsAlone(w) && N_ > 1)
        return head + t + " STANDS ALONE IN ITS SET (" + t + ", OR HGHT 500&" + t + ")";
    float number = 0.0f;
    if (command::readNumberWord(w, number)) return head + "IT IS NO LEVEL (500, 1000, SFC) AND NO FIELD";
    auto digits = [&](size_t from) {
        return t.size() == 4 && t.find_first_not_of("0123456789.+-", from) == std::string::npos;
    };
    // After the field, where intervals and hours stand ("HGHT 500 CABC").
    if (i > 1 && t.size() == 4 && t[0] == 'C' && !digits(1))
        return head + "NO FIELD " + t + ", AND NO CONTOUR INTERVAL (C060)";
    if (i > 1 && t.size() == 4 && t[0] == 'F' && !digits(1))
        return head + "NO FIELD " + t + ", AND NO FORECAST HOUR (F024)";
    if (t.size() == 3 && t.starts_with("NS") && std::isdigit(static_cast<unsigned char>(t[2])))
        return head + "NS AND TWO DIGITS SET THE AREAS AROUND STATIONS (NS20)";
    return {};
}

Flow SetEvaluator::fetch(Word w, std::string_view unread) {
    if (!slotsFit(count_ + 1)) return stackFull(w);
    // In a section a level or hour the file does not hold leaves a hole
    // that the section fills; it is no error beside the section drawn, so
    // the request is quiet. A section that no level gave says so at its end.
    // A word that was likely meant as something else is asked for quietly
    // as well: not found, it says what it was taken for.
    int32_t st = sectionMode() || !unread.empty() ? kQuietRequest : 0;
    const std::span<float> slots =
        gridSize_ > 0 ? stack_.subspan(size_t(count_) * gridSize_) : std::span<float>();
    command::fieldSource().fetch(w, slots, nx_, ny_, st);
    if (st != 0) {
        if (sectionMode() && sectionMiss_.isBlank()) sectionMiss_ = w;
        if (!unread.empty()) {
            core::logLine("DOIT:" + std::string(unread));
            messages::sayError(2, unread);
        }
        return Flow::Fail;
    }
    ++count_;
    area().SlotLabels[size_t(count_ - 1)] = w;
    fetched_ = true;
    return Flow::Continue;
}

// Step 13: the end of a level pass in a section mode.
void SetEvaluator::sectionStep(int hourPass, int levelPass) {
    status_ = 0;
    auto& sv = ev().SectionValues;
    // A set that reuses the last section field ("LAST", "LST2") samples
    // nothing: the field stays as it was drawn.
    if (!reuse_ && count_ >= 1 && gridSize_ > 0)
        command::planDisplay().sectionColumn(slot(1), nx_, ny_, hourPass, levelPass, sv.data());
    if (!reuse_ && count_ >= 2 && gridSize_ > 0)
        command::planDisplay().sectionColumn(slot(2), nx_, ny_, hourPass, levelPass, sv.data() + 1000);
    sectionCount_ = count_;
    ++sectionPasses_;
    const auto& fs = griddataState().fieldSelection;
    std::string text = "  PROCESSING LEVEL " + fs.CurrentLevelCode.str() + " -- FOR TIME" +
                       core::fmtI(fs.ForecastHour, 4) + std::string(11, ' ');
    ev().EvaluatorTextBuffer = core::fmtA(text, 80);
    WTQAVLN(1, text);
}

}  // namespace kest
