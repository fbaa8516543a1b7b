#include "game/device/social.h"

#include "base/global.h"

#include <span>

namespace velmora {

namespace {

constexpr std::string_view OBJECT_TYPES[] = {"hero", "arena_rank"};
constexpr std::string_view ACTION_TYPES[] = {"obtain", "evolve", "promote", "gain", "hold"};

template <class Enum>
std::optional<Enum> findType(std::span<const std::string_view> names, std::string_view type) {
    for (size_t index = 0; index < names.size(); ++index)
        if (names[index] == type)
            return static_cast<Enum>(index);
    return std::nullopt;
}

} // namespace

std::string typeOf(ObjectType object) {
    return std::string(OBJECT_TYPES[static_cast<int>(object)]);
}
std::string typeOf(ActionType action) {
    return std::string(ACTION_TYPES[static_cast<int>(action)]);
}
std::optional<ObjectType> objectTypeOf(std::string_view type) {
    return findType<ObjectType>(OBJECT_TYPES, type);
}
std::optional<ActionType> actionTypeOf(std::string_view type) {
    return findType<ActionType>(ACTION_TYPES, type);
}

FBSocialFacadeHelper& FBSocialFacadeHelper::instance() {
    return global<FBSocialFacadeHelper>();
}

void FBSocialFacadeHelper::readLaunchVariables(const Json& variables) {
    tpClickId = variables["tpClickId"].asString();
    tpTypeId = variables["tpTypeId"].asString();
    tpTimeLimit = variables["tpTimeLimit"].asString();
}

} // namespace velmora
