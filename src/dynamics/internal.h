// What the files of dynamics/ share among themselves (no other folder
// includes it).
#pragma once
#include "core/word.h"

namespace kest::dynamics {

// The three digits after a level code's kind letter ("H050" 50, "I300"
// 300); -1 when they are not digits.
inline int levelDigits(Word level) {
    int v = 0;
    for (int i = 1; i < 4; ++i) {
        const char c = level.at(i);
        if (c < '0' || c > '9') return -1;
        v = 10 * v + (c - '0');
    }
    return v;
}

}  // namespace kest::dynamics
