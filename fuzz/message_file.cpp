// Fuzz target: the message file "DATA\MESSAGES.FTN": every message number
// the program asks for, then the close (message 999).
#include "fuzz_support.h"
#include "messages/message_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kest::fuzz::InputFile in("DATA\\MESSAGES.FTN", data, size);
    for (int n : {1, 2, 10, 68, 127, 130, 200, 0, -1, 998})
        (void)kest::GETMSG(n);
    (void)kest::GETMSG(999);
    return 0;
}
