// Fuzz target: the Products list "MACROS\CMDMENU.LST" and the first command
// list, as the Products menu is built from them.
#include "app/products_menu.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool list = data[0] % 2 == 0;
    kest::fuzz::InputFile in(list ? "MACROS\\CMDMENU.LST" : "MACROS\\Cmdmenu.001", data + 1, size - 1);
    (void)kest::CREATEPRODMENU(59999);
    return 0;
}
