#include "app/animation.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/hour_level_dialogs.h"
#include "app/main_loop.h"
#include "app/menu_states.h"
#include "app/menu_table.h"
#include "app/panels.h"
#include "app/state.h"
#include "command/alias.h"
#include "command/evaluator.h"
#include "command/file_words.h"
#include "command/interfaces.h"
#include "command/line_layout.h"
#include "command/macro_files.h"
#include "command/spec_line.h"
#include "command/state.h"
#include "core/file_writer.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/status.h"
#include "core/textio.h"
#include "graphics/erase_screen.h"
#include "graphics/state.h"
#include "griddata/level_lists.h"
#include "griddata/state.h"
#include "maps/state.h"
#include "messages/message_rows.h"
#include "messages/state.h"
#include "messages/text_utils.h"
#include "messages/waits.h"
#include "output/label_store.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "settings/graphics_parameters.h"

namespace kest {
namespace app {

void AnimationPlayer::press(int id) {
    switch (state_) {
        case State::Playing:
            if (id == kAnimationStop) {
                state_ = State::Stopped;
            } else if (id == kAnimationPause || id == kAnimationStepBack || id == kAnimationStepForward) {
                state_ = State::Paused;
            } else {
                if (id == kAnimationSlower) delay_ += 10;
                if (id == kAnimationFaster) delay_ = std::max(0, delay_ - 10);
                if (frame_ >= frames_)
                    state_ = State::CyclePause;
                else
                    ++frame_;
            }
            return;
        case State::CyclePause:
            if (id == kAnimationStop) {
                state_ = State::Stopped;
            } else if (id == kAnimationPause || id == kAnimationStepBack || id == kAnimationStepForward) {
                state_ = State::Paused;
            } else {
                if (id == kAnimationSlower) delay_ += 10;
                if (id == kAnimationFaster) delay_ = std::max(0, delay_ - 10);
                restart();
            }
            return;
        case State::Paused:
            if (id == kAnimationStart)
                state_ = State::Playing;
            else if (id == kAnimationStepBack)
                frame_ = frame_ <= 1 ? frames_ : frame_ - 1;
            else if (id == kAnimationStepForward)
                frame_ = frame_ >= frames_ ? 1 : frame_ + 1;
            else
                state_ = State::Stopped;
            return;
        case State::Stopped:
            return;
    }
}

std::filesystem::path animationFolder() { return core::mapPath("KESTOVARN\\ANIMATE"); }

std::filesystem::path animationFramePath(int frame, char letter) {
    std::string n = core::fmtI(frame, 3);
    std::replace(n.begin(), n.end(), ' ', '0');
    if (letter) n += letter;
    return animationFolder() / (n + ".BMP");
}

namespace {

constexpr const char* kBuilding = "BUILDING ANIMATION...PLEASE WAIT.   TO STOP, PRESS (S)";
// How a typed line animates, for the message of a line that does not.
constexpr const char* kTypedForm =
    "NO ANIMATION BUILT: ANIM IS A SET OF ITS OWN AFTER AN &, AS IN  HGHT 500&ANIM";
constexpr int kPassLimit = 1000;
// How often a paused animation looks whether the window was resized, in
// seconds.
constexpr double kPausedLook = 0.25;
// "1 FRAME SAVED", "5 FRAMES SAVED".
std::string framesSaved(int n) { return std::to_string(n) + (n == 1 ? " FRAME SAVED" : " FRAMES SAVED"); }
// The panels of a four-panel frame and their letters.
constexpr std::pair<int, char> kPanelLetters[] = {{1, 'a'}, {3, 'b'}, {2, 'c'}, {4, 'd'}};

bool isTextWord(Word w) { return w.isOneOf({"HLPX", "HELP", "TEXT"}) || w.startsWith("TXT"); }

bool prepareFolder() {
    std::error_code ec;
    std::filesystem::create_directories(animationFolder(), ec);
    return platform::directoryExists(animationFolder());
}

// The frames of an earlier animation that a whole new one did not write
// again go. Each frame is written as any picture the user keeps (a frame
// that is a link stays a link, a frame keeps its mode), so a frame that
// could not be written leaves the one before as it was.
void removeOlderFrames(const std::set<std::string>& written) {
    for (const auto& name : platform::listDirectory(animationFolder(), "*.BMP"))
        if (!written.contains(name)) platform::deleteFile(animationFolder() / name);
}

bool allPanels() { return graphicsState().AllPanelsFlag != 0 && panelCount() == 4; }

// A frame picture that could not be saved, and the system's reason.
struct FrameNotSaved {
    std::filesystem::path file;
    std::string reason;
};

// Saves the frame's picture; the file that could not be saved, if any.
// The names written are added to `written`.
std::optional<FrameNotSaved> storeFrame(int frame, std::set<std::string>& written) {
    core::logLine("ANIMATION: STORE THE IMAGE");
    BLQAVLN(0);
    auto notSaved = [&written](DrawSurface* s, const std::filesystem::path& file) -> std::optional<FrameNotSaved> {
        core::WriteOutcome outcome;
        if (s != nullptr && s->save(file, &outcome) == 0) {
            written.insert(file.filename().string());
            return std::nullopt;
        }
        return FrameNotSaved{file, s == nullptr           ? std::string("THERE IS NO PANEL TO SAVE")
                                   : outcome.reason.empty() ? std::string("THE PICTURE CANNOT BE WRITTEN")
                                                            : outcome.reason};
    };
    if (allPanels()) {
        for (const auto& [panel, letter] : kPanelLetters)
            if (auto failed = notSaved(panelSurface(panel), animationFramePath(frame, letter))) return failed;
    } else if (auto failed = notSaved(platform::currentSurface(), animationFramePath(frame))) {
        return failed;
    }
    WTQAVLN(1, kBuilding);
    TWAIT(-1);
    REWLBL();
    return std::nullopt;
}

// The window holds a resize back while a line runs, the animation's line
// too: the panels take the window's size here (their drawing spread over
// it, as a resize between lines does). True when they did.
bool panelsFollowWindow() {
    std::vector<std::pair<int, int>> before;
    for (int k = 1; k <= panelCount(); ++k)
        if (const DrawSurface* s = panelSurface(k)) before.emplace_back(s->width(), s->height());
    followWindowSize();
    for (int k = 1; k <= panelCount() && size_t(k) <= before.size(); ++k)
        if (const DrawSurface* s = panelSurface(k);
            s && std::pair(s->width(), s->height()) != before[size_t(k - 1)])
            return true;
    return false;
}

// The frames as the panels show them. A frame saved at its panel's size is
// loaded as it is; one saved at another size (before a resize) is spread
// over the panel as a resize spreads a drawing, once for each size, and
// kept while the frames play.
class FrameShelf {
  public:
    // The panels take the window's size; true when they did.
    bool followWindow() {
        if (!panelsFollowWindow()) return false;
        // Pictures of a size the panels left are of no more use.
        spread_.clear();
        return true;
    }

