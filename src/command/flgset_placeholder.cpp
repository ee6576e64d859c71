// Placeholder until the setting words land: no word is a setting word.
#include "command/flgset.h"

namespace kest {

void FLGSET(std::span<float>, int32_t, int32_t, int32_t, std::span<Word>, std::span<char>, int32_t,
            int32_t& consumed, int32_t& status) {
    consumed = 0;
    status = 0;
}

}  // namespace kest
