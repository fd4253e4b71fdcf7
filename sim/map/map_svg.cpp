// The map drawn: the verdict and a legend at the top, then the monitors to
// scale (a long empty stretch between them drawn short, as a break), each
// edge run as a bar along its edge and each corner as a mark in it, every one
// with its line of the text map as the title a browser shows on hovering; a
// gap too narrow to see ringed and named; the monitors' labels over it all.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "sim/map/map.h"

namespace murvatel::sim {
namespace {

constexpr double Width = 1200;
constexpr double Margin = 20;
constexpr double MaxMapHeight = 620;
constexpr double TitleSize = 18;
constexpr double TextSize = 15;
constexpr double TextRow = 21;
constexpr std::size_t MaxLineLength = 150;  // characters of the verdict on one row
constexpr double LegendRow = 22;
constexpr double LegendBar = 28;  // the length of a legend's bar
constexpr double CarriedArrow = 34;  // the length of a carried corner's arrow
constexpr double CornerSquare = 10;
constexpr double OuterCornerSquare = 5;
constexpr double StuckDash = 7;  // a stuck bar's dashes, and the gaps between them
constexpr double StuckGap = 4;
constexpr double BarrierDot = 2;  // a barrier's bar is dotted
constexpr double BarrierGap = 3;
constexpr double GapShown = 8;  // a gap drawn narrower than this is marked
constexpr double GapRing = 10;  // the radius of its mark
constexpr double BreakAcross = 90;  // how wide a break in the scale across the picture is drawn
constexpr double BreakDown = 50;    // and how tall one down it
constexpr double BreakZigzag = 4;  // the half-width of the zigzags at a break's ends

constexpr const char* MonitorFill = "#eef1f5";
constexpr const char* MonitorStroke = "#59636e";

// How a place is drawn: as its kind, except that a crossing a compositor's
// barrier holds first has a look of its own.
enum class Look { Crosses, Barrier, Carried, Stops, Outer, Error };

Look LookOf(const Outcome& outcome) {
    switch (outcome.kind) {
        case Outcome::Kind::Crosses: return outcome.push != 0 ? Look::Barrier : Look::Crosses;
        case Outcome::Kind::Carried: return Look::Carried;
        case Outcome::Kind::Stops: return Look::Stops;
        case Outcome::Kind::Outer: return Look::Outer;
        case Outcome::Kind::Error: return Look::Error;
    }
    return Look::Stops;
}

// Blue and vermillion: carried and stuck stay far apart for eyes that do not
// tell red from green, and the error black apart from both; a barrier's
// crossing is a dotted yellow, apart from the stuck dashes without colour.
const char* Colour(Look look) {
    switch (look) {
        case Look::Crosses: return "#c3c9d0";  // light grey: nothing to fix
        case Look::Barrier: return "#e6b800";  // crosses, after a push
        case Look::Carried: return "#0072b2";  // fixed by Murvatel
        case Look::Stops: return "#d55e00";    // stuck between monitors
        case Look::Outer: return "#8c96a1";    // the outside of the desktop
        case Look::Error: return "#000000";
    }
    return "";
}

// How wide a run's bar is, so that what needs a look stands out and the
// outside of the desktop stays a thin line.
double BarWidth(Look look) {
    switch (look) {
        case Look::Carried: return 10;
        case Look::Outer: return 2;
        default: return 6;
    }
}

// So that a run of a few pixels still shows, one that needs a look
// clearly: a carried one as clearly as a corner's mark.
double MinBarLength(Look look) {
    switch (look) {
        case Look::Carried: return 14;
        case Look::Stops: return StuckDash + 2 * (StuckGap + 3);  // a dash, and a gap each side
        case Look::Barrier: return 3 * BarrierDot + 2 * BarrierGap;
        case Look::Error: return 8;
        default: return 4;
    }
}

// Drawn later over earlier: the outside first, the carried runs last.
int DrawOrder(Look look) {
    switch (look) {
        case Look::Outer: return 0;
        case Look::Crosses: return 1;
        case Look::Barrier: return 2;
        case Look::Stops: return 3;
        case Look::Error: return 4;
        case Look::Carried: return 5;
    }
    return 0;
}
constexpr int LastDrawn = 5;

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

// One axis of the picture. The stretches that monitors cover, and the short
// gaps between them, are drawn to one scale; a stretch with no monitor that
// is longer than all the covered ones together is drawn as a break of fixed
// length, so that a monitor far away leaves the others legible.
struct Axis {
    struct Stretch {
        double from;
        double to;
        bool broken;
        double drawnFrom = 0;
    };
    std::vector<Stretch> stretches;  // in order, each beginning where the last ends
    double start = 0;                // where the first is drawn
    double scale = 1;
    double breakLength = 0;

