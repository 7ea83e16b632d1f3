#pragma once
#include <cstdint>

#include "engine/text/EnumText.h"

// The three tip groups; the tip panel picks the window to open by it.
enum class TipType : int32_t { Guide = 0, News = 1, Gift = 2 };
inline constexpr eng::EnumName<TipType> kTipTypeNames[] = {
    {TipType::Guide, "Guide"}, {TipType::News, "News"}, {TipType::Gift, "Gift"}};
constexpr std::span<const eng::EnumName<TipType>> EnumNames(TipType) { return kTipTypeNames; }
