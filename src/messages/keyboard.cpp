/*
 * Turns raw keyboard reads into the two-character key codes the command layer uses. INKEY32 reads
 * once, and reads a second code only after a lead of 0 or 224. GETCHAR loops over INKEY32 and maps
 * an extended key's second code through extendedCode. An ordinary character becomes itself
 * followed by a blank. DIRIKEYS reads the same way but returns the bare code with a flag.
 */
#include "messages/keyboard.h"

#include "messages/text_utils.h"
#include "messages/waits.h"
#include "platform/user_input.h"

namespace kest {
namespace {

// The code of an extended key's scan code, or "" when it has none.
std::string extendedCode(int scan) {
    static const int altLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    // Only 15, 133 and 134 are moved onto 94..96 and so reach the "BT", "BF" and "CF" cases; a
    // second code that is itself 94, 95 or 96 still gives "".
    if (scan == 15)
        scan = 94;
    else if (scan == 133)
        scan = 95;
    else if (scan == 134)
        scan = 96;
    else if (scan > 93)
        return "";
    if (scan < 59) {
        // Position i in the table gives the letter 'A' + i, so the code found at index 0 gives
        // "AA".
        for (int i = 0; i < 26; ++i)
            if (altLetters[i] == scan) return std::string("A") + char('A' + i);
        return "";
    }
    // 59..67 give "1F".."9F", and 68 gives "0F" because 68 - 58 = 10 and 10 % 10 is 0; 84..93 give
    // "1S".."0S" the same way.
    if (scan <= 68) return std::string(1, char('0' + (scan - 58) % 10)) + "F";
    if (scan >= 84 && scan <= 93) return std::string(1, char('0' + (scan - 83) % 10)) + "S";
    switch (scan) {
        case 71:
            return "HO";
        case 72:
            return "UA";
        case 73:
            return "UP";
        case 75:
            return "LA";
        case 77:
            return "RA";
        case 79:
            return "EN";
        case 80:
            return "DA";
        case 81:
            return "DP";
        case 82:
            return "IN";
        case 83:
            return "DE";
        case 94:
            return "BT";
        case 95:
            return "BF";
        case 96:
            return "CF";
        default:
            return "";
    }
}

}  // namespace

void INKEY32(int& first, int& second) {
    first = platform::readRawKeyChar("key");
    second = 0;
    if (first == 0 || first == 224) second = platform::readRawKeyChar("key");
}

std::string GETCHAR(int mode) {
    int first = 0, second = 0;
    INKEY32(first, second);
    // Escape (27) ends up as "4F", the same code that second code 62 gives.
    while (first == 0 || first == 224) {
        std::string code = extendedCode(second);
        if (!code.empty()) return code;
        BEEP();
        INKEY32(first, second);
    }
    switch (first) {
        case 13:
            return "RE";
        case 8:
            return "BS";
        case 9:
            return "TB";
        case 27:
            return "4F";
        default:
            break;
    }
    const char c = char(first);
    return std::string(1, mode == 1 ? c : messages::upperChar(c)) + " ";
}

void DIRIKEYS(int& code, int& extended) {
    const int first = platform::readRawKeyChar("DIRIKEYS");
    if (first == 0 || first == 224) {
        code = platform::readRawKeyChar("DIRIKEYS");
        extended = 1;
    } else {
        code = first;
        extended = 0;
    }
}

}  // namespace kest
