#include "message_framing.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace kest::grib2qav {
namespace {

constexpr size_t kGrib1Indicator = 8;   // "GRIB", 3 octets of length, edition
constexpr size_t kGrib2Indicator = 16;  // "GRIB", 2 reserved, discipline, edition, 8 octets of length
constexpr size_t kEndLength = 4;        // "7777"

uint64_t bigEndian(const uint8_t* p, size_t n) {
    uint64_t v = 0;
    for (size_t k = 0; k < n; ++k) v = v << 8 | p[k];
    return v;
}

// The bytes of a source read through a window of a few hundred kilobytes:
// the framing asks for bytes here and there, and a file is never held whole.
// A source that fails to give bytes it holds ends the framing there (the
// source says why).
class Reader {
  public:
    explicit Reader(ByteSource& source) : source_(source), size_(source.size()) {}
    uint64_t size() const { return size_; }
    bool failed() const { return failed_; }
    // The n bytes at `at` (inside the source), or nothing.
    const uint8_t* bytes(uint64_t at, size_t n) {
        if (at > size_ || n > size_ - at) return nullptr;
        if (at >= from_ && at + n <= from_ + window_.size()) return window_.data() + (at - from_);
        if (failed_) return nullptr;
        const size_t wanted = size_t(std::min<uint64_t>(std::max(n, kWindow), size_ - at));
        window_.resize(wanted);
        if (!source_.read(at, wanted, window_.data())) {
            failed_ = true;
            window_.clear();
            return nullptr;
        }
        from_ = at;
        return window_.data();
    }
    // Copies the n bytes at `at` (inside the source) to `out`, past the
    // window where they do not lie in it; false when the source fails.
    bool copy(uint64_t at, size_t n, uint8_t* out) {
        if (at >= from_ && at + n <= from_ + window_.size()) {
            std::memcpy(out, window_.data() + (at - from_), n);
            return true;
        }
        if (failed_ || at > size_ || n > size_ - at) return false;
        if (!source_.read(at, n, out)) failed_ = true;
        return !failed_;
    }
    // The first "GRIB" at or after `from`, or the size when there is none
    // (or the source fails before it).
    uint64_t nextGrib(uint64_t from) {
        static constexpr uint8_t kMagic[] = {'G', 'R', 'I', 'B'};
        for (uint64_t at = from; at + 4 <= size_;) {
            // The search goes on in the window where it holds `at` and
            // a "GRIB" after it; it moves only past the window's end.
            const uint64_t held = at >= from_ && at < from_ + window_.size() ? from_ + window_.size() - at : 0;
            const size_t n = held >= 4 ? size_t(held) : size_t(std::min<uint64_t>(kWindow, size_ - at));
            const uint8_t* b = bytes(at, n);
            if (!b) return size_;
            const uint8_t* found = std::search(b, b + n, std::begin(kMagic), std::end(kMagic));
            if (found != b + n) return at + uint64_t(found - b);
            // A "GRIB" may straddle the window's end.
            at += n > 3 ? n - 3 : n;
            if (n < 4) break;
        }
        return size_;
    }

