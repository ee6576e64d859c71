// Degree texts of labels and dialogs: a magnitude with a hemisphere letter
// (45N, 100W) and back.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kest {

// Degrees to text. len 5: a latitude (5 characters), 6: a longitude (6
// characters); a negative len gives a signed number in 6 characters and a
// blank letter. kind 1: longitudes west-positive (W for >= 0, E below);
// kind 2: east-positive (E for >= 0, W below). Whole numbers (within 0.01)
// are written without decimals, others with two.
void RL2DEG(float value, int16_t len, int32_t kind, std::string& text, char& hemi);

// Text to degrees: reads the first |len| characters (a real when they hold a
// ".", else an integer). The result is west-positive and north-positive for
// both kinds: an east longitude or a south latitude is negative. With len > 0
// a letter that is neither of the coordinate's two gives err '1' and 0. An
// unreadable number leaves value and err unchanged.
void DEG2RL(int16_t len, std::string_view text, char hemi, int32_t kind, float& value, char& err);

}  // namespace kest
