/*
 * Turns run results and per-location summaries into text: a terminal table, CSV, JSON and an HTML
 * page with SVG bar charts. Each formatter builds and returns a complete string and touches no
 * files; WriteFile is the only function that does. Numbers with decimals mostly pass through
 * Fixed, and text passes through EscapeHtml or JsonString where the format needs it. Shares such
 * as the win rate arrive as 0..1, stay so in JSON, and are multiplied by 100 for the table and the
 * page.
 */
#include "tools/battlesim/output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace battlesim {
namespace {

// Infinity and NaN are written as 0, because JSON has no way to spell them and they would break
// the SVG coordinates too.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::isfinite(value) ? value : 0.0);
    return text;
}

// Pads to 16 digits, the full width of a 64-bit value, so digests line up and compare as text. The
// buffer holds those digits and the terminator.
std::string Hex(unsigned long long value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", value);
    return text;
}

}  // namespace

// Goes through the input once, character by character, so the ampersands it adds are not escaped
// again: a<b becomes a&lt;b. Single and double quotes are covered, so the result also fits inside
// attribute values.
std::string EscapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    // The bytes are read as unsigned: with a signed char, the bytes of non-ASCII UTF-8 text would
    // be negative and fall into the control character branch. As it is, they are copied through
    // unchanged.
    for (unsigned char c : text) {
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The column widths in the header and row formats must be changed together. The win column is 7
// wide in the header and 6 plus the percent sign in the rows.
std::string FormatTable(const std::vector<LocationSummary>& summaries) {
    std::ostringstream out;
    // A line longer than this buffer is cut by snprintf, not written past its end, and would then
    // lose its line feed.
    char line[256];
    std::snprintf(line, sizeof line, "%-9s %5s %5s %5s %5s %7s %15s %9s %8s\n", "location", "runs",
                  "wins", "lost", "time", "win %", "95% interval", "median s", "IQR s");
    out << line;
    for (const LocationSummary& s : summaries) {
        // Rounded to whole percents: 0.552 and 0.9 become 55-90%.
        std::string interval = Fixed(100.0 * s.winInterval.low, 0) + "-" +
                               Fixed(100.0 * s.winInterval.high, 0) + "%";
        // The time column adds runs that died to those that timed out, so wins, lost and time
        // account for both. JSON lists the two separately.
        std::snprintf(line, sizeof line, "%-9s %5d %5d %5d %5d %6.1f%% %15s %9.1f %8.1f\n",
                      s.location.c_str(), s.runs, s.wins, s.defeats, s.timeouts + s.errors,
                      100.0 * s.winRate, interval.c_str(), s.medianSeconds, s.iqrSeconds);
        out << line;
    }
    return out.str();
}

std::string FormatCsv(const std::vector<RunResult>& results) {
    std::ostringstream out;
    // The names here must stay in the same order as the values streamed in the loop below, as
    // nothing else ties them together.
    out << "location,run,seed,outcome,battle_seconds,player_trained,player_lost,enemy_trained,"
           "enemy_lost,gold_earned,enemies_killed,frames,digest\n";
    for (const RunResult& r : results)
        out << r.location << ',' << r.run << ',' << r.seed << ',' << OutcomeName(r.outcome) << ','
            << Fixed(r.battleSeconds, 3) << ',' << r.playerTrained << ',' << r.playerLost << ','
            << r.enemyTrained << ',' << r.enemyLost << ',' << r.goldEarned << ','
            << r.enemiesKilled << ',' << r.frames << ',' << Hex(r.digest) << '\n';
    return out.str();
}

// Written by hand, without a JSON library, so every string value has to go through JsonString or
// be known to need no escaping, as the hex digest is.
std::string FormatJson(const ReportHeader& header, const std::vector<RunResult>& results,
                       const std::vector<LocationSummary>& summaries) {
    std::ostringstream out;
    out << "{\n  \"policy\": " << JsonString(header.policy) << ",\n  \"seed\": " << header.seed
        << ",\n  \"runs_per_location\": " << header.runsPerLocation << ",\n  \"summary\": [";
    // The comma goes before each entry except the first, so there is no trailing comma and an
    // empty list still gives a valid array.
    for (std::size_t i = 0; i < summaries.size(); ++i) {
        const LocationSummary& s = summaries[i];
        out << (i ? "," : "") << "\n    {\"location\": " << JsonString(s.location)
            << ", \"runs\": " << s.runs << ", \"wins\": " << s.wins << ", \"defeats\": " << s.defeats
            << ", \"timeouts\": " << s.timeouts << ", \"errors\": " << s.errors
            << ", \"win_rate\": " << Fixed(s.winRate, 4) << ", \"win_low\": "
            << Fixed(s.winInterval.low, 4) << ", \"win_high\": " << Fixed(s.winInterval.high, 4)
            << ", \"median_seconds\": " << Fixed(s.medianSeconds, 3)
            << ", \"iqr_seconds\": " << Fixed(s.iqrSeconds, 3) << "}";
    }
    out << "\n  ],\n  \"runs\": [";
    for (std::size_t i = 0; i < results.size(); ++i) {
        const RunResult& r = results[i];
        // The digest is a quoted hex string because many JSON readers hold numbers as doubles,
        // which cannot keep all 64-bit values exactly. The seed is written as a plain number.
        out << (i ? "," : "") << "\n    {\"location\": " << JsonString(r.location)
            << ", \"run\": " << r.run << ", \"seed\": " << r.seed << ", \"outcome\": "
            << JsonString(OutcomeName(r.outcome)) << ", \"battle_seconds\": "
            << Fixed(r.battleSeconds, 3) << ", \"player_trained\": " << r.playerTrained
            << ", \"player_lost\": " << r.playerLost << ", \"enemy_trained\": " << r.enemyTrained
            << ", \"enemy_lost\": " << r.enemyLost << ", \"gold_earned\": " << r.goldEarned
            << ", \"enemies_killed\": " << r.enemiesKilled << ", \"frames\": " << r.frames
            << ", \"digest\": \"" << Hex(r.digest) << "\"}";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

namespace {

// A bar chart of one value per location, in the given order.
std::string BarChart(const std::string& title, const std::vector<LocationSummary>& summaries,
                     double (*value)(const LocationSummary&), double maxValue,
                     const std::string& unit, const std::string& colour, bool withInterval) {
    // Sizes in pixels; the width grows with the number of locations. Ten of them give 50 + 10 * 28
    // + 20 = 350. The bottom margin leaves room for the slanted names.
    const int barWidth = 22, gap = 6, left = 50, top = 30, height = 200, bottom = 60;
    const int count = static_cast<int>(summaries.size());
    const int width = left + count * (barWidth + gap) + 20;
    // Both the ticks and the bar heights depend on this maximum, and the bars divide by it, so it
    // must be above zero.
    if (maxValue <= 0.0) maxValue = 1.0;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
        << top + height + bottom << "\" role=\"img\" aria-label=\"" << EscapeHtml(title) << "\">\n";
    svg << "<text x=\"" << left << "\" y=\"18\" font-size=\"14\" font-weight=\"bold\">"
        << EscapeHtml(title) << "</text>\n";
    // Five grid lines from zero to the maximum. SVG's y axis points down, so heights are
    // subtracted from the baseline at 230: with a maximum of 100, tick 2 is labelled 50 and drawn
    // at y = 130.
    for (int tick = 0; tick <= 4; ++tick) {
        const double v = maxValue * tick / 4.0;
        const double y = top + height - height * tick / 4.0;
        svg << "<line x1=\"" << left - 4 << "\" x2=\"" << width - 10 << "\" y1=\"" << Fixed(y, 1)
            << "\" y2=\"" << Fixed(y, 1) << "\" stroke=\"#ddd\"/>"
            << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(y + 4, 1)
            << "\" font-size=\"10\" text-anchor=\"end\">" << Fixed(v, maxValue < 10 ? 1 : 0) << unit
            << "</text>\n";
    }
    for (int i = 0; i < count; ++i) {
        const LocationSummary& s = summaries[static_cast<std::size_t>(i)];
        // Clamping keeps the bar inside the plot, while the tooltip below shows the unclamped
        // value. At a maximum of 100, a value of 75 gives a bar 150 high starting at y = 80.
        const double v = std::clamp(value(s), 0.0, maxValue);
        const double h = height * v / maxValue;
        const int x = left + i * (barWidth + gap);
        svg << "<rect x=\"" << x << "\" y=\"" << Fixed(top + height - h, 1) << "\" width=\""
            << barWidth << "\" height=\"" << Fixed(h, 1) << "\" fill=\"" << colour << "\"><title>"
            << EscapeHtml(s.location) << ": " << Fixed(value(s), 2) << unit << "</title></rect>\n";
        // Correct only for a chart in percent, since the interval drawn is always that of the win
        // rate. A lower bound of 0.55 at a maximum of 100 lies at y = 120.
        if (withInterval) {
            // The interval is a share (0..1); the chart's values are percentages.
            const double yLow = top + height - height * 100.0 * s.winInterval.low / maxValue;
            const double yHigh = top + height - height * 100.0 * s.winInterval.high / maxValue;
            const double cx = x + barWidth / 2.0;
            svg << "<line x1=\"" << Fixed(cx, 1) << "\" x2=\"" << Fixed(cx, 1) << "\" y1=\""
                << Fixed(yLow, 1) << "\" y2=\"" << Fixed(yHigh, 1)
                << "\" stroke=\"#222\" stroke-width=\"1.5\"/>\n";
        }
        // The name ends at its anchor under the middle of the bar and is turned around that same
        // point, so it runs down to the left and long names do not overlap their neighbours.
        svg << "<text x=\"" << x + barWidth / 2 << "\" y=\"" << top + height + 12
            << "\" font-size=\"10\" text-anchor=\"end\" transform=\"rotate(-60 " << x + barWidth / 2
            << ' ' << top + height + 12 << ")\">" << EscapeHtml(s.location) << "</text>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace

// The time chart is scaled to the largest third quartile, not the largest median. A median does
// not exceed its own third quartile, so no bar is cut off.
std::string FormatHtml(const ReportHeader& header, const std::vector<LocationSummary>& summaries) {
    double longest = 0.0;
    for (const LocationSummary& s : summaries) longest = std::max(longest, s.q3Seconds);
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>Stonefront battle simulator</title>\n<style>\n"
            "body{font-family:sans-serif;margin:2em;color:#222}"
            "table{border-collapse:collapse;margin-top:1em}"
            "td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}"
            "th{background:#f3f3f3}td:first-child{text-align:left}\n"
            "</style>\n</head>\n<body>\n<h1>Stonefront battle simulator</h1>\n";
    html << "<p>Policy <b>" << EscapeHtml(header.policy) << "</b>, " << header.runsPerLocation
         << " runs per location, seed " << header.seed << ".</p>\n";
    // The lambdas capture nothing, which lets them convert to the plain function pointer BarChart
    // takes. The fixed maximum of 100 keeps win rate charts comparable between reports.
    html << BarChart("Win rate per location (95% Wilson interval)", summaries,
                     [](const LocationSummary& s) { return 100.0 * s.winRate; }, 100.0, "%",
                     "#4a8", true);
    html << BarChart("Median battle time per location (seconds)", summaries,
                     [](const LocationSummary& s) { return s.medianSeconds; },
                     longest > 0.0 ? longest : 1.0, "s", "#58c", false);
    html << "<table>\n<tr><th>location</th><th>runs</th><th>wins</th><th>defeats</th>"
            "<th>timeouts</th><th>win rate</th><th>95% interval</th><th>median s</th>"
            "<th>IQR s</th></tr>\n";
    // As in the terminal table, the timeouts column includes runs that ended in an error.
    for (const LocationSummary& s : summaries)
        html << "<tr><td>" << EscapeHtml(s.location) << "</td><td>" << s.runs << "</td><td>"
             << s.wins << "</td><td>" << s.defeats << "</td><td>" << s.timeouts + s.errors
             << "</td><td>" << Fixed(100.0 * s.winRate, 1) << "%</td><td>"
             << Fixed(100.0 * s.winInterval.low, 1) << "&ndash;"
             << Fixed(100.0 * s.winInterval.high, 1) << "%</td><td>" << Fixed(s.medianSeconds, 1)
             << "</td><td>" << Fixed(s.iqrSeconds, 1) << "</td></tr>\n";
    html << "</table>\n</body>\n</html>\n";
    return html.str();
}

// Replaces an existing file. Binary mode keeps line feeds as they are on every platform.
std::string WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot write \"" + path + "\"";
    out << content;
    // Flushed before the last check, so that an error such as a full disk, which may only show
    // when buffered data is written out, is still reported.
    out.flush();
    if (!out) return "cannot write \"" + path + "\"";
    return "";
}

}  // namespace battlesim