  private:
    static constexpr size_t kWindow = 1 << 18;
    ByteSource& source_;
    uint64_t size_;
    std::vector<uint8_t> window_;
    uint64_t from_ = 0;
    bool failed_ = false;
};

// Whether "7777" ends at `end`. The four bytes are read past the window
// where they lie outside it, so that a look far ahead (a length that a
// "GRIB" inside a message claims) does not move the window away from where
// the search goes on: the file is then read once, however many such
// "GRIB"s a message holds.
bool endsAt(Reader& b, uint64_t end) {
    if (end < kEndLength || end > b.size()) return false;
    uint8_t e[kEndLength];
    return b.copy(end - kEndLength, kEndLength, e) && std::memcmp(e, "7777", 4) == 0;
}

// The length the indicator section at `at` claims for edition `edition`,
// or nothing when the file ends before the length.
std::optional<uint64_t> claimedLength(Reader& b, uint64_t at, int edition) {
    if (edition == 1)
        if (const uint8_t* p = b.bytes(at, kGrib1Indicator)) return bigEndian(p + 4, 3);
    if (edition == 2)
        if (const uint8_t* p = b.bytes(at, kGrib2Indicator)) return bigEndian(p + 8, 8);
    return std::nullopt;
}

// The length of a message at `at` when its indicator section holds an
// edition of 1 or 2 and a length that ends on "7777" in the file; else why not.
std::optional<uint64_t> plausibleLength(Reader& b, uint64_t at, std::string* why) {
    const auto say = [&](std::string text) {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    const uint8_t* head = b.bytes(at, kGrib1Indicator);
    if (!head)
        return say("cut short: the file ends " + std::to_string(b.size() - at) + " bytes after its \"GRIB\"");
    const int edition = head[7];
    if (edition != 1 && edition != 2)
        return say("its edition byte holds " + std::to_string(edition) + " (GRIB editions are 1 and 2)");
    const auto claimed = claimedLength(b, at, edition);
    if (!claimed) return say("cut short in its indicator section");
    const uint64_t least = (edition == 1 ? kGrib1Indicator : kGrib2Indicator) + kEndLength;
    if (*claimed < least)
        return say("its length of " + std::to_string(*claimed) + " bytes is too short for a message");
    if (*claimed > b.size() - at)
        return say("cut short: its length is " + std::to_string(*claimed) + " bytes, the file holds " +
                   std::to_string(b.size() - at) + " from its start");
    if (!endsAt(b, at + *claimed))
        return say("no \"7777\" at the end its length of " + std::to_string(*claimed) + " bytes gives");
    if (*claimed > kLongestMessage)
        return say("its length of " + std::to_string(*claimed) + " bytes is more than the converters read (" +
                   std::to_string(kLongestMessage) + " bytes a message)");
    return *claimed;
}

// A byte span of a message.
struct Span {
    size_t from = 0, length = 0;
    bool present() const { return length > 0; }
};

// The sections of a whole GRIB 1 message, checked to lie inside it, and
// its codes; why not when they do not.
bool walkGrib1(std::span<const uint8_t> m, SectionCodes& codes, std::string& why) {
    const size_t end = m.size() - kEndLength;
    size_t at = kGrib1Indicator;
    const auto section = [&](const char* name, size_t least) -> size_t {
        if (at + 3 > end) {
            why = std::string("its ") + name + " is missing before the \"7777\"";
            return 0;
        }
        const size_t length = size_t(bigEndian(m.data() + at, 3));
        if (length < least || at + length > end) {
            why = std::string("its ") + name + " of " + std::to_string(length) + " bytes at byte " +
                  std::to_string(at) + " does not fit in the message";
            return 0;
        }
        return length;
    };
    const size_t pds = section("product definition section", 28);
    if (pds == 0) return false;
    codes.table = m[at + 3];
    codes.parameter = m[at + 8];
    const uint8_t flags = m[at + 7];
    at += pds;
    if (flags & 0x80) {
        const size_t gds = section("grid description section", 32);
        if (gds == 0) return false;
        at += gds;
    }
    if (flags & 0x40) {
        const size_t bms = section("bit map section", 6);
        if (bms == 0) return false;
        at += bms;
    }
    // The binary data section may be followed by padding before the "7777".
    return section("binary data section", 11) != 0;
}

// The sections of a whole GRIB 2 message, checked to follow one another to
// its "7777", taken apart into one message a field; why not when they do not.
bool walkGrib2(std::span<const uint8_t> m, std::vector<FramedField>& fields, std::string& why) {
    const size_t end = m.size() - kEndLength;
    const long discipline = m[6];
    Span latest[8];                        // the latest section of each number
    Span definedBitmap;                    // the latest section 6 that holds a bitmap
    std::vector<std::vector<Span>> parts;  // the sections of each field
    std::vector<SectionCodes> codes;
    size_t at = kGrib2Indicator;
    int last = 0;  // the number of the section before
    while (at < end) {
        if (at + 5 > end) {
            why = "its sections end " + std::to_string(end - at) + " bytes before the \"7777\"";
            return false;
        }
        const size_t length = size_t(bigEndian(m.data() + at, 4));
        const int number = m[at + 4];
        if (length < 5 || length > end - at) {
            why = "its section " + std::to_string(number) + " at byte " + std::to_string(at) + " claims " +
                  std::to_string(length) + " bytes, which do not fit in the message";
            return false;
        }
        // Sections 1 to 7 in order; a field's sections may start again at
        // 2, 3 or 4 after its data section.
        const bool inOrder =
            number >= 1 && number <= 7 &&
            (number == 1 ? last == 0
                         : last != 0 && (number == last + 1 || (last == 7 && number >= 2 && number <= 4) ||
                                         (last == 1 && number == 3)));
        if (!inOrder) {
            why = "its section " + std::to_string(number) + " at byte " + std::to_string(at) +
                  " follows section " + std::to_string(last) + ": the sections are out of order";
            return false;
        }
        latest[number] = {at, length};
        if (number == 4 && length < 11) {
            why = "its product definition section at byte " + std::to_string(at) + " is too short";
            return false;
        }
        if (number == 6) {
            if (length < 6) {
                why = "its bitmap section at byte " + std::to_string(at) + " is too short";
                return false;
            }
            const int indicator = m[at + 5];
            if (indicator == 0) definedBitmap = {at, length};
            if (indicator == 254) {
                if (!definedBitmap.present()) {
                    why = "its bitmap section at byte " + std::to_string(at) +
                          " refers to a bitmap defined before, and there is none";
                    return false;
                }
                latest[6] = definedBitmap;
            }
        }
        if (number == 7) {
            if (!latest[3].present() || !latest[4].present() || !latest[5].present() ||
                !latest[6].present()) {
                why = "its data section at byte " + std::to_string(at) + " lacks a section it needs";
                return false;
            }
            std::vector<Span> p = {latest[1]};
            if (latest[2].present()) p.push_back(latest[2]);
            for (int s = 3; s <= 7; ++s) p.push_back(latest[s]);
            parts.push_back(std::move(p));
            SectionCodes c;
            c.edition = 2;
            c.discipline = discipline;
            const size_t s4 = latest[4].from;
            c.productTemplate = long(bigEndian(m.data() + s4 + 7, 2));
            // Octets 13-14 of section 3 (which is at least 14 long when it holds them).
            if (latest[3].length >= 14) c.gridTemplate = long(bigEndian(m.data() + latest[3].from + 12, 2));
            c.category = m[s4 + 9];
            c.number = m[s4 + 10];
            codes.push_back(c);
        }
        last = number;
        at += length;
    }
    if (parts.empty()) {
        why = "it holds no data section";
        return false;
    }
    if (last != 7) {
        why = "its last section before the \"7777\" is section " + std::to_string(last) +
              ", not the data section";
        return false;
    }
    for (size_t f = 0; f < parts.size(); ++f) {
        FramedField field;
        field.codes = codes[f];
        if (parts.size() == 1) {
            field.message.assign(m.begin(), m.end());
        } else {
            std::vector<uint8_t>& out = field.message;
            out.assign(m.begin(), m.begin() + kGrib2Indicator);
            for (const Span& s : parts[f])
                out.insert(out.end(), m.begin() + std::ptrdiff_t(s.from),
                           m.begin() + std::ptrdiff_t(s.from + s.length));
            out.insert(out.end(), {'7', '7', '7', '7'});
            const uint64_t total = out.size();
            for (int k = 0; k < 8; ++k) out[size_t(8 + k)] = uint8_t(total >> (8 * (7 - k)));
        }
        fields.push_back(std::move(field));
    }
    return true;
}

// The extent of a message whose edition byte is damaged, when the length of
// either edition ends on "7777" and covers no other message's start.
std::optional<uint64_t> damagedExtent(Reader& b, uint64_t at) {
    for (int edition : {2, 1}) {
        const auto claimed = claimedLength(b, at, edition);
        if (!claimed || *claimed < kGrib2Indicator || *claimed > b.size() - at || !endsAt(b, at + *claimed))
            continue;
        bool clean = true;
        for (uint64_t q = b.nextGrib(at + 4); clean && q + kEndLength < at + *claimed; q = b.nextGrib(q + 4))
            clean = !plausibleLength(b, q, nullptr);
        if (clean) return *claimed;
    }
    return std::nullopt;
}

// A source over bytes held in memory.
class SpanSource : public ByteSource {
  public:
    explicit SpanSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }
    bool read(uint64_t at, size_t n, uint8_t* out) override {
        std::memcpy(out, bytes_.data() + at, n);
        return true;
    }

  private:
    std::span<const uint8_t> bytes_;
};

}  // namespace

