#pragma once
// Keys for the common actions on the desktop: Space collects, U / S / M / T / C open upgrades,
// shop, missions, trophies and CEOs. A key presses the main screen's own button, so it does what
// a tap does and nothing while that button is hidden (before the first floor) or covered by a
// window.
#include <string>

namespace DesktopKeys {
// Key by SDL's name ("Space", "U"); true when it pressed a button.
bool Press(const std::string& key);
}  // namespace DesktopKeys
