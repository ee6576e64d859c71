/*
 * Keeps the program's one ExportState behind a function-local static pointer, built on first use;
 * reset swaps in a freshly built one.
 */
#include "export/state.h"

#include <memory>

namespace kest {
namespace {
std::unique_ptr<ExportState>& slot() {
    static std::unique_ptr<ExportState> s = std::make_unique<ExportState>();
    return s;
}
}  // namespace

ExportState& exportState() { return *slot(); }
void resetExportState() { slot() = std::make_unique<ExportState>(); }

}  // namespace kest
