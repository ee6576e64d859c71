/*
 * Holds the bound host; sectionHost() dereferences it, so binding must come first.
 */
#include "sections/section_host.h"

namespace kest {
namespace {
SectionHost* g_host = nullptr;
}

void sections::bindSectionHost(SectionHost& host) { g_host = &host; }
SectionHost& sections::sectionHost() { return *g_host; }

}  // namespace kest
