#include "command/command_line.h"
#include "maps/state.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <vector>

#include "command/alias.h"
#include "command/file_words.h"
#include "command/history.h"
#include "command/interfaces.h"
#include "command/line_layout.h"
#include "command/macro_files.h"
#include "command/said_texts.h"
#include "command/set_outcome.h"
#include "command/setting_words.h"
#include "command/spec_line.h"
#include "command/state.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/said.h"
#include "core/textio.h"
#include "graphics/state.h"
#include "griddata/grid_dump.h"
#include "griddata/state.h"
#include "messages/message_rows.h"
#include "messages/text_utils.h"
#include "messages/word_utils.h"
#include "output/page_recording.h"
#include "output/print_screen.h"
#include "output/state.h"
#include "planview/state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/names.h"
#include "platform/user_input.h"
#include "settings/graphics_parameters.h"
#include "thermo/state.h"

namespace kest {
namespace {

// The name of "NAMEOFMACRO." or "NAMEOFMACRO:" typed first on a line, when
// it is longer than a word (letters and digits only); empty otherwise.
std::string longMacroName(const std::string& line) {
    const std::string t = core::trim(line);
    const std::string first = t.substr(0, t.find(' '));
    if (first.size() < 6 || (first.back() != '.' && first.back() != ':')) return {};
    std::string name = first.substr(0, first.size() - 1);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return {};
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// A contour interval typed longer than a word ("C999999"): broken into
// words it would be taken for a field; or shorter ("C20"): its number would
// be lost, as a word of the family reads its number up to its fourth
// character. The word, or empty when none.
std::string longIntervalWord(const std::string& line) {
    size_t start = 0;
    bool setStart = true;  // the next word begins a set
    bool textSet = false;  // the words of a set of text or help, or the picture name of SAVS, read as typed
    while (start < line.size()) {
        const size_t from = line.find_first_not_of(' ', start);
        if (from == std::string::npos) break;
        if (line[from] == '&' || line[from] == '/') {
            setStart = true;
            textSet = false;
            start = from + 1;
            continue;
        }
        size_t to = line.find_first_of(" &/", from);
        if (to == std::string::npos) to = line.size();
        const std::string w = line.substr(from, to - from);
        start = to;
        if (setStart) {
            const std::string u = core::upper(w);
            textSet = u == "TEXT" || u == "HELP" || u == "TUTR" || u == "HLPX" || u == "HLP=" ||
                      u == "HLPC" || u == "????" || u == "?" || u.rfind("TXT", 0) == 0 ||
                      u.rfind("LTX", 0) == 0 || u == "SAVS" ||
                      // the section lists take a list name ("XLVL L7")
                      u == "XLVL" || u == "ULVL" || u == "THRS" || u == "UTIM";
            setStart = false;
        }
        if (textSet) continue;
        if (w.size() > 4 && (w[0] == 'C' || w[0] == 'c') &&
            w.find_first_not_of("0123456789.+-", 1) == std::string::npos)
            return w;
        if (w.size() >= 2 && w.size() <= 3 && (w[0] == 'C' || w[0] == 'c') &&
            w.find_first_not_of("0123456789", 1) == std::string::npos)
            return w;
        // A lower or upper limit is written as an interval is, in four
        // characters ("G020", "L-30"): "G20" would lose its number.
        if (w.size() >= 2 && w.size() <= 3 && std::string_view("GgLl").find(w[0]) != std::string_view::npos &&
            w.find_first_not_of("0123456789", w[1] == '-' ? 2 : 1) == std::string::npos && w.back() != '-')
            return w;
    }
    return {};
}

}  // namespace
namespace {

// Where a step of the call goes on: the next member or pass, the pause
// between macro lines, or one of the closing steps.
enum class Next { Member, Pause, End, Prompt, Finish };

// The macro file of one call, read whole when it is opened.
struct MacroFile {
    bool open = false;
    std::filesystem::path path;
    std::vector<std::string> lines;
    size_t next = 0;  // index of the next line to read
};

bool isTextWord(Word w) { return w.startsWith("TXT") || w.startsWith("LTX"); }

// Whether the line holds its first word alone.
bool onlyWordOfLine(const CommandLineWords& l) {
    return std::all_of(l.words.begin() + 1, l.words.end(), [](Word w) { return w.isBlank(); });
}

// Lines refused before their words are read, typed or in a macro alike: the
// explanation (empty when the line is not refused) and the status the line
// ends with. A contour interval longer than a word, broken into words, would
// be taken for a field (status 2).
std::string intervalRefusal(const std::string& line, Word first, int& status) {
    const std::string word = isTextWord(first) ? std::string() : longIntervalWord(line);
    if (word.empty()) return {};
    status = 2;
    const char kind = char(std::toupper(static_cast<unsigned char>(word[0])));
    if (word.size() < 4 && kind != 'C') {
        // A limit: its number in the three characters after its letter.
        const bool minus = word[1] == '-';
        const std::string digits = word.substr(minus ? 2 : 1);
        const std::string written = std::string(1, kind) + (minus ? "-" : "") +
                                    std::string(size_t(minus ? 2 : 3) - digits.size(), '0') + digits;
        return std::string(kind == 'G' ? " LOWER" : " UPPER") + " LIMIT " + core::upper(word) +
               " IS UNUSABLE: A LIMIT HAS 4 CHARACTERS (" + written + " FOR " + (minus ? "-" : "") +
               std::to_string(std::stoi(digits)) + ")";
    }
    if (word.size() < 4) {
        const std::string digits = word.substr(1);
        return " CONTOUR INTERVAL " + core::upper(word) + " IS UNUSABLE: AN INTERVAL HAS 4 CHARACTERS (C" +
               std::string(3 - digits.size(), '0') + digits + " FOR " + std::to_string(std::stoi(digits)) + ")";
    }
    return " CONTOUR INTERVAL " + word + " IS UNUSABLE: A WORD HOLDS 4 CHARACTERS (C250, C5+3 FOR 5000)";
}

// "OPEN" followed by other sets ("OPEN SAMPLE.QAV&HGHT 500"): the rest of
// the line would be taken for the file's name. Refused, saying where the
// sets go (status 2).
std::string openWithSetsRefusal(const std::string& line, int& status) {
    const std::string t = core::trim(line);
    const size_t at = t.find('&');
    if (at == std::string::npos || at < 4) return {};
    const std::string rest = core::trim(t.substr(at + 1));
    status = 2;
    return " OPEN " + core::trim(t.substr(4, at - 4)) + " REFUSED: OPEN STANDS ON A LINE OF ITS OWN" +
           (rest.empty() ? std::string() : " (" + rest + " ON THE NEXT LINE)");
}

// A macro call of a blank name (" .", "  :"): blanks before the dot name no
// file, and the line would run nothing and say nothing. Refused (status 10).
std::string blankMacroNameRefusal(const std::string& line, int& status) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || at == 0 || (line[at] != '.' && line[at] != ':')) return {};
    status = 10;
    return " NO MACRO NAMED: BLANKS BEFORE THE " + std::string(line[at] == '.' ? "DOT" : "COLON") +
           " NAME NO MACRO (WRITE S500.)";
}

// A macro name longer than a word would be cut into words and taken for a
// field: say which file it names instead (status 10).
std::string macroNameRefusal(const std::string& line, int& status) {
    const std::string longName = longMacroName(line);
    if (longName.empty()) return {};
    const std::string file = "MACROS\\" + longName + ".CMD";
    status = 10;
    return platform::fileExists(core::mapPath(file))
               ? " MACRO NAME " + longName + " IS LONGER THAN 4 CHARACTERS: " + file + " CANNOT BE RUN"
               : " MACRO FILE " + file + " NOT FOUND (A MACRO NAME HAS 1 TO 4 CHARACTERS)";
}

// A line of one word that names a macro of the MACROS folder, typed without
// the dot that runs it, where the word reads as a level ("S500", "Z500"):
// it would only set the level and draw nothing. Refused, saying how the
// macro runs (status 10). A word that names a field is left to draw it.
std::string macroWithoutDotRefusal(const std::string& line, int& status) {
    const std::string t = core::upper(core::trim(line));
    if (t.empty() || t.size() > 4 || t.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos)
        return {};
    const std::string w = std::string(4 - t.size(), ' ') + t;
    auto digit = [&](size_t i) { return w[i] >= '0' && w[i] <= '9'; };
    const bool level = (std::string_view(" 01ISBLZMHUY").find(w[0]) != std::string_view::npos && w[1] != 'F' &&
                        digit(2) && digit(3)) ||
                       ((w[3] == 'M' || w[3] == 'Z' || w[3] == 'U') && digit(2) && (digit(0) || w[0] == ' ') &&
                        (digit(1) || w[1] == ' '));
    if (!level || !platform::fileExists(core::mapPath(CMDFNAM(Word(t))))) return {};
    status = 10;
    return " " + t + " IS TAKEN AS A LEVEL: THE MACRO " + CMDFNAM(Word(t)) + " RUNS WITH ITS DOT (" + t + ".)";
}

// A line longer than the program reads (79 characters), or of more words
// than a line holds (16): the rest would be cut off in silence, and a word
// cut in two would be taken for another. Refused, naming the limit
// (status 2). Text words keep their text as typed and are not counted. A
// typed line is put into a macro; a macro's line is split into two lines.
std::string lineLengthRefusal(const std::string& line, Word first, int& status, bool inMacro = false) {
    const char* const remedy = inMacro ? " (PUT ITS SETS ON TWO LINES)" : " (USE A MACRO)";
    const std::string t = core::trimRight(line);
    if (t.size() > 79) {
        status = 2;
        return " LINE OF " + std::to_string(t.size()) +
               " CHARACTERS REFUSED: A LINE HOLDS AT MOST 79" + remedy;
    }
    if (isTextWord(first) || first == Word("TEXT")) return {};
    int words = 0;
    bool inWord = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        bool separator = c == ' ' || c == '&' || c == ':' || c == ';' || c == '/' || c == ',' || c == '(' ||
                         c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
        // A point ends a word only before a blank or at the end of the line;
        // elsewhere it belongs to a number.
        if (c == '.') separator = i == 0 || i + 1 == t.size() || t[i + 1] == ' ';
        if (separator) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    if (words <= 16) return {};
    status = 2;
    return " LINE OF " + std::to_string(words) +
           " WORDS REFUSED: A LINE HOLDS AT MOST 16 WORDS" + remedy;
}

// A sounding, hodograph or profile line while a page is recorded ("SAVE
// WX1", then "SKEW LAT35.00N LON97.50W", then "ENDS"): a page records the pen
// of a plan view, and the page would be closed holding nothing of it.
// Refused as on the line of the page (status 2); the printer and menu pages
// that record every picture take no part.
std::string pageRecordingRefusal(Word first, int& status) {
    const auto& pages = outputState().pages;
    if (pages.PageRecordingSwitch != 1 || !first.isOneOf({"SKEW", "STUV", "TEPH", "HODO", "BUFK"})) return {};
    const std::string name = core::trim(pages.CurrentPageName);
    if (name == "&PRT" || name == "MENU") return {};
    status = 2;
    return " " + core::trim(first.str()) + " REFUSED: PAGE " + name + " IS OPEN: A PAGE DOES NOT RECORD " +
           core::trim(first.str()) + " (ENDS FIRST)";
}

// A set of a contour style alone, or with its colour scheme ("CTFC CFCX"):
// the style holds for its own set only, so the set would draw nothing and
// say nothing. Refused, saying where the style goes.
std::string styleAloneRefusal(const CommandSet& set) {
    struct Style {
        const char* word;
        const char* scheme;  // prefix of the scheme word it takes
    };
    static constexpr Style kStyles[] = {
        {"CTLN", nullptr}, {"CTLG", "CLN"}, {"CTFP", "CFP"}, {"CTFC", "CFC"}, {"CTFG", "CFG"}};
    if (set.count < 1 || set.count > 2) return {};
    for (const Style& s : kStyles) {
        if (set.words[0] != Word(s.word)) continue;
        if (set.count == 2 && !(s.scheme && set.words[1].first3(s.scheme))) return {};
        const std::string word = core::trim(set.words[0].str());
        return " " + word + " REFUSED: NO FIELD TO DRAW (" + word +
               (s.scheme ? " " + std::string(s.scheme) + "X" : std::string()) + " TEMP 850)";
    }
    return {};
}

// A page name longer than a word ("SAVE ABCDE"): broken into words it would
// record a page of another name. Refused with the reason (status 2).
std::string pageNameRefusal(const std::string& line, int& status) {
    const std::string t = core::upper(core::trim(line));
    const size_t end1 = t.find_first_of(" &");
    if (end1 == std::string::npos || t[end1] != ' ') return {};
    const std::string first = t.substr(0, end1);
    if (first != "SAVE" && first != "SAVM") return {};
    const size_t from = t.find_first_not_of(' ', end1);
    if (from == std::string::npos) return {};
    const std::string name = t.substr(from, t.find_first_of(" &", from) - from);
    // "/" separates sets: "SAVE A/B HGHT 500" would save page A and take
    // "B HGHT 500" for a set of its own.
    if (name.find('/') != std::string::npos) {
        status = 2;
        return " PAGE NAME " + name + " REFUSED: / SEPARATES SETS, A PAGE NAME HAS 1 TO 4 CHARACTERS";
    }
    if (name.size() <= 4) {
        // A point word after the page name ("SAVE WX1 SKEW LAT35.00N
        // LON100.00W") reads its point only first on its line, and a page
        // records the pen of a plan view, not a sounding or a profile file.
        const size_t at = t.find_first_not_of(' ', from + name.size());
        const std::string next =
            at == std::string::npos ? std::string() : t.substr(at, t.find_first_of(" &", at) - at);
        if (next == "SKEW" || next == "STUV" || next == "TEPH" || next == "HODO" || next == "BUFK") {
            status = 2;
            return " " + first + " " + name + " REFUSED: A PAGE DOES NOT RECORD " + next +
                   " (SAVS NAME SAVES ITS PICTURE)";
        }
        if (next == "TRAJ") {
            status = 2;
            return " " + first + " " + name + " REFUSED: TRAJ STANDS FIRST ON A LINE (" + first + " " + name +
                   " ON ONE BEFORE)";
        }
        return {};
    }
    status = 2;
    return " PAGE NAME " + name + " IS LONGER THAN 4 CHARACTERS: NO PAGE IS SAVED";
}

// A picture name after "SAVS" that names a folder ("SAVS ../../ESCP",
// "SAVS A/B"): "/" would split it into sets taken for fields, and a picture
// goes to the picture folder only. Refused with the reason (status 2).
std::string pictureNameRefusal(const std::string& line, int& status) {
    const std::string t = core::upper(line);
    for (size_t from = 0; from < t.size();) {
        size_t end = t.find('&', from);
        if (end == std::string::npos) end = t.size();
        const std::string set = core::trim(t.substr(from, end - from));
        from = end + 1;
        if (set.rfind("SAVS ", 0) != 0) continue;
        const std::string name = core::trim(set.substr(5));
        if (name.find_first_of("/\\") == std::string::npos) continue;
        status = 2;
        return " PICTURE NAME " + name + " REFUSED: A PICTURE NAME HOLDS NO FOLDER, NO / OR \\";
    }
    return {};
}

// The words whose set is read as text, its delimiters with its words,
// wherever the set stands: the point words ("LAT35.00N", "LON100.00W",
// "X35Y41", "STIDKOUN" read whole), a picture name, a grid definition.
const std::initializer_list<const char*> kSetsReadAsText = {"SKEW", "STUV", "TEPH", "HODO",
                                                            "BUFK", "TRAJ", "SAVS", "DCMP"};
// The words whose line keeps its text as typed when they stand first on it
// (a file name, a map background, the numbers of an area or a section):
// in a later set the reformatting runs their long words on as any other.
const std::initializer_list<const char*> kLinesKeptAsTyped = {"BSMP", "TSCH", "XSCH", "TSCI", "XSCI",
                                                              "TSCT", "XSCT", "OPEN", "AREA"};

// A word longer than a cell holds ("F00024", "HGHT500", "TEMPERATURE"): the
// reformatting runs it on into the cells to its left, where it is read as
// other words (hour 0 for F00024) or cut. Refused, naming the word (status
// 2). Not looked at: a set read as text, a line the reformatting leaves as
// typed (one kept as typed, a macro or page call, text) and the macro's own
// "STOP COMMAND".
std::string longWordRefusal(const std::string& line, const CommandLineWords& l, int& status) {
    const Word first = l.words[0];
    if (isTextWord(first) || first.isOneOf({"TEXT", "TUTR", "STOP"}) || first.isOneOf(kLinesKeptAsTyped) ||
        l.delims[0] == '.' || l.delims[0] == ';' || l.delims[0] == ':' || !longMacroName(line).empty())
        return {};
    const std::string t = core::upper(core::trimRight(line));
    // The words of each set, split as the reformatting splits them.
    std::vector<std::vector<std::string>> sets(1);
    std::string word;
    auto endWord = [&] {
        if (!word.empty()) sets.back().push_back(word);
        word.clear();
    };
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == ' ' || c == ',' || c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}') {
            endWord();
        } else if (c == '&' || c == '/') {
            endWord();
            sets.emplace_back();
        } else if (c == ':' || c == ';' ||
                   (c == '.' && (i == 0 || i + 1 == t.size() || t[i + 1] == ' ' || t[i + 1] == 'C'))) {
            endWord();
        } else {
            word.push_back(c);
        }
    }
    endWord();
    for (const auto& set : sets) {
        if (set.empty() || (set[0].size() <= 4 && Word(set[0]).isOneOf(kSetsReadAsText))) continue;
        for (const std::string& w : set) {
            if (w.size() <= 4) continue;
            status = 2;
            const bool keptFirst = set[0].size() <= 4 && Word(set[0]).isOneOf(kLinesKeptAsTyped);
            return " WORD " + w + " IS UNUSABLE: " +
                   (keptFirst ? set[0] + " TAKES IT ONLY FIRST ON ITS LINE" : "A WORD HAS AT MOST 4 CHARACTERS");
        }
    }
    return {};
}

