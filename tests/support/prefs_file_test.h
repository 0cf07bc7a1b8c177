// A fixture for tests of the preference store on a real file: a fresh temporary folder per
// case, the store's path inside it, the store closed and the folder removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"

namespace engine::testing {

class PrefsFileTest : public ::testing::Test {
protected:
    // `storeInFolder`: where the store lies inside the case's folder, e.g. "data/prefs.db".
    explicit PrefsFileTest(std::string storeInFolder) : _storeInFolder(std::move(storeInFolder)) {}

    void SetUp() override {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        _path = (_dir / _storeInFolder).string();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::OpenFile(_path);
    }

    std::filesystem::path _dir;
    std::string _path;
    LogCapture log;

private:
    std::string _storeInFolder;
};

}  // namespace engine::testing
