// What the program has said to the user that may report a problem: every
// message box of the error or warning kind and every text written on the
// message rows through the error seam (messages::sayError) is noted here,
// with the kind its sayer gave it. Whether such a text makes the command set
// that said it fail is decided by the command layer's table of texts said,
// which reads these notes; the kind given here stands only for a text that
// table does not hold.
#pragma once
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

}  // namespace kest::core
