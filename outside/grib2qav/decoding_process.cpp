#include "decoding_process.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "eccodes_keys.h"

namespace kest::grib2qav {
namespace {

// The bytes a request or an outcome travels as: numbers little-endian,
// strings and arrays after their lengths.
class Packer {
  public:
    void u64(uint64_t v) {
        for (int k = 0; k < 8; ++k) bytes_.push_back(char(v >> (8 * k)));
    }
    void i64(int64_t v) { u64(uint64_t(v)); }
    void f64(double v) {
        uint64_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        u64(u);
    }
    void text(const std::string& s) {
        u64(s.size());
        bytes_ += s;
    }
    void raw(const void* p, size_t n) {
        u64(n);
        if (n != 0) bytes_.append(static_cast<const char*>(p), n);
    }
    template <class T>
    void array(const std::vector<T>& v) {
        raw(v.data(), v.size() * sizeof(T));
    }
    std::string& bytes() { return bytes_; }

  private:
    std::string bytes_;
};

// Reads what a Packer wrote, every length checked: a short or damaged
// record reads as failed, never past its end.
class Unpacker {
  public:
    explicit Unpacker(const std::string& b) : b_(b) {}
    bool ok() const { return ok_; }
    uint64_t u64() {
        if (!need(8)) return 0;
        uint64_t v = 0;
        for (int k = 0; k < 8; ++k) v |= uint64_t(uint8_t(b_[at_ + size_t(k)])) << (8 * k);
        at_ += 8;
        return v;
    }
    int64_t i64() { return int64_t(u64()); }
    double f64() {
        const uint64_t u = u64();
        double v = 0;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }
    std::string text() {
        const uint64_t n = u64();
        if (!need(n)) return {};
        std::string s = b_.substr(at_, size_t(n));
        at_ += size_t(n);
        return s;
    }
    template <class T>
    std::vector<T> array() {
        const uint64_t n = u64();
        if (n % sizeof(T) != 0 || !need(n)) return ok_ = false, std::vector<T>{};
        std::vector<T> v(size_t(n) / sizeof(T));
        if (n != 0) std::memcpy(v.data(), b_.data() + at_, size_t(n));  // no data() of an empty vector
        at_ += size_t(n);
        return v;
    }

