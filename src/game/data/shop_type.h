#pragma once

#include <string_view>

namespace velmora {

/// The idents of the shops that code names. Which shops exist is the static data's to say, so a shop is
/// named by its ident everywhere: `gameNavigator().navigateToShop(std::string(ShopType::TOWER), source)`.
struct ShopType {
    static constexpr std::string_view MERCHANT = "merchant";
    static constexpr std::string_view GOBLIN = "goblin";
    static constexpr std::string_view GODFATHER = "godfather";
    static constexpr std::string_view ARENA = "arena";
    static constexpr std::string_view ARENA_LEAGUE = "arenaLeague";
    static constexpr std::string_view GRAND_ARENA = "grandArena";
    static constexpr std::string_view TOWER = "tower";
    static constexpr std::string_view GUILD = "guild";
    static constexpr std::string_view SOUL_SHOP = "soulshop";
    static constexpr std::string_view SOCIAL_SHOP = "socialShop";
    static constexpr std::string_view CINEMA = "cinema";
    static constexpr std::string_view BOSS = "boss";
    static constexpr std::string_view TITAN_SOUL_SHOP = "titanSoulShop";
    static constexpr std::string_view CLAN_WAR = "clanWar";
};

} // namespace velmora
