// Finding the GRIB messages of a file ourselves, before any decoder sees
// them: a message starts at "GRIB" with edition 1 or 2 in its eighth byte,
// its indicator section gives its length, and it is whole when that length
// ends on "7777" inside the file, holds no other message's start, and its
// sections follow one another to that "7777". A GRIB 2 message that repeats
// its sections for several fields (NCEP's u and v of a wind) is taken apart
// into one message a field, each holding the sections that field uses.
//
// Everything here reads bytes only; no decoder is called. A file is read a
// window at a time, and one message at a time is held. A damaged message
// is named with what is wrong, and reading goes on at the next "GRIB" after
// its start: a message whose claimed length covers the messages after it
// costs only itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kest::grib2qav {

// The codes of a field read from its own sections (-1 where the section
// does not hold them).
struct SectionCodes {
    int edition = 0;
    // GRIB 1: the parameter table version and the parameter (PDS octets 4 and 9).
    long table = -1, parameter = -1;
    // GRIB 2: discipline (section 0), product template, category and number
    // (section 4), grid definition template (section 3).
    long discipline = -1, productTemplate = -1, category = -1, number = -1, gridTemplate = -1;
};

// One field: a whole message of its own, and its codes.
struct FramedField {
    std::vector<uint8_t> message;
    SectionCodes codes;
};

struct FramedMessage {
    size_t offset = 0;                // of its "GRIB" in the file
    size_t length = 0;                // whole: its length; damaged: the bytes up to where reading goes on
    int edition = 0;                  // the eighth byte as found
    std::string damage;               // empty when the message is whole
    std::vector<FramedField> fields;  // whole messages only
};

// The longest message the converters read: longer ones are named and
// passed over, so that no length a message claims costs more memory.
constexpr uint64_t kLongestMessage = uint64_t(1) << 30;

// The bytes of a file, read where the framing asks for them: a file is
// never held whole, so that its size costs no memory.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual uint64_t size() const = 0;
    // Copies the n bytes at `at` (which lie inside) to `out`; false when
    // they cannot be read (the source keeps why).
    virtual bool read(uint64_t at, size_t n, uint8_t* out) = 0;
};

// The messages of a source, in order, whole or damaged, each handed to
// `each` as soon as its extent is known (one message held at a time).
// Bytes outside any message (padding, headers of a transmission) are passed
// over. Framing ends where the source fails to give its bytes.
void frameMessages(ByteSource& source, const std::function<void(FramedMessage&&)>& each);

// The messages of bytes held in memory, as above.
std::vector<FramedMessage> frameMessages(std::span<const uint8_t> bytes);

}  // namespace kest::grib2qav
