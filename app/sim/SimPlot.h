#pragma once
// The pacing chart: money and income per second on log scales over game hours, one line per
// archetype, with a marker where each floor opened. Drawn with PLplot's cairo PNG driver.
#include <string>
#include <vector>

#include "app/sim/SimRun.h"

// Writes the chart of the runs to a PNG file. False with the reason in *error (no PLplot in this
// build, no run with data, the file cannot be written).
// hours > 0 limits the chart to the first hours of play (0: all of it).
bool PlotRuns(const std::vector<SimRun>& runs, const std::string& pngPath, double hours, std::string* error);
