// A last-good copy of the keys that only ever grow (those written through SetIntAtLeast), kept
// in a small file of its own beside the store. SQLite replays any write-ahead log it finds next
// to a store, also one left there by another copy of it (a restored backup, a copied folder),
// and such a replay passes every check while it rolls earned values back. This copy lives
// outside the database and its log, so a store that opens lower than it can be raised again.
#pragma once

#include <map>
#include <string>

namespace engine {

class MonotoneKeyCopy {
public:
    // The copy of the store at `storePath` lives at `storePath` + ".monotone".
    explicit MonotoneKeyCopy(std::string storePath);

    // Reads the file. Missing: empty. Damaged (bad checksum or layout): one log line, empty,
    // and the next write replaces it.
    void Load();

    const std::map<std::string, int>& values() const { return _values; }

    // Each write replaces the whole file atomically (temporary file, fsync, rename); a failure
    // is one log line and the store itself is unaffected.
    void Record(const std::string& key, int value);   // the value the store now holds
    void Forget(const std::string& key);              // the key was written plainly or deleted
    void Clear();

private:
    void Write();

    std::string _path;
    std::map<std::string, int> _values;
};

}  // namespace engine
