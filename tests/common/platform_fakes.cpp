/*
 * Keeps one process-wide scripted source of user input and time whose four optional functions each
 * replace one part of the program's own WindowWaits. Each query goes to its function when that is
 * set, and otherwise to program_. Each setter stores its function and then rebinds, so what is
 * bound always matches what is set now.
 */
#include "common/platform_fakes.h"

#include "app/main_loop.h"

namespace kest::test {
namespace {

// Implements both interfaces, so one object can stand for the input and the clock together.
class ScriptedPlatform : public platform::UserInput, public platform::TimeSource {
  public:
    std::function<void(double)> sleeper;
    std::function<platform::ClockTime()> clock;
    std::function<std::optional<platform::BarMessage>()> bar;
    std::function<std::optional<int>()> keys;

    std::optional<platform::BarMessage> nextBarMessage() override {
        return bar ? bar() : program_.nextBarMessage();
    }
    std::optional<int> nextKey() override { return keys ? keys() : program_.nextKey(); }
    void sleep(double seconds) override {
        if (sleeper)
            sleeper(seconds);
        else
            program_.sleep(seconds);
    }
    platform::ClockTime now() override { return clock ? clock() : program_.now(); }

    // Binds this object as soon as any one of the four is set, so the unset parts still pass
    // through to program_. With all four empty, program_ is bound directly and no scripted layer
    // stays in between.
    void rebind() {
        if (!sleeper && !clock && !bar && !keys) {
            platform::bindUserInput(&program_);  // the program's own, as at start-up
            platform::bindTimeSource(program_);
            return;
        }
        platform::bindUserInput(this);
        platform::bindTimeSource(*this);
    }

  private:
    WindowWaits program_;
};

// A function-local static made on first use and shared by every setter, so a fake stays set across
// calls until it is cleared.
ScriptedPlatform& scripted() {
    static ScriptedPlatform s;
    return s;
}

}  // namespace

void fakeSleeper(std::function<void(double)> sleeper) {
    scripted().sleeper = std::move(sleeper);
    scripted().rebind();
}

void fakeClock(std::function<platform::ClockTime()> clock) {
    scripted().clock = std::move(clock);
    scripted().rebind();
}

void fakeCommandBar(std::function<std::optional<platform::BarMessage>()> source) {
    scripted().bar = std::move(source);
    scripted().rebind();
}

void fakeKeys(std::function<std::optional<int>()> source) {
    scripted().keys = std::move(source);
    scripted().rebind();
}

// All four are emptied before the single rebind, so rebind takes its branch that binds program_
// again.
void clearPlatformFakes() {
    auto& s = scripted();
    s.sleeper = nullptr;
    s.clock = nullptr;
    s.bar = nullptr;
    s.keys = nullptr;
    s.rebind();
}

}  // namespace kest::test