    // The scale that fits the stretches into `room`, the breaks at most
    // `longestBreak` long and taking at most half of it.
    double Fitting(double room, double longestBreak) {
        double toScale = 0;
        int breaks = 0;
        for (const Stretch& s : stretches) {
            if (s.broken) {
                ++breaks;
            } else {
                toScale += s.to - s.from;
            }
        }
        breakLength = breaks == 0 ? 0 : std::min(longestBreak, room / 2 / breaks);
        return (room - breaks * breakLength) / std::max(1.0, toScale);
    }

    void Place(double drawnStart, double drawnScale) {
        start = drawnStart;
        scale = drawnScale;
        double drawn = start;
        for (Stretch& s : stretches) {
            s.drawnFrom = drawn;
            drawn += s.broken ? breakLength : (s.to - s.from) * scale;
        }
    }

    double At(double v) const {
        for (auto s = stretches.rbegin(); s != stretches.rend(); ++s) {
            if (v < s->from) continue;
            return s->broken ? s->drawnFrom + (v - s->from) / (s->to - s->from) * breakLength
                             : s->drawnFrom + (v - s->from) * scale;
        }
        return start + (v - (stretches.empty() ? 0 : stretches.front().from)) * scale;
    }
};

// The stretches of an axis from the monitors' extents along it.
Axis Spread(std::vector<std::pair<double, double>> extents) {
    std::sort(extents.begin(), extents.end());
    std::vector<std::pair<double, double>> covered;
    for (const auto& [from, to] : extents) {
        if (!covered.empty() && from <= covered.back().second) {
            covered.back().second = std::max(covered.back().second, to);
        } else {
            covered.emplace_back(from, to);
        }
    }
    double coveredLength = 0;
    for (const auto& [from, to] : covered) coveredLength += to - from;
    Axis axis;
    for (std::size_t i = 0; i < covered.size(); ++i) {
        if (i > 0) {
            const double gapFrom = covered[i - 1].second, gapTo = covered[i].first;
            axis.stretches.push_back({gapFrom, gapTo, gapTo - gapFrom > coveredLength});
        }
        axis.stretches.push_back({covered[i].first, covered[i].second, false});
    }
    return axis;
}

// Screen coordinates to picture coordinates: one scale for both axes.
struct View {
    Axis across;
    Axis down;

