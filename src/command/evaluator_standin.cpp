/*
 * Takes the evaluator's place. It copies each set's words and delimiters into
 * commandState().evaluatorStandIn.received, logs the set as text, and returns the next queued
 * status, or 0. The line, grid stack, sizes and accumulators are ignored.
 */
#include "command/evaluator_standin.h"

#include "command/state.h"
#include "core/log.h"

namespace kest {

int evaluatorStandIn(CommandSet& set, const CommandLineWords&, std::vector<float>&, int, int,
                     EnsembleAccumulators&, int statusIn) {
    auto& s = commandState().evaluatorStandIn;
    RecordedSet r;
    r.statusIn = statusIn;
    std::string text;
    // Both count and kCapacity bound the loop, so a count above capacity records only kCapacity
    // words.
    for (int k = 0; k < set.count && k < CommandSet::kCapacity; ++k) {
        r.words.push_back(set.words[size_t(k)].str());
        r.delims.push_back(set.delims[size_t(k)]);
        text += set.words[size_t(k)].str();
        text.push_back(set.delims[size_t(k)]);
    }
    s.received.push_back(std::move(r));
    int status = 0;
    // Answers are used first in, first out. With a queue of {11, 0}, calls return 11, then 0, then
    // 0 from then on.
    if (!s.answers.empty()) {
        status = s.answers.front();
        s.answers.erase(s.answers.begin());
    }
    logLine("DOIT (stand-in): set [" + text + "] status " + std::to_string(status));
    return status;
}

}  // namespace kest
