// The working state of one DOIT call, shared by the files of the evaluator
// (evaluator.cpp: passes and the word walk; evaluator_words.cpp: the
// evaluator's own word classes; evaluator_draw.cpp: drawing and the ends of
// a set). Not for use outside them.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command/state.h"
#include "core/word.h"
#include "graphics/state.h"
#include "language/command_types.h"
#include "language/word_classes.h"
#include "maps/state.h"
#include "planview/state.h"

namespace kest {

// How the walk of a set goes on.
enum class Flow {
    Continue,      // go on (next word, next pass, or the drawing)
    Fail,          // the set failed (a section pass: the level pass ends)
    LevelPassEnd,  // a "CONT" set in a section mode: the level pass ends
    EndQuietly,
    EndWithReset,
    Finish,
    NoData,   // nothing to draw: the no-data end
    Restart,  // the forecast file changed under a section: set the section up again
};

class SetEvaluator {
  public:
    SetEvaluator(CommandSet& set, const CommandLineWords& line, std::vector<float>& gridStack, int nx, int ny,
                 EnsembleAccumulators& acc, int statusIn);
    int run();

  private:
    // evaluator.cpp
    int afterPreparation();
    std::optional<int> passes();
    Flow levelPass(int hourPass, int levelPass);
    Flow walk(int hourPass, int levelPass);
    Flow evaluateWord(int i, int hourPass, int levelPass);
    Flow fetch(Word w, std::string_view unread = {});
    // Why the word at i, should no field of its name be found, was most
    // likely meant as something else ("CABC", a number, a word after
    // "ENDS"); empty when nothing tells.
    std::string unreadWord(int i, Word w) const;
    void sectionStep(int hourPass, int levelPass);
    int endFlow(Flow f);

    // evaluator_words.cpp
    bool operandDuplication();
    Word rewrite(Word w) const;
    // Nothing when the word is not one of the evaluator's settings.
    std::optional<Flow> evaluatorSetting(Word w, int i);
    // Nothing when the word is not taken as a number argument.
    std::optional<Flow> numberArgument(Word w, int i);
    Flow constantPrompt(Word w);
    Flow sectionLevelRefused(Word op, const std::string& why);
    bool applyConstant(Word op, float x);

    // evaluator_draw.cpp
    int drawResult();
    bool chartOverDiagram();
    int drawSection();
    Flow drawInsideSet();
    void drawStack(char mode);  // one or two grids of the stack, plan view
    bool collectEnsemble();     // false: a member that is collected, not drawn
    int noDataEnd();
    int failEnd();
    int endWithReset();
    int endQuietly();
    int finish();
    void resetPerSet();

    // Helpers.
    float* slot(int k) { return stack_.data() + size_t(k - 1) * gridSize_; }
    std::span<float> slotSpan(int k, int n) {
        return stack_.subspan(size_t(k - 1) * gridSize_, size_t(n) * gridSize_);
    }
    bool slotsFit(int slots) const;
    Flow stackFull(Word w);
    Flow operatorAfterOperand(Word w);
    Flow operatorWithoutOperand(int i, bool saidNothing);
    Word word(int i) const { return set_.words[size_t(i - 1)]; }
    char delim(int i) const { return set_.delims[size_t(i - 1)]; }
    bool sectionMode() const;
    EvaluatorState& ev() { return commandState().evaluator; }
    GridStackArea& area() { return commandState().gridStack; }
    static PlotState& plot() { return graphicsState().plotState; }
    static SectionAndDisplayState& sections() { return mapsState().sectionAndDisplayState; }
    // The pass numbers and the word position the label lines read, and the
    // label word of "LAST".
    static void publishPasses(int hourPass, int levelPass);
    static void publishWordPosition(int index, int lastIndex);
    static void setLastGridLabelWord();
    // The animation frame word of the frames being built.
    static int animationFrameWord();
    // Width of the drawing window in pixels.
    static int windowWidth();

    CommandSet& set_;
    const CommandLineWords& line_;
    std::span<float> stack_;
    int nx_, ny_;
    size_t gridSize_;
    int maxSlots_;
    EnsembleAccumulators& acc_;
    int status_ = 0;
    int entryStatus_;
    int entryOverlay_ = 0;
    int specErrorsAtEntry_ = 0;  // the contour specification errors counted before the set

    int N_ = 0;           // index of the last non-blank word
    int count_ = 0;       // working grid count
    int startCount_ = 0;  // the stack a "CONT" set handed over
    Word style_{"MXN "};
    Word extrema_;
    bool labelSwitch_ = true;
    int skip_ = 0;              // ArgumentSkipCount
    int messageNumber_ = 0;     // above 0: "NO DATA FOR CNTR/VCTR" is shown at the no-data end
    bool reuse_ = false;        // "LAST" or "LST": the set took earlier grids
    bool fetched_ = false;      // a field was fetched in this set
    int sectionPasses_ = 0;     // completed level passes of a section
    Word sectionMiss_;          // the first field a pass of a section did not find
    int sectionCount_ = 0;      // grid count after the last of them
    std::vector<float> saved_;  // the grids handed to a display, restored afterwards
    // The level and hour chosen before the set: a set that fails leaves them
    // as they were, so that the next set (and the specification line) does
    // not inherit a level or hour that was not found.
    FieldSelection entrySelection_;
    Word entryPlanLevel_;
    int16_t entryPlanHour_ = 0;
};

}  // namespace kest