// Whether the line is "OPEN" with a path that has its folder: the path
// names a file of the file system, whose case counts.
bool opensAPath(const CommandLineWords& l) {
    if (l.words[0] != Word("OPEN")) return false;
    return command::lineLayoutText(l).find('/') != std::string::npos;
}

// A line kept as typed whose first set is followed by others ("AREA 40.00
// -100.00 30.00&HGHT 500"): the first set keeps its text, the "&" that ends
// it goes into the next delimiter cell, and the later sets are laid out into
// words as those of any other line. False when they do not fit on the line.
bool layOutLaterSets(CommandLineWords& l, const std::string& typed) {
    const size_t end = typed.find_first_of("&/");
    if (end == std::string::npos) return true;
    const std::string first = core::trimRight(typed.substr(0, end));
    const size_t column = (first.size() / 5 + 1) * 5;  // the delimiter cell after the first set
    if (column > 75) return false;
    CommandLineWords out = command::readLineLayout(first + std::string(column - 1 - first.size(), ' ') + "&");
    UPRCAS(out.words.data(), 16);
    CommandLineWords rest = command::readLineLayout(core::upper(typed.substr(end + 1)));
    CHSTRP(rest);
    const size_t cells = column / 5;
    for (size_t k = 0; k < 16; ++k) {
        if (k + cells < 16) {
            out.words[k + cells] = rest.words[k];
            out.delims[k + cells] = k + cells < 15 ? rest.delims[k] : ' ';
        } else if (!rest.words[k].isBlank()) {
            return false;
        }
    }
    out.delims[cells - 1] = '&';
    l = out;
    return true;
}

