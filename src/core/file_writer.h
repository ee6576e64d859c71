// The one way a file the user keeps is written: the content goes to a
// temporary file beside the target, is flushed and synced, and is renamed
// into place only when it is whole and the work it records succeeded. On
// any failure the temporary is removed, the old file stays as it was, and
// the outcome carries the system's reason naming the file.
//
// What the user set up stays: a target that is a symbolic link is written
// where the link leads (the link stays a link), and a file that is there
// keeps its mode and, where the system lets us, its owner. It works on
// disks without hard links (FAT, exFAT, many network shares) as well.
// Only a plain file is ever replaced: a named pipe, a device or a socket in
// the target's place (or where its link leads) is refused by name and left
// as it is. A file with a second hard link is replaced like any other: the
// other name keeps the old content. Disks that keep no modes (FAT through
// FUSE) are written as any other. Temporaries a crash left beside a target
// are removed by a later write into that folder once nobody holds them and
// they are old.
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

// How lasting the new file must be before it takes the old one's place.
enum class Durability {
    Kept,  // a file the user keeps: synced to the disk, and its folder too
    Work,  // a work file the program makes again on the next run: put in
           // place whole, but not synced (a crash may leave the old one)
};

// Failures that are no errno: the target's place holds something that is
// not a plain file.
inline constexpr int kIsNamedPipe = -1001, kIsDevice = -1002, kIsSocket = -1003;

// The end of a write. `message` is empty on success; otherwise it reads
// "CANNOT WRITE <file>: <reason>", the reason in the system's words
// ("NO SPACE LEFT ON THE DISK", "PERMISSION DENIED", ...). A write whose new
// file is in place but whose folder could not be synced succeeds and says
// so in `warning` (also in the log): a power cut may take the new file.
struct WriteOutcome {
    bool ok = false;
    int error = 0;        // errno of the failure (or kIsNamedPipe ...), 0 on success
    std::string reason;   // the reason alone
    std::string message;  // the whole sentence
    std::string warning;  // on success: what was not made lasting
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
    explicit PendingFile(std::filesystem::path target, Existing existing = Existing::Replace,
                         Durability durability = Durability::Kept);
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
    // asked, or when the system refuses. A second call changes nothing and
    // gives the first one's outcome again; a call after abandon() fails and
    // says that the write was given up.
    WriteOutcome commit();
    // Gives the write up: the temporary goes, the target stays.
    void abandon();

  private:
    friend WriteOutcome commitTogether(const std::vector<PendingFile*>& files);
    WriteOutcome outcome(int error) const;
    bool syncTemporary();
    bool placeIntoTarget();
    bool syncFolder();
    void sayNotLasting(int error);

    std::filesystem::path target_;  // the name the caller gave
    std::string detail_;            // said after the reason (which folder refuses)
    std::string warning_;
    std::filesystem::path place_;   // where the content goes: links followed
    std::filesystem::path temporary_;
    Existing existing_;
    Durability durability_;
    int fd_ = -1;
    int error_ = 0;
    bool done_ = false;
    bool hadOldFile_ = false;               // place_ held a file when we began:
    unsigned oldMode_ = 0;                  // its permission bits,
    unsigned oldOwner_ = 0, oldGroup_ = 0;  // its owner and group
    std::optional<WriteOutcome> committed_;
};

// Whether a write to `target` could begin, asked of the system without
// making a file: its links lead round, its place is no plain file, or its
// folder is missing or refuses new files. The full disk shows only when
// the content is written.
WriteOutcome checkWritable(const std::filesystem::path& target);

// Writes content whole in one call.
WriteOutcome writeWhole(const std::filesystem::path& target, std::string_view content,
                        Existing existing = Existing::Replace, Durability durability = Durability::Kept);

// Puts files that belong together in place so that a failure leaves neither:
// each is synced first; when a later rename fails, the earlier ones are
// undone (a replaced old file is put back, a new one is removed). The old
// files are kept under a name no sweep of temporaries takes
// ("<name>.XXXXXX.old~"); one that cannot be put back stays there, and the
// outcome says where.
WriteOutcome commitTogether(const std::vector<PendingFile*>& files);

// Test seam (also KEST_WRITE_FAULT in the environment, read once at the
// first write; the README says so): makes every write whose target's file name ends in `nameEnding`
// (empty: every write) fail with `error` (ENOSPC, EACCES, EROFS ...) at the
// point where the system would refuse it. The other errors stand for a disk
// that refuses one step: renameat2 with RENAME_NOREPLACE (EINVAL where the
// file system cannot do it), link() (EPERM on FAT, exFAT and many network
// shares), the folder's sync. 0: that step is as the system does it.
// std::nullopt clears it.
struct WriteFault {
    int error = 0;
    std::string nameEnding;
    int renameNoReplaceError = 0;
    int linkError = 0;
    int folderSyncError = 0;
};
void setWriteFault(std::optional<WriteFault> fault);

}  // namespace kest::core
