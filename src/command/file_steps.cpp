/*
 * Turns the file-step words into a change of the current grid file. fileStepTarget reads the
 * target number from the word. REOPEN checks that number against the open-file table, makes the
 * file current, opens it again and lists it, and the two handlers turn REOPEN's status into the
 * set's next step. A status of 99 while a time or cross section is shown rewrites the set's first
 * word so that the section is drawn again for the new file.
 */
#include "command/file_steps.h"

#include <algorithm>
#include <string>

#include "command/interfaces.h"
#include "command/spec_line.h"
#include "command/state.h"
#include "core/log.h"
#include "core/textio.h"
#include "language/word_classes.h"
#include "language/word_registry.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "messages/word_utils.h"

namespace kest {
namespace command {

// Example: with current file 3, "FI+2" gives 5, "FI-5" gives -2 and is clamped to 1, "FIL4" gives
// 4 whatever the current file is, and "FI12" gives 12.
int fileStepTarget(Word word, int current) {
    if (!word.startsWith("FI")) return 0;
    const char third = word.at(2);
    int target = 0;
    if (third == '+' || third == '-' || third == 'L') {
        const int v = messages::digitValue(word.at(3));
        if (v == 9999) return 0;
        target = third == '+' ? current + v : third == '-' ? current - v : v;
    } else {
        const auto number = core::readI(word.str(), 3, 4);
        // Both characters after FI must be filled, so a word with a blank in either place is
        // refused.
        if (!number || word.at(2) == ' ' || word.at(3) == ' ') return 0;
        target = int(*number);
    }
    return std::clamp(target, 1, 99);
}

}  // namespace command

int REOPEN(Word word, int& nx, int& ny) {
    auto& files = command::gridFiles();
    if (word == Word("SFIL")) {
        WTQAVLN(0, std::string(48, ' ') + "____");
        WTQAVLN(0, " INPUT DESIRED FILE NUMBER (e.g.,FIL1,FIL2,...):");
        int st = 0;
        // The upper-cased reply, cut or padded to four characters, replaces the word and is read
        // like any typed file step; a blank reply yields target 0.
        word = Word(core::upper(core::fmtA(GETCOMMAND(st), 4)));
    }
    const GridFileView before = files.view();
    // The sizes are taken from the current file first, so every early return below hands back the
    // window that stays in use.
    nx = before.NX;
    ny = before.NY;
    const int target = command::fileStepTarget(word, before.CurrentFileNumber);
    if (target == 0) {
        // An empty answer to SFIL's question names no file: said so.
        const std::string text = word.isBlank()
                                     ? std::string(" SFIL: NO FILE NUMBER GIVEN (FIL2 MAKES FILE 2 CURRENT)")
                                     : " ILLEGAL COMMAND TO CHANGE FORECAST FILE:  " + word.str();
        core::logLine("REOPEN:" + text);
        WTQAVLN(1, text);
        return 999;
    }
    if (target == before.CurrentFileNumber) return 0;
    if (target > before.OpenFileCount) {
        const std::string text = " NO FILE " + std::to_string(target) + " IN THE LIST OF OPEN FILES (" +
                                 std::to_string(before.OpenFileCount) + " OPEN): " + word.str() +
                                 " CHANGES NOTHING";
        core::logLine("REOPEN:" + text);
        WTQAVLN(1, text);
        return 999;
    }

    files.makeCurrent(target);
    int x = 0, y = 0;
    int status = files.open(false, x, y);
    // -99 and positive statuses are failures: the previous file number is made current again in
    // the table and the opener's status is returned unchanged.
    if (status > 0 || status == -99) {
        core::logLine("REOPEN: FILE " + std::to_string(target) + " DID NOT OPEN (STATUS " +
                      std::to_string(status) + "); FILE " + std::to_string(before.CurrentFileNumber) +
                      " STAYS");
        files.makeCurrent(before.CurrentFileNumber);
        return status;
    }
    nx = x;
    ny = y;
    // An open status of -1 becomes 99; any other status that is not a failure becomes 0.
    status = status == -1 ? 99 : 0;
    files.startAtAnHourOfTheFile();
    WTSPECLN();
    if (const int listing = files.listInventory(); listing != 0) status = listing;
    return status;
}

namespace command {
namespace {

// After a change of file under a section, the section is set up again for
// the new file.
bool restartSection(Word& first) {
    const auto& modes = mapsState().sectionAndDisplayState;
    if (modes.TimeSectionMode > 1)
        first = Word("TIME");
    else if (modes.CrossSectionMode > 1)
        first = Word("CROS");
    else
        return false;
    return true;
}

// A file step inside a set.
WordOutcome fileStepInSet(OperatorWordCall& call) {
    if (call.lastIndex > 1) commandState().StatusLineHold = 1;
    int nx = call.nx, ny = call.ny;
    const int status = REOPEN(call.word, nx, ny);
    // Only a 99 while a section is shown rewrites the set's first word; any other nonzero status
    // ends the set.
    if (status == 99 && !call.setWords.empty() && restartSection(call.setWords[0]))
        return WordOutcome::RestartSectionWords;
    if (status != 0) return WordOutcome::EndWithReset;
    return call.lastIndex == 1 ? WordOutcome::Finish : WordOutcome::Next;
}

// A file step as the first word of a set.
WordOutcome fileStepSet(WholeSetCall& call) {
    int nx = call.nx, ny = call.ny;
    call.status = REOPEN(call.set.words[0], nx, ny);
    if (call.status == 99 && restartSection(call.set.words[0])) return WordOutcome::RestartSectionWords;
    if (call.status != 0) return WordOutcome::EndWithReset;
    return WordOutcome::Finish;
}

}  // namespace

void registerFileStepWords() {
    auto& r = language::wordRegistry();
    for (const char* p : {"FI+", "FI-", "FIL"})
        r.operatorWords.add(language::WordKey::prefix(p), fileStepInSet);
    // The operator entries cover FI+, FI-, FIL and SFIL, while the whole-set entry for the FI
    // prefix also takes numbered forms such as FI12.
    r.operatorWords.add(language::WordKey::word("SFIL"), fileStepInSet);
    r.wholeSetSecond.add(language::WordKey::word("SFIL"), fileStepSet);
    r.wholeSetSecond.add(language::WordKey::prefix("FI"), fileStepSet);
}

}  // namespace command
}  // namespace kest