void upperCaseLine(CommandLineWords& l) {
    UPRCAS(l.words.data(), 1);
    if (isTextWord(l.words[0]) || opensAPath(l)) return;
    UPRCAS(l.words.data(), 16);
    for (int k = 0; k < 15; ++k) l.delims[size_t(k)] = messages::upperChar(l.delims[size_t(k)]);
}

}  // namespace

std::string command::typedLineInUpperCase(const std::string& line) {
    std::string upper = line;
    UPRCS1(upper, int(upper.size()));
    const size_t from = upper.find_first_not_of(' ');
    if (from == std::string::npos || upper.compare(from, 5, "OPEN ") != 0) return upper;
    if (line.find('/', from + 5) == std::string::npos) return upper;
    return upper.substr(0, from + 5) + line.substr(from + 5);
}

namespace {

// The ensemble word of the line: 1 "EAVG", 2 "EVAR", 3 "ESTD" (the last one
// wins), 0 when there is none.
int ensembleWord(const CommandLineWords& l) {
    int mode = 0;
    for (Word w : l.words) {
        if (w == Word("EAVG"))
            mode = 1;
        else if (w == Word("EVAR"))
            mode = 2;
        else if (w == Word("ESTD"))
            mode = 3;
    }
    return mode;
}

// An integer with blanks ignored.
bool readIntegerIgnoringBlanks(const std::string& text, int& v) {
    std::string t;
    for (char c : text)
        if (c != ' ') t.push_back(c);
    if (t.empty()) return false;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size() || t.size() > 9) return false;
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return false;
    v = std::stoi(t);
    return true;
}

