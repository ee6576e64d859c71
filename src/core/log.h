// The one logger of the program. It owns "KESTOVARN.LOG" in the installation
// folder, opened on first use (or by openLog at start-up) and kept open for
// the whole run.
#pragma once
#include <string>
#include <string_view>

namespace kest {

namespace core {
void openLog();  // opens (truncates) KESTOVARN.LOG
void closeLog();
// Whether KESTOVARN.LOG is open for writing (a folder the program may not
// write to has none).
bool logOpen();
void logLine(std::string_view text);  // one line, flushed
// Routine trace: "<name> start" / "<name> end" when bit 0 of the debug trace
// flag is set.
void setTraceFlag(int flag);
int traceFlag();
void traceStart(std::string_view routine);
void traceEnd(std::string_view routine);
// Whether routine tracing is on (bit 0 of the trace flag).
inline bool tracing() { return (traceFlag() & 1) != 0; }
// Traces a routine for as long as the guard lives: "<name> start" when it is
// made, "<name> end" when it goes out of scope. The name is a text that
// outlives the guard (a literal).
class TraceScope {
  public:
    explicit TraceScope(std::string_view routine) : routine_(routine) { traceStart(routine_); }
    ~TraceScope() { traceEnd(routine_); }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

  private:
    std::string_view routine_;
};
// While one lives, nothing is logged: a drawing made again for the window
// alone (a panel laid out afresh at a new size) says nothing it did not say
// when it was first made.
class LogHeld {
  public:
    LogHeld();
    ~LogHeld();
    LogHeld(const LogHeld&) = delete;
    LogHeld& operator=(const LogHeld&) = delete;
};
// The lines written since the log was opened (tests read what was logged).
const std::string& logContents();
}  // namespace core

}  // namespace kest