    double X(double x) const { return across.At(x); }
    double Y(double y) const { return down.At(y); }
};

View Fit(const std::vector<MonitorMap>& map, double mapTop) {
    std::vector<std::pair<double, double>> across, down;
    for (const MonitorMap& m : map) {
        const MonitorRect& r = m.rect;
        across.emplace_back(std::min(r.Left, r.Right), std::max(r.Left, r.Right));
        down.emplace_back(std::min(r.Top, r.Bottom), std::max(r.Top, r.Bottom));
    }
    View view{Spread(across), Spread(down)};
    const double scale = std::min(view.across.Fitting(Width - 2 * Margin, BreakAcross),
                                  view.down.Fitting(MaxMapHeight, BreakDown));
    view.across.Place(Margin, scale);
    view.down.Place(mapTop, scale);
    return view;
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

// A stuck bar is dashed, so that no colour is needed to tell it from a
// carried one; a dash lies in its middle, and the others either side. A
// barrier's bar is dotted.
std::string Dashes(Look look, double length) {
    if (look == Look::Barrier) {
        return " stroke-dasharray=\"" + Format(BarrierDot) + ' ' + Format(BarrierGap) + "\"";
    }
    if (look != Look::Stops) return "";
    const double period = StuckDash + StuckGap;
    const double middleDash = std::fmod(length / 2 - StuckDash / 2, period);
    return " stroke-dasharray=\"" + Format(StuckDash) + ' ' + Format(StuckGap) + "\" stroke-dashoffset=\"" +
           Format(std::fmod(period - middleDash, period)) + "\"";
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
    const Look kind = LookOf(run.outcome);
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
    return bar + Dashes(kind, to - from) + ">" + Titled(EdgeLine(monitor, run)) + "</line>\n";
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
        return "<g fill=\"" + std::string(Colour(Look::Carried)) + "\" stroke=\"" + Colour(Look::Carried) + "\">" +
               title + Line(centreX - dx * length / 2, centreY - dy * length / 2, neckX, neckY,
                            Colour(Look::Carried), length / 7) +
               "/><polygon points=\"" + Format(tipX) + ',' + Format(tipY) + ' ' + Format(neckX + sideX) + ',' +
               Format(neckY + sideY) + ' ' + Format(neckX - sideX) + ',' + Format(neckY - sideY) +
               "\" stroke-width=\"1\"/></g>\n";
    }
    const double size =
        std::min(outcome.kind == Outcome::Kind::Outer ? OuterCornerSquare : CornerSquare, std::max(1.0, shown / 2));
    return Rect(out.dx < 0 ? x : x - size, out.dy < 0 ? y : y - size, size, size, Colour(LookOf(outcome))) + ">" + title +
           "</rect>\n";
}

bool Shows(const std::vector<MonitorMap>& map, Look look) {
    for (const MonitorMap& m : map) {
        for (const EdgeRun& run : m.runs) {
            if (LookOf(run.outcome) == look) return true;
        }
        for (const Outcome& corner : m.corners) {
            if (LookOf(corner) == look) return true;
        }
    }
    return false;
}

struct LegendEntry {
    const char* name;  // as the text map says it
    std::optional<Look> kind;  // none for the monitor
    const char* text;
};

// The legend's rows; the error's and the barrier's only where the map shows
// one. Where a compositor decides, Murvatel carries nothing.
std::vector<LegendEntry> LegendEntries(const std::vector<MonitorMap>& map, const DesktopRule& rule) {
    std::vector<LegendEntry> entries;
    if (rule.kind == DesktopKind::Windows) {
        entries = {
            {"carried", Look::Carried,
             "carried: the cursor would stick here, and Murvatel carries it across; an arrow at a corner points "
             "toward the monitor it goes to"},
            {"stops", Look::Stops,
             "stuck between monitors (dashed; a square at a corner): a monitor lies beyond, but the cursor stops "
             "here, and Murvatel does not carry it"},
            {"crosses", Look::Crosses, "crosses: the next monitor lies right beyond; the cursor passes by itself"},
        };
    } else {
        entries = {
            {"stops", Look::Stops,
             "stuck between monitors (dashed; a square at a corner): a monitor lies beyond, but the compositor keeps "
             "the pointer here however long it is pushed"},
            {"crosses", Look::Crosses, "crosses: a push takes the pointer onto the next monitor at once"},
        };
        if (Shows(map, Look::Barrier)) {
            entries.push_back({"crosses after", Look::Barrier,
                               "crosses after (dotted): the compositor's barrier holds the pointer, which crosses "
                               "only after the push the line names"});
        }
    }
    entries.push_back({"outer", Look::Outer,
                       "outer: the outside of the desktop, where the cursor stops on every desktop (thin line)"});
    if (Shows(map, Look::Error)) {
        entries.push_back({"error", Look::Error, "error: the rules meet the end of the 32-bit coordinate range"});
    }
    entries.push_back({"monitor", std::nullopt,
                       "monitor: its number and size in physical pixels; hover over an edge or a corner to read its "
                       "line of the text map"});
    return entries;
}

// A legend's sample: a bar drawn as the map draws a run of its kind, or a
// monitor's rectangle.
std::string LegendSample(const LegendEntry& entry, double top) {
    const std::string name = " data-legend=\"" + std::string(entry.name) + "\"/>\n";
    if (!entry.kind) {
        return Rect(Margin, top, LegendBar, 16, MonitorFill) + " stroke=\"" + MonitorStroke + '"' + name;
    }
    return Line(Margin, top + 8, Margin + LegendBar, top + 8, Colour(*entry.kind), BarWidth(*entry.kind)) +
           Dashes(*entry.kind, LegendBar) + name;
}

std::string Plural(std::int64_t count, const char* what) {
    return std::to_string(count) + ' ' + what + (count == 1 ? "" : "s");
}

// How far apart two monitors lie along one axis (at most 0 where their
// extents meet or overlap), in pixels and in the picture, and where the
// middle between them (or of their overlap) is drawn.
struct Apart {
    std::int64_t pixels;
    double drawn;
    double middle;
};

Apart Between(std::int32_t fromA, std::int32_t toA, std::int32_t fromB, std::int32_t toB, const Axis& axis) {
    const std::int64_t low = std::max(fromA, fromB), high = std::min(toA, toB);
    const double drawnLow = axis.At(static_cast<double>(low)), drawnHigh = axis.At(static_cast<double>(high));
    return {low - high, std::max(0.0, drawnLow - drawnHigh), (drawnLow + drawnHigh) / 2};
}

// Where two monitors do not touch, yet the gap between them is too narrow to
// see at the picture's scale: a ring around its middle, its width named
// beside it.
std::string GapMarks(const View& view, const std::vector<MonitorMap>& map) {
    std::string marks;
    std::vector<std::pair<double, double>> rings;  // the middles marked
    for (std::size_t i = 0; i < map.size(); ++i) {
        for (std::size_t j = i + 1; j < map.size(); ++j) {
            const MonitorRect& a = map[i].rect;
            const MonitorRect& b = map[j].rect;
            if (a.Left >= a.Right || a.Top >= a.Bottom || b.Left >= b.Right || b.Top >= b.Bottom) continue;
            const Apart across = Between(a.Left, a.Right, b.Left, b.Right, view.across);
            const Apart down = Between(a.Top, a.Bottom, b.Top, b.Bottom, view.down);
            if ((across.pixels <= 0 && down.pixels <= 0) || std::max(across.drawn, down.drawn) >= GapShown) continue;
            const std::string width = across.pixels > 0 && down.pixels > 0
                                          ? std::to_string(across.pixels) + " × " + Plural(down.pixels, "pixel")
                                          : Plural(std::max(across.pixels, down.pixels), "pixel");
            const bool ringed = std::any_of(rings.begin(), rings.end(), [&](const auto& ring) {
                return std::hypot(ring.first - across.middle, ring.second - down.middle) < 2 * GapRing;
            });
            if (ringed) continue;  // where four monitors meet, the two diagonal gaps share one middle
            rings.emplace_back(across.middle, down.middle);
            const bool textLeft = across.middle > Width / 2;
            marks += "<circle cx=\"" + Format(across.middle) + "\" cy=\"" + Format(down.middle) + "\" r=\"" +
                     Format(GapRing) + "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" data-gap=\"" +
                     width + "\"/>\n";
            marks += "<g paint-order=\"stroke\" stroke=\"#ffffff\" stroke-width=\"4\">" +
                     Text(across.middle + (textLeft ? -1 : 1) * (GapRing + 4), down.middle + 5, 14,
                          "gap of " + width, textLeft ? "end" : "start", "bold") +
                     "</g>\n";
        }
    }
    return marks;
}

// A zigzag from one point to another, as the end of a break in the scale.
std::string Zigzag(double x1, double y1, double x2, double y2) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    const int teeth = std::max(1, static_cast<int>(length / (2 * BreakZigzag)));
    const double sideX = (y1 - y2) / length * BreakZigzag, sideY = (x2 - x1) / length * BreakZigzag;
    std::string points;
    for (int t = 0; t <= teeth; ++t) {
        const double side = t == 0 || t == teeth ? 0 : t % 2 == 0 ? 1 : -1;
        const double along = static_cast<double>(t) / teeth;
        points += Format(x1 + (x2 - x1) * along + sideX * side) + ',' + Format(y1 + (y2 - y1) * along + sideY * side) +
                  ' ';
    }
    return "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + MonitorStroke + "\" stroke-width=\"1.5\"/>\n";
}

// Each break in the scale: a zigzag at each end, across the whole map, and
// between them how long it is, level with the middle of the first stretch
// drawn to scale the other way, where no break the other way lies.
std::string Breaks(const View& view) {
    if (view.across.stretches.empty()) return "";
    const Axis& across = view.across;
    const Axis& down = view.down;
    const double left = across.start, right = across.At(across.stretches.back().to);
    const double top = down.start, bottom = down.At(down.stretches.back().to);
    const auto middleOfFirst = [](const Axis& axis) {
        return axis.At((axis.stretches.front().from + axis.stretches.front().to) / 2);
    };
    std::string breaks;
    for (const Axis::Stretch& s : across.stretches) {
        if (!s.broken) continue;
        const double from = s.drawnFrom + BreakZigzag, to = s.drawnFrom + across.breakLength - BreakZigzag;
        const double level = middleOfFirst(down);
        breaks += Zigzag(from, top, from, bottom) + Zigzag(to, top, to, bottom);
        breaks += Text((from + to) / 2, level - 4, 12, Plural(static_cast<std::int64_t>(s.to - s.from), "pixel"),
                       "middle");
        breaks += Text((from + to) / 2, level + 12, 12, "not to scale", "middle");
    }
    for (const Axis::Stretch& s : down.stretches) {
        if (!s.broken) continue;
        const double from = s.drawnFrom + BreakZigzag, to = s.drawnFrom + down.breakLength - BreakZigzag;
        breaks += Zigzag(left, from, right, from) + Zigzag(left, to, right, to);
        breaks += Text(middleOfFirst(across), (from + to) / 2 + 5, 12,
                       Plural(static_cast<std::int64_t>(s.to - s.from), "pixel") + ", not to scale", "middle");
    }
    return breaks;
}

struct Box {
    double left, top, right, bottom;

