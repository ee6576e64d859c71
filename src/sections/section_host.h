// What the section set-ups reach above this folder: the dispatcher that
// runs a command set (the frame of a new section is drawn by command sets
// evaluated level by level, as every later set is) and the menu items and
// toolbar buttons that follow the display mode. app/ binds the program's own
// at start-up; tests bind fakes.
#pragma once
#include "language/command_types.h"

namespace kest {

// Command ids of the section menu items and toolbar buttons.
inline constexpr int kHourStepButton = 40106;
inline constexpr int kLevelStepButton = 40107;
inline constexpr int kCrossSectionButton = 40109;
inline constexpr int kTimeSectionButton = 40110;
inline constexpr int kHourStepBackButton = 40121;
inline constexpr int kLevelStepBackButton = 40122;

class SectionHost {
  public:
    virtual ~SectionHost() = default;
    // Evaluates one command set on the program's grid stack in the current
    // display mode (DOIT); its status (11 when nothing could be drawn).
    virtual int runSet(CommandSet& set, const CommandLineWords& line) = 0;
    // Enables or disables a menu command or toolbar button.
    virtual void enableCommand(int id, bool on) = 0;
    // The menu states of a section kind (2 cross, 3 time) that was entered,
    // or that the user left.
    virtual void sectionEntered(int kind) = 0;
    virtual void sectionLeft(int kind) = 0;
};

namespace sections {
void bindSectionHost(SectionHost& host);
SectionHost& sectionHost();
}  // namespace sections

}  // namespace kest
