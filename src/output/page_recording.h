// Page recording: every pen call of a picture becomes one record of the page
// being recorded, so that a saved display can be replayed and printed.
//
// A page is the file PRTFIL\<name>.SVG, a sequence of records, each framed
// by its length in bytes (4 bytes, little-endian) before and after it:
//   pen record (8 bytes):         IX, IY, overlay colour index, pen code,
//                                 each a 16-bit little-endian integer;
//   label line record (134 bytes): the line's length (16-bit) and its 132
//                                 characters; a pen record with pen 10 (IX
//                                 the number of lines, IY the text row) comes
//                                 before the lines of one label group.
// A page ends at the end of its file; a record cut short ends it too.
//
// Page names are 1 to 4 characters of A-Z, 0-9 and "!" (leading blanks are
// dropped); "&PRT", the printer page, is made only by the program.
//
// PagePictureRecorder is what the pen hands its calls to: each pen call goes
// into the page, and a new picture rewinds the page and lets the next
// labelled display show its definition block again.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/picture_recorder.h"

namespace kest {

namespace output {
// The page file name of a page name: "PRTFIL\" + the name without its
// leading and trailing blanks + ".SVG", blank-padded to 15 characters.
std::string pageFileName(std::string_view name);
}  // namespace output
// Forms the page file name of NAME into file and opens the page: mode 'O' an
// existing page only (its records are read), any other mode a new empty page
// (PRTFIL is made when missing, and the folder must take the page's file).
// The records are held and go in place as endPageSet says. Status 0
// when the open succeeded, 1 otherwise (a name that is no plain file name
// opens nothing).
void NAM2FIL(std::string_view name, char mode, std::string& file, int& status);
// The page name of a page file name: the characters between its first "\"
// and ".SVG", four blanks when there is none.
std::string FIL2NAM(std::string_view file);

namespace output {
// Whether a page name given by a word or typed in (after upper-casing) may
// name a page; when not, "PAGE NAME <name> NOT ALLOWED" is shown on the
// message line.
bool pageNameAllowed(std::string_view name);
bool checkPageName(std::string_view name);
}  // namespace output

// Starts recording into the page NAME (the page already being recorded under
// that name goes on where it is). Returns 0, or 1 when the page cannot be
// created: recording is then off and "PAGE FILE PRTFIL\<name>.SVG CANNOT BE
// WRITTEN: <reason>" is said as an error.
int DRWPAG(std::string_view name);
// Empties the page being recorded; in any case empties the label store.
void DRWREW();
// Stops recording and closes the page (its content stays); in any case
// empties the label store.
void DRWSTP();
// Reopens the page NAME for appending after its records (at most as many as
// the last replay counted); while recording, the page being recorded.
void SETPAG(std::string_view name);
// The erase step of the listings: clears the message area, rewinds the page
// (menu and printer output) or stops recording (other options), and resets
// the labels.
void ERSCRN();

namespace output {
// While one lives, the page being recorded takes nothing: a drawing made
// again for the window alone (a map picture drawn anew at another size, a
// diagram laid out afresh) is no part of the page.
class PageRecordingHeld {
  public:
    PageRecordingHeld();
    ~PageRecordingHeld();
    PageRecordingHeld(const PageRecordingHeld&) = delete;
    PageRecordingHeld& operator=(const PageRecordingHeld&) = delete;

  private:
    int16_t kept_;
};
// One pen call into the page being recorded.
void recordPenCall(int16_t ix, int16_t iy, int16_t overlayColourIndex, int16_t pen);
// Puts the records of the pages recorded so far in place now (before a page
// is printed); false, having said why, when a page cannot be written.
bool flushPage();

// A page's records go in place at the end of the command set that drew
// them, and only when it did what it was asked: beginPageSet at a set's
// start, endPageSet at its end. A failed set leaves every page file as it
// was (a page it started is not saved and recording stops; a page recorded
// before goes on from where it was). False when the set succeeded but a
// page could not be written (said on the message rows, naming the file).
// Outside a set, a page closed goes in place at once.
void beginPageSet();
bool endPageSet(bool succeeded);
// Forgets a page closed by the running set (its file is being deleted).
void discardClosedPage(std::string_view name);
// Why the last page could not be opened: the system's reason, empty when it
// was not found or when it opened.
std::string pageOpenFailure();
// Whether the last set that drew on the screen, or cleared it, failed (or a
// set failed while nothing was ever drawn on it): the screen holds no chart
// a line drew as asked.
bool screenDrawnByFailedSet();

// The label-group pen record (pen 10) and one label line of the page being
// recorded; the next label line of the page being replayed (false when the
// next record is none).
void writePageLabelBlock(int lineCount, int row);
void writePageLabelLine(int length, std::string_view text132);
bool readPageLabelLine(int& length, std::string& text132);
}  // namespace output

class PagePictureRecorder final : public PictureRecorder {
  public:
    void penCall(int16_t ix, int16_t iy, int16_t overlayColourIndex, int16_t pen) override;
    void newPicture() override;
};

}  // namespace kest
