// The map drawn: the verdict and a legend at the top, then the monitors to
// scale, each edge run as a bar along its edge and each corner as a mark in
// it, every one with its line of the text map as the title a browser shows
// on hovering.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "replay/map.h"

namespace murvatel::replay {
namespace {

constexpr double Width = 1200;
constexpr double Margin = 20;
constexpr double MaxMapHeight = 620;
constexpr double TitleSize = 18;
constexpr double TextSize = 15;
constexpr double TextRow = 21;
constexpr std::size_t MaxLineLength = 150;  // characters of the verdict on one row
constexpr double LegendRow = 22;
constexpr double LegendSwatch = 16;
constexpr double CarriedArrow = 34;  // the length of a carried corner's arrow
constexpr double CornerSquare = 10;
constexpr double OuterCornerSquare = 5;

constexpr const char* MonitorFill = "#eef1f5";
constexpr const char* MonitorStroke = "#59636e";

const char* Colour(Outcome::Kind kind) {
    switch (kind) {
        case Outcome::Kind::Crosses: return "#c3c9d0";  // light grey: nothing to fix
        case Outcome::Kind::Carried: return "#1a9641";  // fixed by Murvatel
        case Outcome::Kind::Stops: return "#d7191c";    // stuck between monitors
        case Outcome::Kind::Outer: return "#8c96a1";    // the outside of the desktop
        case Outcome::Kind::Error: return "#7b3294";
    }
    return "";
}

// How wide a run's bar is, so that what needs a look stands out and the
// outside of the desktop stays a thin line.
double BarWidth(Outcome::Kind kind) {
    switch (kind) {
        case Outcome::Kind::Carried: return 10;
        case Outcome::Kind::Outer: return 2;
        default: return 6;
    }
}

// So that a run of a few pixels still shows, one that needs a look
// clearly: a carried one as clearly as a corner's mark.
double MinBarLength(Outcome::Kind kind) {
    switch (kind) {
        case Outcome::Kind::Carried: return 14;
        case Outcome::Kind::Stops:
        case Outcome::Kind::Error: return 8;
        default: return 4;
    }
}

// Drawn later over earlier: the outside first, the carried runs last.
int DrawOrder(Outcome::Kind kind) {
    switch (kind) {
        case Outcome::Kind::Outer: return 0;
        case Outcome::Kind::Crosses: return 1;
        case Outcome::Kind::Stops: return 2;
        case Outcome::Kind::Error: return 3;
        case Outcome::Kind::Carried: return 4;
    }
    return 0;
}

std::string Format(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '&') {
            escaped += "&amp;";
        } else if (c == '<') {
            escaped += "&lt;";
        } else if (c == '>') {
            escaped += "&gt;";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string Titled(const std::string& line) { return "<title>" + Escaped(line) + "</title>"; }

// Screen coordinates to picture coordinates: one scale for both axes.
struct View {
    double left;
    double top;
    double scale;
    double mapTop;

    double X(double x) const { return Margin + (x - left) * scale; }
    double Y(double y) const { return mapTop + (y - top) * scale; }
};

View Fit(const std::vector<MonitorMap>& map, double mapTop) {
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    for (const MonitorMap& m : map) {
        left = std::min(left, static_cast<double>(m.rect.Left));
        top = std::min(top, static_cast<double>(m.rect.Top));
        right = std::max(right, static_cast<double>(m.rect.Right));
        bottom = std::max(bottom, static_cast<double>(m.rect.Bottom));
    }
    if (map.empty()) return {0, 0, 1, mapTop};
    const double scale = std::min((Width - 2 * Margin) / std::max(1.0, right - left),
                                  MaxMapHeight / std::max(1.0, bottom - top));
    return {left, top, scale, mapTop};
}

std::string Line(double x1, double y1, double x2, double y2, const char* colour, double width) {
    return "<line x1=\"" + Format(x1) + "\" y1=\"" + Format(y1) + "\" x2=\"" + Format(x2) + "\" y2=\"" + Format(y2) +
           "\" stroke=\"" + colour + "\" stroke-width=\"" + Format(width) + "\"";
}

std::string Rect(double x, double y, double w, double h, const char* fill) {
    return "<rect x=\"" + Format(x) + "\" y=\"" + Format(y) + "\" width=\"" + Format(w) + "\" height=\"" +
           Format(h) + "\" fill=\"" + fill + "\"";
}

std::string Text(double x, double y, double size, const std::string& text, const char* anchor,
                 const char* weight = "normal") {
    return "<text x=\"" + Format(x) + "\" y=\"" + Format(y) + "\" font-size=\"" + Format(size) +
           "\" font-weight=\"" + weight + "\" text-anchor=\"" + anchor + "\">" + Escaped(text) + "</text>\n";
}

// The sentence cut at spaces into rows of at most MaxLineLength characters
// (a longer word alone on its row).
std::vector<std::string> Wrapped(const std::string& sentence) {
    std::vector<std::string> rows;
    std::string row;
    std::size_t at = 0;
    while (at < sentence.size()) {
        const std::size_t space = sentence.find(' ', at);
        const std::string word = sentence.substr(at, space == std::string::npos ? std::string::npos : space - at);
        if (!row.empty() && row.size() + 1 + word.size() > MaxLineLength) {
            rows.push_back(row);
            row.clear();
        }
        row += (row.empty() ? "" : " ") + word;
        at = space == std::string::npos ? sentence.size() : space + 1;
    }
    if (!row.empty()) rows.push_back(row);
    return rows;
}

// The bar of one run, along its edge and inside the monitor, at least its
// kind's shortest length but no longer than the side.
std::string RunBar(const View& view, const MonitorMap& monitor, const EdgeRun& run) {
    const MonitorRect& r = monitor.rect;
    const Outcome::Kind kind = run.outcome.kind;
    const bool horizontal = Horizontal(run.side);
    const double sideFrom = horizontal ? view.X(r.Left) : view.Y(r.Top);
    const double sideTo = horizontal ? view.X(r.Right) : view.Y(r.Bottom);
    double from = horizontal ? view.X(run.From) : view.Y(run.From);
    double to = horizontal ? view.X(static_cast<double>(run.To) + 1) : view.Y(static_cast<double>(run.To) + 1);
    const double length = std::min(MinBarLength(kind), sideTo - sideFrom);
    if (to - from < length) {
        const double middle = std::clamp((from + to) / 2, sideFrom + length / 2, sideTo - length / 2);
        from = middle - length / 2;
        to = middle + length / 2;
    }
    const double width = BarWidth(kind);
    const double inset = width / 2;
    const char* colour = Colour(kind);
    std::string bar;
    switch (run.side) {
        case Side::Top: bar = Line(from, view.Y(r.Top) + inset, to, view.Y(r.Top) + inset, colour, width); break;
        case Side::Bottom:
            bar = Line(from, view.Y(r.Bottom) - inset, to, view.Y(r.Bottom) - inset, colour, width);
            break;
        case Side::Left: bar = Line(view.X(r.Left) + inset, from, view.X(r.Left) + inset, to, colour, width); break;
        case Side::Right:
            bar = Line(view.X(r.Right) - inset, from, view.X(r.Right) - inset, to, colour, width);
            break;
    }
    return bar + ">" + Titled(EdgeLine(monitor, run)) + "</line>\n";
}

// The corner's mark, inside its monitor, so that the marks of corners that
// meet at one point lie side by side: for a carried corner an arrow
// pointing toward the middle of the monitor it is carried onto, otherwise a
// square, a small one where the corner is the outside of the desktop.
std::string CornerMark(const View& view, const std::vector<MonitorMap>& map, const MonitorMap& monitor,
                       Corner corner) {
    const MonitorRect& r = monitor.rect;
    const Outcome& outcome = monitor.corners[static_cast<std::size_t>(corner)];
    const Direction out = Outward(corner);
    const double x = out.dx < 0 ? view.X(r.Left) : view.X(r.Right);
    const double y = out.dy < 0 ? view.Y(r.Top) : view.Y(r.Bottom);
    const double shown = std::min(view.X(r.Right) - view.X(r.Left), view.Y(r.Bottom) - view.Y(r.Top));
    const std::string title = Titled(CornerLine(monitor, corner));
    if (outcome.kind == Outcome::Kind::Carried) {
        // Centred far enough inside that the arrow, whichever way it points,
        // stays within the monitor.
        const double length = std::clamp(shown / 3, 8.0, CarriedArrow);
        const double centreX = x - out.dx * (length / 2 + 3);
        const double centreY = y - out.dy * (length / 2 + 3);
        const MonitorRect& target = map[static_cast<std::size_t>(outcome.monitor - 1)].rect;
        double dx = view.X((static_cast<double>(target.Left) + target.Right) / 2) - centreX;
        double dy = view.Y((static_cast<double>(target.Top) + target.Bottom) / 2) - centreY;
        if (std::hypot(dx, dy) < 1) {
            dx = out.dx;
            dy = out.dy;
        }
        const double unit = std::hypot(dx, dy);
        dx /= unit;
        dy /= unit;
        const double head = length * 0.45;
        const double tipX = centreX + dx * length / 2, tipY = centreY + dy * length / 2;
        const double neckX = tipX - dx * head, neckY = tipY - dy * head;
        const double sideX = -dy * head * 0.55, sideY = dx * head * 0.55;
        return "<g fill=\"" + std::string(Colour(outcome.kind)) + "\" stroke=\"" + Colour(outcome.kind) + "\">" +
               title + Line(centreX - dx * length / 2, centreY - dy * length / 2, neckX, neckY,
                            Colour(outcome.kind), length / 7) +
               "/><polygon points=\"" + Format(tipX) + ',' + Format(tipY) + ' ' + Format(neckX + sideX) + ',' +
               Format(neckY + sideY) + ' ' + Format(neckX - sideX) + ',' + Format(neckY - sideY) +
               "\" stroke-width=\"1\"/></g>\n";
    }
    const double size =
        std::min(outcome.kind == Outcome::Kind::Outer ? OuterCornerSquare : CornerSquare, std::max(1.0, shown / 2));
    return Rect(out.dx < 0 ? x : x - size, out.dy < 0 ? y : y - size, size, size, Colour(outcome.kind)) + ">" + title +
           "</rect>\n";
}

bool Shows(const std::vector<MonitorMap>& map, Outcome::Kind kind) {
    for (const MonitorMap& m : map) {
        for (const EdgeRun& run : m.runs) {
            if (run.outcome.kind == kind) return true;
        }
        for (const Outcome& corner : m.corners) {
            if (corner.kind == kind) return true;
        }
    }
    return false;
}

struct LegendEntry {
    const char* name;  // as the text map says it
    const char* fill;
    const char* text;
};

// The legend's rows; the error's only where the map shows one.
std::vector<LegendEntry> LegendEntries(const std::vector<MonitorMap>& map) {
    std::vector<LegendEntry> entries = {
        {"carried", Colour(Outcome::Kind::Carried),
         "carried: the cursor would stick here, and Murvatel carries it across; an arrow at a corner points toward "
         "the monitor it goes to"},
        {"stops", Colour(Outcome::Kind::Stops),
         "stuck between monitors: a monitor lies beyond, but the cursor stops here, and Murvatel does not carry it"},
        {"crosses", Colour(Outcome::Kind::Crosses), "crosses: the next monitor lies right beyond; the cursor passes by itself"},
        {"outer", Colour(Outcome::Kind::Outer),
         "outer: the outside of the desktop, where the cursor stops on every desktop (thin line)"},
    };
    if (Shows(map, Outcome::Kind::Error)) {
        entries.push_back({"error", Colour(Outcome::Kind::Error),
                           "error: the rules meet the end of the 32-bit coordinate range"});
    }
    entries.push_back({"monitor", MonitorFill,
                       "monitor: its number and size in physical pixels; hover over an edge or a corner to read its "
                       "line of the text map"});
    return entries;
}

}  // namespace

std::string MapSvg(const std::vector<MonitorMap>& map, bool cornersOnly, const std::vector<std::string>& verdict) {
    std::vector<std::string> rows;
    for (const std::string& sentence : verdict) {
        for (const std::string& row : Wrapped(sentence)) rows.push_back(row);
    }
    const std::vector<LegendEntry> legend = LegendEntries(map);
    const double titleBaseline = Margin + TitleSize;
    const double verdictTop = titleBaseline + 10;
    const double legendTop = verdictTop + static_cast<double>(rows.size()) * TextRow + 10;
    const double mapTop = legendTop + static_cast<double>(legend.size()) * LegendRow + Margin;
    const View view = Fit(map, mapTop);
    double mapBottom = mapTop;
    for (const MonitorMap& m : map) mapBottom = std::max(mapBottom, view.Y(m.rect.Bottom));
    const double height = mapBottom + Margin;

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Format(Width) + "\" height=\"" + Format(height) +
           "\" viewBox=\"0 0 " + Format(Width) + ' ' + Format(height) + "\" font-family=\"sans-serif\">\n";
    svg += Rect(0, 0, Width, height, "#ffffff") + "/>\n";

    svg += Text(Margin, titleBaseline, TitleSize,
                std::string("Where the cursor sticks between these monitors, and where Murvatel carries it across") +
                    (cornersOnly ? " (with \"corners\")" : ""),
                "start", "bold");
    double y = verdictTop;
    for (const std::string& row : rows) {
        svg += Text(Margin, y + TextSize, TextSize, row, "start");
        y += TextRow;
    }
    y = legendTop;
    for (const LegendEntry& entry : legend) {
        svg += Rect(Margin, y, LegendSwatch, LegendSwatch, entry.fill) + " stroke=\"" + MonitorStroke +
               "\" data-legend=\"" + entry.name + "\"/>\n";
        svg += Text(Margin + LegendSwatch + 10, y + 13, 14, entry.text, "start");
        y += LegendRow;
    }

    for (const MonitorMap& m : map) {
        const MonitorRect& r = m.rect;
        const double w = std::max(0.0, view.X(r.Right) - view.X(r.Left));
        const double h = std::max(0.0, view.Y(r.Bottom) - view.Y(r.Top));
        svg += Rect(view.X(r.Left), view.Y(r.Top), w, h, MonitorFill) + " stroke=\"" + MonitorStroke +
               "\" stroke-width=\"1\">" + Titled(MonitorLine(m)) + "</rect>\n";
        const double size = std::clamp(std::min(w, h) / 6, 9.0, 28.0);
        const double middleX = view.X(r.Left) + w / 2;
        const double middleY = view.Y(r.Top) + h / 2;
        svg += Text(middleX, middleY, size, std::to_string(m.number), "middle");
        svg += Text(middleX, middleY + size * 0.9, size * 0.6,
                    std::to_string(std::int64_t{r.Right} - r.Left) + " × " + std::to_string(std::int64_t{r.Bottom} - r.Top),
                    "middle");
    }
    for (int order = 0; order <= 4; ++order) {
        for (const MonitorMap& m : map) {
            for (const EdgeRun& run : m.runs) {
                if (DrawOrder(run.outcome.kind) == order) svg += RunBar(view, m, run);
            }
        }
    }
    for (const MonitorMap& m : map) {
        for (std::size_t c = 0; c < m.corners.size(); ++c) svg += CornerMark(view, map, m, static_cast<Corner>(c));
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace murvatel::replay
