#include "sections/section_host.h"

namespace kest {
namespace {
SectionHost* g_host = nullptr;
}

void bindSectionHost(SectionHost& host) { g_host = &host; }
SectionHost& sectionHost() { return *g_host; }

}  // namespace kest
