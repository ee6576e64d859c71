#include "message_reading.h"

#include <fstream>
#include <iterator>

#include "eccodes_keys.h"

namespace kest::grib2qav {

void forEachMessage(const std::filesystem::path& file, const Log& log, const EachField& each,
                    std::vector<std::string>* damaged) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log("CANNOT OPEN " + file.string());
        return;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = file.filename().string();
    const std::vector<FramedMessage> messages = frameMessages(bytes);
    if (messages.empty()) {
        log(name + ": NO GRIB MESSAGES");
        return;
    }
    for (size_t m = 0; m < messages.size(); ++m) {
        const FramedMessage& message = messages[m];
        const std::string named = name + " MESSAGE " + std::to_string(m + 1);
        const std::string at = named + " AT BYTE " + std::to_string(message.offset);
        const auto unread = [&](const std::string& why) {
            log(at + ": DAMAGED, NOT READ (" + why + "); READING GOES ON AFTER IT");
            if (damaged) damaged->push_back(at);
        };
        if (!message.damage.empty()) {
            unread(message.damage);
            continue;
        }
        for (size_t f = 0; f < message.fields.size(); ++f) {
            const FramedField& field = message.fields[f];
            // A copy: ecCodes owns and frees what it decodes.
            Handle h(codes_handle_new_from_message_copy(nullptr, field.message.data(), field.message.size()));
            const std::string where =
                named + (message.fields.size() > 1 ? " FIELD " + std::to_string(f + 1) : "");
            if (!h) {
                unread(message.fields.size() > 1
                           ? "field " + std::to_string(f + 1) + ": ecCodes cannot decode it"
                           : "ecCodes cannot decode it");
                continue;
            }
            each(h.get(), field.codes, where);
        }
    }
}

}  // namespace kest::grib2qav
