// What the program has said to the user that may report a problem: every
// message box of the error or warning kind and every text written on the
// message rows through the error seam (messages::sayError) is noted here,
// with the kind its sayer gave it. Whether such a text makes the command set
// that said it fail is decided by the command layer's table of texts said,
// which reads these notes; the kind given here stands only for a text that
// table does not hold.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kest::core {

enum class SaidAs { Error, Notice };

struct SaidText {
    std::string text;  // trimmed, line breaks as blanks
    SaidAs as = SaidAs::Error;
};

// Notes one text said (trimmed, its line breaks taken as blanks).
void noteSaid(std::string_view text, SaidAs as);
// Notes one text said as an error.
void noteErrorSaid(std::string_view text);
// How many texts have been said since the start.
int errorsSaid();
// The text said as the count-th (from 0); an empty text of the error kind
// when it is no longer kept (a long run keeps only the latest ones) or has
// not been said.
SaidText saidText(int count);
// The first text said from the count on, whatever its kind; empty when none.
std::string errorSaidAfter(int count);

// Decides, as a text is said, whether it is an error: the command layer's
// table of texts said does (command/said_texts.h), bound by the program at
// start-up. Unbound, the kind the sayer gave stands.
class SaidKinds {
  public:
    virtual ~SaidKinds() = default;
    virtual SaidAs kindOf(const SaidText& said) const = 0;
};
void bindSaidKinds(const SaidKinds* kinds);

// The first error said from the count on, or none when only notices (or
// nothing) were said since. The errors are told apart as they are said, so
// that a set that says many texts is still decided by what it said: a long
// run keeps the latest errors, and an error said since the count is always
// found (the first one kept).
std::optional<std::string> firstErrorSaidFrom(int count);

}  // namespace kest::core
