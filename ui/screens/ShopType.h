/*
 * Numbers the shop's item kinds and pairs each with its text.
 */
#pragma once
// The two kinds of shop item.
#include <cstdint>

#include "engine/text/EnumText.h"

enum class ShopType : int32_t { TimeWarp = 0, Boost = 1 };
inline constexpr eng::EnumName<ShopType> kShopTypeNames[] = {{ShopType::TimeWarp, "TimeWarp"},
                                                             {ShopType::Boost, "Boost"}};
// The argument picks the overload by its type; its value is not used.
constexpr std::span<const eng::EnumName<ShopType>> EnumNames(ShopType) { return kShopTypeNames; }
