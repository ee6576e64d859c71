// The words of the sections: the eighteen words that set up a cross or time
// section as the first word of a set, the winds relative to the section
// ("XREL", "EREL", "TANG", "VTNG", the "VCR" words, "NORM", "VNRM") and
// "PRES" as the vertical coordinate of an isentropic or height section.
#include "sections/words.h"

#include <algorithm>
#include <string>

#include "core/grid.h"
#include "core/log.h"
#include "griddata/field_request.h"
#include "griddata/state.h"
#include "gridmath/grid_kernels.h"
#include "gridmath/wind_direction.h"
#include "language/word_registry.h"
#include "maps/state.h"
#include "platform/dialogs.h"
#include "sections/section_host.h"
#include "sections/section_setup.h"
#include "sections/state.h"
#include "sections/velocity_scale.h"

namespace kest::sections {
namespace {

using O = WordOutcome;

// Status below 2: the section was entered or drawn; 2: the user left it (or
// it was refused).
O afterSetUp(int status, int kind, bool reentryWord) {
    if (status < 2 || status == 11) {
        sectionHost().sectionEntered(kind);
        return O::EndQuietly;
    }
    if (status == 2) {
        sectionHost().sectionLeft(kind);
        return O::ReturnToPlanView;
    }
    return reentryWord ? O::EndQuietly : O::NotTaken;
}

O crossSectionWord(WholeSetCall& call) {
    int last = 0;
    const int st = CRSSCTNSETUP(call.set, call.line, last);
    // A refused section leaves the set failed, back in the plan view.
    call.status = st == kSetUpRefused ? 11 : 0;
    return afterSetUp(st == kSetUpRefused ? 2 : st, 2, call.set.words[0] == Word("CROS"));
}

O timeSectionWord(WholeSetCall& call) {
    int last = 0;
    const int st = TIMSCTNSETUP(call.set, call.line, last);
    // A refused section leaves the set failed, back in the plan view.
    call.status = st == kSetUpRefused ? 11 : 0;
    return afterSetUp(st == kSetUpRefused ? 2 : st, 3, call.set.words[0] == Word("TIME"));
}

size_t gridSize(const OperatorWordCall& c) { return size_t(std::max(c.nx, 0)) * size_t(std::max(c.ny, 0)); }
float* slot(OperatorWordCall& c, int k) { return c.gridStack.data() + size_t(k - 1) * gridSize(c); }

// Too few grids for a section wind: the box waits, the level ends.
O tooFew(const char* text) {
    platform::messageBox(platform::MessageKind::Error, "Error", text);
    return O::Fail;
}

// The components of the top vector along the section path and across it.
void alongAndAcross(OperatorWordCall& c) {
    const auto& e = sectionsState().PathEndsGrid;
    ROTATE(slot(c, c.count - 1), slot(c, c.count), c.nx, c.ny, e[0], e[1], e[2], e[3]);
}

// The index (from 1) of the current level in the section's level list; 0
// when it is not there.
int levelIndex() {
    const auto& levels = griddataState().sectionLevelList.levels;
    const Word level = griddataState().fieldSelection.CurrentLevelCode;
    for (size_t k = 0; k < levels.size(); ++k)
        if (levels[k] == level) return int(k) + 1;
    return 0;
}

// A cross section has been defined (its length is kept until a cancel).
bool pathKnown() { return sectionsState().SectionLength >= 1.0e-25f; }

O sectionWind(OperatorWordCall& c) {
    const Word w = c.word;
    if (!pathKnown()) return O::NotTaken;
    if (gridSize(c) == 0) return O::Fail;
    if (w == Word("XREL")) {
        if (c.count < 2) return tooFew("---  TOO FEW ARRAY FOR XREL ---");
        alongAndAcross(c);
        return O::Next;
    }
    if (w == Word("EREL")) {
        if (c.count < 2) return tooFew("---  TOO FEW ARRAY FOR XREL ---");
        if (mapsState().sectionAndDisplayState.TimeSectionMode != 1) {
            const auto& p = sectionsState().EastWestProbePoints;
            ROTATE(slot(c, c.count - 1), slot(c, c.count), c.nx, c.ny, p[0], p[1], p[2], p[3]);
        }
        return O::Next;
    }
    if (w == Word("NORM") || w == Word("VNRM")) {
        if (c.count < 2) return tooFew("---  TOO FEW ARRAY FOR NORM/VNRM  ---");
        alongAndAcross(c);
        if (w == Word("VNRM")) {
            ACONST(slot(c, c.count - 1), c.nx, c.ny, 0.0f);
        } else {
            std::copy_n(slot(c, c.count), gridSize(c), slot(c, c.count - 1));
            --c.count;
        }
        return O::Next;
    }
    // TANG, VTNG and the VCR words.
    if (c.count < 2) return tooFew("---  TOO FEW ARRAY FOR TANG/VTNG  ---");
    alongAndAcross(c);
    if (w == Word("VTNG")) {
        ACONST(slot(c, c.count), c.nx, c.ny, 0.0f);
    } else if (w == Word("TANG")) {
        --c.count;
    } else {
        // The vertical motion in place of the across component, scaled to
        // the section's aspect.
        const int d = w.digit4() >= 1 && w.digit4() <= 9 ? w.digit4() : 1;
        const int level = levelIndex();
        const float f = VV2CMS(level);
        float* across = slot(c, c.count);
        int32_t st = 0;
        GRDGET(Word("VVEL"), std::span<float>(across, gridSize(c)), c.nx, c.ny, st);
        if (st != 0) {
            ACONST(across, c.nx, c.ny, kMissing);
        } else {
            const float factor = -(f * float(d) * sectionsState().SectionLength / 1300.0f);
            GMULTC(across, across, factor, c.nx, c.ny, 1, int16_t(c.nx), 1, int16_t(c.ny));
        }
    }
    return O::Next;
}

// The vertical coordinate of an isentropic or height section as a field:
// the level's own value everywhere, so its lines come out level.
O sectionPressure(OperatorWordCall& c) {
    const auto& s = sectionsState();
    const auto& sd = mapsState().sectionAndDisplayState;
    const bool section = sd.CrossSectionMode > 1 || sd.TimeSectionMode > 1;
    if (!section || (s.SectionLevelChoice != kLevelsIsentropic && s.SectionLevelChoice != kLevelsHeight))
        return O::NotTaken;
    const int level = levelIndex();
    if (level < 1 || size_t(level) > s.SectionLevelValues.size()) return O::NotTaken;
    const int next = c.count + 1;
    if (next > c.maxSlots) {
        c.count = next;
        return O::Next;
    }
    ACONST(slot(c, next), c.nx, c.ny, s.SectionLevelValues[size_t(level - 1)]);
    c.count = next;
    if (next >= 1 && next <= int(c.slotLabels.size())) c.slotLabels[size_t(next - 1)] = Word("PRES");
    return O::Next;
}

}  // namespace

void registerWords() {
    using language::WordKey;
    auto& r = language::wordRegistry();
    for (const char* w : {"CROS", "CRSH", "CRSI", "XSCT", "XSCH", "XSCI", "XSTN", "XSTH", "XSTI"})
        r.sectionWords.add(WordKey::word(w), crossSectionWord);
    for (const char* w : {"TIME", "TIMH", "TIMI", "TSCT", "TSCH", "TSCI", "TSTN", "TSTH", "TSTI"})
        r.sectionWords.add(WordKey::word(w), timeSectionWord);
    for (const char* w : {"XREL", "EREL", "TANG", "VTNG", "NORM", "VNRM"})
        r.operatorWords.add(WordKey::word(w), sectionWind);
    r.operatorWords.add(WordKey::prefix("VCR"), sectionWind);
    r.operatorWords.add(WordKey::word("PRES"), sectionPressure);
}

}  // namespace kest::sections
