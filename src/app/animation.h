// Animations: any display turned into a loop of frames. The line, or the
// LOOP ... ENDL blocks of a macro, are run once per frame (one frame per
// forecast hour of "CURRTIM.DSP" for "ANIM" and "ANMA", one per block for
// "ANFA"); each frame's picture is saved under KESTOVARN/ANIMATE/ in the
// installation folder and the frames are then played in the current panel
// under the buttons of the "Animation Control" window. An unattended run
// saves the frames without playing them. A typed line animates with "ANIM"
// as a command set of its own after an "&" ("HGHT 500&ANIM"). The status:
// 0 when frames were built (or the user stopped the build), kSetFailed when
// no frame could be built; the message rows say why.
#pragma once
#include <filesystem>
#include <vector>

#include "language/command_types.h"

namespace kest {

int ANIMATION(std::vector<float>& gridStack, const CommandLineWords& line, int nx, int ny, int macroModeFlag,
              int animationKind, EnsembleAccumulators& acc, int lineRepeatCount,
              const std::filesystem::path& macroFile);

namespace app {

// The frame folder and the file of frame n (001.BMP), or of one panel's part
// of it (001a.BMP for panel 1, b panel 3, c panel 2, d panel 4).
std::filesystem::path animationFolder();
std::filesystem::path animationFramePath(int frame, char letter = 0);

inline constexpr int kAnimationStartDelay = 250;  // milliseconds between frames
inline constexpr int kAnimationCyclePause = 1000;

// The player of n frames, moved by the buttons 40114 to 40120 of the
// animation toolbar (0: no button pressed).
class AnimationPlayer {
  public:
    enum class State { Playing, CyclePause, Paused, Stopped };
    explicit AnimationPlayer(int frames) : frames_(frames) {}
    // After the wait of the frame shown (or of the pause at the end of the
    // cycle, or in the paused state), what was pressed meanwhile.
    void press(int id);
    State state() const { return state_; }
    int frame() const { return frame_; }
    int delay() const { return delay_; }
    int frames() const { return frames_; }

  private:
    void restart() {
        frame_ = 1;
        state_ = State::Playing;
    }
    int frames_;
    int frame_ = 1;
    int delay_ = kAnimationStartDelay;
    State state_ = State::Playing;
};

}  // namespace app
}  // namespace kest