    void show(int frame) {
        followWindow();
        if (allPanels()) {
            for (const auto& [panel, letter] : kPanelLetters)
                if (DrawSurface* s = panelSurface(panel)) showOn(*s, animationFramePath(frame, letter));
        } else if (DrawSurface* s = platform::currentSurface()) {
            showOn(*s, animationFramePath(frame));
        }
        if (appState().window) appState().window->refreshPanels();
    }

  private:
    struct Spread {
        std::filesystem::path file;
        DrawSurface picture;
    };

    void showOn(DrawSurface& panel, const std::filesystem::path& file) {
        int width = 0, height = 0;
        if (!DrawSurface::pictureSize(file, width, height) ||
            (width == panel.width() && height == panel.height())) {
            panel.load(file);
            return;
        }
        auto kept = std::find_if(spread_.begin(), spread_.end(), [&](const Spread& s) {
            return s.file == file && s.picture.width() == panel.width() &&
                   s.picture.height() == panel.height();
        });
        if (kept == spread_.end()) {
            DrawSurface saved(width, height);
            if (saved.load(file) != 0) {
                panel.load(file);
                return;
            }
            spread_.push_back({file, saved.redrawnAt(panel.width(), panel.height())});
            kept = spread_.end() - 1;
        }
        panel.drawPicture(kept->picture, file.string());
    }

