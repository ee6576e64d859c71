// The setting words of the plan area ("AREA", "ASTN", "NS??", "DCMP"),
// pictures and pages ("SAVS", "SAVE", "SAVM", "ENDS", "ENDM", the ";"
// replay, "REST"), section list files ("XLVL", "ULVL", "THRS", "UTIM",
// "TINC"), waits ("5SEC", "15SC"), all levels and hours ("ALVL", "ATIM") and
// the diagnostic choices ("VTMP", "MUSI", "SBSI", "MLSI", "USSI", the "KM"
// shear layer, "PMSV", and the ensemble words "ESTD", "EAVG", "EVAR").
//
// These words are not in the program yet: at every dispatch step that names
// them (the step number says which) the word is declined and the later
// steps try it.
#include "command/setting_words_internal.h"

namespace kest {

bool areaPageListWord(FlgsetCall&, int) { return false; }

}  // namespace kest
