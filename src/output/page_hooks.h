// Stand-ins for page recording, which is not built yet. The pen layer hands
// every pen call to recordPenCall and the start of every picture to
// rewindPageRecording; both only count their calls for now.
//
// To wire: recordPenCall writes, while PageRecordingSwitch is 1, first
// PageContentFlag = -1 and then one page record (IX, IY, overlay colour index,
// pen code) on the open page file; rewindPageRecording is DRWREW (rewinds the
// page file while recording is on).
#pragma once
#include <cstdint>

namespace kest {

void recordPenCall(int16_t ix, int16_t iy, int16_t overlayColourIndex, int16_t pen);
void rewindPageRecording();

}  // namespace kest
