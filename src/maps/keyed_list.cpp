/*
 * Keeps keyed list files in key order. INSRTLK and DELETLK each read the whole file as nrec
 * fixed-length records, change that vector, then write every record back in one piece.
 * keyedPosition finds where a key belongs by a linear scan that relies on the records already
 * being sorted. nrec is the caller's count and changes only after a successful write. Read and
 * write failures are logged and shown prefixed with message 2, and the call returns 999.
 */
#include "maps/keyed_list.h"

#include <algorithm>
#include <string_view>

#include "core/binio.h"
#include "core/file_writer.h"
#include "core/log.h"
#include "core/textio.h"
#include "messages/message_file.h"
#include "messages/waits.h"
#include "platform/dialogs.h"

namespace kest {
namespace {

constexpr const char* kDeletedMarker = "***DELETED***";
// Typed keys are cut to 16 characters before being fitted to keyLength.
constexpr size_t kKeyLimit = 16;

// The file's records, nrec of recordLength bytes (missing bytes read as
// blanks); false when an existing file cannot be read.
bool readRecords(const std::filesystem::path& file, size_t recordLength, int nrec,
                 std::vector<std::string>& out) {
    std::vector<uint8_t> bytes;
    // A file that does not exist yet is not an error: every record then reads as blanks.
    if (std::filesystem::exists(file) && !core::readWholeFile(file, bytes)) return false;
    out.clear();
    for (int k = 0; k < nrec; ++k) {
        std::string r(recordLength, ' ');
        // Record k starts at k × recordLength; with keyLength 16 and two lines of 72, record 3
        // starts at byte 480.
        const size_t at = size_t(k) * recordLength;
        for (size_t i = 0; i < recordLength && at + i < bytes.size(); ++i) r[i] = char(bytes[at + i]);
        out.push_back(r);
    }
    return true;
}

// Records are joined without separators and replace the whole file.
core::WriteOutcome writeRecords(const std::filesystem::path& file, const std::vector<std::string>& records) {
    std::string all;
    for (const auto& r : records) all += r;
    return core::writeWhole(file, all);
}

void fileError(const std::string& text) {
    core::logLine(GETMSG(2) + " " + text);
    platform::messageBox(platform::MessageKind::Error, "Error", core::trimRight(GETMSG(2)) + " " + text);
}

}  // namespace

int maps::keyedPosition(const std::vector<std::string>& records, const std::string& key, int keyLength) {
    const std::string k = core::fmtA(key, keyLength);
    for (size_t r = 0; r < records.size(); ++r) {
        const std::string other =
            core::fmtA(records[r].substr(0, std::min(records[r].size(), size_t(keyLength))), keyLength);
        // Keys compare as std::string bytes, and the scan stops at the first greater key. Example:
        // with keys B and D, C returns 2 and D returns 0.
        if (other == k) return 0;
        if (other > k) return int(r) + 1;
    }
    return int(records.size()) + 1;
}

int INSRTLK(const std::filesystem::path& file, int& nrec, int keyLength,
            const std::vector<std::string>& lines, int lineLength, int lineCount) {
    core::TraceScope trace("insrtlk");
    const size_t recordLength = size_t(keyLength + lineLength * lineCount);
    std::vector<std::string> records;
    if (!readRecords(file, recordLength, nrec, records)) {
        fileError(file.filename().string() + "  INSRTLK");
        return 999;
    }
    std::string body;
    // Missing lines become blank lines of lineLength; lines beyond lineCount are dropped.
    for (int k = 0; k < lineCount; ++k)
        body += core::fmtA(size_t(k) < lines.size() ? lines[size_t(k)] : std::string(), lineLength);

    // Only a duplicate key repeats the question; every other path returns.
    for (;;) {
        std::string key =
            core::trimRight(platform::askText("Key", "Key of the new entry (up to 16 characters):", ""));
        if (core::trim(key).empty()) {
            core::logLine("INSRTLK: NO KEY GIVEN; NOTHING INSERTED");
            return 1;
        }
        key = core::fmtA(key.substr(0, std::min(key.size(), kKeyLimit)), keyLength);
        const int position = maps::keyedPosition(records, key, keyLength);
        if (position == 0) {
            BEEP();
            const std::string text = core::trimRight(GETMSG(84)) + " " + core::trimRight(key);
            core::logLine("INSRTLK: " + text);
            platform::messageBox(platform::MessageKind::Warning, "Key", text);
            continue;
        }
        // position is 1-based, so the record goes before index position − 1; nrec + 1 appends.
        records.insert(records.begin() + (position - 1), key + body);
        if (const core::WriteOutcome o = writeRecords(file, records); !o.ok) {
            fileError(file.filename().string() + "  INSRTLK: " + o.reason);
            return 999;
        }
        // The count grows only once the file holds the new record.
        ++nrec;
        return 0;
    }
}

int DELETLK(int pos, const std::filesystem::path& file, int& nrec, int keyLength, std::string& key,
            int lineLength, int lineCount) {
    core::TraceScope trace("deletlk");
    const size_t recordLength = size_t(keyLength + lineLength * lineCount);
    std::vector<std::string> records;
    // pos is checked before the file is read; on failure key holds the error text padded to 72.
    if (pos < 1 || pos > nrec || !readRecords(file, recordLength, nrec, records)) {
        key = core::fmtA(file.filename().string() + "  DELETLK", 72);
        fileError(core::trimRight(key));
        return 999;
    }
    // Each later record moves one back and key is overwritten per move. It ends with the last
    // moved record's key, and stays as passed when pos is nrec.
    for (int k = pos; k < nrec; ++k) {
        records[size_t(k - 1)] = records[size_t(k)];
        key = core::fmtA(records[size_t(k - 1)].substr(0, size_t(keyLength)), 72);
    }
    // The marker fills at most its 13 characters, is cut for shorter records and is padded to
    // recordLength, so the file still holds nrec records.
    const size_t marked = std::min<size_t>(13, recordLength);
    records[size_t(nrec - 1)] = core::fmtA(std::string(kDeletedMarker).substr(0, marked), int(recordLength));
    if (const core::WriteOutcome o = writeRecords(file, records); !o.ok) {
        key = core::fmtA(file.filename().string() + "  DELETLK", 72);
        fileError(core::trimRight(key) + ": " + o.reason);
        return 999;
    }
    --nrec;
    return 0;
}

}  // namespace kest
