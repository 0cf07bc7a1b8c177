// The simulator's reports: a table for the terminal, CSV and JSON of every run with the
// per-location summaries, and a self-contained HTML page with inline SVG charts.
#pragma once

#include <string>
#include <vector>

#include "tools/battlesim/statistics.h"

namespace battlesim {

struct ReportHeader {
    std::string policy;
    unsigned long long seed = 0;
    int runsPerLocation = 0;
};

std::string FormatTable(const std::vector<LocationSummary>& summaries);
// One header line, then one line per run; fields never need quoting (names are plain words).
std::string FormatCsv(const std::vector<RunResult>& results);
std::string FormatJson(const ReportHeader& header, const std::vector<RunResult>& results,
                       const std::vector<LocationSummary>& summaries);
std::string FormatHtml(const ReportHeader& header, const std::vector<LocationSummary>& summaries);

// Text made safe inside HTML and XML (& < > " ').
std::string EscapeHtml(const std::string& text);
// Text as a JSON string literal, quotes included.
std::string JsonString(const std::string& text);

// Writes the whole file; returns "" or one error line.
std::string WriteFile(const std::string& path, const std::string& content);

}  // namespace battlesim