    std::vector<Spread> spread_;
};

// One button pressed within the wait (negative: until one is), 0 for none.
// The command bar's STOP or GO, Escape and closing the window stop. The
// rows and the panels on the screen are those of now.
int nextPress(double seconds) {
    auto* w = appState().window;
    if (!w) return kAnimationStop;
    MainLoop::showOnWindow();
    const int id = w->waitForCommand(seconds).value_or(0);
    return id == platform::ShellWindow::kStopAsked ? kAnimationStop : id;
}

// A line sent from the command bar while the frames are built waits for the
// animation to end: message row 2 names it (written before row 1, as row 2
// clears both).
void sayLinesTypedAhead() {
    auto* w = appState().window;
    if (!w) return;
    std::vector<std::string> lines;
    for (const std::string& l : w->linesTypedAhead())
        if (!core::trim(l).empty()) lines.push_back(core::trim(l));
    if (lines.empty()) return;
    WTQAVLN(2, lines.size() == 1 ? " " + lines[0] + " RUNS WHEN THE ANIMATION ENDS"
                                 : " " + std::to_string(lines.size()) + " LINES RUN WHEN THE ANIMATION ENDS, FIRST " +
                                       lines[0]);
}

// While the frames are built, the command bar's STOP, Escape, the key S and
// the animation toolbar's Stop are kept for the poll after the pass; a line
// sent with GO waits for the animation to end.
struct StopWatched {
    StopWatched() {
        if (auto* w = appState().window) w->watchForStop(true);
    }
    ~StopWatched() {
        if (auto* w = appState().window) w->watchForStop(false);
    }
    StopWatched(const StopWatched&) = delete;
    StopWatched& operator=(const StopWatched&) = delete;
};

// The "Animation Control" window shows while the frames play.
struct ControlShown {
    ControlShown() {
        if (auto* w = appState().window) w->showAnimationWindow(true);
    }
    ~ControlShown() {
        if (auto* w = appState().window) w->showAnimationWindow(false);
    }
};

// Plays the frames until stopped; the frame on the screen then.
// onFrame is told each frame as it comes on the screen.
int play(int frames, const std::function<void(int frame)>& onFrame) {
    core::logLine("ANIMATION: EXECUTE THE ANIMATION LOOP");
    for (int id = kAnimationStop; id <= kAnimationFaster; ++id) WMenuSetState(id, kMenuEnabled, 1);
    AnimationPlayer player(frames);
    const ControlShown shown;
    BLQAVLN(0);
    sayLinesTypedAhead();
    WTQAVLN(1, "ANIMATION PLAYING: STOP, ESCAPE OR THE ANIMATION CONTROL BUTTONS END IT");
    FrameShelf shelf;
    int delay = player.delay();
    while (player.state() != AnimationPlayer::State::Stopped) {
        shelf.show(player.frame());
        onFrame(player.frame());
        switch (player.state()) {
            case AnimationPlayer::State::Playing:
                player.press(nextPress(player.delay() / 1000.0));
                break;
            case AnimationPlayer::State::CyclePause:
                player.press(nextPress(kAnimationCyclePause / 1000.0));
                break;
            case AnimationPlayer::State::Paused: {
                // Paused, the frame follows a resize of the window too.
                int id = 0;
                while ((id = nextPress(kPausedLook)) == 0)
                    if (shelf.followWindow()) shelf.show(player.frame());
                player.press(id);
                break;
            }
            case AnimationPlayer::State::Stopped:
                break;
        }
        if (player.delay() != delay) {
            delay = player.delay();
            core::logLine("ANIMATION: DELAY " + std::to_string(delay) + " MS");
        }
    }
    core::logLine("ANIMATION: STOPPED AT FRAME " + std::to_string(player.frame()));
    messages::clearMessageArea();
    return player.frame();
}

// Builds the frames and plays them.
class Builder {
  public:
    Builder(std::vector<float>& stack, const CommandLineWords& line, int macroMode, int kind,
            EnsembleAccumulators& acc, int lineCount, const std::filesystem::path& macroFile)
        : stack_(stack),
          typed_(line),
          macroMode_(macroMode),
          kind_(kind),
          acc_(acc),
          lineCount_(lineCount) {
        if (macroMode_ == 1) command::readMacroLines(macroFile, macro_);
    }

