// Fuzz target: the alias file "DATA\ALIAS.DAT", loaded and applied to a
// command set that names aliases, itself and ordinary words.
#include "command/alias.h"
#include "fuzz_support.h"
#include "language/command_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kest::fuzz::InputFile in("DATA\\ALIAS.DAT", data, size);
    using namespace kest;
    (void)kest::command::loadAliases();
    CommandSet set;
    const char* words[] = {"HGHT", " 500", "WX01", "PCP6", "A", "TEMP", "C004"};
    for (const char* w : words) set.words[size_t(set.count++)] = Word(w);
    ALIAS(set);
    return 0;
}
