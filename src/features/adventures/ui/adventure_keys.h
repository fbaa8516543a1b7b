#pragma once

#include "features/adventures/model/adventure_models.h"
#include "game/ui/navigation/key_navigator.h"

#include <set>

namespace velmora {

/// The keys by which the adventure's windows open one another.
namespace AdventureWindowKeys {
inline const WindowKey BOSS = WindowKey::adventureAction(AdventureActionType::BOSS);
inline const WindowKey QUEST = WindowKey::adventureAction(AdventureActionType::QUEST);
inline const std::string MAP = "adventure_map";
inline const std::string REWARD = "adventure_reward";
inline const std::string RULES = "adventure_rules";
inline const std::string SHOP = "adventure_shop";
inline const std::string RATING = "adventure_rating";
inline const std::string SPECIAL_SHOP = "dialog_adventure_special_shop";
inline const std::string NEW_YEAR = "new_year_adventure";
inline const std::string NEW_YEAR_GIFT = "new_year_gift";
inline const std::string NEW_YEAR_GIFT_REWARD = "new_year_gift_reward";
inline const std::string NEW_YEAR_GUILD_GIFT = "new_year_guild_gift";
inline const std::string NEW_YEAR_GUILD_REWARD = "new_year_guild_reward";
inline const WindowKey BOSS_WIN = WindowKey::battleResult(AdventuresLib::BOSS_BATTLE_TYPE.alias, true);
inline const WindowKey BOSS_DEFEAT = WindowKey::battleResult(AdventuresLib::BOSS_BATTLE_TYPE.alias, false);
} // namespace AdventureWindowKeys

/// The reward window's data: what was won, in which adventure.
struct AdventureActionReward {
    RewardData reward;
    AdventureId id;
};

/// Enters the adventure's window keys once an adventure has been active in this run of the client: the fixed
/// ones with the first, and each adventure's currencies and shops with that adventure.
class AdventureNavigatorController : public Object {
private:
    void construct() override;
    void update();
    void registerFixedKeys(KeyNavigator& keys);

    bool _inited = false;
    std::set<AdventureId> _active;
};

} // namespace velmora
