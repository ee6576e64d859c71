// Finding the GRIB messages of a file ourselves, before any decoder sees
// them: a message starts at "GRIB" with edition 1 or 2 in its eighth byte,
// its indicator section gives its length, and it is whole when that length
// ends on "7777" inside the file, holds no other message's start, and its
// sections follow one another to that "7777". A GRIB 2 message that repeats
// its sections for several fields (NCEP's u and v of a wind) is taken apart
// into one message a field, each holding the sections that field uses.
//
// Everything here reads bytes only; no decoder is called. A damaged message
// is named with what is wrong, and reading goes on at the next "GRIB" after
// its start: a message whose claimed length covers the messages after it
// costs only itself.
#pragma once
#include <cstddef>
#include <cstdint>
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
    // (section 4).
    long discipline = -1, productTemplate = -1, category = -1, number = -1;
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

// The messages of a file's bytes, in order, whole or damaged. Bytes outside
// any message (padding, headers of a transmission) are passed over.
std::vector<FramedMessage> frameMessages(std::span<const uint8_t> bytes);

}  // namespace kest::grib2qav
