# Writes a C++ source that holds the content tables (the JSON files given in TABLES) as text,
# so that the game carries its tables inside the executable and runs wherever it is installed.
# Run as a script at build time: cmake -DOUTPUT=file.cpp -DTABLES="a.json;b.json" -P embed_tables.cmake
cmake_minimum_required(VERSION 3.25)

set(delimiter "stonefront_table")
set(body "")
foreach(table IN LISTS TABLES)
  file(READ "${table}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${table}: holds the text )${delimiter}\" and cannot be compiled in")
  endif()
  get_filename_component(name "${table}" NAME)
  string(APPEND body "    {\"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()

set(source "// Generated from game/content/data/*.json at build time; edit the JSON files instead.
#include \"kit/content_tables_data.h\"

namespace kit::content_data {

const BuiltInTable kTables[] = {
${body}};
const std::size_t kTableCount = sizeof(kTables) / sizeof(kTables[0]);

}  // namespace kit::content_data
")

# Rewritten only when it changed, so that an unchanged table rebuilds nothing.
set(previous "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL source)
  file(WRITE "${OUTPUT}" "${source}")
endif()
