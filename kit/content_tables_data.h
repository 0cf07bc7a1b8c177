// The content tables as compiled into the game (a source generated from the JSON files at
// build time, see cmake/embed_tables.cmake). Read them through kit/content_tables.h.
#pragma once

#include <cstddef>
#include <string_view>

namespace kit::content_data {

struct BuiltInTable {
    std::string_view name;   // the file name, "units.json"
    std::string_view text;   // the file's whole text
};

extern const BuiltInTable kTables[];
extern const std::size_t kTableCount;

}  // namespace kit::content_data
