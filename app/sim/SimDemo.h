#pragma once
// The headless demo (`floorguard --headless --seconds S` and `make run` without a display): the
// steady bot plays the first minutes of a fresh game, one status line a game minute (money,
// income, open floors, what it bought) goes to `out`, and the last frame is written as a PNG.
#include <iosfwd>
#include <string>

class GameHost;

// Plays `seconds` of game time in frames of `dt`; writes the screenshot to `screenshot` (named in
// the last line). Returns the process exit code: 0, or 1 when the screenshot cannot be written.
int RunDemo(GameHost& host, double seconds, float dt, const std::string& screenshot, std::ostream& out);
