#include "core/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "core/log.h"

namespace kest::core {

namespace fs = std::filesystem;

namespace {

// The seam costs a write one atomic load when no fault is set.
std::mutex faultMutex;
std::once_flag faultFromEnvironmentRead;
std::atomic<bool> faultSet{false};
std::optional<WriteFault> fault;

int errorNamed(const std::string& name) {
    static const std::pair<const char*, int> names[] = {
        {"ENOSPC", ENOSPC}, {"EACCES", EACCES}, {"EROFS", EROFS},
        {"EIO", EIO},       {"EDQUOT", EDQUOT}, {"EPERM", EPERM},
        {"EINVAL", EINVAL}, {"ENOSYS", ENOSYS}, {"EOPNOTSUPP", EOPNOTSUPP}};
    for (const auto& [n, e] : names)
        if (name == n) return e;
    return 0;
}

// KEST_WRITE_FAULT gives the tests that run the program or an outside
// program as a process the same seam as setWriteFault:
//   ERROR[@STEP][,ERROR@STEP ...][:name-ending]
// STEP is WRITE (the default: the write itself), RENAMEAT2, LINK or
// FOLDERSYNC; "EINVAL@RENAMEAT2,EPERM@LINK" is a FAT disk.
std::optional<WriteFault> faultFromEnvironment() {
    const char* v = std::getenv("KEST_WRITE_FAULT");
    if (!v || !*v) return std::nullopt;
    std::string text = v;
    WriteFault f;
    if (auto colon = text.find(':'); colon != std::string::npos) {
        f.nameEnding = text.substr(colon + 1);
        text.resize(colon);
    }
    bool any = false;
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(at, end - at), step = "WRITE";
        if (auto sign = item.find('@'); sign != std::string::npos) {
            step = item.substr(sign + 1);
            item.resize(sign);
        }
        const int error = errorNamed(item);
        int* slot = step == "WRITE"        ? &f.error
                    : step == "RENAMEAT2"  ? &f.renameNoReplaceError
                    : step == "LINK"       ? &f.linkError
                    : step == "FOLDERSYNC" ? &f.folderSyncError
                                           : nullptr;
        if (error != 0 && slot) {
            *slot = error;
            any = true;
        }
        at = end + 1;
    }
    if (!any) return std::nullopt;
    return f;
}

void readFaultFromEnvironment() {
    std::call_once(faultFromEnvironmentRead, [] {
        std::lock_guard lock(faultMutex);
        fault = faultFromEnvironment();
        faultSet = fault.has_value();
    });
}

// The seam's fault for a target, when it names that target.
WriteFault faultFor(const fs::path& target) {
    readFaultFromEnvironment();
    if (!faultSet.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(faultMutex);
    if (!fault) return {};
    const std::string name = target.filename().string();
    const std::string& end = fault->nameEnding;
    if (end.size() > name.size() || name.compare(name.size() - end.size(), end.size(), end) != 0) return {};
    return *fault;
}

int injectedError(const fs::path& target) { return faultFor(target).error; }

int lastError() { return errno != 0 ? errno : EIO; }

fs::path folderOf(const fs::path& p) { return p.has_parent_path() ? p.parent_path() : fs::path("."); }

// What stands in a place that is no plain file: 0 for a plain file or
// nothing (or a folder, which the rename itself refuses), else the reason.
int notAFile(const fs::path& place) {
    struct stat st;
    if (::lstat(place.c_str(), &st) != 0) return 0;
    if (S_ISFIFO(st.st_mode)) return kIsNamedPipe;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return kIsDevice;
    if (S_ISSOCK(st.st_mode)) return kIsSocket;
    return 0;
}

// A folder that refuses new files, named so that a link into it shows
// where the write was refused.
std::string folderRefuses(const fs::path& place) {
    return "THE FOLDER " + folderOf(place).lexically_normal().string() + " TAKES NO NEW FILES";
}

// chmod and chown on a disk that keeps no modes or owners (FAT, many
// network shares) say so by one of these: nothing is lost by going on.
bool keepsNoModes(int e) { return e == ENOSYS || e == EPERM || e == EOPNOTSUPP || e == ENOTSUP; }

// Where a write to `target` goes: a symbolic link is followed to the file
// it names (which need not exist yet), so that the link stays a link. 0, or
// ELOOP for links that lead round in a circle.
int followLinks(const fs::path& target, fs::path& place) {
    place = target;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(place.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        std::error_code ec;
        const fs::path to = fs::read_symlink(place, ec);
        if (ec) return ec.value();
        place = to.is_absolute() ? to : folderOf(place) / to;
    }
    return ELOOP;
}

// Temporaries are named "<name>.XXXXXX.tmp~", XXXXXX six letters or digits;
// the name is cut (at a whole character) so that the whole stays within
// the longest name the folder takes.
constexpr std::string_view kTemporaryEnd = ".tmp~";
// An old file kept aside while files written together go in place: no
// sweep of temporaries takes it.
constexpr std::string_view kKeptAsideEnd = ".old~";
constexpr size_t kRandomLetters = 6;

std::string temporaryStem(const fs::path& place) {
    long nameMax = ::pathconf(folderOf(place).c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    const size_t own = 1 + kRandomLetters + kTemporaryEnd.size();
    const size_t room = size_t(nameMax) > own ? size_t(nameMax) - own : 0;
    std::string stem = place.filename().string();
    if (stem.size() > room) {
        size_t cut = room;
        // Not in the middle of a UTF-8 character: some disks refuse that.
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
    return stem;
}

std::string randomLetters() {
    static std::atomic<unsigned long long> counter{0};
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned long long x = counter.fetch_add(1) * 0x9E3779B97F4A7C15ull ^
                           (unsigned long long)(::getpid()) << 32 ^
                           (unsigned long long)std::chrono::steady_clock::now().time_since_epoch().count();
    std::string s;
    for (size_t k = 0; k < kRandomLetters; ++k) {
        x ^= x >> 29;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 32;
        s += letters[x % (sizeof letters - 1)];
    }
    return s;
}

bool isTemporaryName(std::string_view name) {
    if (name.size() < 1 + kRandomLetters + kTemporaryEnd.size() || !name.ends_with(kTemporaryEnd))
        return false;
    const size_t dot = name.size() - kTemporaryEnd.size() - kRandomLetters - 1;
    if (name[dot] != '.') return false;
    for (size_t k = dot + 1; k < dot + 1 + kRandomLetters; ++k)
        if (!std::isalnum(static_cast<unsigned char>(name[k]))) return false;
    return true;
}

// A crash leaves its temporaries behind. The first write of a run into a
// folder removes those that are surely dead: of our name pattern, plain
// files of this user, untouched for an hour, and not held (a live writer
// holds a lock on its temporary for as long as it has it open). The lock
// is asked on a descriptor open for writing where we may have one: a
// network disk grants no exclusive lock to one open only for reading.
void removeDeadTemporaries(const fs::path& folder) {
    static std::mutex m;
    static std::set<std::string> seen;
    {
        std::lock_guard lock(m);
        std::error_code ec;
        const fs::path whole = fs::absolute(folder, ec);
        if (!seen.insert((ec ? folder : whole).lexically_normal().string()).second) return;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    while (const dirent* e = ::readdir(dir)) {
        if (!isTemporaryName(e->d_name)) continue;
        // Only a plain file is opened: opening a device may do something.
        struct stat named;
        if (::fstatat(::dirfd(dir), e->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) continue;
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
        int fd = ::openat(::dirfd(dir), e->d_name, O_RDWR | flags);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd = ::openat(::dirfd(dir), e->d_name, O_RDONLY | flags);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime > 3600 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(dir), e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Opens a fresh file of a temporary's name beside `place`, made only by us
// (O_EXCL) with the mode asked, and locked for as long as it is open.
int makeUnique(const fs::path& place, mode_t mode, fs::path& made, std::string_view end = kTemporaryEnd) {
    const fs::path folder = folderOf(place);
    const std::string stem = temporaryStem(place);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path name = folder / (stem + "." + randomLetters() + std::string(end));
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            made = name;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Errors by which a file system says it cannot do a step at all (rather
// than that this call failed): the next way is tried.
bool cannotDo(int e) { return e == EINVAL || e == ENOSYS || e == EOPNOTSUPP || e == ENOTSUP || e == EPERM; }

// Puts `from` in place at `to` unless a file of that name is there; 0 or
// the errno. renameat2 refuses atomically; where the disk cannot do that,
// link() does (it never replaces); where the disk has no hard links, the
// name is first claimed by an exclusive create, and the whole file is then
// renamed over the empty one we made.
int placeWithoutReplacing(const fs::path& from, const fs::path& to, const WriteFault& f) {
    int e = f.renameNoReplaceError;
#ifdef RENAME_NOREPLACE
    if (e == 0)
        e = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
#else
    if (e == 0) e = ENOSYS;
#endif
    if (e == 0) return 0;
    if (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP && e != ENOTSUP) return e;
    e = f.linkError != 0 ? f.linkError : ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (e == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (!cannotDo(e)) return e;
    const int claim = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (claim < 0) return lastError();
    struct stat ours;
    if (::fstat(claim, &ours) != 0) {
        // Without knowing our claim we could not tell it from a file
        // another program put there: it goes at once.
        e = lastError();
        ::close(claim);
        ::unlink(to.c_str());
        return e;
    }
    ::close(claim);
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        e = lastError();
        // The empty file goes again, if it is still the one we made.
        struct stat now;
        if (::lstat(to.c_str(), &now) == 0 && now.st_ino == ours.st_ino && now.st_dev == ours.st_dev &&
            now.st_size == 0)
            ::unlink(to.c_str());
        return e;
    }
    return 0;
}

// Copies the file `from` to a fresh temporary beside it, with its mode;
// for disks without hard links. 0 or the errno.
int copyAside(const fs::path& from, fs::path& copy) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return lastError();
    struct stat st;
    int e = ::fstat(in, &st) == 0 ? 0 : lastError();
    const int out = e == 0 ? makeUnique(from, 0600, copy, kKeptAsideEnd) : -1;
    if (e == 0 && out < 0) e = lastError();
    char buf[1 << 16];
    while (e == 0) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno != EINTR) e = lastError();
            continue;
        }
        for (ssize_t at = 0; at < n && e == 0;) {
            const ssize_t w = ::write(out, buf + at, size_t(n - at));
            if (w < 0 && errno != EINTR) e = lastError();
            if (w > 0) at += w;
        }
    }
    if (e == 0 && ::fchmod(out, st.st_mode & 07777) != 0 && !keepsNoModes(errno)) e = lastError();
    if (out >= 0 && ::close(out) != 0 && e == 0) e = lastError();
    ::close(in);
    if (e != 0 && !copy.empty()) ::unlink(copy.c_str());
    return e;
}

// A second name for the file at `place` beside it (a hard link, or a copy
// on disks without them), so that it can be put back. 0 or the errno.
int keepAside(const fs::path& place, const WriteFault& f, fs::path& kept) {
    const fs::path folder = folderOf(place);
    const std::string stem = temporaryStem(place);
    for (int attempt = 0; attempt < 100; ++attempt) {
        kept = folder / (stem + "." + randomLetters() + std::string(kKeptAsideEnd));
        const int e = f.linkError != 0 ? f.linkError : ::link(place.c_str(), kept.c_str()) == 0 ? 0 : errno;
        if (e == 0) return 0;
        if (e == EEXIST) continue;
        kept.clear();
        return cannotDo(e) ? copyAside(place, kept) : e;
    }
    kept.clear();
    return EEXIST;
}

// Makes the renames in a folder lasting. 0 or the errno; a file system
// that cannot sync a folder at all does not count as a failure, nor does a
// folder we may write in but not open.
int syncFolderOf(const fs::path& place, const WriteFault& f) {
    if (f.folderSyncError != 0) return f.folderSyncError;
    const int dfd = ::open(folderOf(place).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return 0;
    int e = ::fsync(dfd) == 0 ? 0 : lastError();
    ::close(dfd);
    if (e == EINVAL || e == EOPNOTSUPP || e == ENOTSUP || e == EBADF) e = 0;
    return e;
}

}  // namespace

std::string writeFailureReason(int error) {
    switch (error) {
        case ENOSPC:
            return "NO SPACE LEFT ON THE DISK";
        case EDQUOT:
            return "THE DISK QUOTA IS USED UP";
        case EACCES:
        case EPERM:
            return "PERMISSION DENIED";
        case EROFS:
            return "THE DISK IS READ-ONLY";
        case ENOENT:
            return "THE FOLDER DOES NOT EXIST";
        case ENOTDIR:
            return "A PART OF THE PATH IS NOT A FOLDER";
        case EISDIR:
            return "A FOLDER HAS THAT NAME";
        case EEXIST:
            return "THE FILE EXISTS ALREADY";
        case ENAMETOOLONG:
            return "THE NAME IS TOO LONG";
        case ELOOP:
            return "ITS SYMBOLIC LINKS LEAD ROUND IN A CIRCLE";
        case ECANCELED:
            return "THE WRITE WAS GIVEN UP BEFORE IT WAS FINISHED";
        case EIO:
            return "INPUT/OUTPUT ERROR";
        case kIsNamedPipe:
            return "IT IS A NAMED PIPE, NOT A FILE";
        case kIsDevice:
            return "IT IS A DEVICE, NOT A FILE";
        case kIsSocket:
            return "IT IS A SOCKET, NOT A FILE";
        default:
            break;
    }
    std::string s = std::strerror(error);
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

PendingFile::PendingFile(fs::path target, Existing existing, Durability durability)
    : target_(std::move(target)), existing_(existing), durability_(durability) {
    if (const int e = injectedError(target_); e == EACCES || e == EROFS || e == EPERM) {
        error_ = e;  // the folder refuses the temporary itself
        return;
    }
    if (const int e = followLinks(target_, place_); e != 0) {
        error_ = e;
        return;
    }
    if (const int e = notAFile(place_); e != 0) {
        error_ = e;  // never replaced, nor written into
        return;
    }
    struct stat old;
    if (existing_ == Existing::Replace && ::lstat(place_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        hadOldFile_ = true;
        oldMode_ = old.st_mode & 07777;
        oldOwner_ = old.st_uid;
        oldGroup_ = old.st_gid;
    }
    removeDeadTemporaries(folderOf(place_));
    // A new file gets the mode the umask allows, as any create does; the
    // mode of a file that is there is given to the temporary when it is
    // finished (a writer of its own means must be able to open it until
    // then).
    fd_ = makeUnique(place_, hadOldFile_ ? 0600 : 0666, temporary_);
    if (fd_ < 0) {
        error_ = lastError();
        if (error_ == EACCES || error_ == EPERM) detail_ = folderRefuses(place_);
    }
}

PendingFile::~PendingFile() {
    if (!done_) abandon();
}

bool PendingFile::write(std::string_view bytes) {
    if (error_ != 0 || done_) return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

void PendingFile::fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
}

void PendingFile::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    done_ = true;
}

WriteOutcome PendingFile::outcome(int error) const {
    WriteOutcome o;
    if (error == 0) {
        o.ok = true;
        return o;
    }
    o.error = error;
    o.reason = writeFailureReason(error);
    if (!detail_.empty()) o.reason += ": " + detail_;
    o.message = "CANNOT WRITE " + target_.string() + ": " + o.reason;
    return o;
}

bool PendingFile::syncTemporary() {
    if (error_ != 0) return false;
    if (const int e = injectedError(target_); e != 0) {
        error_ = e;
        return false;
    }
    if (fd_ < 0) {
        error_ = EIO;
        return false;
    }
    if (hadOldFile_) {
        // The old file's owner where we may give it (another user's file
        // we may replace but not give away stays ours), then its mode, every
        // bit of it the system lets us keep (a change of owner clears the
        // set-id bits, so the mode comes after). Where the temporary has
        // them already nothing is asked: a disk that keeps no modes refuses
        // the asking.
        struct stat now;
        if (::fstat(fd_, &now) != 0) {
            error_ = lastError();
            return false;
        }
        if ((now.st_uid != oldOwner_ || now.st_gid != oldGroup_) && ::fchown(fd_, oldOwner_, oldGroup_) != 0)
            ::fchown(fd_, uid_t(-1), oldGroup_);
        if (::fstat(fd_, &now) != 0) {
            error_ = lastError();
            return false;
        }
        if ((now.st_mode & 07777) != oldMode_ && ::fchmod(fd_, oldMode_) != 0 && !keepsNoModes(errno)) {
            error_ = lastError();
            return false;
        }
    }
    if (durability_ == Durability::Kept && ::fsync(fd_) != 0) {
        error_ = lastError();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        error_ = lastError();
        return false;
    }
    return true;
}

bool PendingFile::placeIntoTarget() {
    // What came into the place since we began is looked at again: a rename
    // never goes over a pipe or a device.
    int e = notAFile(place_);
    if (e == 0)
        e = existing_ == Existing::Keep ? placeWithoutReplacing(temporary_, place_, faultFor(target_))
            : std::rename(temporary_.c_str(), place_.c_str()) == 0 ? 0
                                                                   : lastError();
    if (e != 0) {
        error_ = e;
        return false;
    }
    temporary_.clear();  // it is the target now
    return true;
}

bool PendingFile::syncFolder() {
    if (durability_ != Durability::Kept) return true;
    if (const int e = syncFolderOf(place_, faultFor(target_)); e != 0) {
        error_ = e;
        return false;
    }
    return true;
}

// The new file is in place, but its folder could not be synced: the write
// is done, and what it may not survive is said.
void PendingFile::sayNotLasting(int error) {
    warning_ = target_.string() + " WAS WRITTEN, BUT ITS FOLDER COULD NOT BE SYNCED (" + writeFailureReason(error) +
               "): IT MAY NOT SURVIVE A POWER CUT";
    if (logOpen()) logLine(warning_);
}

WriteOutcome PendingFile::commit() {
    if (committed_) return *committed_;
    if (done_) return outcome(error_ != 0 ? error_ : ECANCELED);
    if (existing_ == Existing::Keep && error_ == 0) {
        struct stat st;
        if (::lstat(place_.c_str(), &st) == 0) error_ = EEXIST;
    }
    if (!syncTemporary() || !placeIntoTarget()) {
        const int e = error_;
        abandon();
        committed_ = outcome(e);
        return *committed_;
    }
    done_ = true;
    committed_ = outcome(0);
    if (!syncFolder()) {
        sayNotLasting(error_);
        error_ = 0;
        committed_->warning = warning_;
    }
    return *committed_;
}

WriteOutcome writeWhole(const fs::path& target, std::string_view content, Existing existing,
                        Durability durability) {
    PendingFile file(target, existing, durability);
    file.write(content);
    return file.commit();
}

WriteOutcome commitTogether(const std::vector<PendingFile*>& files) {
    const auto failAll = [&files](PendingFile* f, int error) {
        const WriteOutcome o = f->outcome(error);
        for (PendingFile* g : files) {
            if (g->committed_) continue;  // committed before, on its own
            g->abandon();
            g->committed_ = g == f ? o : g->outcome(ECANCELED);
        }
        return o;
    };
    // Everything that can fail before a rename is done for all first.
    for (PendingFile* f : files) {
        if (f->done_)
            return failAll(f, f->committed_ && !f->committed_->ok ? f->committed_->error : ECANCELED);
        if (f->existing_ == Existing::Keep && f->error_ == 0) {
            struct stat st;
            if (::lstat(f->place_.c_str(), &st) == 0) f->error_ = EEXIST;
        }
        if (!f->syncTemporary()) return failAll(f, f->error_);
    }
    // Old files that a rename replaces are kept under a second name until all
    // are in place, so that a failure can put them back.
    struct Placed {
        PendingFile* file;
        fs::path kept;  // empty: there was no old file
    };
    std::vector<Placed> placed;
    // Every step of the undo is checked: an old file that cannot be put back
    // stays under its kept name, and the failure says where.
    std::string notPutBack;
    auto undo = [&placed, &notPutBack] {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            const fs::path& place = it->file->place_;
            if (it->kept.empty()) {
                if (::unlink(place.c_str()) != 0 && errno != ENOENT)
                    notPutBack += "; THE NEW " + place.string() + " COULD NOT BE REMOVED (" +
                                  writeFailureReason(lastError()) + ")";
            } else if (std::rename(it->kept.c_str(), place.c_str()) != 0) {
                notPutBack += "; THE OLD " + place.string() + " IS KEPT AS " + it->kept.string() + " (" +
                              writeFailureReason(lastError()) + ")";
            }
        }
    };
    const auto failUndone = [&](PendingFile* f, int error) {
        if (!notPutBack.empty()) f->detail_ += (f->detail_.empty() ? notPutBack.substr(2) : notPutBack);
        return failAll(f, error);
    };
    for (PendingFile* f : files) {
        fs::path kept;
        if (f->existing_ == Existing::Replace) {
            struct stat st;
            if (::lstat(f->place_.c_str(), &st) == 0) {
                if (const int e = keepAside(f->place_, faultFor(f->target_), kept); e != 0) {
                    // Without a second name the old file could not be put
                    // back after a later failure: nothing is replaced.
                    undo();
                    return failUndone(f, e);
                }
            }
        }
        if (!f->placeIntoTarget()) {
            if (!kept.empty()) ::unlink(kept.c_str());
            undo();
            return failUndone(f, f->error_);
        }
        placed.push_back({f, kept});
    }
    for (const Placed& p : placed) {
        if (!p.file->syncFolder()) {
            undo();
            return failUndone(p.file, p.file->error_);
        }
    }
    for (const Placed& p : placed) {
        if (!p.kept.empty()) ::unlink(p.kept.c_str());
        p.file->done_ = true;
        p.file->committed_ = p.file->outcome(0);
    }
    return WriteOutcome{true, 0, {}, {}, {}};
}

WriteOutcome checkWritable(const fs::path& target) {
    WriteOutcome o;
    const auto fail = [&](int e, std::string detail = {}) {
        o.error = e;
        o.reason = writeFailureReason(e);
        if (!detail.empty()) o.reason += ": " + detail;
        o.message = "CANNOT WRITE " + target.string() + ": " + o.reason;
        return o;
    };
    if (const int e = injectedError(target); e == EACCES || e == EROFS || e == EPERM) return fail(e);
    fs::path place;
    if (const int e = followLinks(target, place); e != 0) return fail(e);
    if (const int e = notAFile(place); e != 0) return fail(e);
    struct stat st;
    if (::stat(place.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return fail(EISDIR);
    const fs::path folder = folderOf(place);
    if (::stat(folder.c_str(), &st) != 0) return fail(lastError());
    if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int e = lastError();
        return fail(e, e == EACCES || e == EPERM ? folderRefuses(place) : std::string());
    }
    o.ok = true;
    return o;
}

void setWriteFault(std::optional<WriteFault> f) {
    readFaultFromEnvironment();
    std::lock_guard lock(faultMutex);
    fault = std::move(f);
    faultSet = fault.has_value();
}

}  // namespace kest::core
