/*
 * Both hooks only add one to call counters in the plan-view state.
 */
#include "output/page_hooks.h"

#include "planview/state.h"

namespace kest {

void recordPenCall(int16_t, int16_t, int16_t, int16_t) { ++planviewState().placeholderCalls.pageRecords; }

void rewindPageRecording() { ++planviewState().placeholderCalls.pageRewinds; }

}  // namespace kest
