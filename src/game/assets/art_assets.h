#pragma once

#include "game/assets/rsx_game_asset.h"

#include <algorithm>

// Packed clip assets of plain art: a key of the "rsx" section and a file, from which their windows build
// clips by name. Their classes say what the art is for, and let the storage hand them out by type.

namespace velmora {

/// A key of the "rsx" section, as a template argument.
template <size_t N>
struct RsxKey {
    constexpr RsxKey(const char (&text)[N]) { std::copy_n(text, N, chars); }

    char chars[N];
};

template <RsxKey Key>
class RsxArtAsset : public RsxGameAsset {
public:
    static constexpr std::string_view IDENT{Key.chars, sizeof(Key.chars) - 1};

    using RsxGameAsset::RsxGameAsset;
};

/// The stage of the town chest.
using ChestGraphicsAsset = RsxArtAsset<"chest_graphics">;
/// The same stage dressed for the New Year.
using EventChestGraphicsAsset = RsxArtAsset<"chest_graphics_ny">;
/// The art of the player's birthday offer.
using BirthDayGraphicsAsset = RsxArtAsset<"offer_birthday">;
/// The rooms of the clan dungeon.
using DungeonFloorsAsset = RsxArtAsset<"dungeon_floors">;
/// The tower's rows of floors.
using TowerFloorsAsset = RsxArtAsset<"tower_floors">;
/// The pictures of rune stats.
using RsxRuneIconAsset = RsxArtAsset<"rune_icons">;

} // namespace velmora