void frameMessages(ByteSource& source, const std::function<void(FramedMessage&&)>& each) {
    Reader bytes(source);
    // A damaged message of unknown extent waits for the next message's
    // start (or the end), which closes it.
    std::optional<FramedMessage> open;
    bool resyncing = false;  // after a damaged message of unknown extent
    // The message before: its start, its extent, whether it was damaged.
    struct Before {
        uint64_t offset = 0, length = 0;
        bool damaged = false;
    };
    std::optional<Before> before;
    const auto closeDamaged = [&](uint64_t upTo) {
        if (!open) return;
        open->length = size_t(upTo - open->offset);
        before = Before{open->offset, open->length, true};
        each(std::move(*open));
        open.reset();
    };
    const auto emit = [&](FramedMessage&& m) {
        before = Before{m.offset, m.length, !m.damage.empty()};
        each(std::move(m));
    };
    std::vector<uint8_t> whole;
    std::optional<std::pair<uint64_t, uint64_t>> lastInside;  // a message found inside a length: start, end
    for (uint64_t at = bytes.nextGrib(0); at < bytes.size() && !bytes.failed();) {
        std::string why;
        const auto length = plausibleLength(bytes, at, &why);
        uint64_t covered = 0;  // the start of a message inside the claimed length
        // The message found inside the last claimed length covers this one
        // too where it lies after its start and ends within its length: the
        // "GRIB"s before it are not searched again, so that many lengths
        // claiming one message cost one search.
        if (length && lastInside && lastInside->first > at && lastInside->second <= at + *length) {
            covered = lastInside->first;
        } else if (length) {
            for (uint64_t q = bytes.nextGrib(at + 4); q + kEndLength < at + *length;
                 q = bytes.nextGrib(q + 4)) {
                const auto inner = plausibleLength(bytes, q, nullptr);
                if (inner && q + *inner <= at + *length) {
                    covered = q;
                    lastInside = std::make_pair(q, q + *inner);
                    break;
                }
            }
        }
        FramedMessage m;
        m.offset = size_t(at);
        const uint8_t* head = bytes.bytes(at, 8);
        m.edition = head ? head[7] : 0;
        if (length && covered == 0) {
            whole.resize(size_t(*length));
            if (!bytes.copy(at, whole.size(), whole.data())) break;  // the source failed: it says why
            std::vector<FramedField> fields;
            bool walked = false;
            if (m.edition == 1) {
                FramedField f;
                f.codes.edition = 1;
                walked = walkGrib1(whole, f.codes, why);
                if (walked) {
                    f.message = whole;
                    fields.push_back(std::move(f));
                }
            } else {
                walked = walkGrib2(whole, fields, why);
            }
            closeDamaged(at);
            // Sections that do not fit: the extent is known all the same.
            if (walked)
                m.fields = std::move(fields);
            else
                m.damage = why;
            m.length = size_t(*length);
            emit(std::move(m));
            resyncing = false;
            at = bytes.nextGrib(at + *length);
            continue;
        }
        if (covered != 0)
            why = "its length of " + std::to_string(*length) +
                  " bytes runs over the start of the message at byte " + std::to_string(covered) +
                  " (cut short, or its length damaged)";
        // A damaged edition byte with a length that still ends on "7777"
        // and covers no other message: the message's extent is known.
        // Without that, "GRIB" with no edition after it is a message only
        // where one was due, at the file's start or right after the message
        // before; elsewhere (a text that says "GRIB") it is no message at all.
        if (m.edition != 1 && m.edition != 2) {
            const bool due =
                !before && !open ? at == 0
                : open           ? false
                       : !before->damaged && at <= before->offset + before->length + kGrib1Indicator;
            if (const auto extent = damagedExtent(bytes, at)) {
                closeDamaged(at);
                m.damage = why;
                m.length = size_t(*extent);
                emit(std::move(m));
                resyncing = false;
                at = bytes.nextGrib(at + *extent);
                continue;
            }
            if (!due) {
                at = bytes.nextGrib(at + 4);
                continue;
            }
        }
        // A "GRIB" inside what a damaged message left is part of that damage.
        if (!resyncing) {
            closeDamaged(at);
            m.damage = why;
            open = std::move(m);
            resyncing = true;
        }
        at = bytes.nextGrib(at + 4);
    }
    closeDamaged(bytes.size());
}

std::vector<FramedMessage> frameMessages(std::span<const uint8_t> bytes) {
    SpanSource source(bytes);
    std::vector<FramedMessage> out;
    frameMessages(source, [&](FramedMessage&& m) { out.push_back(std::move(m)); });
    return out;
}

}  // namespace kest::grib2qav
