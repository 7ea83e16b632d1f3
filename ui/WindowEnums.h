#pragma once
#include <cstdint>
#include <string_view>

// The layer a window lives on, bottom to top.
enum class WindowType : int32_t { Normal = 0, Modal = 1, Tips = 2, System = 3 };
// Opening and closing animations.
enum class OpenAnimType : int32_t { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };
enum class UIMaskState : int32_t { None = 0, Use = 1 };

// Prefab fields may name the members or give their numbers.
WindowType ParseWindowType(std::string_view text, WindowType def);
OpenAnimType ParseOpenAnimType(std::string_view text, OpenAnimType def);
