// The map drawn: the monitors to scale, each edge run as a coloured bar along
// its edge, each corner as a square, and a legend of the colours.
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
constexpr double BarWidth = 6;      // an edge run, drawn just inside its edge
constexpr double MinBarLength = 3;  // so that a run of a few pixels still shows
constexpr double CornerSize = 10;
constexpr double ArrowLength = 30;
constexpr double LegendRow = 24;

constexpr const char* MonitorFill = "#e6ebf1";
constexpr const char* MonitorStroke = "#59636e";

const char* Colour(Outcome::Kind kind) {
    switch (kind) {
        case Outcome::Kind::Crosses: return "#a9b1ba";  // neutral: nothing to fix
        case Outcome::Kind::Carried: return "#1a9641";  // fixed by Murvatel
        case Outcome::Kind::Stops: return "#d7191c";    // the cursor sticks
        case Outcome::Kind::Error: return "#7b3294";
    }
    return "";
}

std::string Format(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// Screen coordinates to picture coordinates: one scale for both axes.
struct View {
    double left;
    double top;
    double scale;

    double X(double x) const { return Margin + (x - left) * scale; }
    double Y(double y) const { return Margin + (y - top) * scale; }
};

View Fit(const std::vector<MonitorMap>& map) {
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    for (const MonitorMap& m : map) {
        left = std::min(left, static_cast<double>(m.rect.Left));
        top = std::min(top, static_cast<double>(m.rect.Top));
        right = std::max(right, static_cast<double>(m.rect.Right));
        bottom = std::max(bottom, static_cast<double>(m.rect.Bottom));
    }
    if (map.empty()) return {0, 0, 1};
    const double scale = std::min((Width - 2 * Margin) / std::max(1.0, right - left),
                                  MaxMapHeight / std::max(1.0, bottom - top));
    return {left, top, scale};
}

std::string Line(double x1, double y1, double x2, double y2, const char* colour, double width) {
    return "<line x1=\"" + Format(x1) + "\" y1=\"" + Format(y1) + "\" x2=\"" + Format(x2) + "\" y2=\"" + Format(y2) +
           "\" stroke=\"" + colour + "\" stroke-width=\"" + Format(width) + "\"";
}

std::string Rect(double x, double y, double w, double h, const char* fill) {
    return "<rect x=\"" + Format(x) + "\" y=\"" + Format(y) + "\" width=\"" + Format(w) + "\" height=\"" +
           Format(h) + "\" fill=\"" + fill + "\"";
}

std::string Text(double x, double y, double size, const std::string& text, const char* anchor) {
    return "<text x=\"" + Format(x) + "\" y=\"" + Format(y) + "\" font-size=\"" + Format(size) +
           "\" text-anchor=\"" + anchor + "\">" + text + "</text>\n";
}

// The bar of one run, along its edge and inside the monitor, at least
// MinBarLength long.
std::string RunBar(const View& view, const MonitorMap& monitor, const EdgeRun& run) {
    const MonitorRect& r = monitor.rect;
    const bool horizontal = Horizontal(run.side);
    double from = horizontal ? view.X(run.From) : view.Y(run.From);
    double to = horizontal ? view.X(static_cast<double>(run.To) + 1) : view.Y(static_cast<double>(run.To) + 1);
    if (to - from < MinBarLength) {
        const double middle = (from + to) / 2;
        from = middle - MinBarLength / 2;
        to = middle + MinBarLength / 2;
    }
    const double inset = BarWidth / 2;
    const char* colour = Colour(run.outcome.kind);
    switch (run.side) {
        case Side::Top: return Line(from, view.Y(r.Top) + inset, to, view.Y(r.Top) + inset, colour, BarWidth);
        case Side::Bottom:
            return Line(from, view.Y(r.Bottom) - inset, to, view.Y(r.Bottom) - inset, colour, BarWidth);
        case Side::Left: return Line(view.X(r.Left) + inset, from, view.X(r.Left) + inset, to, colour, BarWidth);
        case Side::Right:
            return Line(view.X(r.Right) - inset, from, view.X(r.Right) - inset, to, colour, BarWidth);
    }
    return "";
}

// The corner's square, inside the monitor, and for a carried corner a short
// arrow from it toward the middle of the monitor it is carried onto.
std::string CornerMark(const View& view, const std::vector<MonitorMap>& map, const MonitorMap& monitor,
                       Corner corner) {
    const MonitorRect& r = monitor.rect;
    const Outcome& outcome = monitor.corners[static_cast<std::size_t>(corner)];
    const Direction out = Outward(corner);
    const bool left = out.dx < 0;
    const bool top = out.dy < 0;
    const double x = left ? view.X(r.Left) : view.X(r.Right);
    const double y = top ? view.Y(r.Top) : view.Y(r.Bottom);
    std::string svg;
    if (outcome.kind == Outcome::Kind::Carried) {
        const MonitorRect& target = map[static_cast<std::size_t>(outcome.monitor - 1)].rect;
        const double dx = view.X((static_cast<double>(target.Left) + target.Right) / 2) - x;
        const double dy = view.Y((static_cast<double>(target.Top) + target.Bottom) / 2) - y;
        const double length = std::max(1.0, std::hypot(dx, dy));
        svg += Line(x, y, x + dx / length * ArrowLength, y + dy / length * ArrowLength, Colour(outcome.kind), 2.5) +
               " marker-end=\"url(#arrow)\"/>\n";
    }
    svg += Rect(left ? x : x - CornerSize, top ? y : y - CornerSize, CornerSize, CornerSize, Colour(outcome.kind)) +
           " stroke=\"#ffffff\" stroke-width=\"1\" data-line=\"" + CornerLine(monitor, corner) + "\"/>\n";
    return svg;
}

// Runs where nothing needs fixing first, so that the short carried and
// stopped runs near the corners are drawn over their neighbours.
int DrawOrder(Outcome::Kind kind) {
    switch (kind) {
        case Outcome::Kind::Crosses: return 0;
        case Outcome::Kind::Stops: return 1;
        case Outcome::Kind::Error: return 2;
        case Outcome::Kind::Carried: return 3;
    }
    return 0;
}

std::string Legend(double top) {
    struct Entry {
        const char* name;
        const char* fill;
        const char* text;
    };
    const Entry entries[] = {
        {"monitor", MonitorFill, "monitor: its number and size in physical pixels"},
        {"crosses", Colour(Outcome::Kind::Crosses), "crosses: the next monitor lies right beyond, the cursor passes by itself"},
        {"carried", Colour(Outcome::Kind::Carried),
         "carried: the cursor sticks here and Murvatel carries it across (fixed); an arrow shows where a corner sends it"},
        {"stops", Colour(Outcome::Kind::Stops), "stops: the cursor sticks here, and Murvatel finds no monitor beyond"},
        {"error", Colour(Outcome::Kind::Error), "error: the rules meet the end of the 32-bit coordinate range"},
    };
    std::string svg;
    double y = top;
    for (const Entry& entry : entries) {
        svg += Rect(Margin, y, 18, 18, entry.fill) + " stroke=\"" + MonitorStroke + "\" data-legend=\"" + entry.name +
               "\"/>\n";
        svg += Text(Margin + 28, y + 14, 14, entry.text, "start");
        y += LegendRow;
    }
    return svg;
}

}  // namespace

