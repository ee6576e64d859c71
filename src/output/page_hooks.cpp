#include "output/page_hooks.h"

#include "core/globals.h"

namespace kest {

void recordPenCall(int16_t, int16_t, int16_t, int16_t) { ++globals().planview.placeholderCalls.pageRecords; }

void rewindPageRecording() { ++globals().planview.placeholderCalls.pageRewinds; }

}  // namespace kest
