#pragma once

#include <string_view>

namespace velmora {

/// The types of the shops that windows open by name.
// TODO(shops): the shops' own types, and `getShopByType` of the shop lib for a shop's id
struct ShopType {
    static constexpr std::string_view TOWER = "tower";
    static constexpr std::string_view SOCIAL_SHOP = "socialShop";
};

} // namespace velmora
