// The setting words of the plan area ("AREA", "ASTN", "NS??", "DCMP"),
// pictures and pages ("SAVS", "SAVE", "SAVM", "ENDS", "ENDM", the ";"
// replay, "REST"), section list files ("XLVL", "ULVL", "THRS", "UTIM",
// "TINC"), waits ("5SEC", "15SC"), all levels and hours ("ALVL", "ATIM") and
// the diagnostic choices ("VTMP", "MUSI", "SBSI", "MLSI", "USSI", the "KM"
// shear layer, "PMSV", and the ensemble words "ESTD", "EAVG", "EVAR").
//
// Of these only the picture word "SAVS" is in the program yet: at every other
// dispatch step that names them (the step number says which) the word is
// declined and the later steps try it.
#include <filesystem>
#include <string>

#include "command/setting_words_internal.h"
#include "core/log.h"
#include "messages/message_rows.h"
#include "messages/word_utils.h"
#include "output/pictures.h"

namespace kest {
namespace {

// Saving the screen as a picture: the name is the rest of the set (word 2
// on, with the delimiters between), or asked for when word 2 is blank; the
// whole set is blanked so that nothing is drawn after the picture is saved.
// A picture that is not written fails the set, naming the file.
bool savePictureWord(FlgsetCall& c) {
    if (c.first != Word("SAVS")) return false;
    std::string name;
    if (!c.wordAt(2).isBlank()) {
        for (int k = 1; k <= 15; ++k) {
            name += c.delimAt(k);
            name += c.wordAt(k + 1).str();
        }
    } else {
        WTQAVMSG(" --Input file name or [Enter]                 to quit after command:          ", "SAVE-->>",
                 1, 0);
        int st = 0;
        name = GETCOMMAND(st);
    }
    std::filesystem::path file;
    if (SAVEBMP(name, &file) != 0) {
        logLine("SAVS: PICTURE NOT WRITTEN: " + file.string());
        WTQAVLN(0, " PICTURE NOT WRITTEN: " + file.filename().string());
        c.handled(900);
        return true;
    }
    for (size_t k = 0; k < c.words.size() && k < 15; ++k) c.words[k] = Word();
    for (size_t k = 0; k < c.delims.size() && k < 15; ++k) c.delims[k] = ' ';
    c.handled(999);
    return true;
}

}  // namespace

bool areaPageListWord(FlgsetCall& c, int step) {
    if (step == 19) return savePictureWord(c);
    return false;
}

}  // namespace kest
