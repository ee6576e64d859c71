// The one way a file the user keeps is written: the content goes to a
// temporary file beside the target, is flushed and synced, and is renamed
// into place only when it is whole and the work it records succeeded. On
// any failure the temporary is removed, the old file stays as it was, and
// the outcome carries the system's reason naming the file.
//
// Every writer of the program and of the outside programs goes through here
// (pages, pictures, printer files, profiles, trajectories, GRIDS.OUT, saved
// maps and areas, labels, settings, the converters' outputs). The log is
// appended, not replaced, and does not.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kest::core {

// What happens to a file of the target's name that is there already.
enum class Existing {
    Replace,  // the new file takes its place (the old one stays on failure)
    Keep,     // the file there is kept and the write fails: never replaced,
              // even by a file that appears while this one is being written
};

// The end of a write. `message` is empty on success; otherwise it reads
// "CANNOT WRITE <file>: <reason>", the reason in the system's words
// ("NO SPACE LEFT ON THE DISK", "PERMISSION DENIED", ...).
struct WriteOutcome {
    bool ok = false;
    int error = 0;           // errno of the failure, 0 on success
    std::string reason;      // the reason alone
    std::string message;     // the whole sentence
    explicit operator bool() const { return ok; }
};

// The system's reason for an errno, in upper case as the message rows show it.
std::string writeFailureReason(int error);

// A file being written. Write the content with write(), or let another
// writer (an image encoder, a printer) write temporary() by its own means;
// then commit() puts it in place. A PendingFile destroyed without a commit
// removes its temporary and leaves the target as it was.
class PendingFile {
public:
    explicit PendingFile(std::filesystem::path target, Existing existing = Existing::Replace);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporary() const { return temporary_; }
    // False once anything has failed (the temporary could not be made, a write
    // fell short); commit() then reports that failure.
    bool good() const { return error_ == 0; }

    bool write(std::string_view bytes);
    // A writer that used temporary() by its own means and failed says so here,
    // with its errno when it has one (0: the reason is unknown, EIO is said).
    void fail(int error);
    // Flush, sync, rename into place. Fails (and removes the temporary) when
    // anything before failed, when the target exists and Existing::Keep was
    // asked, or when the system refuses.
    WriteOutcome commit();
    // Gives the write up: the temporary goes, the target stays.
    void abandon();

private:
    friend WriteOutcome commitTogether(const std::vector<PendingFile*>& files);
    WriteOutcome outcome(int error) const;
    bool syncTemporary();
    bool placeIntoTarget();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    Existing existing_;
    int fd_ = -1;
    int error_ = 0;
    bool done_ = false;
};

// Writes content whole in one call.
WriteOutcome writeWhole(const std::filesystem::path& target, std::string_view content,
                        Existing existing = Existing::Replace);

// Puts files that belong together in place so that a failure leaves neither:
// each is synced first; when a later rename fails, the earlier ones are
// undone (a replaced old file is put back, a new one is removed).
WriteOutcome commitTogether(const std::vector<PendingFile*>& files);

// Test seam: makes every write whose target's file name ends in `nameEnding`
// (empty: every write) fail with `error` (ENOSPC, EACCES, EROFS ...) at the
// point where the system would refuse it. std::nullopt clears it.
struct WriteFault {
    int error = 0;
    std::string nameEnding;
};
void setWriteFault(std::optional<WriteFault> fault);

}  // namespace kest::core
