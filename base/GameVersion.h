#pragma once
// The game's own version, written into exported saves.
inline constexpr const char* kGameVersion = "0.1.0";
