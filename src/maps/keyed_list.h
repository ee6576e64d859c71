// Keyed list files: direct-access files whose record k holds a key of KL
// characters followed by NL text lines of LL characters each (LL at most 72),
// kept in key order. A record moved off the end holds "***DELETED***".
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kest {

// Asks for a key of up to 16 characters (the platform's one-line question)
// and inserts the lines under it in key order; nrec grows by one. A key the
// list holds already is refused with message 84 and asked again; a blank
// answer (or nobody to answer) inserts nothing. Status 0 inserted, 1 nothing
// inserted, 999 the file cannot be read or written (a message box says so).
int INSRTLK(const std::filesystem::path& file, int& nrec, int keyLength,
            const std::vector<std::string>& lines, int lineLength, int lineCount);

// Removes record pos (1..nrec): the records after it move one back, the last
// record receives the deleted marker and nrec shrinks by one. key receives
// the key of each record moved (the last one moved stays), or the error
// text. Status 0, or 999 when the file cannot be read or written.
int DELETLK(int pos, const std::filesystem::path& file, int& nrec, int keyLength, std::string& key,
            int lineLength, int lineCount);

namespace maps {
// Where a record of key `key` goes among the records (1-based, before the
// first record whose key sorts after it, or one past the end); 0 when a
// record holds that key already. Keys are compared blank-padded to keyLength.
int keyedPosition(const std::vector<std::string>& records, const std::string& key, int keyLength);
}  // namespace maps

}  // namespace kest