    int run() {
        WMenuSetState(kAnimationStop, kMenuEnabled, 1);
        if (mapsState().sectionAndDisplayState.TimeSectionMode == 0) {
            platform::messageBox(platform::MessageKind::Error, "Error",
                                 "TIME SECTION MODE...UNABLE TO ANIMATE");
            return status::kSetFailed;
        }
        // A typed line builds its frames from the sets before its ANIM set:
        // an ANIM that opens the line, or stands inside a set, leaves none.
        if (macroMode_ != 1 && !typedFormHolds()) {
            report(kTypedForm);
            return status::kSetFailed;
        }
        auto& frameState = griddataState().animationFrameState;
        frameState.active = kind_ == 1 || kind_ == 2 ? 1 : 0;
        frameState.holdWord = macroMode_;
        struct Reset {
            ~Reset() { griddataState().animationFrameState.active = 0; }
        } reset;
        if (kind_ < 3 && !readHours()) return 0;
        if (!prepareFolder()) {
            report("ANIMATION: THE FRAME FOLDER " + animationFolder().string() + " CANNOT BE MADE");
            return status::kSetFailed;
        }
        // An animation that shows nothing leaves the hour where it was.
        auto& hour = griddataState().fieldSelection.ForecastHour;
        const int16_t entryHour = hour;
        const Built built = build();
        if (built == Built::Done) removeOlderFrames(written_);
        if (built != Built::Done) {
            if (stored_ == 0) hour = entryHour;
            if (built == Built::Stopped) {
                report("ANIMATION STOPPED WHILE BUILDING: " + framesSaved(stored_) + ", NOT PLAYED");
                return 0;
            }
            return built == Built::Failed ? status::kSetFailed : 0;
        }
        if (stored_ == 0) {
            hour = entryHour;
            // No pass ran a set that failed: the lines held nothing to draw.
            if (firstFailure_ == 0) {
                report(macroMode_ == 1
                           ? std::string("NO ANIMATION BUILT: NO LOOP ... ENDL BLOCK DREW A FRAME")
                           : std::string(kTypedForm));
                return status::kSetFailed;
            }
            report("NO ANIMATION BUILT: EVERY FRAME FAILED, THE FIRST WITH STATUS " +
                   std::to_string(firstFailure_));
            return status::kSetFailed;
        }
        // A frame that failed is missing from the animation: the frames that
        // worked are saved and shown, and the set fails, saying which frame
        // failed and why (after the playing, which empties the rows).
        auto sayFailedFrame = [this] {
            if (firstFailure_ == 0) return 0;
            messages::sayError(2, " ANIMATION FRAME " + std::to_string(firstFailedFrame_) +
                                      " NOT SAVED: " + firstFailureReason_);
            return status::kSetFailed;
        };
        if (griddataState().openFileChoice.AutomaticModeFlag != 0 || !platform::interactive() ||
            !appState().window) {
            const int ended = sayFailedFrame();
            report("ANIMATION: " + framesSaved(stored_) + ", NOT PLAYED");
            return ended;
        }
        // The frame left on the screen is the chart of the hour in use: the
        // status bar and the next chart go on from its hour.
        // The status bar follows the frames: each names its level and hour.
        auto& level = griddataState().fieldSelection.CurrentLevelCode;
        auto frameShown = [&](int frame) {
            if (kind_ >= 3 || frame < 1 || size_t(frame) > frameHours_.size()) return;
            hour = frameHours_[size_t(frame - 1)];
            level = frameLevels_[size_t(frame - 1)];
            WTSPECLN();
        };
        const int shown = play(stored_, frameShown);
        frameShown(shown);
        return sayFailedFrame();
    }

  private:
    enum class Pass { Frame, NoFrame, BuildEnds, Exit };
    enum class Built { Done, Stopped, Failed, Exit };

    // ANIM stands as a set of its own after an "&" of the typed line, not
    // as its first word.
    bool typedFormHolds() const {
        for (size_t i = 1; i < typed_.words.size(); ++i)
            if (typed_.words[i] == Word("ANIM") && typed_.delims[i - 1] == '&') return true;
        return false;
    }

    static void report(const std::string& text) {
        core::logLine(text);
        WTQAVLN(1, text);
    }

    bool readHours() {
        core::logLine("ANIMATION: READING - CURRTIM.DSP");
        // An unattended run lists no file, so nothing has written the hour
        // list of the open file yet.
        if (!platform::fileExists(core::mapPath("CURRTIM.DSP")) &&
            command::gridFiles().view().FileOpenFlag != 0) {
            char result = '0';
            SAVLVTM(result);
        }
        if (!platform::fileExists(core::mapPath("CURRTIM.DSP"))) return false;
        std::vector<std::string> items;
        if (!readDisplayList("CURRTIM.DSP", 4, items)) {
            report(" ****ERROR READING PARMETERS FROM LVTM");
            return false;
        }
        std::string all;
        for (const auto& i : items) {
            all += i;
            const auto h = core::readI(i, 1, 3);
            if (!h) break;
            hours_.push_back(int16_t(*h));
        }
        core::logLine("ANIMATION: CTIMFLD = " + all);
        return true;
    }

