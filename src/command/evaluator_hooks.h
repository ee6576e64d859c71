// Routines of other folders that the command-set evaluator calls and that no
// folder declares yet. Until their parts are built, app/not_built.cpp answers
// for them.
//
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/word.h"

namespace kest {


}  // namespace kest
