// Opens the preference store the way the game does on a file made of arbitrary bytes (and, when
// the bytes lack it, the same bytes behind SQLite's header so that SQLite reads deeper), with a
// write-ahead log beside it made of the input's tail, then reads and writes a few keys and
// opens it again. The store must never crash: a damaged file is moved aside (its readable
// entries kept), every write holds for the run, and a write an intact file took is there when
// the file is opened again; a raised key never opens lower than it was raised.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

constexpr char kMagic[] = "SQLite format 3";   // with its terminator, the file's first 16 bytes

fs::path& ScratchFolder() {
    static fs::path folder;
    return folder;
}

// What the store logged since the last Clear: the outcome of an open shows only there.
struct Lines {
    int movedAside = 0;
    int unusable = 0;
    int writeFailed = 0;
    void Clear() { *this = {}; }
};

Lines& Logged() {
    static Lines lines;
    return lines;
}

void Require(bool promise, const char* what) {
    if (promise) return;
    std::fprintf(stderr, "prefs fuzz: %s\n", what);
    std::abort();
}

bool PassesIntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            const unsigned char* answer = sqlite3_column_text(check, 0);
            ok = answer && std::strcmp(reinterpret_cast<const char*>(answer), "ok") == 0;
        }
        sqlite3_finalize(check);
    }
    sqlite3_close_v2(db);
    return ok;
}

void EmptyScratchFolder() {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder(), ec))
        fs::remove_all(entry.path(), ec);
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void OpenPlayAndReopen(const std::string& contents, std::string_view wal) {
    EmptyScratchFolder();
    const std::string path = (ScratchFolder() / "prefs.sqlite").string();
    WriteFile(path, contents);
    if (!wal.empty()) WriteFile(path + "-wal", wal);

    Logged().Clear();
    PlayerPrefs::OpenFile(path);
    if (Logged().movedAside > 0) {
        Require(PlayerPrefs::isFileBacked() || Logged().unusable > 0, "a fresh store after moving aside");
    }
    (void)PlayerPrefs::GetInt("PROGRESS");
    (void)PlayerPrefs::GetFloat("PROGRESS");
    (void)PlayerPrefs::GetString("LAST_PLAYED_ZONE");
    (void)PlayerPrefs::HasKey("FIRST_LAUNCH");

    PlayerPrefs::SetInt("PROGRESS", 7);
    PlayerPrefs::SetString("XML_DAY", "fuzz day");
    PlayerPrefs::SetFloat("VOLUME", 0.25f);
    PlayerPrefs::DeleteKey("FIRST_LAUNCH");
    PlayerPrefs::SetIntAtLeast("AFTERMISSIONS", 3);
    Require(PlayerPrefs::GetInt("AFTERMISSIONS") >= 3, "a raise does not hold for the run");
    Require(PlayerPrefs::GetInt("PROGRESS") == 7 && PlayerPrefs::GetString("XML_DAY") == "fuzz day" &&
                PlayerPrefs::GetFloat("VOLUME") == 0.25f && !PlayerPrefs::HasKey("FIRST_LAUNCH"),
            "a write does not hold for the run");

    const bool saved = PlayerPrefs::isFileBacked() && Logged().writeFailed == 0;
    PlayerPrefs::Close();
    // The open runs SQLite's quick check, which does not compare the key index with the table; a
    // file damaged only there takes writes that the next run cannot see. Only an intact file
    // is held to its writes.
    const bool intact = saved && PassesIntegrityCheck(path);
    Logged().Clear();
    PlayerPrefs::OpenFile(path);
    if (intact && PlayerPrefs::isFileBacked() && Logged().movedAside == 0) {
        Require(PlayerPrefs::GetInt("PROGRESS") == 7 && PlayerPrefs::GetString("XML_DAY") == "fuzz day" &&
                    PlayerPrefs::GetFloat("VOLUME") == 0.25f && !PlayerPrefs::HasKey("FIRST_LAUNCH"),
                "a saved write is lost on reopening");
        Require(PlayerPrefs::GetInt("AFTERMISSIONS") >= 3, "a raised key opens lower");
    }
    PlayerPrefs::Close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when it can be: every write is synced, and that is not what is under test.
    std::error_code ec;
    fs::path base = "/dev/shm";
    if (const char* chosen = std::getenv("STONEFRONT_FUZZ_SCRATCH")) base = chosen;
    if (!fs::is_directory(base, ec) || access(base.c_str(), W_OK) != 0) base = fs::temp_directory_path(ec);
    ScratchFolder() = base / ("stonefront-prefs-fuzz-" + std::to_string(getpid()));
    fs::create_directories(ScratchFolder(), ec);
    if (ec) {
        std::fprintf(stderr, "prefs fuzz: cannot make %s: %s\n", ScratchFolder().c_str(), ec.message().c_str());
        std::exit(1);
    }
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(ScratchFolder(), ignored);
    });
    engine::SetLogSink([](std::string_view line) {
        if (line.find("moved aside") != std::string_view::npos) ++Logged().movedAside;
        if (line.find("cannot use store") != std::string_view::npos) ++Logged().unusable;
        if (line.find("could not") != std::string_view::npos) ++Logged().writeFailed;
    });
    return 0;
}

// The input is the store's bytes, then optionally kWalSeparator and the bytes of a write-ahead
// log beside it (SQLite replays a log whose header and frame checksums hold).
constexpr std::string_view kWalSeparator = "\n--WAL--\n";

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(kWalSeparator);
    std::string contents(input.substr(0, split));
    const std::string_view wal =
        split == std::string_view::npos ? std::string_view() : input.substr(split + kWalSeparator.size());
    OpenPlayAndReopen(contents, wal);
    if (contents.size() >= sizeof(kMagic) && std::memcmp(contents.data(), kMagic, sizeof(kMagic)) != 0) {
        std::memcpy(contents.data(), kMagic, sizeof(kMagic));
        OpenPlayAndReopen(contents, wal);
    }
    return 0;
}