    // How building ended: Done when the frames are to be played.
    Built build() {
        const StopWatched watched;
        int frame = 0;
        for (int pass = 1; pass <= kPassLimit; ++pass) {
            ++frame;
            frame_ = frame;
            auto& fs = griddataState().fieldSelection;
            if (kind_ < 3) {
                if (pass > int(hours_.size())) break;
                fs.ForecastHour = hours_[size_t(pass - 1)];
            }
            if (griddataState().animationFrameState.active == 1)
                griddataState().animationFrameState.ForecastHour = fs.ForecastHour;
            const int16_t passHour = fs.ForecastHour;
            auto& plot = graphicsState().plotState;
            plot.PlotCount = 1;
            plot.OverlayColourIndex = 0;
            passStatus_ = 0;
            // A frame is drawn at the size the window gives its panel now,
            // with the text and pen metrics of that size.
            if (panelsFollowWindow()) SETGRAPHICSPARMS();
            CLRSCRN();
            BLQAVLN(0);
            sayLinesTypedAhead();
            WTQAVLN(1, kBuilding);
            if (appState().window) MainLoop::showOnWindow();
            const Pass p = runPass();
            if (p == Pass::Exit) return Built::Exit;
            if (p == Pass::Frame && passStatus_ == 0) {
                if (const auto failed = storeFrame(frame, written_)) {
                    const std::string text =
                        " ANIMATION FRAME " + failed->file.filename().string() + " NOT SAVED: " + failed->reason;
                    core::logLine(text);
                    messages::sayError(1, text);
                    return Built::Failed;
                }
                ++stored_;
                frameHours_.push_back(passHour);
                frameLevels_.push_back(fs.CurrentLevelCode);
            } else if (p != Pass::NoFrame) {
                --frame;
            }
            if (p == Pass::BuildEnds) break;
            if (appState().window && nextPress(0.0) == kAnimationStop) return Built::Stopped;
        }
        return Built::Done;
    }

    // The next line: a macro line read and made ready, or the typed line.
    bool nextLine(CommandLineWords& line) {
        if (macroMode_ != 1) {
            line = typed_;
            return true;
        }
        if (next_ >= macro_.size()) return false;
        line = command::readLineLayout(macro_[next_++]);
        UPRCAS(line.words.data(), 1);
        const Word w1 = line.words[0];
        if (!w1.startsWith("TXT") && !w1.startsWith("LTX")) {
            UPRCAS(line.words.data(), 16);
            for (char& c : line.delims) c = char(std::toupper(static_cast<unsigned char>(c)));
            if (!w1.isOneOf({"TSCH", "XSCH", "TSCI", "XSCI", "TSCT", "XSCT", "AREA", "BSMP"})) CHSTRP(line);
        }
        return true;
    }

    // The lines of one pass, up to the number handed in.
    Pass runPass() {
        CommandLineWords line;
        for (int k = 0; k < lineCount_; ++k) {
            if (!nextLine(line)) return Pass::BuildEnds;
            const Word w1 = line.words[0], w2 = line.words[1], w3 = line.words[2];
            if (w1.isOneOf({"ANIM", "ANMA", "ANFA"})) {
                kind_ = w1 == Word("ANIM") ? 1 : w1 == Word("ANMA") ? 2 : 3;
                passStatus_ = 1;
                continue;
            }
            if (w1 == Word("OPEN")) return Pass::BuildEnds;
            if (w1 == Word("STOP") && (w2 == Word("COMM") || w3 == Word("MAND"))) return Pass::BuildEnds;
            if (w1 == Word("LOOP")) {
                passStatus_ = 1;
                loopBlock_ = true;
                continue;
            }
            if (w1 == Word("ENDL") || (w1 == Word("STOP") && w2 == Word("LOOP"))) {
                loopBlock_ = false;
                if (kind_ != 3) next_ = 0;
                return Pass::Frame;
            }
            if (w1 == Word("ENDA") || (w1 == Word("STOP") && w2 == Word("ANIM"))) kind_ = 0;
            if (kind_ == 0) {
                core::logLine("ANIMATION: GOING TO 170");
                return Pass::NoFrame;
            }
            if (w1.isOneOf({"TRAJ", "BUFK"})) return Pass::BuildEnds;
            const std::string text = " " + command::lineLayoutText(line);
            core::logLine(text);
            commandState().processor.CommandArgumentText = text;
            if (macroMode_ == 1 && !loopBlock_) return Pass::Frame;
            const int written = messagesState().messageArea.messagesWritten;
            const int status = runLine(line);
            if (status == kExit) return Pass::Exit;
            if (status != kLineDone) passStatus_ = status;
            if (status != kLineDone && status != 0 && firstFailure_ == 0) {
                firstFailure_ = status;
                firstFailedFrame_ = frame_;
                // What the line said last, without the dashes around it; its
                // words and status when it said nothing.
                std::string said = messagesState().messageArea.messagesWritten > written
                                       ? messagesState().messageArea.lastMessage
                                       : std::string();
                const size_t from = said.find_first_not_of(" -"), to = said.find_last_not_of(" -");
                firstFailureReason_ = from != std::string::npos
                                          ? said.substr(from, to - from + 1)
                                          : core::trim(command::lineLayoutText(line)) + " (STATUS " +
                                                std::to_string(status) + ")";
            }
        }
        return Pass::Frame;
    }