class LineProcessor {
  public:
    LineProcessor(std::vector<float>& stack, int& nx, int& ny, std::string& line, int& status)
        : stack_(stack), nx_(nx), ny_(ny), commandLine_(line), status_(status) {}

    void run() {
        Next n = start();
        if (n == Next::End) n = Next::Prompt;  // step 13: the macro closes in finish()
        if (n == Next::Prompt) prompt();
        finish();
    }

  private:
    CommandState& cmd() { return commandState(); }
    CommandProcessorState& p() { return commandState().processor; }
    CommandLineWords& L() { return commandState().processor.line; }

    Next start() {
        // 1. Entry.
        for (auto& g : acc_.grids) g.assign(size_t(std::max(nx_, 0)) * size_t(std::max(ny_, 0)), 0.0f);
        p().CommandWord = Word("CMND");
        if (status_ != 0) TWAIT(-1);
        status_ = 0;
        p().AnimationKind = 0;
        p().HistoryRecallCounter = 0;
        p().EnsembleActiveFlag = 0;
        p().EnsembleLastMemberFlag = -1;
        p().failedSets.clear();
        thermoState().parcelSettings.ParcelChoice = 1;
        thermoState().parcelSettings.VirtualTemperatureCorrection = 0;
        command::resetSettingsForNewLine();
        SETGRAPHICSPARMS();
        core::logLine(" ** DUFELMAR32 - BEGIN LOOP TO PROCESS COMMANDS  ");

        // 2. Read the line; a tab separates words as a blank does.
        std::replace(commandLine_.begin(), commandLine_.end(), '\t', ' ');
        L() = command::readLineLayout(commandLine_);
        typedLine_ = commandLine_;
        core::logLine(command::lineLayoutText(L()));
        p().CommandArgumentText = core::fmtA(commandLine_, 90);
        core::logLine("COMMAND MODE");
        BLQAVLN(0);
        if (p().CommandCallCount == 2) {
            WTQAVLN(1, "INPUT 4 CHARACTER COMMANDS AND DELIMITERS,  MENU,  OR  EXIT ");
            BLQAVLN(0);
        }
        ++p().CommandCallCount;

        // 3. Prefix characters, from the second call of the run on.
        if (p().CommandCallCount >= 2) {
            const char c = L().words[0].at(0);
            if (c == '.') {
                L().words[0] = Word("!!!!");
                L().delims[0] = '.';
            } else if (c == '<' || c == '^' || c == '>') {
                L().words[0] = p().LastMacroWord;
                L().delims[0] = '.';
                p().PrefixCode = c == '<' ? 1 : c == '^' ? 2 : 3;
                if (mapsState().sectionAndDisplayState.TimeSectionMode > 1) p().PrefixCode = 0;
            } else {
                p().PrefixCode = 0;
            }
        }

        // 4. Upper case; 5. exit words.
        upperCaseLine(L());
        const Word w1 = L().words[0];
        if (command::isExitWord(w1)) return Next::Prompt;

        // 6. The journal takes the line as handed in, before the
        // reformatting, once it is known to run: a line refused for its form
        // is not journalled. 7. Reformat free typing. The section words keep
        // their numbers as typed, as they do in a macro: broken into
        // four-character words, "XSCI  45.00  100.50" would lose its end
        // points.
        const CommandLineWords handedIn = L();
        std::string lineRefusal = lineLengthRefusal(commandLine_, w1, status_);
        if (!lineRefusal.empty()) {
            // Kept whole in the history, to be recalled and shortened.
            p().lineKeptToMend = true;
            command::keepInHistory(core::trimRight(commandLine_));
        }
        if (lineRefusal.empty()) lineRefusal = blankMacroNameRefusal(commandLine_, status_);
        if (lineRefusal.empty() && w1 == Word("OPEN")) lineRefusal = openWithSetsRefusal(commandLine_, status_);
        if (lineRefusal.empty()) lineRefusal = intervalRefusal(commandLine_, w1, status_);
        if (lineRefusal.empty()) lineRefusal = pageNameRefusal(commandLine_, status_);
        if (lineRefusal.empty()) lineRefusal = pictureNameRefusal(commandLine_, status_);
        if (lineRefusal.empty()) lineRefusal = longWordRefusal(commandLine_, L(), status_);
        if (lineRefusal.empty()) lineRefusal = pageRecordingRefusal(w1, status_);
        if (lineRefusal.empty() && L().delims[0] != ':' && L().delims[0] != '.')
            lineRefusal = macroWithoutDotRefusal(commandLine_, status_);
        if (const std::string& text = lineRefusal; !text.empty()) {
            core::logLine(text);
            command::refuseLine(commandLine_, text);
            return Next::End;
        }
        if (L().delims[0] != ':' && L().delims[0] != '.' && !isTextWord(w1) &&
            !w1.isOneOf({"BSMP", "TSCH", "XSCH", "TSCI", "XSCI", "TSCT", "XSCT", "OPEN", "AREA"}))
            CHSTRP(L());
        if (w1 == Word("AREA") && !layOutLaterSets(L(), commandLine_)) {
            status_ = 2;
            const std::string text =
                " SETS AFTER AREA DO NOT FIT ON ITS LINE: PUT THEM ON A LINE OF THEIR OWN";
            core::logLine(text);
            command::refuseLine(commandLine_, text);
            // Kept as typed in the history and the bar, to be split.
            p().lineKeptToMend = true;
            command::keepInHistory(core::trimRight(commandLine_));
            return Next::End;
        }
        if (const std::string text = macroNameRefusal(commandLine_, status_); !text.empty()) {
            core::logLine(text);
            command::refuseLine(commandLine_, text);
            return Next::End;
        }
        command::journalCommandLine(handedIn);

        // 8. History.
        if (int st = LSTCMD(L(), 1); st != 0) {
            status_ = st;
            return Next::End;
        }

        // 9. Macro start.
        int& lineRepeatCount = lineRepeatCount_;
        lineRepeatCount = 1;
        p().MacroModeFlag = 0;
        const Word word2 = L().words[1];
        if (word2 == Word("CMD ") || word2 == Word(" CMD") || L().delims[0] == ':' || L().delims[0] == '.') {
            p().MacroDelimiter = L().delims[0] == ' ' ? '.' : L().delims[0];
            p().MacroModeFlag = 1;
            const Word macroWord = L().words[0];
            const std::string name = CMDFNAM(macroWord);
            core::logLine(" OPENING COMMAND FILE " + name);
            status_ = 10;
            // The macro word must name a file of the MACROS folder; a macro
            // that cannot be run says which file was looked for.
            if (!platform::isPlainName(macroWord.str())) {
                const std::string text = " MACRO NAME " + macroWord.str() + " IS NOT A FILE NAME";
                core::logLine(text);
                command::refuseLine(commandLine_, text);
                return Next::End;
            }
            macro_.path = core::mapPath(name);
            if (!command::readMacroLines(macro_.path, macro_.lines)) {
                // A line that begins with "." runs the macro "!!!!": said
                // so, as nobody typed that name.
                const std::string text =
                    macroWord == Word("!!!!")
                        ? " NO MACRO NAMED: A LINE STARTING WITH . RUNS " + name + " (WRITE S500.)"
                        : " MACRO FILE " + name + " NOT FOUND";
                core::logLine(text + " (" + macro_.path.string() + ")");
                command::refuseLine(commandLine_, text);
                return Next::End;
            }
            // A file whose lines end with CR alone (an old Macintosh editor's)
            // reads as one line with its lines run together: refused, saying so.
            if (std::any_of(macro_.lines.begin(), macro_.lines.end(),
                            [](const std::string& l) { return l.find('\r') != std::string::npos; })) {
                const std::string text = " MACRO FILE " + name +
                                         " REFUSED: ITS LINES END WITH CR ALONE (SAVE WITH LF ENDS)";
                core::logLine(text);
                command::refuseLine(commandLine_, text);
                macro_ = MacroFile();
                return Next::End;
            }
            macro_.open = true;
            status_ = 0;
            if (!macro_.lines.empty()) {
                CommandLineWords first = command::readLineLayout(macro_.lines[0]);
                UPRCAS(first.words.data(), 1);
                if (first.words[0] == Word("ANIM"))
                    p().AnimationKind = 1;
                else if (first.words[0] == Word("ANMA"))
                    p().AnimationKind = 2;
                else if (first.words[0] == Word("ANFA"))
                    p().AnimationKind = 3;
            }
            p().LastMacroWord = macroWord;
            auto& fh = griddataState().fieldSelection.ForecastHour;
            const auto& rt = p().RepeatTimes;
            if (p().PrefixCode == 1) {
                fh -= rt[2];
                if (fh < rt[0]) fh = rt[1];
            } else if (p().PrefixCode == 3) {
                fh += rt[2];
                if (fh > rt[1]) fh = rt[0];
            }
            p().forecastHourCopy = fh;
            lineRepeatCount = 9999;
        }

        // 10. Animation. ANMA and ANFA start a macro of frames: a typed line
        // that holds one is refused, naming it, with the form a typed line
        // takes.
        if (!macro_.open && !isTextWord(L().words[0]))
            for (Word w : L().words)
                if (w.isOneOf({"ANMA", "ANFA"})) {
                    const std::string text = " NO ANIMATION BUILT: " + core::trim(w.str()) +
                                             " STARTS A MACRO; TYPED, WRITE HGHT 500&ANIM";
                    core::logLine(text);
                    command::refuseLine(commandLine_, text);
                    return Next::End;
                }
        for (Word w : L().words)
            if (w == Word("ANIM")) p().AnimationKind = 1;
        if (p().AnimationKind >= 1 && p().AnimationKind <= 3) {
            const command::SetStart started = command::setStarts();
            status_ = command::animations().animate(stack_, L(), nx_, ny_, p().MacroModeFlag,
                                                    p().AnimationKind, acc_, lineRepeatCount, macro_.path);
            decideByStatus(started, core::trim(commandLine_));
            return Next::End;  // as after any line: the prompt follows
        }

        // 11. Line loop.
        noPause_ = 0;
        bool ensembleRan = false;
        // A macro takes one pass a line and runs to its end of file, however
        // long it is.
        const int passes =
            macro_.open ? int(std::clamp<size_t>(macro_.lines.size(), 1, size_t(INT_MAX))) : lineRepeatCount;
        for (int pass = 1; pass <= passes; ++pass) {
            core::logLine("DUFELMAR32: DO THE LOOP ");
            p().evaluatorPassFlags = {0, 0};
            if (macro_.open) {
                if (macro_.next >= macro_.lines.size()) return Next::End;
                const std::string& raw = macro_.lines[macro_.next++];
                typedLine_ = raw;
                command::windowPanels().macroLineStarts(raw);
                L() = command::readLineLayout(raw);
                UPRCAS(L().words.data(), 1);
                if (L().words[0] == Word("OPEN")) {
                    // A macro cannot open a grid file: the macro ends here,
                    // and says so, so that its remaining lines are not
                    // taken for done.
                    const std::string text = " MACRO ENDED AT OPEN (LINE " + std::to_string(macro_.next) +
                                             "): A MACRO CANNOT OPEN A GRID FILE";
                    core::logLine(command::lineLayoutText(L()));
                    core::logLine(text);
                    command::refuseLine(core::trim(raw), text);
                    return Next::End;
                }
                // A line refused as a typed one would be says so in the same
                // words; the macro goes on with its next line.
                std::string refused = lineLengthRefusal(raw, L().words[0], status_, true);
                if (refused.empty()) refused = intervalRefusal(raw, L().words[0], status_);
                if (refused.empty()) refused = macroNameRefusal(raw, status_);
                if (refused.empty()) refused = pageNameRefusal(raw, status_);
                if (refused.empty()) refused = pictureNameRefusal(raw, status_);
                if (refused.empty()) refused = longWordRefusal(raw, L(), status_);
                if (refused.empty()) refused = pageRecordingRefusal(L().words[0], status_);
                if (refused.empty() && L().delims[0] != ':' && L().delims[0] != '.')
                    refused = macroWithoutDotRefusal(raw, status_);
                if (refused.empty()) refused = macroCallRefusal(L(), macro_, status_);
                if (!refused.empty()) {
                    core::logLine(command::lineLayoutText(L()));
                    core::logLine(refused);
                    command::refuseLine(core::trim(raw), refused);
                    if (Next q = pause(pass, passes); q != Next::Member) return q;
                    continue;
                }
                if (!isTextWord(L().words[0])) {
                    upperCaseLine(L());
                    if (!L().words[0].isOneOf(
                            {"TSCH", "XSCH", "TSCI", "XSCI", "TSCT", "XSCT", "AREA", "BSMP"}))
                        CHSTRP(L());
                    if (L().words[0] == Word("AREA") && !layOutLaterSets(L(), raw)) {
                        status_ = 2;
                        const std::string text =
                            " SETS AFTER AREA DO NOT FIT ON ITS LINE: PUT THEM ON A LINE OF THEIR OWN";
                        core::logLine(text);
                        command::refuseLine(core::trim(raw), text);
                        if (Next q = pause(pass, passes); q != Next::Member) return q;
                        continue;
                    }
                }
                // A section or an area is set up, not drawn: there is
                // nothing to overlay, and its text runs to the end of its line.
                if (p().MacroDelimiter == ':' && L().words[0] != Word("LOOP") &&
                    !L().words[0].isOneOf(kLinesKeptAsTyped)) {
                    for (int k = 16; k >= 1; --k)
                        if (!L().words[size_t(k - 1)].isBlank()) {
                            L().delims[size_t(k - 1)] = '&';
                            break;
                        }
                }
            }

            // A macro line that holds "ANIM" is animated as the same line
            // typed would be; one that cannot be says why and fails.
            if (macro_.open && !isTextWord(L().words[0]) && !L().words[0].isOneOf({"TEXT", "TUTR"}) &&
                std::find(L().words.begin(), L().words.end(), Word("ANIM")) != L().words.end()) {
                const command::SetStart started = command::setStarts();
                status_ = command::animations().animate(stack_, L(), nx_, ny_, 0, 1, acc_, 1, macro_.path);
                decideByStatus(started, core::trim(command::lineLayoutText(L())));
                if (Next q = pause(pass, passes); q != Next::Member) return q;
                continue;
            }

            // 11.3 Ensemble words.
            p().EnsembleMode = ensembleWord(L());
            p().EnsembleMemberCount = 1;
            p().EnsembleActiveFlag = 0;
            const bool lineHasEnsemble = p().EnsembleMode > 0;
            if (lineHasEnsemble) {
                ensembleRan = true;
                p().EnsembleActiveFlag = -1;
                p().EnsembleLastMemberFlag = 0;
                for (auto& g : acc_.grids) std::fill(g.begin(), g.end(), 0.0f);
                p().EnsembleMemberCount = command::gridFiles().view().OpenFileCount;
            }
            if (pass == 1 || !lineHasEnsemble)
                p().SavedFileNumber = command::gridFiles().view().CurrentFileNumber;

            // 11.4 Member loop.
            ensembleRefused_ = false;
            for (int k = 1; k <= p().EnsembleMemberCount; ++k) {
                Next n = member(k);
                if (n == Next::Member) continue;
                if (n != Next::Pause) return n;
                if (Next q = pause(pass, passes); q != Next::Member) return q;
                if (ensembleRefused_) break;  // no statistics over members on different grids
            }
        }

        // 12. Back to the file that was current before an ensemble.
        if (ensembleRan && p().SavedFileNumber != command::gridFiles().view().CurrentFileNumber)
            makeCurrent(p().SavedFileNumber);
        if (ensembleRefused_) status_ = 11;  // the change back worked; the line did not
        return Next::End;
    }

