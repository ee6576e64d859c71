#include "core/file_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace kest::core {

namespace fs = std::filesystem;

namespace {

std::mutex faultMutex;
bool faultFromEnvironmentRead = false;
std::optional<WriteFault> fault;

// KEST_WRITE_FAULT=ENOSPC[:name-ending] gives the outside programs' tests,
// which run them as processes, the same seam as setWriteFault.
std::optional<WriteFault> faultFromEnvironment() {
    const char* v = std::getenv("KEST_WRITE_FAULT");
    if (!v || !*v) return std::nullopt;
    std::string text = v;
    std::string name;
    if (auto colon = text.find(':'); colon != std::string::npos) {
        name = text.substr(colon + 1);
        text.resize(colon);
    }
    int error = 0;
    if (text == "ENOSPC") error = ENOSPC;
    else if (text == "EACCES") error = EACCES;
    else if (text == "EROFS") error = EROFS;
    else if (text == "EIO") error = EIO;
    else if (text == "EDQUOT") error = EDQUOT;
    if (error == 0) return std::nullopt;
    return WriteFault{error, name};
}

int injectedError(const fs::path& target) {
    std::lock_guard lock(faultMutex);
    if (!faultFromEnvironmentRead) {
        faultFromEnvironmentRead = true;
        if (!fault) fault = faultFromEnvironment();
    }
    if (!fault) return 0;
    const std::string name = target.filename().string();
    const std::string& end = fault->nameEnding;
    if (end.size() > name.size() || name.compare(name.size() - end.size(), end.size(), end) != 0) return 0;
    return fault->error;
}

// Opens a fresh temporary beside the target: "<name>.XXXXXX.tmp~".
int makeTemporary(const fs::path& target, fs::path& temporary) {
    std::string pattern = target.string() + ".XXXXXX.tmp~";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const int fd = ::mkstemps(buf.data(), 5);
    if (fd < 0) return -1;
    temporary = fs::path(std::string(buf.data()));
    // mkstemps makes the file 0600; a file the user keeps gets the usual
    // mode the umask allows, as a plain create would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return fd;
}

}  // namespace

std::string writeFailureReason(int error) {
    switch (error) {
    case ENOSPC: return "NO SPACE LEFT ON THE DISK";
    case EDQUOT: return "THE DISK QUOTA IS USED UP";
    case EACCES:
    case EPERM: return "PERMISSION DENIED";
    case EROFS: return "THE DISK IS READ-ONLY";
    case ENOENT: return "THE FOLDER DOES NOT EXIST";
    case ENOTDIR: return "A PART OF THE PATH IS NOT A FOLDER";
    case EISDIR: return "A FOLDER HAS THAT NAME";
    case EEXIST: return "THE FILE EXISTS ALREADY";
    case ENAMETOOLONG: return "THE NAME IS TOO LONG";
    case EIO: return "INPUT/OUTPUT ERROR";
    default: break;
    }
    std::string s = std::strerror(error);
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

PendingFile::PendingFile(fs::path target, Existing existing)
    : target_(std::move(target)), existing_(existing) {
    if (const int e = injectedError(target_); e == EACCES || e == EROFS || e == EPERM) {
        error_ = e;  // the folder refuses the temporary itself
        return;
    }
    fd_ = makeTemporary(target_, temporary_);
    if (fd_ < 0) error_ = errno ? errno : EIO;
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
    if (!temporary_.empty()) {
        std::error_code ec;
        fs::remove(temporary_, ec);
    }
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
    o.message = "CANNOT WRITE " + target_.string() + ": " + o.reason;
    return o;
}

bool PendingFile::syncTemporary() {
    if (error_ != 0) return false;
    if (const int e = injectedError(target_); e != 0) {
        error_ = e;
        return false;
    }
    // A writer that wrote temporary() by its own means left no descriptor.
    if (fd_ < 0) fd_ = ::open(temporary_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0 || ::fsync(fd_) != 0) {
        error_ = errno ? errno : EIO;
        return false;
    }
    if (::close(fd_) != 0) {
        fd_ = -1;
        error_ = errno ? errno : EIO;
        return false;
    }
    fd_ = -1;
    return true;
}

bool PendingFile::placeIntoTarget() {
    if (existing_ == Existing::Keep) {
        // link() never replaces: a file that appeared meanwhile is kept.
        if (::link(temporary_.c_str(), target_.c_str()) != 0) {
            error_ = errno;
            return false;
        }
        ::unlink(temporary_.c_str());
    } else if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        return false;
    }
    // The rename itself is made lasting by syncing the folder.
    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    if (const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

WriteOutcome PendingFile::commit() {
    if (done_) return outcome(error_ != 0 ? error_ : EIO);
    if (error_ == 0 && existing_ == Existing::Keep) {
        std::error_code ec;
        if (fs::exists(target_, ec)) error_ = EEXIST;
    }
    if (!syncTemporary() || !placeIntoTarget()) {
        const int e = error_;
        abandon();
        return outcome(e);
    }
    done_ = true;
    return outcome(0);
}

WriteOutcome writeWhole(const fs::path& target, std::string_view content, Existing existing) {
    PendingFile file(target, existing);
    file.write(content);
    return file.commit();
}

WriteOutcome commitTogether(const std::vector<PendingFile*>& files) {
    // Everything that can fail before a rename is done for all first.
    for (PendingFile* f : files) {
        if (f->existing_ == Existing::Keep && f->error_ == 0) {
            std::error_code ec;
            if (fs::exists(f->target_, ec)) f->error_ = EEXIST;
        }
        if (!f->syncTemporary()) {
            const WriteOutcome o = f->outcome(f->error_);
            for (PendingFile* g : files) g->abandon();
            return o;
        }
    }
    // Old files that a rename replaces are kept under a second name until all
    // are in place, so that a failure can put them back.
    struct Placed {
        PendingFile* file;
        fs::path kept;  // empty: there was no old file
    };
    std::vector<Placed> placed;
    auto undo = [&placed] {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            if (it->kept.empty()) ::unlink(it->file->target_.c_str());
            else std::rename(it->kept.c_str(), it->file->target_.c_str());
        }
    };
    for (PendingFile* f : files) {
        fs::path kept;
        if (f->existing_ == Existing::Replace) {
            std::error_code ec;
            if (fs::exists(f->target_, ec)) {
                kept = f->target_;
                kept += ".old~";
                ::unlink(kept.c_str());
                if (::link(f->target_.c_str(), kept.c_str()) != 0) {
                    // Without a second name the old file could not be put
                    // back after a later failure: nothing is replaced.
                    const WriteOutcome o = f->outcome(errno ? errno : EIO);
                    undo();
                    for (PendingFile* g : files) g->abandon();
                    return o;
                }
            }
        }
        if (!f->placeIntoTarget()) {
            const WriteOutcome o = f->outcome(f->error_);
            if (!kept.empty()) ::unlink(kept.c_str());
            undo();
            for (PendingFile* g : files) g->abandon();
            return o;
        }
        placed.push_back({f, kept});
    }
    for (const Placed& p : placed) {
        if (!p.kept.empty()) ::unlink(p.kept.c_str());
        p.file->done_ = true;
    }
    return WriteOutcome{true, 0, {}, {}};
}

void setWriteFault(std::optional<WriteFault> f) {
    std::lock_guard lock(faultMutex);
    faultFromEnvironmentRead = true;
    fault = std::move(f);
}

}  // namespace kest::core