    bool Meets(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// Each monitor's number and size in its middle, drawn after everything else
// so that no monitor's fill covers another's label; a label that would lie on
// one placed before (mirrored monitors share their middle) goes below it.
std::string Labels(const View& view, const std::vector<MonitorMap>& map) {
    std::string labels;
    std::vector<Box> placed;
    for (const MonitorMap& m : map) {
        const MonitorRect& r = m.rect;
        const double w = std::max(0.0, view.X(r.Right) - view.X(r.Left));
        const double h = std::max(0.0, view.Y(r.Bottom) - view.Y(r.Top));
        const double size = std::clamp(std::min(w, h) / 6, 9.0, 28.0);
        const std::string number = std::to_string(m.number);
        const std::string dimensions =
            std::to_string(std::int64_t{r.Right} - r.Left) + " × " + std::to_string(std::int64_t{r.Bottom} - r.Top);
        const double halfWidth =
            std::max(static_cast<double>(number.size()) * size, static_cast<double>(dimensions.size()) * size * 0.6) *
            0.3;
        const double middleX = view.X(r.Left) + w / 2;
        Box box{middleX - halfWidth, view.Y(r.Top) + h / 2 - size * 0.8, middleX + halfWidth,
                view.Y(r.Top) + h / 2 + size * 1.1};
        for (bool moved = true; moved;) {
            moved = false;
            for (const Box& other : placed) {
                if (!box.Meets(other)) continue;
                const double height = box.bottom - box.top;
                box.top = other.bottom + 2;
                box.bottom = box.top + height;
                moved = true;
            }
        }
        placed.push_back(box);
        const double baseline = box.top + size * 0.8;
        labels += "<g data-label=\"" + number + "\" pointer-events=\"none\" paint-order=\"stroke\" stroke=\"" +
                  MonitorFill + "\" stroke-width=\"3\" stroke-linejoin=\"round\">\n" +
                  Text(middleX, baseline, size, number, "middle") +
                  Text(middleX, baseline + size * 0.9, size * 0.6, dimensions, "middle") + "</g>\n";
    }
    return labels;
}

}  // namespace

std::string MapSvg(const std::vector<MonitorMap>& map, bool cornersOnly, const std::vector<std::string>& verdict,
                   const DesktopRule& rule) {
    std::vector<std::string> rows;
    for (const std::string& sentence : verdict) {
        for (const std::string& row : Wrapped(sentence)) rows.push_back(row);
    }
    const std::vector<LegendEntry> legend = LegendEntries(map, rule);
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
                rule.kind == DesktopKind::Windows
                    ? std::string("Where the cursor sticks between these monitors, and where Murvatel carries it "
                                  "across") + (cornersOnly ? " (with \"corners\")" : "")
                    : std::string("Where the pointer sticks between these monitors, by ") + RuleName(rule.kind) +
                          "'s own rule",
                "start", "bold");
    double y = verdictTop;
    for (const std::string& row : rows) {
        svg += Text(Margin, y + TextSize, TextSize, row, "start");
        y += TextRow;
    }
    y = legendTop;
    for (const LegendEntry& entry : legend) {
        svg += LegendSample(entry, y);
        svg += Text(Margin + LegendBar + 10, y + 13, 14, entry.text, "start");
        y += LegendRow;
    }