std::string MapSvg(const std::vector<MonitorMap>& map, bool cornersOnly) {
    const View view = Fit(map);
    double mapBottom = Margin;
    for (const MonitorMap& m : map) mapBottom = std::max(mapBottom, view.Y(m.rect.Bottom));
    const double titleTop = mapBottom + Margin;
    const double height = titleTop + 28 + 5 * LegendRow + Margin;

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Format(Width) + "\" height=\"" + Format(height) +
           "\" viewBox=\"0 0 " + Format(Width) + ' ' + Format(height) + "\" font-family=\"sans-serif\">\n";
    svg += "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"5\" refY=\"5\" markerWidth=\"4\" "
           "markerHeight=\"4\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"" +
           std::string(Colour(Outcome::Kind::Carried)) + "\"/></marker></defs>\n";
    svg += Rect(0, 0, Width, height, "#ffffff") + "/>\n";

    for (const MonitorMap& m : map) {
        const MonitorRect& r = m.rect;
        const double w = std::max(0.0, view.X(r.Right) - view.X(r.Left));
        const double h = std::max(0.0, view.Y(r.Bottom) - view.Y(r.Top));
        svg += Rect(view.X(r.Left), view.Y(r.Top), w, h, MonitorFill) + " stroke=\"" + MonitorStroke +
               "\" stroke-width=\"1\" data-line=\"" + MonitorLine(m) + "\"/>\n";
        const double size = std::clamp(std::min(w, h) / 6, 9.0, 28.0);
        const double middleX = view.X(r.Left) + w / 2;
        const double middleY = view.Y(r.Top) + h / 2;
        svg += Text(middleX, middleY, size, std::to_string(m.number), "middle");
        svg += Text(middleX, middleY + size * 0.9, size * 0.6,
                    std::to_string(std::int64_t{r.Right} - r.Left) + " × " + std::to_string(std::int64_t{r.Bottom} - r.Top),
                    "middle");
    }
    for (int order = 0; order <= 3; ++order) {
        for (const MonitorMap& m : map) {
            for (const EdgeRun& run : m.runs) {
                if (DrawOrder(run.outcome.kind) != order) continue;
                svg += RunBar(view, m, run) + " data-line=\"" + EdgeLine(m, run) + "\"/>\n";
            }
        }
    }
    for (const MonitorMap& m : map) {
        for (std::size_t c = 0; c < m.corners.size(); ++c) svg += CornerMark(view, map, m, static_cast<Corner>(c));
    }

    svg += Text(Margin, titleTop + 16, 16,
                std::string("Where the cursor sticks and where Murvatel carries it across") +
                    (cornersOnly ? " (with corners: only near the corners)" : ""),
                "start");
    svg += Legend(titleTop + 28);
    svg += "</svg>\n";
    return svg;
}

}  // namespace murvatel::replay
