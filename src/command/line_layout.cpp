#include "command/line_layout.h"

#include <array>

namespace kest {

CommandLineWords command::readLineLayout(std::string_view text) {
    CommandLineWords l;
    auto col = [&](int c) { return (c >= 1 && size_t(c) <= text.size()) ? text[size_t(c - 1)] : ' '; };
    for (int k = 1; k <= 16; ++k) {
        char w[4];
        for (int i = 0; i < 4; ++i) w[i] = col(5 * k - 4 + i);
        l.words[size_t(k - 1)] = Word::fromBytes(w);
        l.delims[size_t(k - 1)] = k < 16 ? col(5 * k) : ' ';
    }
    return l;
}

std::string command::lineLayoutText(const CommandLineWords& l) {
    std::string s;
    s.reserve(79);
    for (int k = 0; k < 16; ++k) {
        s += l.words[size_t(k)].str();
        if (k < 15) s.push_back(l.delims[size_t(k)]);
    }
    return s;
}

namespace {
bool isDelimiterChar(char c) { return c == '&' || c == ':' || c == ';' || c == '.' || c == '/'; }
}  // namespace

void CHSTRP(CommandLineWords& line) {
    const Word w1 = line.words[0];
    if (line.delims[0] == '.' || line.delims[0] == ';' || w1.startsWith("TXT") || w1 == Word("TEXT")) return;

    // The 80-character text of the line, word then delimiter for all 16.
    std::string in;
    in.reserve(80);
    for (int k = 0; k < 16; ++k) {
        in += line.words[size_t(k)].str();
        in.push_back(line.delims[size_t(k)]);
    }
    for (char& c : in)
        if (c == ',' || c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}') c = ' ';

    // Scan from the last character to the first, filling the cells from the
    // right: each word ends in the last column of its cell.
    std::array<char, 81> out;  // 1-based columns 1..80
    out.fill(' ');
    int p = 80;
    bool inWord = false;
    for (int i = 80; i >= 1; --i) {
        const char c = in[size_t(i - 1)];
        bool delimiter = isDelimiterChar(c);
        if (c == '.') {
            // A point ends a word only at the start of the line or before a
            // blank or "C" (".CMD"); elsewhere it belongs to a number.
            const char next = i < 80 ? in[size_t(i)] : ' ';
            delimiter = (i == 1) || next == ' ' || next == 'C';
        }
        if (delimiter) {
            p = 5 * (p / 5);
            if (p < 1) break;
            // Two delimiters in one cell ("X;&HGHT"): the "&" that ends a set
            // stays, wherever it stands among them.
            if (out[size_t(p)] != '&') out[size_t(p)] = (c == '/') ? '&' : c;
        } else if (c != ' ') {
            if (p - 1 < 1) break;  // no room left: the rest of the text is dropped
            out[size_t(p - 1)] = c;
            --p;
            inWord = true;
        } else if (inWord) {
            inWord = false;
            p = 5 * (p / 5);
            if (p == 0) break;
        }
    }

    // Compact to the left from the first cell whose word ends in a character.
    int first = 0;
    for (int k = 1; k <= 16; ++k)
        if (out[size_t(5 * k - 1)] != ' ') {
            first = k;
            break;
        }
    std::array<char, 81> packed;
    packed.fill(' ');
    if (first > 0) {
        int from = 5 * first - 4;
        for (int c = from; c <= 80; ++c) packed[size_t(c - from + 1)] = out[size_t(c)];
    }
    for (int k = 1; k <= 16; ++k) {
        line.words[size_t(k - 1)] = Word::fromBytes(&packed[size_t(5 * k - 4)]);
        line.delims[size_t(k - 1)] = packed[size_t(5 * k)];
    }
}

void CLRCMD(Word* words, char* delims, int n) {
    for (int k = 0; k < n; ++k) {
        words[k] = Word();
        delims[k] = ' ';
    }
}

bool command::isExitWord(Word w) {
    static const Word exits[] = {Word("   X"), Word("X   "), Word("   E"), Word("E   "),
                                 Word("END "), Word("EXIT"), Word("   S"), Word("S   "),
                                 Word("   Q"), Word("Q   "), Word("QUIT"), Word("STOP")};
    for (Word e : exits)
        if (w == e) return true;
    return false;
}

}  // namespace kest
