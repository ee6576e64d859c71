/*
 * Waits for a command-bar reply and supplies small word helpers: base-36 digit values of a word's
 * four characters, splitting a word at "." or ":", and the editing keys of a typed field.
 * commandReply loops over platform messages until GO arrives or no message can come, and
 * GETCOMMAND turns the no-answer case into 80 blanks. CSRCNTRL moves a FieldCursor and edits the
 * field, with local helpers that keep the cursor's three positions moving together.
 */
#include "messages/word_utils.h"

#include "core/log.h"
#include "core/textio.h"
#include "platform/user_input.h"

namespace kest {

std::optional<std::string> messages::commandReply() {
    for (;;) {
        core::logLine(" ** BEGIN LOOP TO PROCESS GetCommand COMMANDS  ");
        auto m = platform::nextCommandBarMessage("GetCommand");
        // An empty message means no answer can come, so the wait ends at once instead of looping
        // forever.
        if (!m) return std::nullopt;
        // STOP and "Command History" clear the field; other messages are ignored.
        if (m->event == platform::BarEvent::Go) return core::fmtA(m->fieldText, 80);
    }
}

std::string GETCOMMAND(int& status) {
    status = 0;
    // The fallback has the same 80-character width that fmtA gives a real reply, so callers always
    // get a full-width field.
    const std::string text = messages::commandReply().value_or(std::string(80, ' '));
    core::logLine("String = " + text);
    return text;
}

// Example: 'C' gives 12 and '7' gives 7. Lower-case letters give 9999, because only 'A'..'Z' are
// mapped.
int messages::digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 9999;
}

void CCHSUB(Word word, std::array<char, 4>& chars, std::array<int, 4>& values) {
    for (int i = 0; i < 4; ++i) {
        chars[size_t(i)] = word.at(i);
        values[size_t(i)] = messages::digitValue(word.at(i));
    }
}

void ICHSUB(int32_t word, std::array<char, 4>& chars, std::array<int, 4>& values) {
    // The integer is turned into a Word and then split exactly as CCHSUB splits a Word.
    CCHSUB(Word(uint32_t(word)), chars, values);
}

// The name starts as the whole word and the suffix is written only on a split, so a word without
// "." or ":" leaves suffix as it was. The search starts at index 1, so a leading "." never splits.
// Example: "AB.C" gives suffix '.' and name "AB  ".
void CMDCHR(Word word, char& suffix, Word& name) {
    name = word;
    for (int i = 1; i < 4; ++i) {
        const char c = word.at(i);
        if (c == '.' || c == ':') {
            suffix = c;
            char b[4];
            for (int k = 0; k < 4; ++k) b[k] = k < i ? word.at(k) : ' ';
            name = Word::fromBytes(b);
            return;
        }
    }
}

namespace {

// Removes the character at the cursor.
void removeAtCursor(FieldCursor& f, std::string& field, int length) {
    const int c = f.cursorColumn;
    // A cursor outside 1..length leaves the field untouched.
    if (c < 1 || c > length) return;
    if (f.fieldMode == 2) {
        if (c == length) {
            field[size_t(c - 1)] = ' ';
            return;
        }
        // In right-justified mode the characters left of the cursor shift right over it. Example:
        // "  123" with the cursor on '2' becomes "   13".
        for (int i = c; i > 1; --i) field[size_t(i - 1)] = field[size_t(i - 2)];
        field[0] = ' ';
        // If the cursor now sits on a blank, it steps right onto the text. Example: "  123" with
        // the cursor on '1' becomes "   23", and the cursor moves to column 4.
        if (field[size_t(c - 1)] == ' ' && c < length) {
            ++f.cursorColumn;
            ++f.editPosition;
            ++f.screenColumn;
        }
    } else {
        // In other modes the characters after the cursor shift left and the last column is
        // blanked. Example: "ABCDE" with the cursor at 2 becomes "ACDE ".
        for (int i = c; i < length; ++i) field[size_t(i - 1)] = field[size_t(i)];
        field[size_t(length - 1)] = ' ';
    }
}

bool atFirstColumn(const FieldCursor& f) { return f.cursorColumn < 2 || f.editPosition <= 0; }

void stepLeft(FieldCursor& f) {
    --f.cursorColumn;
    --f.editPosition;
    --f.screenColumn;
}

}  // namespace

char CSRCNTRL(FieldCursor& f, const std::string& key, std::string& field, int length) {
    // Padding guarantees that indexes up to length-1 exist. Longer fields are kept as they are.
    if (int(field.size()) < length) field.resize(size_t(length), ' ');
    // Outside insert mode BS only moves left, exactly like LA.
    if (key == "BS" && !f.insert) return CSRCNTRL(f, "LA", field, length);
    if (key == "LA") {
        if (atFirstColumn(f)) return '1';
        stepLeft(f);
        return '0';
    }
    if (key == "RA") {
        // The cursor never moves past column `length`.
        if (f.cursorColumn >= length) return '2';
        ++f.cursorColumn;
        ++f.editPosition;
        ++f.screenColumn;
        return '0';
    }
    if (key == "F6") {
        // The screen column goes back by as many columns as the cursor does. Example: cursor 5 at
        // screen column 20 gives cursor 1 at screen column 16.
        f.screenColumn -= f.cursorColumn - 1;
        f.cursorColumn = 1;
        f.editPosition = 1;
        if (f.fieldMode == 2) f.fieldMode = 0;
        for (int i = 0; i < length; ++i) field[size_t(i)] = ' ';
        return '0';
    }
    if (key == "BS") {  // insert mode: step left, then delete
        if (atFirstColumn(f)) return '1';
        stepLeft(f);
        removeAtCursor(f, field, length);
        return '0';
    }
    if (key == "DE") {
        removeAtCursor(f, field, length);
        return '0';
    }
    if (key == "IN") {
        f.insert = !f.insert;
        return '0';
    }
    // An unknown key leaves the cursor alone, although the field may already have been padded
    // above.
    return '3';
}

}  // namespace kest