    // Makes file k current and opens it again; the status of the open (-1:
    // its grid differs from that of the file current before).
    int makeCurrent(int k) {
        const int previous = command::gridFiles().view().CurrentFileNumber;
        command::gridFiles().makeCurrent(k);
        int st = command::gridFiles().open(false, nx_, ny_);
        if (st > 0 || st == -99) {
            command::gridFiles().makeCurrent(previous);
            return st;
        }
        if (st == -1) status_ = 99;
        WTSPECLN();
        int m = command::gridFiles().listInventory();
        if (m > 0) status_ = m;
        return st;
    }

    // The current grid file named with its grid: "SAMPLE.QAV: LTLN 73 X 37".
    static std::string currentFileAndGrid() {
        const auto& cf = griddataState().currentGridFile;
        return core::trim(command::gridFiles().view().fileName) + ": " +
               core::trim(mapsState().mapProjection.ProjectionCode.str()) + " " +
               std::to_string(int(cf.IXEST) - cf.IXWST + 1) + " X " +
               std::to_string(int(cf.IYNTH) - cf.IYSTH + 1);
    }

    // Members are averaged point by point: a member on another grid than
    // the one before it is refused, and the line fails.
    void refuseEnsemble(const std::string& before, const std::string& member) {
        const std::string text = " ENSEMBLE REFUSED: THE MEMBERS ARE ON DIFFERENT GRIDS";
        const std::string grids = " " + before + "   " + member;
        core::logLine(text + " - " + core::trim(grids));
        command::refuseLine(core::trim(command::lineLayoutText(L())), text);
        WTQAVLN(3, grids);
        status_ = 11;
        ensembleRefused_ = true;
    }

