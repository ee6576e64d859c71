// Routines of other folders that the command-set evaluator calls and that no
// folder declares yet. Until their parts are built, app/not_built.cpp answers
// for them.
//
//   CALCIPV    isentropic potential vorticity                (dynamics/)
//   CALCPV     isobaric potential vorticity                  (dynamics/)
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/word.h"

namespace kest {

// Potential vorticity of the layer between layer1 and layer2 of isentropic
// levels ("IPVO", "IPVA") into slot k; status 0 done.
void CALCIPV(std::span<float> gridStack, int32_t nx, int32_t ny, int32_t k, Word layer1, Word layer2,
             Word word, int32_t& status);
// Potential vorticity on pressure levels (the "PV" words) into slot k.
void CALCPV(std::span<float> gridStack, int32_t k, int32_t nx, int32_t ny, Word word, int32_t& status);

}  // namespace kest
