// Helpers shared by the test programs.
#pragma once
#include <filesystem>
#include <string>

namespace kest::test {

// The scratch installation folder of the running test case (fresh for each
// case, removed afterwards).
const std::filesystem::path& scratchDir();
// Copies a shipped file from data/ (the installation folder's contents) into
// the scratch folder, keeping its relative name, e.g. "DATA/MESSAGES.FTN".
void installShipped(const std::string& relative);
// Writes a text file below the scratch folder.
void writeText(const std::string& relative, const std::string& text);
std::string readText(const std::filesystem::path& p);
std::filesystem::path sourceDir();
std::filesystem::path fixtureDir();

}  // namespace kest::test
