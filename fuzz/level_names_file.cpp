// Fuzz target: the named level codes "GRIB\GRIBLEVL.DAT", read by the first
// setting word of a run. Fixed sets of level, hour and parameter words are
// walked as the evaluator walks them (last word first, consumed words
// skipped), then every name the file gave is tried as the level of a set.
#include <cstdint>
#include <string>
#include <vector>

#include "command/flgset.h"
#include "command/state.h"
#include "core/word.h"
#include "fuzz_support.h"
#include "griddata/state.h"

namespace {

void walk(const std::vector<kest::Word>& set) {
    using namespace kest;
    std::vector<Word> words(set);
    std::vector<char> delims(words.size(), ' ');
    std::vector<float> stack(64, 0.0f);
    int skip = 0;
    int grids = 0;
    for (int i = int(words.size()); i >= 1; --i) {
        if (skip > 0) {
            --skip;
            continue;
        }
        int32_t used = 0, status = 0;
        FLGSET(stack, 3, 2, grids, words, delims, i, used, status);
        if (status == 900 || status == 999) return;
        if (status == 1000) {
            skip = used;
            continue;
        }
        ++grids;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kest::fuzz::InputFile in("GRIB\\GRIBLEVL.DAT", data, size);
    using namespace kest;
    auto& sel = griddataState().fieldSelection;
    sel.CurrentLevelCode = Word(" 500");
    sel.ForecastHour = 0;
    walk({Word("HGHT"), Word("TROP")});
    for (const char* w : {" SFC", "    ", "MWND", " 2M ", "\x01\x02\x03\x04", "0000"})
        walk({Word("TEMP"), Word(w)});
    walk({Word("SLVL"), Word("TROP"), Word("HGHT"), Word(" 850"), Word("LAYR"), Word("FRZL"), Word("HTFL")});
    const std::vector<Word> names = commandState().settingWords.GribLevelNames;
    for (Word name : names) walk({Word("HGHT"), name, Word("SFHR"), Word("F024")});
    return 0;
}
