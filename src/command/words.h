// The command folder's own words in the word table (file, label, setting,
// stack, operator and whole-set words), registered at start-up.
#pragma once

namespace kest::command {

void registerWords();

}  // namespace kest::command
