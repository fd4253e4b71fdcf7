// The stuck-cursor map of a layout: for every pixel of every monitor's edges
// and corners, what happens to a cursor pushed out of the monitor there, with
// the real crossing rules deciding where the system alone would stop it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/desktop.h"

namespace murvatel::replay {

struct Outcome {
    enum class Kind {
        Crosses,  // the next pixel outward lies on another monitor: the system lets it through
        Carried,  // the system stops it, the rules carry it onto another monitor
        Stops,    // the system stops it and the rules find nothing
        Error,    // the rules raise the overflow error
    };
    Kind kind = Kind::Stops;
    int monitor = 0;  // the monitor crossed to or carried onto, numbered from 1

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

enum class Side { Top, Right, Bottom, Left };
enum class Corner { TopLeft, TopRight, BottomRight, BottomLeft };

// Neighbouring pixels of one side with the same outcome; From and To are
// columns of the top and bottom sides and rows of the others, both included.
struct EdgeRun {
    Side side;
    std::int32_t From;
    std::int32_t To;
    Outcome outcome;
};

struct MonitorMap {
    int number;  // 1, 2, ... in the order of the layout
    MonitorRect rect;
    std::vector<EdgeRun> runs;  // top, right, bottom, left, each in increasing order
    // In the order of Corner; empty for a rectangle that holds no pixel.
    std::vector<Outcome> corners;
};

// How a side is run through the rules: every one of its pixels, or only the
// pixels around the places where its outcome can change, which gives the
// same map in a time that does not grow with the side's length.
enum class Sweep { AroundBreaks, EveryPixel };

// Maps each monitor of the layout, in its order. A cursor on an edge is
// pushed straight out from 40 pixels inside, too fast to be projected; on a
// corner pixel it is pushed diagonally. No cool-down applies.
std::vector<MonitorMap> MapLayout(const std::vector<MonitorRect>& monitors, bool cornersOnly,
                                  Sweep sweep = Sweep::AroundBreaks);

// The lines of the summary, each without its newline; the SVG's data-line
// attributes carry exactly these.
std::string MonitorLine(const MonitorMap& monitor);
std::string EdgeLine(const MonitorMap& monitor, const EdgeRun& run);
std::string CornerLine(const MonitorMap& monitor, Corner corner);

// Every line of every monitor, in order, each ending in a newline.
std::string Summary(const std::vector<MonitorMap>& map);

// The whole map as a standalone SVG picture about 1200 pixels wide; the
// title says whether the rules ran with "corners".
std::string MapSvg(const std::vector<MonitorMap>& map, bool cornersOnly);

}  // namespace murvatel::replay
