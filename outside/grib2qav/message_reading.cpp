/*
 * Reads a GRIB file by byte ranges as the framing asks for them, hands each field of each framed
 * message to the decoding process, and routes the outcome. Lines the decoder said are logged. A
 * taken field goes to `take`. A framing fault or an undecodable field marks its message damaged,
 * once, by number and byte offset. `FileSource` keeps the first failure to open and the latest
 * failure to read. The source is checked once before framing, for opening, and once after it, for
 * reading; a read failure makes the whole file unreadable even when some of its messages were
 * already taken.
 */
#include "message_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>


namespace kest::grib2qav {
namespace {

// A GRIB file read where the framing asks: its size costs no memory. A
// failed read keeps the system's reason.
class FileSource : public ByteSource {
  public:
    // On any failure `why_` is set and the descriptor is closed, so `open()` is false. Only a
    // regular file is kept, which turns away directories and pipes.
    explicit FileSource(const std::filesystem::path& file) {
        // Not blocking: a named pipe put in place of the file meanwhile
        // must not hold the converter up.
        fd_ = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            why_ = std::strerror(errno);
            return;
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            why_ = std::strerror(errno);
        } else if (!S_ISREG(st.st_mode)) {
            why_ = "not a regular file";
        } else {
            // The size is fixed when the file is opened; if the file later shrinks, `read` reports
            // the early end instead.
            size_ = uint64_t(st.st_size);
            return;
        }
        ::close(fd_);
        // Resetting the descriptor keeps the destructor from closing it a second time and makes
        // `open()` report false.
        fd_ = -1;
    }
    ~FileSource() override {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    bool open() const { return fd_ >= 0; }
    const std::string& why() const { return why_; }
    uint64_t failedAt() const { return failedAt_; }
    uint64_t size() const override { return size_; }
    // Loops because `pread` may return fewer bytes than asked, retrying on EINTR. A zero return
    // means the file ended before `n` bytes. `failedAt_` is the absolute offset reached: at 1000,
    // n 50, 30 bytes read and then 0 gives 1030.
    bool read(uint64_t at, size_t n, uint8_t* out) override {
        size_t done = 0;
        while (done < n) {
            const ssize_t got = ::pread(fd_, out + done, n - done, off_t(at + done));
            if (got > 0) {
                done += size_t(got);
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else {
                // A file that shrank while it was read ends early.
                why_ = got == 0 ? std::string("the file ended early (it changed while it was read)")
                                : std::string(std::strerror(errno));
                failedAt_ = at + done;
                return false;
            }
        }
        return true;
    }

  private:
    int fd_ = -1;
    uint64_t size_ = 0;
    std::string why_;
    uint64_t failedAt_ = 0;
};

}  // namespace

// Returns false only when the file could not be opened or read through; damaged messages still
// give true.
bool forEachMessage(const std::filesystem::path& file, const Log& log, DecodingProcess& decoder,
                    const TakeField& take, std::vector<std::string>* damaged,
                    std::vector<std::string>* unreadable, const std::string& shown) {
    const std::string name = file.filename().string();
    // Returns false so that callers can return its result directly.
    const auto cannotRead = [&](const std::string& why) {
        log("CANNOT READ " + shown + name + ": " + why);
        if (unreadable) unreadable->push_back(shown + name + ": " + why);
        return false;
    };
    FileSource source(file);
    if (!source.open()) return cannotRead(source.why());
    // Counts every framed message from 1, damaged ones included, so a message's number is its
    // place in the file.
    size_t m = 0;
    frameMessages(source, [&](FramedMessage&& message) {
        ++m;
        const std::string named = name + " MESSAGE " + std::to_string(m);
        const std::string at = named + " AT BYTE " + std::to_string(message.offset);
        const auto unread = [&](const std::string& why) {
            log(at + ": DAMAGED, NOT READ (" + why + "); READING GOES ON AFTER IT");
            // `at` is the same for every field of a message, so a message with several bad fields
            // is listed once.
            if (damaged && (damaged->empty() || damaged->back() != at)) damaged->push_back(at);
        };
        if (!message.damage.empty()) {
            unread(message.damage);
            return;
        }
        for (size_t f = 0; f < message.fields.size(); ++f) {
            const FramedField& field = message.fields[f];
            // " FIELD f" is added only when a message has several fields, e.g. "a.grb MESSAGE 3
            // FIELD 2".
            const std::string where =
                named + (message.fields.size() > 1 ? " FIELD " + std::to_string(f + 1) : "");
            const std::string which =
                message.fields.size() > 1 ? "field " + std::to_string(f + 1) + ": " : "";
            std::string why;
            // No outcome means the decoding process failed on this field; `why` says how, and the
            // message counts as damaged.
            std::optional<FieldOutcome> outcome = decoder.decode(field, where, name, m, why);
            if (!outcome) {
                unread(which + why);
                continue;
            }
            // Logged before the verdict is acted on, so the decoder's reasons for skipping appear
            // even for fields not taken.
            for (const std::string& line : outcome->said) log(line);
            if (!outcome->undecodable.empty())
                unread(which + outcome->undecodable);
            else if (outcome->taken)
                take(std::move(*outcome), where);
        }
    });
    // Read failures happen inside the framing and are kept in the source, so they can only be seen
    // here, after it.
    if (!source.why().empty())
        return cannotRead(source.why() + " (at byte " + std::to_string(source.failedAt()) + ")");
    // A file with no messages is logged but still counts as read.
    if (m == 0) log(name + ": NO GRIB MESSAGES");
    return true;
}

}  // namespace kest::grib2qav
