/*
 * Holds the running test case's scratch folder, which the test main sets before each case, and
 * writes files below it, making any missing parent folders first; readText returns a file's whole
 * contents.
 */
#include "common/test_support.h"

#include <fstream>
#include <sstream>

#include "core/paths.h"

namespace kest::test {
namespace fs = std::filesystem;

namespace {
fs::path g_scratch;
}

void setScratchDir(const fs::path& p) { g_scratch = p; }
const fs::path& scratchDir() { return g_scratch; }

fs::path sourceDir() { return KEST_SOURCE_DIR; }
fs::path fixtureDir() { return KEST_FIXTURE_DIR; }

void installShipped(const std::string& relative) {
    fs::path from = sourceDir() / "data" / relative;
    fs::path to = g_scratch / relative;
    fs::create_directories(to.parent_path());
    // Overwriting lets a case install the same shipped file twice.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void writeText(const std::string& relative, const std::string& text) {
    fs::path to = g_scratch / relative;
    fs::create_directories(to.parent_path());
    // Binary mode writes the text byte for byte.
    std::ofstream(to, std::ios::binary) << text;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace kest::test
