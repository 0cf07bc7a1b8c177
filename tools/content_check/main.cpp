// Checks the content tables with the game's own readers and prints every problem, one line
// each, naming the file, the field and the reason. Without arguments it checks the tables
// compiled into the game (the build runs it so that a bad table fails the build); with a
// folder it checks a designer's edited copies. Exit 0 when every table reads cleanly, else 1.
#include <cstdio>
#include <string>

#include "game/content/content_check.h"
#include "kit/content_tables.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "Usage: stonefront_content_check [CONTENT_DIR]\n");
        return 2;
    }
    if (argc == 2) {
        std::string error;
        if (!kit::ContentTables::UseFolder(argv[1], error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    const auto problems = game::ContentTableProblems();
    for (const std::string& problem : problems) std::fprintf(stderr, "content table: %s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}
