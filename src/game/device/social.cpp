/*
 * Turns the post enumerations into their data idents and hands out the shared launch data.
 */
#include "game/device/social.h"

#include "base/global.h"

namespace velmora {

namespace {

// Both tables follow the order of their enumerators, which index them: `PROMOTE` is 2 and gives
// "promote".
constexpr std::string_view OBJECT_TYPES[] = {"hero", "arena_rank"};
constexpr std::string_view ACTION_TYPES[] = {"obtain", "evolve", "promote", "gain", "hold"};

} // namespace

std::string typeOf(ObjectType object) {
    return std::string(OBJECT_TYPES[static_cast<int>(object)]);
}
std::string typeOf(ActionType action) {
    return std::string(ACTION_TYPES[static_cast<int>(action)]);
}

FBSocialFacadeHelper& FBSocialFacadeHelper::instance() {
    return global<FBSocialFacadeHelper>();
}

} // namespace velmora
