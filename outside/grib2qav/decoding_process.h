// Decoding apart from the converter: every field's message is handed to a
// process of its own (forked from the converter), which decodes it with
// ecCodes and hands back what the field holds. A fault of ecCodes on a
// damaged message (an assertion that aborts, a bad read, a heap it spoils)
// ends that process only: the converter names the message damaged, starts
// a fresh decoding process and reads on. One process decodes message after
// message until it ends, so that ecCodes' tables are read once, not once a
// message.
//
// KEST_DECODE_FAULT (tests only) makes the decoding process fail on a
// chosen message: "abort:<file>:<message>" aborts it, "crash:<file>:<message>"
// ends it with a segmentation fault, "kill:<file>:<message>" kills the
// converter itself there, as if from outside.
#pragma once
#include <eccodes.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "decoded.h"
#include "message_framing.h"

namespace kest::grib2qav {

// What became of one field in the decoding process.
struct FieldOutcome {
    std::vector<std::string> said;  // the log's lines about it, in order
    std::string undecodable;        // what ecCodes could not decode: its message is damaged
    bool taken = false;             // `field` holds it
    Decoded field;
    int mark = 0;  // the caller's own (the octant letter of a WAFS field)
};

// The work done on a field in the decoding process: `where` names it in the log.
using DecodeField = std::function<FieldOutcome(codes_handle*, const SectionCodes&, const std::string& where)>;

// The work of the regular conversion on a field: what it holds, its grid
// placed, or why it is passed over.
FieldOutcome decodeGridField(codes_handle* h, const SectionCodes& codes, const std::string& where);

class DecodingProcess {
  public:
    explicit DecodingProcess(DecodeField decode);
    ~DecodingProcess();
    DecodingProcess(const DecodingProcess&) = delete;
    DecodingProcess& operator=(const DecodingProcess&) = delete;

    // The field decoded apart: its outcome, or nothing when the decoding
    // process ended on it, `why` then saying how ("ecCodes crashed on it
    // (signal 11, a segmentation fault)"). `file` and `message` name the
    // message for the fault switch.
    std::optional<FieldOutcome> decode(const FramedField& field, const std::string& where,
                                       const std::string& file, size_t message, std::string& why);

  private:
    bool start();
    void stop();
    // The reason the process ended, once it has.
    std::string ending();
    DecodeField decode_;
    pid_t pid_ = -1;
    int socket_ = -1;
    bool apart_ = true;  // false once no process could be started: fields are decoded here
    std::vector<double> lastLat_, lastLon_;  // the positions the process sent last
};

}  // namespace kest::grib2qav