  private:
    bool need(uint64_t n) {
        if (!ok_ || n > b_.size() - at_) ok_ = false;
        return ok_;
    }
    const std::string& b_;
    size_t at_ = 0;
    bool ok_ = true;
};

// The points' positions are sent again only when they differ from those
// sent last (most fields of a file share one grid): `samePositions` says so.
void packOutcome(Packer& p, const FieldOutcome& o, bool samePositions) {
    p.u64(o.said.size());
    for (const auto& s : o.said) p.text(s);
    p.text(o.undecodable);
    p.u64(o.taken ? 1 : 0);
    p.i64(o.mark);
    const Decoded& d = o.field;
    p.text(d.model);
    for (int v : {d.year, d.month, d.day, d.hour, d.nx, d.ny, d.forecastHour}) p.i64(v);
    p.raw(d.kgds.data(), sizeof(d.kgds));
    p.text(d.param);
    p.text(d.level);
    p.array(d.values);
    p.u64(samePositions ? 1 : 0);
    if (!samePositions) {
        p.array(d.lat);
        p.array(d.lon);
    }
    p.u64(d.latLon ? 1 : 0);
    p.f64(d.meshDegrees);
}

bool unpackOutcome(const std::string& bytes, FieldOutcome& o, std::vector<double>& lastLat,
                   std::vector<double>& lastLon) {
    Unpacker u(bytes);
    const uint64_t lines = u.u64();
    for (uint64_t k = 0; k < lines && u.ok(); ++k) o.said.push_back(u.text());
    o.undecodable = u.text();
    o.taken = u.u64() != 0;
    o.mark = int(u.i64());
    Decoded& d = o.field;
    d.model = u.text();
    for (int* v : {&d.year, &d.month, &d.day, &d.hour, &d.nx, &d.ny, &d.forecastHour}) *v = int(u.i64());
    const auto kgds = u.array<int32_t>();
    if (kgds.size() == d.kgds.size()) std::copy(kgds.begin(), kgds.end(), d.kgds.begin());
    d.param = u.text();
    d.level = u.text();
    d.values = u.array<float>();
    if (u.u64() != 0) {
        d.lat = lastLat;
        d.lon = lastLon;
    } else {
        d.lat = u.array<double>();
        d.lon = u.array<double>();
        if (!d.lat.empty()) {
            lastLat = d.lat;
            lastLon = d.lon;
        }
    }
    d.latLon = u.u64() != 0;
    d.meshDegrees = u.f64();
    return u.ok() && kgds.size() == d.kgds.size();
}

// Whole records over the socket: a length, then the bytes. False when the
// other end has gone (no signal is raised for it).
bool sendRecord(int fd, std::string& record) {
    Packer head;
    head.u64(record.size());
    record.insert(0, head.bytes());
    size_t done = 0;
    while (done < record.size()) {
        const ssize_t n = ::send(fd, record.data() + done, record.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}
bool receiveBytes(int fd, char* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::recv(fd, out + done, n - done, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += size_t(got);
    }
    return true;
}
bool receiveRecord(int fd, std::string& record) {
    char head[8];
    if (!receiveBytes(fd, head, sizeof head)) return false;
    uint64_t n = 0;
    for (int k = 0; k < 8; ++k) n |= uint64_t(uint8_t(head[k])) << (8 * k);
    // A message is at most 1 GiB; its outcome at most its points' values
    // and positions.
    if (n > (uint64_t(1) << 34)) return false;
    record.resize(size_t(n));
    return receiveBytes(fd, record.data(), record.size());
}

// The field's message decoded here.
FieldOutcome decodeHere(const DecodeField& decode, const std::string& message, const SectionCodes& codes,
                        const std::string& where) {
    FieldOutcome out;
    try {
        Handle h(codes_handle_new_from_message_copy(nullptr, message.data(), message.size()));
        if (!h) {
            out.undecodable = "ecCodes cannot decode it";
            return out;
        }
        out = decode(h.get(), codes, where);
    } catch (const std::bad_alloc&) {
        out = FieldOutcome{};
        out.undecodable = "too little memory to decode it";
    }
    return out;
}

// The failure the fault switch asks for on this message, if any.
void faultSwitch(const std::string& file, uint64_t message) {
    static const std::string wanted = [] {
        const char* v = std::getenv("KEST_DECODE_FAULT");
        return std::string(v ? v : "");
    }();
    if (wanted.empty()) return;
    const size_t first = wanted.find(':'), last = wanted.rfind(':');
    if (first == std::string::npos || first == last) return;
    if (wanted.substr(first + 1, last - first - 1) != file ||
        wanted.substr(last + 1) != std::to_string(message))
        return;
    const std::string how = wanted.substr(0, first);
    if (how == "abort") std::abort();
    if (how == "crash") ::raise(SIGSEGV);
    if (how == "kill") ::kill(::getppid(), SIGKILL);
}

// ecCodes reads its tables and definitions on first use: read here once,
// from ecCodes' own sample messages (never from a file being converted),
// every decoding process started after starts with them read, so that a
// fresh process after a crash costs little.
void warmUp() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const char* sample : {"GRIB1", "GRIB2"}) {
        Handle h(codes_grib_handle_new_from_samples(nullptr, sample));
        if (!h) continue;
        // NCEP's own tables and names, beside the WMO ones.
        codes_set_long(h.get(), "centre", 7);
        for (const char* key : {"shortName", "name", "units", "typeOfLevel", "gridType", "stepUnits"})
            getString(h.get(), key);
        for (const char* key : {"level", "centre", "dataDate", "numberOfMissing", "startStep", "endStep"})
            getLong(h.get(), key);
        getArray(h.get(), "values");
        getArray(h.get(), "latitudes");
        if (std::string(sample) != "GRIB2") continue;
        // The packings of the data sections NCEP and others write, of
        // values that vary (a constant field packs as a constant).
        std::vector<double> values = getArray(h.get(), "values");
        for (size_t k = 0; k < values.size(); ++k) values[k] = 250.0 + double(k % 97);
        if (values.empty()) continue;
        codes_set_long(h.get(), "bitsPerValue", 16);
        codes_set_double_array(h.get(), "values", values.data(), values.size());
        for (const char* packing : {"grid_complex_spatial_differencing", "grid_complex", "grid_jpeg",
                                    "grid_ccsds", "grid_simple"}) {
            Handle copy(codes_handle_clone(h.get()));
            size_t len = 0;
            if (!copy || codes_set_string(copy.get(), "packingType", packing, &len) != 0) continue;
            codes_set_double_array(copy.get(), "values", values.data(), values.size());
            getArray(copy.get(), "values");
        }
    }
}

// The decoding process: requests in, outcomes out, until the converter
// closes its end.
[[noreturn]] void serve(int fd, const DecodeField& decode) {
    // A crash here leaves no core file in the installation folder.
    const struct rlimit none {
        0, 0
    };
    ::setrlimit(RLIMIT_CORE, &none);
    std::string request;
    std::vector<double> sentLat, sentLon;  // the positions sent last
    while (receiveRecord(fd, request)) {
        Unpacker u(request);
        const std::string file = u.text(), where = u.text();
        const uint64_t message = u.u64();
        SectionCodes codes;
        codes.edition = int(u.i64());
        for (long* v : {&codes.table, &codes.parameter, &codes.discipline, &codes.productTemplate,
                        &codes.category, &codes.number, &codes.gridTemplate})
            *v = long(u.i64());
        const std::string bytes = u.text();
        if (!u.ok()) break;
        faultSwitch(file, message);
        const FieldOutcome outcome = decodeHere(decode, bytes, codes, where);
        const bool same =
            !outcome.field.lat.empty() && outcome.field.lat == sentLat && outcome.field.lon == sentLon;
        if (!same && !outcome.field.lat.empty()) {
            sentLat = outcome.field.lat;
            sentLon = outcome.field.lon;
        }
        Packer p;
        packOutcome(p, outcome, same);
        if (!sendRecord(fd, p.bytes())) break;
    }
    ::_exit(0);
}

// A signal's number and what it means.
std::string signalNamed(int sig) {
    const char* what = sig == SIGSEGV   ? "a segmentation fault"
                       : sig == SIGABRT ? "an abort"
                       : sig == SIGBUS  ? "a bus error"
                       : sig == SIGFPE  ? "an arithmetic fault"
                       : sig == SIGILL  ? "an illegal instruction"
                       : sig == SIGKILL ? "killed"
                                        : nullptr;
    const char* named = what ? what : ::strsignal(sig);
    return "signal " + std::to_string(sig) + ", " + (named ? named : "unknown");
}

}  // namespace

DecodingProcess::DecodingProcess(DecodeField decode) : decode_(std::move(decode)) {}

DecodingProcess::~DecodingProcess() { stop(); }

bool DecodingProcess::start() {
    warmUp();
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
    // Nothing waiting in the converter's buffers is written twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // A crash of the decoder ends this process by its own signal, which
        // the converter names, whatever handlers the converter was started
        // with (a sanitizer's or a fuzzer's would report it as theirs).
        for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, SIG_DFL);
        serve(fds[1], decode_);
    }
    ::close(fds[1]);
    pid_ = pid;
    socket_ = fds[0];
    return true;
}

