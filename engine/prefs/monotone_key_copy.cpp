/*
 * Mirrors a map of integers by key to a small text file: a header line, one line per key with the
 * key in hex and the value in decimal, then a checksum line over all of that. Load replaces the
 * map with the file's entries; Record, Forget and Clear change the map and have Write put out the
 * whole file again. Load must come before the first change, because a write saves just what the
 * map holds and would drop entries not yet read.
 */
#include "engine/prefs/monotone_key_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kHeader = "stonefront monotone keys 1\n";
constexpr const char* kSumPrefix = "sum ";

// FNV-1a, enough to tell a torn or edited file from a whole one.
std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Keys may hold any byte (a new line, a blank), so they are written in hex.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 0xf];
    }
    return out;
}

bool Unhex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // from_chars stops without an error at the first character that is no hex digit, so "4g"
        // yields 4; the check of the end position is what rejects it.
        if (error != std::errc{} || end != hex.data() + i + 2) return false;
        out += static_cast<char>(value);
    }
    return true;
}

std::string SumLine(std::string_view body) {
    char sum[17];
    std::snprintf(sum, sizeof(sum), "%016llx", static_cast<unsigned long long>(Checksum(body)));
    return std::string(kSumPrefix) + sum + "\n";
}

// Parses the whole file; false when anything about it is off.
bool Parse(const std::string& text, std::map<std::string, int>& values) {
    const size_t sumAt = text.rfind(kSumPrefix);
    // The header contains no "sum ", so once both tests pass, sumAt lies at or behind the header's
    // end and the substr that strips the header cannot throw.
    if (text.rfind(kHeader, 0) != 0 || sumAt == std::string::npos) return false;
    const std::string_view body(text.data(), sumAt);
    // Compares everything to the end of the text, so bytes after the sum line fail as well as a
    // changed body.
    if (text.substr(sumAt) != SumLine(body)) return false;
    std::istringstream lines(std::string(body.substr(std::strlen(kHeader))));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) return false;
        std::string key;
        int value = 0;
        const char* begin = line.data() + blank + 1;
        const char* end = line.data() + line.size();
        auto [stop, error] = std::from_chars(begin, end, value);
        if (!Unhex(std::string_view(line).substr(0, blank), key) || error != std::errc{} || stop != end)
            return false;
        values[key] = value;
    }
    return true;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take just part of the buffer, so the loop resumes at `done`; a call
        // interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

MonotoneKeyCopy::MonotoneKeyCopy(std::string storePath) : _path(std::move(storePath) + ".monotone") {}

void MonotoneKeyCopy::Load() {
    _values.clear();
    std::ifstream in(_path, std::ios::binary);
    if (!in) return;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!Parse(text, _values)) {
        // Parse stores entries as it goes, so a bad line late in the file would otherwise leave
        // the earlier ones behind.
        _values.clear();
        Log("PlayerPrefs: the copy of the earned keys at " + _path + " is damaged; it is ignored and rewritten");
    }
}

void MonotoneKeyCopy::Record(const std::string& key, int value) {
    auto it = _values.find(key);
    // Skips the synced rewrite for an equal value only; a lower one does replace the held value.
    if (it != _values.end() && it->second == value) return;
    _values[key] = value;
    Write();
}

void MonotoneKeyCopy::Forget(const std::string& key) {
    if (_values.erase(key) > 0) Write();
}

void MonotoneKeyCopy::Clear() {
    std::error_code ec;
    // An empty map is not enough to stop here: a damaged file that Load ignored may still exist,
    // and it is replaced by one without entries.
    if (_values.empty() && !std::filesystem::exists(_path, ec)) return;
    _values.clear();
    Write();
}

void MonotoneKeyCopy::Write() {
    std::string body = kHeader;
    for (const auto& [key, value] : _values) body += Hex(key) + " " + std::to_string(value) + "\n";
    const std::string bytes = body + SumLine(body);

    // Written whole beside the target and renamed over it: a kill leaves the old copy or the
    // new one, never half of one.
    const std::string temporary = _path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    bool ok = fd >= 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), _path.c_str()) == 0;
    if (ok) {
        const std::string folder = std::filesystem::path(_path).parent_path().string();
        const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);   // the rename itself survives a power cut
            ::close(dir);
        }
        return;
    }
    Log("PlayerPrefs: could not save the copy of the earned keys at " + _path + ": " + std::strerror(errno));
    ::unlink(temporary.c_str());
}

}  // namespace engine
