// Checks the content tables now in use (compiled in, or a designer's folder) with the game's
// own table readers: every line a reader logs is a problem, naming the file, the field and the
// reason ("units.json: Archer.troopCosts must be a whole number of at least 0, using 1").
// The build runs it over the compiled-in tables and fails on any problem; the game runs it
// over a designer's folder at start-up and refuses to start on one.
#pragma once

#include <string>
#include <vector>

namespace game {

// Every problem of every table, in table order; empty when all of them read cleanly.
std::vector<std::string> ContentTableProblems();

}  // namespace game
