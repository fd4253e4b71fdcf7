// --stop on X11, where murvatel is an ordinary process of its user's.
#include <iostream>

#include "sim/stop/stop.h"

namespace murvatel::sim {

int StopMurvatel() {
    std::cerr << "murvatel-sim: --stop is for murvatel.exe on Windows; on X11, pkill -x -u \"$USER\" murvatel "
                 "ends your murvatel\n";
    return 2;
}

}  // namespace murvatel::sim