    // The fills first, then every outline over them, so that a mirrored
    // monitor's fill hides no other monitor's outline.
    std::string outlines;
    for (const MonitorMap& m : map) {
        const MonitorRect& r = m.rect;
        const double w = std::max(0.0, view.X(r.Right) - view.X(r.Left));
        const double h = std::max(0.0, view.Y(r.Bottom) - view.Y(r.Top));
        svg += Rect(view.X(r.Left), view.Y(r.Top), w, h, MonitorFill) + ">" + Titled(MonitorLine(m)) + "</rect>\n";
        outlines += Rect(view.X(r.Left), view.Y(r.Top), w, h, "none") + " stroke=\"" + MonitorStroke +
                    "\" stroke-width=\"1\"/>\n";
    }
    svg += outlines + Breaks(view);
    for (int order = 0; order <= LastDrawn; ++order) {
        for (const MonitorMap& m : map) {
            for (const EdgeRun& run : m.runs) {
                if (DrawOrder(LookOf(run.outcome)) == order) svg += RunBar(view, m, run);
            }
        }
    }
    for (const MonitorMap& m : map) {
        for (std::size_t c = 0; c < m.corners.size(); ++c) svg += CornerMark(view, map, m, static_cast<Corner>(c));
    }
    svg += GapMarks(view, map) + Labels(view, map) + "</svg>\n";
    return svg;
}

}  // namespace murvatel::sim