    static constexpr int kLineDone = -100001;  // a file word took the line
    static constexpr int kExit = -100000;

    // Runs the sets of one line from the last to the first; its status.
    int runLine(CommandLineWords& line) {
        const auto file = command::gridFiles().view();
        int nx = file.NX, ny = file.NY;
        if (line.words[0] == Word("TUTR")) line.words[0] = Word("TEXT");
        CommandSet& set = commandState().commandSet;
        if (isTextWord(line.words[0])) {
            set = CommandSet();
            for (int i = 0; i < 16; ++i) {
                set.words[size_t(i)] = line.words[size_t(i)];
                set.delims[size_t(i)] = line.delims[size_t(i)];
            }
            set.count = 16;
            return DOIT(set, line, stack_, nx, ny, acc_, macroMode_);
        }
        int n = 16;
        while (n > 0 && line.words[size_t(n - 1)].isBlank()) --n;
        int end = n;
        for (int i = n; i >= 1; --i) {
            if (!(i == 1 || line.delims[size_t(i - 2)] == '&')) continue;
            set = CommandSet();
            for (int k = i; k <= end; ++k) {
                set.words[size_t(k - i)] = line.words[size_t(k - 1)];
                set.delims[size_t(k - i)] = line.delims[size_t(k - 1)];
            }
            set.count = end - i + 1;
            end = i - 1;
            ALIAS(set);
            if (set.count <= 0) continue;
            if (command::isExitWord(line.words[0])) return kExit;
            const int st = FINDIT(set, stack_, nx, ny);
            if (st == -99 || st == 9999) return kExit;
            if (st >= 0) return kLineDone;
            const int status = DOIT(set, line, stack_, nx, ny, acc_, macroMode_);
            if (status != 0) return status;
        }
        return 0;
    }

    std::vector<float>& stack_;
    CommandLineWords typed_;
    int macroMode_;
    int kind_;
    EnsembleAccumulators& acc_;
    int lineCount_;
    std::vector<std::string> macro_;
    size_t next_ = 0;
    bool loopBlock_ = false;
    int passStatus_ = 0;
    std::vector<int16_t> hours_;
    int stored_ = 0;
    std::set<std::string> written_;  // the frame files this animation wrote
    std::vector<int16_t> frameHours_;  // the hour of each stored frame
    std::vector<Word> frameLevels_;    // and the level it was drawn at
    int firstFailure_ = 0;             // the status of the first line that failed
    int firstFailedFrame_ = 0;         // the frame it was to draw
    std::string firstFailureReason_;   // its words and what it said
    int frame_ = 0;                    // the frame being built
};

}  // namespace
}  // namespace app

// The grid size is not needed: every frame's command set fetches its own
// grids.
int ANIMATION(std::vector<float>& gridStack, const CommandLineWords& line, int /*nx*/, int /*ny*/,
              int macroModeFlag, int animationKind, EnsembleAccumulators& acc, int lineRepeatCount,
              const std::filesystem::path& macroFile) {
    core::TraceScope trace("animation");
    return app::Builder(gridStack, line, macroModeFlag, animationKind, acc, lineRepeatCount, macroFile).run();
}

}  // namespace kest
