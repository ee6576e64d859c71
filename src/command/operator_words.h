// The operator words of a command set (the words after the setting and
// stack words, before parameter codes), in the evaluator's word table.
#pragma once
#include <cstddef>

namespace kest::command {

void registerOperatorWords();

// Puts a longitude field of the map-constant request ("ALON", whose sign
// follows the settings' longitude convention) into the convention of the
// cross-section end points, west positive, so that the two sides of a
// distance from an end point agree. Missing values stay missing.
void westPositiveLongitudes(float* lons, size_t n);

}  // namespace kest::command