    Next member(int k) {
        // 1. Ensemble member: make file k current.
        if (p().EnsembleMode > 0 && k != command::gridFiles().view().CurrentFileNumber) {
            const std::string before = currentFileAndGrid();
            const command::SetStart started = command::setStarts();
            const int st = makeCurrent(k);
            if (st == -1 && k > 1) {
                refuseEnsemble(before, currentFileAndGrid());
                return Next::Pause;
            }
            // A member that cannot be opened again (moved away, cut short)
            // would leave the other files to be counted in its place.
            if (st > 0 || st == -99) {
                const std::string text = " ENSEMBLE MEMBER " + std::to_string(k) + " NOT REOPENED: " +
                                         command::openFailure(started, st).value_or("STATUS " + std::to_string(st));
                core::logLine(text);
                command::refuseLine(core::trim(command::lineLayoutText(L())), text);
                status_ = 11;
                ensembleRefused_ = true;
                return Next::Pause;
            }
        }
        // 2.
        if (k == p().EnsembleMemberCount) p().EnsembleLastMemberFlag = -1;
        const Word w1 = L().words[0], w2 = L().words[1], w3 = L().words[2];
        // 3. Print the screen. A screen that is not printed fails the line
        // as any set that did not do what it was asked. PRNT before other
        // sets prints what they drew: it is a set of the line (below).
        if (w1 == Word("PRNT") && onlyWordOfLine(L())) {
            const command::SetStart started = command::setStarts();
            PRINTSCREEN();
            status_ = command::decideSet(started, "PRNT", {command::SetRan::Words, 0}) ? 2 : 0;
            return Next::Finish;
        }
        // 4. Animation words of the line.
        if (w1 == Word("ANMA") || w1 == Word("ANFA")) {
            p().AnimationKind = w1 == Word("ANMA") ? 2 : 3;
            graphicsState().plotState.OverlayColourIndex -= 1;
            const command::SetStart started = command::setStarts();
            status_ = command::animations().animate(stack_, L(), nx_, ny_, p().MacroModeFlag,
                                                    p().AnimationKind, acc_, lineRepeatCount_, macro_.path);
            decideByStatus(started, core::trim(command::lineLayoutText(L())));
            return Next::End;  // as after any line: the prompt follows
        }
        // 5. STOP COMMAND ends the macro.
        if (w1 == Word("STOP") && (w2 == Word("COMM") || w3 == Word("MAND"))) return Next::End;
        // 6. No pauses from here on.
        if (w1 == Word("LOOP") || w1 == Word("EMAC")) {
            noPause_ = 1;
            return Next::Member;
        }
        // 7. Pauses again.
        const bool endl = w1 == Word("ENDL");
        const bool stopLoop = w1 == Word("STOP") && w2 == Word("LOOP");
        if ((endl && k == p().EnsembleMemberCount) || stopLoop) noPause_ = 0;
        if ((endl && w2.isBlank()) || (stopLoop && w3.isBlank())) return Next::Pause;
        // 8.
        p().EnsembleMode = ensembleWord(L());
        core::logLine(command::lineLayoutText(L()));
        commandLine_ = core::fmtA(command::lineLayoutText(L()), 90);
        p().CommandArgumentText = commandLine_;
        const auto file = command::gridFiles().view();
        nx_ = file.NX;
        ny_ = file.NY;
        // 9. Repeat-time words.
        const int j = w1 == Word("BEGT") ? 1 : w1 == Word("ENDT") ? 2 : w1 == Word("DELT") ? 3 : 0;
        if (j > 0) {
            repeatTimes(j, w2);
            return Next::Pause;
        }
        // 10. Execute the line.
        if (w1 == Word("TUTR")) L().words[0] = Word("TEXT");
        // The help words are named as typed ("HLP=", "????").
        const std::string helpTyped = core::trim(command::lineLayoutText(L()));
        const Word helpWord = L().words[0];
        if (L().words[0].isOneOf({"HLP=", "HLPC", "????", "   ?"})) L().words[0] = Word("HELP");
        const Word x1 = L().words[0];
        // There is no help word: the help of each macro is a menu entry.
        if (x1.isOneOf({"HLPX", "HELP"})) {
            status_ = 2;
            command::refuseLine(helpTyped, " " + core::trim(helpWord.str()) +
                                               " IS NOT BUILT: HELP > MACRO HELP SHOWS THE HELP OF EACH MACRO");
            return Next::Pause;
        }
        if (x1.isOneOf({"HLPX", "HELP", "TEXT"}) || x1.startsWith("TXT")) {
            CommandSet& set = cmd().commandSet;
            set = CommandSet();
            for (int i = 0; i < 16; ++i) {
                set.words[size_t(i)] = L().words[size_t(i)];
                set.delims[size_t(i)] = L().delims[size_t(i)];
            }
            set.count = 16;
            const command::SetStart started = command::setStarts();
            const std::string text = core::trim(command::lineLayoutText(L()));
            output::beginPageSet();
            status_ =
                command::commandSetEvaluator().evaluate(set, L(), stack_, nx_, ny_, acc_, p().MacroModeFlag);
            output::endPageSet(!command::firstErrorSaidAfter(started.errors));
            command::decideSet(started, text, {command::SetRan::Text, status_});
            return Next::Pause;
        }
        return runSets();
    }