void DecodingProcess::stop() {
    if (socket_ >= 0) ::close(socket_);  // the process ends on it
    socket_ = -1;
    if (pid_ > 0) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
}

std::string DecodingProcess::ending() {
    ::close(socket_);
    socket_ = -1;
    int status = 0;
    pid_t got = 0;
    while ((got = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (got <= 0) return "the decoding process was lost";
    if (WIFSIGNALED(status)) return "ecCodes crashed on it (" + signalNamed(WTERMSIG(status)) + ")";
    if (WIFEXITED(status)) return "ecCodes ended on it with status " + std::to_string(WEXITSTATUS(status));
    return "the decoding process ended on it";
}

std::optional<FieldOutcome> DecodingProcess::decode(const FramedField& field, const std::string& where,
                                                    const std::string& file, size_t message, std::string& why) {
    const std::string bytes(field.message.begin(), field.message.end());
    if (apart_ && pid_ < 0 && !start()) apart_ = false;
    // Where no process can be started (the system refuses one), the field
    // is decoded here rather than lost.
    if (!apart_) return decodeHere(decode_, bytes, field.codes, where);
    Packer p;
    p.text(file);
    p.text(where);
    p.u64(message);
    const SectionCodes& c = field.codes;
    for (long v : {long(c.edition), c.table, c.parameter, c.discipline, c.productTemplate, c.category, c.number,
                   c.gridTemplate})
        p.i64(v);
    p.text(bytes);
    std::string answer;
    FieldOutcome outcome;
    if (sendRecord(socket_, p.bytes()) && receiveRecord(socket_, answer) &&
        unpackOutcome(answer, outcome, lastLat_, lastLon_))
        return outcome;
    why = ending();
    return std::nullopt;
}

}  // namespace kest::grib2qav
