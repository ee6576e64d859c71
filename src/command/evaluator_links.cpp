// Defaults of the entries through which the evaluator reaches other routines:
// the routines of those names.
#include "command/evaluator_links.h"

#include "command/evaluator_hooks.h"
#include "command/flgset.h"
#include "command/operator_words.h"
#include "command/stack_commands.h"
#include "command/whole_set_words.h"
#include "griddata/field_request.h"
#include "maps/map_background.h"
#include "maps/map_constants.h"
#include "output/label_lines.h"
#include "planview/display_entry.h"

namespace kest {

// Each entry starts at the kest routine of its name. The kest:: qualifier is needed because,
// inside the class, the bare name means the member itself. operatorWord is the one entry bound to
// a routine of another name.
EvaluatorLinks::EvaluatorLinks()
    : GRDGET(&kest::GRDGET),
      DOQCON(&kest::DOQCON),
      VECTOR(&kest::VECTOR),
      FLGSET(&kest::FLGSET),
      GCMDS(&kest::GCMDS),
      operatorWord(&evaluateOperatorWord),
      wholeSetFirstGroup(&kest::wholeSetFirstGroup),
      sectionWords(&kest::sectionWords),
      planReset(&kest::planReset),
      wholeSetSecondGroup(&kest::wholeSetSecondGroup),
      MPFLTN([](float* field, int32_t npts, Word code, int32_t& status) {
          // The entry takes a pointer and a count, but the routine takes a span. A negative npts,
          // say -4, gives an empty span instead of a huge size.
          kest::MPFLTN(std::span<float>(field, size_t(npts > 0 ? npts : 0)), code, status);
      }),
      HDIST(&kest::HDIST),
      DUMPMP([] { kest::DUMPMP(); }),
      STATIONID(&kest::STATIONID),
      STATIONWX(&kest::STATIONWX),
      PLOTFRONT(&kest::PLOTFRONT),
      XSCOUT(&kest::XSCOUT),
      XLFTCL(&kest::XLFTCL),
      XBTMRW(&kest::XBTMRW),
      WRTLBL(&kest::WRTLBL) {}

}  // namespace kest