    Next runSets() {
        CommandSet& set = cmd().commandSet;
        set = CommandSet();
        // Count the words: one off the end for every blank delimiter while
        // the last word counted is blank.
        int n = 16;
        for (int d = 0; d < 16; ++d)
            if (L().delims[size_t(d)] == ' ' && n > 0 && L().words[size_t(n - 1)].isBlank()) --n;
        if (n == 0) return Next::Pause;

        // The sets, from the last of the line to the first: the first and
        // last word of each.
        std::vector<std::pair<int, int>> sets;
        int end = n;  // the last word of the next set found
        for (int i = n; i >= 1; --i) {
            if (!(i == 1 || L().delims[size_t(i - 2)] == '&')) continue;
            sets.push_back({i, end});
            end = i - 1;
        }
        // A line that starts a page and ends with a closing word of its own
        // ("SAVE WX3 HGHT 500&ENDS") closes the page once the line has drawn
        // into it, as the two lines "SAVE WX3 HGHT 500" and "ENDS" do.
        // Likewise "HGHT 500&PRNT" prints the chart the line drew.
        const auto [lastFirst, lastEnd] = sets.front();
        if (sets.size() > 1 && lastFirst == lastEnd &&
            ((L().words[size_t(lastFirst - 1)].isOneOf({"ENDS", "ENDM"}) &&
              L().words[0].isOneOf({"SAVE", "SAVM"})) ||
             L().words[size_t(lastFirst - 1)] == Word("PRNT")))
            std::rotate(sets.begin(), sets.begin() + 1, sets.end());
        // A set of the plan area runs before the other sets of its line,
        // wherever it stands ("AREA 40.00 100.00 40.00&HGHT 500" as
        // "HGHT 500&ASTN KOUN"): the line's charts are drawn on the new area.
        std::stable_partition(sets.begin(), sets.end(), [&](const std::pair<int, int>& s) {
            return L().words[size_t(s.first - 1)].isOneOf({"AREA", "ASTN"});
        });
        // The set that runs after a new area starts a new chart on its map:
        // an "&" that joins it to the area set overlays nothing.
        bool newChart = false;
        // The place of a set in the line as typed, first to last.
        auto ordinal = [&](int first) {
            int before = 0;
            for (const auto& other : sets)
                if (other.first < first) ++before;
            return before;
        };
        for (const auto& [i, last] : sets) {
            set = CommandSet();
            for (int k = i; k <= last; ++k) {
                set.words[size_t(k - i)] = L().words[size_t(k - 1)];
                set.delims[size_t(k - i)] = L().delims[size_t(k - 1)];
            }
            set.count = last - i + 1;
            const bool startsChart = newChart;
            if (newChart && set.delims[size_t(set.count - 1)] == '&') set.delims[size_t(set.count - 1)] = ' ';
            newChart = false;
            ALIAS(set);
            if (set.count <= 0) continue;
            if (command::isExitWord(L().words[0])) return Next::Prompt;
            // A set of PRNT alone prints the screen as the sets run before
            // it left it.
            if (set.count == 1 && set.words[0] == Word("PRNT")) {
                const command::SetStart started = command::setStarts();
                PRINTSCREEN();
                if (command::decideSet(started, "PRNT", {command::SetRan::Words, 0})) {
                    status_ = 2;
                    return Next::Pause;
                }
                continue;
            }
            if (command::gridFiles().view().FileOpenFlag == 0 && L().words[0] != Word("OPEN")) {
                // Nothing is evaluated without a grid file. The message stays on
                // the message rows: a box here would take the next keystrokes
                // meant for the command bar.
                core::logLine("DUFELMAR32: Data File Must be Opened First");
                command::refuseLine(command::typedSetText(typedLine_, ordinal(i), set),
                                    " Data File Must be Opened First", 1);
                return Next::Finish;
            }
            // A set run before this one may have changed the plan area, and
            // with it the window the grids are read in ("HGHT 500&ASTN KOUN"
            // runs ASTN first): this set reads grids of the window's size.
            nx_ = command::gridFiles().view().NX;
            ny_ = command::gridFiles().view().NY;
            const command::SetStart started = command::setStarts();
            // A line whose words keep their text as typed (a file name, the
            // numbers of a section or an area) names its set by the line (an
            // area by its own set); any other set is quoted as it was typed.
            const std::string whole = command::lineLayoutText(L());
            const std::string text =
                i == 1 && set.words[0].isOneOf(kLinesKeptAsTyped)
                    ? core::trim(set.words[0] == Word("AREA") ? whole.substr(0, whole.find('&')) : whole)
                    : command::typedSetText(typedLine_, ordinal(i), set);
            if (const std::string refusal = styleAloneRefusal(set); !refusal.empty()) {
                core::logLine(refusal);
                command::refuseLine(text, refusal);
                status_ = 2;
                return Next::Pause;
            }
            // A point word reads its point from the text of its own set: in a
            // later set of the line it would read the point of the first.
            // What the routine leaves in the argument text stays there.
            if (set.words[0].isOneOf({"SKEW", "STUV", "TEPH", "HODO", "BUFK", "TRAJ"}))
                p().CommandArgumentText = core::fmtA(command::typedSetText(typedLine_, ordinal(i), set), 90);
            int st = FINDIT(set, stack_, nx_, ny_);
            status_ = st;
            if (st >= 0 || st == -99) command::decideSet(started, text, {command::SetRan::FileWord, st});
            if (st == -99 || st == 999 || st == 9999) return Next::Prompt;
            if (st >= 0) return Next::Pause;
            const int fileBefore = command::gridFiles().view().CurrentFileNumber;
            // What the set asks to be made.
            const unsigned asked = command::productsAsked(set);
            output::beginPageSet();
            griddata::beginDumpSet();
            status_ =
                command::commandSetEvaluator().evaluate(set, L(), stack_, nx_, ny_, acc_, p().MacroModeFlag);
            // A member of an ensemble line before the last only adds to the
            // statistics: it ends without a picture, and has not failed.
            command::SetEnd ended{command::SetRan::Words, status_,
                                  command::gridFiles().view().CurrentFileNumber != fileBefore,
                                  commandState().evaluator.ensembleMemberCollected};
            ended.asked = asked;
            if (griddataState().gridDump.dumpsInSet > 0) ended.made |= command::kDumpMade;
            // The pages and dumps the set made go in place only when it did
            // what it was asked; a file that cannot be written says so, an
            // error the set is then decided by.
            const bool succeeded = !command::statusFails(ended) && !command::firstErrorSaidAfter(started.errors);
            output::endPageSet(succeeded);
            griddata::endDumpSet(succeeded);
            command::decideSet(started, text, ended);
            if (status_ != 0) return Next::Pause;
            // A set of setting words alone ("NS10") draws nothing: the
            // chart still starts anew with the set after it.
            newChart = L().words[size_t(i - 1)].isOneOf({"AREA", "ASTN"}) ||
                       (startsChart && commandState().evaluator.endedBySetting);
            set = CommandSet();
        }
        return Next::Pause;
    }

