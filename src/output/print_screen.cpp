/*
 * Takes a finished display off the screen, either by printing or by handing a saved page to a
 * print program. StretchBitmapToPage and PrintBitmapFile place a picture file on the default
 * printer, or in a PDF file when there is none; PRINTSCREEN chains these after saving Screen.bmp.
 * SETPOPT changes the plot output option held in outputState().printOptions and clears the screen
 * and deletes pages as the old and new letters require. PRTONE works out a page name and hands it
 * to SNDPRT, which runs BATCH\KOLVENT. A page still being recorded is stopped and flushed first,
 * then reopened after its last whole record so recording goes on.
 */
#include "output/print_screen.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "core/file_writer.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/textio.h"
#include "graphics/erase_screen.h"
#include "messages/message_file.h"
#include "messages/message_rows.h"
#include "messages/text_utils.h"
#include "messages/word_utils.h"
#include "output/graphics_area.h"
#include "output/page_file.h"
#include "output/page_recording.h"
#include "output/state.h"
#include "platform/draw_surface.h"
#include "platform/files.h"
#include "platform/printing.h"
#include "platform/process.h"

namespace kest {
namespace {

PrintOptions& options() { return outputState().printOptions; }

// Option letter k (1 to 5).
char letter(int k) { return options().optionLetters[size_t(k - 1)]; }
// A '\0' option means none is in force, so it never matches any letter.
bool isLetter(char c, int k) { return c != '\0' && c == letter(k); }

void show(const std::string& text) {
    core::logLine("PRINT: " + text);
    WTQAVLN(0, text);
}

// What was asked was not done.
void showError(const std::string& text) {
    core::logLine("PRINT: " + text);
    messages::sayError(0, text);
}

// The page file name is trimmed and mapped before deletion. A file that cannot be deleted is only
// logged, and the caller goes on.
void deletePage(std::string_view name) {
    const std::filesystem::path file = core::mapPath(core::trimRight(output::pageFileName(name)));
    output::discardClosedPage(name);
    if (!platform::deleteFile(file)) core::logLine("PAGE " + file.string() + " CANNOT BE DELETED");
}

// Reopens a page after its last whole record, for recording to go on.
void reopenAtEnd(std::string_view name) {
    auto& s = outputState().pages;
    std::string file;
    int st = 1;
    NAM2FIL(name, 'O', file, st);
    // A nonzero status from NAM2FIL leaves recording as it was.
    if (st != 0) return;
    // The walk stops after the last whole record, so truncation cuts off any partial record at the
    // end. The content flag is set to -1 only when at least one record was passed.
    const std::vector<unsigned char> bytes = s.page.content;
    size_t position = 0;
    std::span<const unsigned char> payload;
    int passed = 0;
    while (output::nextPageRecord(bytes, position, payload)) ++passed;
    output::truncatePageFile(s.page, long(position));
    // The name is padded to four characters, the same form in which PRTONE compares
    // CurrentPageName.
    s.CurrentPageName = core::fmtA(core::trim(name), 4);
    s.PageRecordingSwitch = 1;
    if (passed > 0) s.PageContentFlag = -1;
}

}  // namespace

// Example: bw=800, bh=600, w=999, h=699 gives top 139, height 421, ratio 133 percent, width 559
// and left 220. With bw=3000 and bh=500 the width would be 2526, so it becomes 999 with height
// 166, left 0 and top 139+127=266. A zero or negative picture size gives an all-zero rectangle.
PageRect StretchBitmapToPage(int bw, int bh, int w, int h) {
    PageRect r;
    if (bw <= 0 || bh <= 0) return r;
    r.top = h / 5;
    r.height = h - 2 * (h / 5);
    // The product is taken in 64 bits so that bw*100 cannot overflow. The ratio is cut to whole
    // percent before it is scaled.
    r.width = int((int64_t(bw) * 100 / bh) * r.height / 100);
    r.left = std::max(0, (w - r.width) / 2);
    // A picture wider than the page keeps its shape: it takes the page's
    // width and is centred between the margins above and below.
    if (r.width > w) {
        const int band = r.height;
        r.width = std::max(0, w);
        r.height = int(int64_t(r.width) * bh / bw);
        r.left = 0;
        r.top += (band - r.height) / 2;
    }
    return r;
}

bool DefaultPrinterName(std::string& buffer, int size) {
    const std::string name = platform::printer().defaultPrinterName();
    // A name of size characters or more is also rejected, so false does not only mean there is no
    // default printer.
    if (name.empty() || int(name.size()) >= size) return false;
    buffer = name;
    return true;
}

int PrintBitmapFile(const std::filesystem::path& picture, const std::filesystem::path& pdf,
                    std::string& where) {
    int bw = 0, bh = 0;
    if (!DrawSurface::pictureSize(picture, bw, bh)) {
        where = "PICTURE " + picture.filename().string() + " CANNOT BE READ";
        return 2;
    }
    std::string printerName;
    const bool onPrinter = DefaultPrinterName(printerName, 512);
    if (!onPrinter) printerName.clear();
    // Without a printer the document is a PDF file: written beside its name
    // and put in place only when the document was finished.
    std::optional<core::PendingFile> file;
    if (!onPrinter) {
        file.emplace(pdf);
        if (!file->good()) {
            where = "CANNOT WRITE " + pdf.filename().string() + ": " + file->commit().reason;
            return 2;
        }
    }
    auto& p = platform::printer();
    int width = 0, height = 0;
    if (!p.startDocument(printerName, "DUFELMAR32", file ? &*file : nullptr, width, height)) {
        where = onPrinter ? "PRINTER " + printerName + " CANNOT START THE DOCUMENT"
                          : "PDF FILE " + pdf.filename().string() + " CANNOT BE WRITTEN";
        return 2;
    }
    // One is taken off the page size to match StretchBitmapToPage, whose w and h are the printable
    // size minus 1.
    const PageRect r = StretchBitmapToPage(bw, bh, width - 1, height - 1);
    const bool drawn = p.drawPicture(picture, r.left, r.top, r.width, r.height);
    const bool ended = p.endDocument();
    // A PDF the system would not take says why, naming the file.
    if (file && !file->good()) {
        where = "CANNOT WRITE " + pdf.filename().string() + ": " + file->commit().reason;
        return 2;
    }
    if (!drawn || !ended) {
        where = drawn ? "THE DOCUMENT CANNOT BE FINISHED"
                      : "PICTURE " + picture.filename().string() + " CANNOT BE READ";
        return 2;
    }
    // The PDF is committed only after drawing and ending both succeeded.
    if (file) {
        const core::WriteOutcome o = file->commit();
        if (!o.ok) {
            where = "CANNOT WRITE " + pdf.filename().string() + ": " + o.reason;
            return 2;
        }
    }
    where = onPrinter ? "PRINTER " + printerName : pdf.filename().string();
    return onPrinter ? 0 : 1;
}

void PRINTSCREEN() {
    // Screen.bmp is written anew on every call. If it cannot be written, nothing is printed.
    const std::filesystem::path picture = core::mapPathExact("Screen.bmp");
    core::WriteOutcome outcome;
    if (output::saveGraphicsAreaPicture(picture, &outcome) != 0) {
        showError(outcome.reason.empty() ? std::string(" SCREEN NOT PRINTED: Screen.bmp CANNOT BE WRITTEN")
                                         : " SCREEN NOT PRINTED: CANNOT WRITE Screen.bmp: " + outcome.reason);
        return;
    }
    std::string where;
    const int st = PrintBitmapFile(picture, core::mapPathExact("Screen.pdf"), where);
    if (st == 0)
        show(" SCREEN PRINTED ON " + where);
    else if (st == 1)
        show(" NO PRINTER: SCREEN WRITTEN TO " + where);
    else
        showError(" SCREEN NOT PRINTED: " + where);
}

void SETPOPT(Word word, int mode, Word commandWord) {
    auto& o = options();
    // 1. The option word.
    std::string w;
    int answerStatus = 0;
    if (word.isBlank() && mode == 1) {
        std::string text = core::trimRight(GETMSG(332));
        const char current = o.currentOption == '\0' ? ' ' : o.currentOption;
        text += "  ";
        text += current;
        text += "  " + core::trimRight(GETMSG(333));
        WTQAVLN(1, text);
        const std::string answer = GETCOMMAND(answerStatus);
        const std::string a = core::trim(answer);
        // The answer is cut to its first character, upper-cased and put in the fourth column of a
        // four-character word, so it trims to one letter just like a typed word.
        w = std::string(3, ' ') + (a.empty() ? ' ' : messages::upperChar(a[0]));
    } else {
        w = word.str();
    }
    // A one-letter word stands for its letter wherever it was typed; a word
    // of more letters ("PS") names no option.
    const std::string t = core::trim(w);
    // A blank word gives ' ', which is known and changes nothing. A longer word gives '\0', which
    // matches no letter and is reported as unknown.
    char l = t.empty() ? ' ' : t.size() == 1 ? t[0] : '\0';
    // 2, 3.
    const char old = o.currentOption;
    const bool cmnd = commandWord == Word("CMND"), menu = commandWord == Word("MENU");
    // Under "CMND" the menu letter is taken as the printer letter, and under "MENU" the reverse.
    // For example, "M" typed under "CMND" is set as "P".
    if (cmnd && l == letter(2)) l = letter(5);
    if (menu && l == letter(5)) l = letter(2);
    // 4.
    bool changed = false, known = l == ' ';
    if (l != ' ') {
        for (int k = 1; k <= 5; ++k) {
            // Letter 2 is accepted only under "MENU" and letter 5 only under "CMND". Under any
            // other command word only letters 1, 3 and 4 can be set.
            if ((k == 2 && !menu) || (k == 5 && !cmnd)) continue;
            if (l == letter(k)) {
                o.currentOption = l;
                changed = l != old;
                known = true;
                break;
            }
        }
    }
    if (!known) {
        std::string letters;
        // The list shows all five letters, including those the current command word does not
        // allow.
        for (int k = 1; k <= 5; ++k) letters += std::string(k == 1 ? "" : ", ") + letter(k);
        showError(" PLOT OUTPUT OPTION " + core::trim(w) + " IS UNKNOWN: GIVE ONE OF " + letters);
    }
    // 5.
    if (changed) {
        // Leaving letter 1 or 2 stops drawing and deletes the MENU page, and leaving letter 5
        // deletes the printer page. When the new option is 5 and DRWPAG on the printer page
        // returns nonzero, the old option is put back.
        CLRSCRN();
        if (isLetter(old, 1) || isLetter(old, 2)) {
            DRWSTP();
            deletePage("MENU");
        }
        if (isLetter(old, 5)) {
            DRWSTP();
            deletePage(o.printerPageName);
        }
        if (isLetter(o.currentOption, 5) && DRWPAG(o.printerPageName) != 0) o.currentOption = old;
    } else if (answerStatus == 1) {
        BLQAVLN(1);
    }
}

void PRTONE(Word word, int& status) {
    auto& o = options();
    auto& s = outputState().pages;
    status = 0;
    std::string p = word.str();
    // Naming "&PRT" or "MENU" directly prints nothing. Those pages are reached only through a
    // blank word and the option in force.
    if (word == Word("&PRT") || word == Word("MENU")) {
        status = 1;
        return;
    }
    if (word.isBlank()) {
        if (isLetter(o.currentOption, 5)) {
            p = "&PRT";
        } else if (isLetter(o.currentOption, 2)) {
            p = "MENU";
        } else {
            WTQAVMSG(" --Input 4 character page name or [Enter] to quit", "PRINT-->>", 1, 0);
            int st = 0;
            std::string answer = GETCOMMAND(st);
            // Only the first four characters of the trimmed answer are kept, then they are
            // upper-cased. An empty answer, a reserved name or a name that fails checkPageName
            // gives status 1.
            answer = core::trim(answer).substr(0, std::min<size_t>(4, core::trim(answer).size()));
            UPRCS1(answer, int(answer.size()));
            if (answer == "&PRT" || answer == "MENU") {
                status = 1;
                return;
            }
            if (answer.empty()) {
                status = 1;
                return;
            }
            if (!output::checkPageName(answer)) {
                status = 1;
                return;
            }
            p = core::fmtA(answer, 4);
        }
    }
    const std::string name = core::fmtA(core::trim(p), 4);
    // A page being recorded counts as existing without any check for its file.
    const bool recorded = s.PageRecordingSwitch == 1 && s.CurrentPageName == name;
    bool exists = recorded;
    if (!recorded) exists = platform::fileExists(core::mapPath(core::trimRight(output::pageFileName(name))));
    const bool special = name == "MENU" || name == "&PRT";
    // Only printer type "POST" hands a page on; any other type is logged with status 1. A MENU or
    // &PRT page that is not being recorded under "POST" gets status 1 with no message.
    if (exists && (o.printerType == "SCRN" || !special || recorded)) {
        if (o.printerType == "POST") {
            // Recording is stopped and the page flushed so the program reads the whole page, then
            // it is reopened for recording. The status stays 0 whatever SNDPRT returns.
            if (recorded) DRWSTP();
            if (!output::flushPage()) {
                status = 1;
                return;
            }
            SNDPRT(name);
            if (recorded) reopenAtEnd(name);
            return;
        }
        core::logLine("PRTONE: PRINTER TYPE " + o.printerType + " CANNOT PRINT PAGE " + name);
        status = 1;
        return;
    }
    if (!exists) showError(" PAGE " + core::trimRight(output::pageFileName(name)) + " NOT FOUND: NOTHING PRINTED");
    status = 1;
}

int SNDPRT(std::string_view name) {
    // A failed flush returns -1 with nothing shown here.
    if (!output::flushPage()) return -1;
    const std::string page = core::trim(name);
    const std::filesystem::path program = core::mapPath("BATCH\\KOLVENT");
    const platform::ProcessResult r = platform::runProgram(program.string(), {page});
    // Its last line says where the page went or why not (anything before it
    // is the platform's own chatter).
    std::string lastLine;
    // Keeps the last non-blank line, including a final line without a newline. For example,
    // "x\nkolvent: no printer\n" leaves "kolvent: no printer".
    for (size_t at = 0; at < r.output.size();) {
        size_t end = r.output.find('\n', at);
        if (end == std::string::npos) end = r.output.size();
        const std::string l = core::trimRight(r.output.substr(at, end - at));
        if (!l.empty()) lastLine = l;
        at = end + 1;
    }
    if (!r.started) {
        showError(" PAGE " + page + " NOT PRINTED: BATCH\\KOLVENT CANNOT BE STARTED");
        return -1;
    }
    if (r.exitCode != 0) {
        // The row says who failed; the print program's own tag would push
        // its reason off the end of the row.
        if (lastLine.rfind("kolvent: ", 0) == 0) lastLine.erase(0, 9);
        showError(" PAGE " + page + " NOT PRINTED: " + (lastLine.empty() ? "BATCH\\KOLVENT FAILED" : lastLine));
        return r.exitCode;
    }
    show(" PAGE " + page + " " + (lastLine.empty() ? "PRINTED" : lastLine));
    return 0;
}

void BLKWHT() {}

}  // namespace kest
