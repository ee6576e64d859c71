// Text and number utilities of the command words and message texts: numbers
// and positions out of a text (IN2RL), the next token (SUBSTR), comma-
// separated fields (PARSE1, reported by PARSERR), upper-casing (UPRCAS,
// UPRCS1), the report of a failed read (RDERR) and a number text (IN2CHR).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/word.h"

namespace kest {

// Upper-cases "a".."z" only; every other character stays as it is.
void UPRCS1(std::string& text, int n);
void UPRCAS(Word* words, int count);
namespace messages {
char upperChar(char c);
}  // namespace messages

// Reads n (2, 3 or 4) values from the text: plain numbers, or latitudes and
// longitudes written with the direction letters (then the table of counts
// applies: n 2 one of each, 3 one of each and one plain value, 4 two of each).
// The text is upper-cased in place. Returns '0' on success, '1' otherwise;
// values already stored stay on failure.
char IN2RL(std::string& text, int n, float* values);
namespace messages {
// Why IN2RL does not read n values from the text, in a few words ("ABC IS
// NOT A NUMBER", "2 NUMBERS GIVEN, 4 NEEDED", "NONE GIVEN"); empty when it
// reads them.
std::string latLonFault(std::string text, int n);
}  // namespace messages

// Next blank-separated token from start (1-based, in and out) to end (out).
// Status 0 more may follow, 1 last token, 2 no token (end unchanged).
int SUBSTR(std::string& text, int& start, int& end);

// Splits the text's first `length` characters at commas into nf fields of w
// characters. Returns the flag: '0' good, '1' a field cut, '2' too few
// fields, '3' too many, '4' cut and too few, '5' cut and too many. A failure
// is reported through PARSERR.
char PARSE1(std::string_view text, int length, int nf, int w, std::vector<std::string>& fields);
void PARSERR(char flag, std::string_view text);

// The 34-character report of a failed read: file (20), routine (8) and, but
// for end of file (-1), the status as four digits. Logged when tracing.
std::string RDERR(std::string_view routine, std::string_view file, int ioStatus);

namespace messages {
// The number a word of the contour-interval and plot-limit families carries
// (first character "C" interval, "G" lower limit, "L" upper limit), for the
// setting words: "CIN5" 5, "CI+2" 100, "CI-1" 0.1, "CI.5" 0.5, "CI25" 25,
// "C5+3" 5000, "C250" 250, "C-25" -25. A word of the family without a number
// gives the family's default (0, -9.0E31, 9.0E31); nullopt when the word is
// not a number word. ("CINH" and "CINT" are told apart by the caller.)
std::optional<double> familyNumberWord(Word w);
}  // namespace messages

// The value as a right-justified four-character text (last four digits;
// four blanks for 0).
std::string IN2CHR(int value);

}  // namespace kest