    void repeatTimes(int j, Word valueWord) {
        static const char* names[3] = {"(BEGIN)", "(END)", "(DELTA)"};
        std::string value = valueWord.str();
        if (valueWord.isBlank()) {
            std::string text = core::fmtA(std::string("Input repeat time parameter ") + names[j - 1], 58) +
                               "or [Q] to quit->    ";
            WTQAVMSG(text, "", 0, 0);
            int st = 0;
            value = GETCOMMAND(st).substr(0, 4);
        }
        int v = 0;
        if (!core::trim(value).empty() && messages::upperChar(core::trim(value)[0]) != 'Q' &&
            readIntegerIgnoringBlanks(value, v))
            p().RepeatTimes[size_t(j - 1)] = v;
        const auto& rt = p().RepeatTimes;
        WTQAVMSG("Repeat times (begin, end, delta):",
                 core::fmtI(rt[0], 3) + core::fmtI(rt[1], 3) + core::fmtI(rt[2], 3), 0, 1);
    }

    // 11.4.11 The pause between macro lines; Next::Member goes on.
    Next pause(int pass, int passes) {
        if (macro_.open) command::windowPanels().macroLineRan(status_);
        if (noPause_ != 0 || !macro_.open || pass >= passes) return Next::Member;
        if (macro_.next >= macro_.lines.size()) return Next::End;
        if (status_ != 0) {
            TWAIT(-3);
            status_ = 0;
        }
        BLQAVLN(0);
        WTQAVLN(1, "PRESS [Enter] OR CLICK [GO] TO CONTINUE -OR- CLICK [STOP] TO STOP SEQUENCE    ");
        // The status bar shows the level and hour of the chart on the
        // screen while the sequence waits, not those of the line before.
        WTSPECLN();
        for (;;) {
            auto m = platform::nextCommandBarMessage("macro pause");
            if (!m) return Next::Member;  // nobody to ask: the macro goes on
            if (m->event == platform::BarEvent::Expose) continue;
            if (m->event == platform::BarEvent::Stop || m->event == platform::BarEvent::History) {
                messages::clearMessageArea();  // the question is answered
                return Next::End;
            }
            return Next::Member;
        }
    }

    void prompt() {
        BLQAVLN(0);
        commandLine_ = core::fmtA("INPUT 4 CHARACTER COMMANDS AND DELIMITERS OR EXIT ", 90);
        messages::writePromptRow(commandLine_);
    }

    void finish() {
        macro_ = MacroFile();
        commandLine_ = std::string(90, ' ');
        command::windowPanels().saveBackingImages();
        // Without a grid file nothing was drawn: the status bar stays as it
        // was.
        if (command::gridFiles().view().FileOpenFlag != 0) WTSPECLN();
        if (commandState().OverlayToggle) {
            L().delims[0] = ' ';
            commandState().OverlayToggle = false;
        }
        acc_ = EnsembleAccumulators();
    }

    // A macro line that calls a macro ("S500.", "S500:", "S500 CMD", the
    // macro itself): a macro cannot run a macro, and the line would be taken
    // for a field. Refused, saying so (status 10).
    static std::string macroCallRefusal(const CommandLineWords& l, const MacroFile& macro, int& status) {
        const bool cmd = l.words[1] == Word("CMD ") || l.words[1] == Word(" CMD");
        std::string name = core::trim(l.words[0].str());
        char dot = l.delims[0];
        // A name of fewer than four letters keeps its dot in its word
        // ("RUN." of a macro line).
        if (!cmd && dot == ' ' && name.size() >= 2 && (name.back() == '.' || name.back() == ':')) {
            dot = name.back();
            name.pop_back();
        }
        if (name.empty() || isTextWord(l.words[0]) || (!cmd && dot != '.' && dot != ':')) return {};
        for (size_t k = cmd ? 2 : 1; k < l.words.size(); ++k)
            if (!l.words[k].isBlank()) return {};
        status = 10;
        return " " + name + (cmd ? " CMD" : std::string(1, dot)) + " NOT RUN: A MACRO CANNOT RUN A MACRO (LINE " +
               std::to_string(macro.next) + " OF MACROS\\" + core::upper(macro.path.stem().string()) + ".CMD)";
    }

    // An animation line fails by its status, or by an error it said.
    void decideByStatus(const command::SetStart& started, const std::string& text) {
        command::decideSet(started, text, {command::SetRan::Animation, status_});
    }

    std::vector<float>& stack_;
    int& nx_;
    int& ny_;
    std::string& commandLine_;
    std::string typedLine_;  // the line as typed, or as the macro holds it
    int& status_;
    EnsembleAccumulators acc_;
    MacroFile macro_;
    int noPause_ = 0;
    int lineRepeatCount_ = 1;
    bool ensembleRefused_ = false;  // the line's ensemble members lie on different grids
};

}  // namespace

void DUFELMAR32(std::vector<float>& gridStack, int& nx, int& ny, std::string& commandLine,
                int& commandStatus) {
    LineProcessor(gridStack, nx, ny, commandLine, commandStatus).run();
}

}  // namespace kest
