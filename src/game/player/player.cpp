/*
 * Holds the logged-in user's balances and level, and moves costs and rewards between them and the
 * sub-models. The constructor makes the sub-models once, and `init` reads a login's user object
 * into them and then subscribes to their signals. Costs are checked by `getInsufficientCost` or
 * its quick twin and taken by `spendCost`. Rewards pass through `takeReward`, which can call
 * itself: experience may raise the level, and `handler_levelUp` then takes the rewards of the
 * levels gained.
 */
#include "game/player/player.h"

#include "features/arena/model/player_arena_data.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/subscription.h"
#include "features/boss/model/player_boss.h"
#include "features/campaign/model/player_missions.h"
#include "features/campaign/model/trials.h"
#include "features/chests/model/artifact_chest.h"
#include "features/chests/model/summoning_circle.h"
#include "features/clan/model/player_clan.h"
#include "features/dungeon/model/player_dungeon.h"
#include "features/expeditions/model/player_expedition.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/mail/model/player_mail.h"
#include "features/new_year/model/new_year_data.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "features/quiz/model/quiz.h"
#include "features/shops/model/special_shop.h"
#include "features/social/model/player_friends.h"
#include "features/social/model/social_quest.h"
#include "features/titans/model/player_titan_data.h"
#include "features/tower/model/player_tower.h"
#include "game/config/game_context.h"
#include "game/config/player_settings.h"
#include "game/config/player_shared_object_storage.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/profile_storages.h"
#include "game/device/platform_facade.h"
#include "game/device/social.h"
#include "game/offers/player_offers.h"
#include "game/player/avatar_data.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/player/user_info.h"
#include "game/server/command_requirement.h"
#include "game/tutorial/progress.h"

namespace velmora {

namespace {

// Stores the new value before it signals, so listeners read the changed balance. A difference of
// zero stays silent.
void change(int& counter, int difference, Signal<>& signal) {
    if (difference == 0)
        return;
    counter = wrappingSum(counter, difference);
    signal.dispatch();
}

// Needing 100 and owning 30 gives 70; owning -20 and needing 50 also gives 70, as the debt counts
// too.
int shortfall(int needed, int owned) {
    return needed > owned ? wrappingSum(needed, -owned) : 0;
}

} // namespace

// Sub-models made with `*this` receive a player whose later members are still null, so their
// constructors must not reach for those.
Player::Player() {
    artifactChest = make<PlayerArtifactChest>();
    avatarData = make<PlayerAvatarData>();
    borderData = make<PlayerAvatarBorderData>(*this);
    clan = make<PlayerClanData>(*this);
    dailyBonus = make<PlayerDailyBonusData>(*this);
    flags = make<PlayerFlagData>();
    heroes = make<PlayerHeroData>();
    inventory = make<PlayerInventory>();
    missions = make<PlayerMissionData>(*this);
    questData = make<PlayerQuestData>(*this);
    refillable = make<PlayerRefillableData>(*this);
    settings = make<PlayerSettingsData>();
    sharedObjectStorage = make<PlayerSharedObjectStorage>();
    titans = make<PlayerTitanData>();
    titanSummoningCircle = make<PlayerTitanSummoningCircle>();
    specialOffer = make<PlayerSpecialOfferData>();
    trials = make<PlayerTrialData>();
    tutorial = make<PlayerTutorialData>();
    tower = make<PlayerTowerData>(*this);
    billingData = make<PlayerBillingData>();
    subscription = make<PlayerSubscriptionData>();
    arena = make<PlayerArenaData>(*this);
    grand = make<PlayerGrandData>(*this);
    specialShop = make<SpecialShopManager>();
    boss = make<PlayerBossData>(*this);
    mail = make<PlayerMailData>(*this);
    expedition = make<PlayerExpeditionData>();
    dungeon = make<PlayerDungeonData>();
    quizData = make<PlayerQuizData>();
    friends = make<PlayerFriendData>();
    socialQuestData = make<PlayerSocialQuestData>();
    ny = make<NewYearData>(*this);
}

void Player::init(const Json& user) {
    _isInitialized = true;
    _useEnergyBuyLimit = user["useEnergyBuyLimit"].asBool();
    _nickname = user["name"].asString();
    _id = user["id"].asString();
    _serverId = user["serverId"].asInt();
    _lastLoginTime = user["lastLoginTime"].asInt64();
    _timeZone = user["timeZone"].asInt();
    _gold = user["gold"].asInt();
    _starmoney = user["starMoney"].asInt();

    _vip.init(user["vipPoints"].asInt());
    // On a second login this fires the level signal at once, while the refillables, flags, avatar
    // and border below still hold the earlier login's values.
    _levelData.init(user["level"].asInt(), user["experience"].asInt());
    refillable->init(user["refillable"]);
    flags->init(user["flags"].asInt());
    // A copy taken at login: flags of 6 contain bit 2 and give true, and a later `setFlag` does
    // not change it.
    _isChatModerator = flags->getFlag(PlayerFlagData::FLAG_CHAT_CAN_BAN);
    avatarData->initAvatarId(user["avatarId"].asInt());
    borderData->initBorderId(user["borderId"].asInt());

    boss->init();

    quizData->init();

    // Subscribed here and not at construction, so that the level-up window hears of a new level first.
    _levelData.signal_levelUp.add(this, &Player::handler_levelUp);
    _vip.signal_vipLevelUpdate.add(this, &Player::handler_vipLevel);
    if (PlayerRefillableEntry* energy = refillable->stamina())
        energy->signal_update.add(this, &Player::handler_stamina);

    heroes->signal_newHeroObtained.add(this, &Player::handler_heroObtain);
}

bool Player::male() const {
    return GameContext::instance().platformFacade->user().male;
}

// A player without a stamina entry counts as having 0, so a cost in stamina is then reported as
// lacking in full.
int Player::stamina() const {
    const PlayerRefillableEntry* energy = refillable->stamina();
    return energy ? energy->value() : 0;
}

int Player::teamLevel() const {
    return _levelData.level() ? _levelData.level()->level : 0;
}

// Uses the same keys as the login's user object; the clan adds its own part before the record is
// built.
Ref<UserInfo> Player::getUserInfo() const {
    Json user = Json::object({{"id", _id},
                              {"name", _nickname},
                              {"level", teamLevel()},
                              {"avatarId", avatarData->avatarId()},
                              {"borderId", borderData->borderId()}});
    clan->describeIn(user);
    return make<UserInfo>(user);
}

// The pointers lead into this player and its sub-models, so they must not be kept longer than the
// player lives.
std::array<const Signal<>*, 3> Player::looksSignals() const {
    return {&signal_update.nickname, &avatarData->signal_updateAvatar, &borderData->signal_updateBorder};
}

ResourceListData Player::getInsufficientCost(const ResourceListData& cost) const {
    ResourceListData missing;
    missing.stamina = shortfall(cost.stamina, stamina());
    missing.gold = shortfall(cost.gold, _gold);
    // A refund can leave the balance negative, which must not block what costs no gems.
    if (cost.starmoney > 0)
        missing.starmoney = shortfall(cost.starmoney, _starmoney);
    missing.fragmentCollection = cost.fragmentCollection.getInsufficient(inventory->getFragmentCollection());
    missing.inventoryCollection = cost.inventoryCollection.getInsufficient(inventory->getItemCollection());
    return missing;
}

bool Player::canSpend(const ResourceListData& cost) const {
    return getInsufficientCost(cost).isEmpty();
}

// Has to agree with `getInsufficientCost`. The `std::max` plays the part of its starmoney
// condition: at a balance of -5 a cost of 0 passes, and a cost of 3 does not.
bool Player::unsafeCanSpendFast(const ResourceListData& cost) const {
    return cost.gold <= _gold && cost.starmoney <= std::max(_starmoney, 0) && cost.stamina <= stamina() &&
           inventory->getFragmentCollection().contains(cost.fragmentCollection) &&
           inventory->getItemCollection().contains(cost.inventoryCollection);
}

// The two checks are independent, so one result can report both a missing cost and a VIP level
// that is too low.
CommandRequirementCheckResult Player::checkRequirement(const CommandRequirement& requirement) const {
    CommandRequirementCheckResult result{requirement};
    if (requirement.cost)
        if (ResourceListData missing = getInsufficientCost(*requirement.cost); !missing.isEmpty())
            result.insufficientCost = std::move(missing);
    // `vipLevel()` is null until the static data is in, so this must not run before then.
    if (vipLevel()->level < requirement.vipLevel)
        result.insufficientVipLevel = requirement.vipLevel;
    return result;
}

// The gold and starmoney signals fire while stamina and items are still to be taken;
// `signal_spendCost` fires when the whole cost is gone.
void Player::spendCost(const ResourceListData& cost) {
    change(_gold, -cost.gold, signal_update.gold);
    change(_starmoney, -cost.starmoney, signal_update.starmoney);
    refillable->spend(refillable->stamina(), cost.stamina);
    inventory->getFragmentCollection().subtract(cost.fragmentCollection);
    inventory->getItemCollection().subtract(cost.inventoryCollection);
    signal_spendCost.dispatch(cost);
}

void Player::takeReward(const RewardData& reward) {
    RewardData copy = reward;
    // The copy is not const, so this picks the overload that edits the reward, and the caller's
    // record stays as it was.
    takeReward(copy);
}

// The order matters: `takeHeroExtras` changes the reward's fragments, so it must run before they
// go into the inventory. `signal_takeReward` comes last and carries the edited record.
void Player::takeReward(RewardData& reward) {
    takeCurrencies(reward);
    takeUnits(reward);
    if (reward.vipPoints != 0) {
        // If the points reach another level, `vip_level` fires inside this call, before
        // `vip_points`.
        _vip.addPoints(reward.vipPoints);
        signal_update.vip_points.dispatch();
    }
    takeHeroExtras(reward);
    for (const PlayerAvatarDescription* avatar : reward.avatarReward)
        avatarData->addAvailable(avatar->id);

    quizData->action_addPoints(reward.quizPoints);

    clan->action_takeReward(reward);

    inventory->getFragmentCollection().add(reward.fragmentCollection);
    inventory->getItemCollection().add(reward.inventoryCollection);
    signal_takeReward.dispatch(reward);
}

void Player::takeCurrencies(const RewardData& reward) {
    change(_starmoney, reward.starmoney, signal_update.starmoney);
    change(_gold, reward.gold, signal_update.gold);
    if (reward.experience != 0) {
        // A level gained here has its own reward taken inside this call, so that reward's
        // `signal_takeReward` precedes the one of the reward that brought the experience.
        _levelData.setExperience(wrappingSum(experience(), reward.experience));
        signal_update.xp.dispatch();
    }
    if (reward.stamina != 0)
        refillable->add(refillable->stamina(), reward.stamina);
}

void Player::takeUnits(const RewardData& reward) {
    heroes->addRewardHeroes(reward.heroes);
    heroes->addRewardExp(reward.heroExperience);

    titans->addRewardTitans(reward.titans);
    titans->addRewardExp(reward.titanExperience);
}

void Player::takeHeroExtras(RewardData& reward) {
    // The fragments given back join the reward first, so the skin pass below sees them as well.
    for (const Ref<InventoryItem>& fragments : heroes->addBundleHeroes(reward.bundleHeroReward))
        reward.addItem(*fragments);

    heroes->applySkinFragments(reward.fragmentCollection);
}

// Fragments that were already in the inventory may belong to the new hero, so the skin pass runs
// over the whole stock again.
void Player::handler_heroObtain() {
    heroes->applySkinFragments(inventory->getFragmentCollection());
}

// Going from level 4 to 6 sums the rewards of 5 and 6 and takes them as one. The sum is complete
// before it is taken, so if it brings experience and a further level, the nested call starts from
// 6 and pays none twice. A null level, as on a new login, pays nothing and only signals.
void Player::handler_levelUp(const PlayerTeamLevel* prevLevel) {
    if (prevLevel) {
        RewardData sum;
        for (int level = prevLevel->level + 1; level <= teamLevel(); ++level)
            sum.add(DataStorage::level().getTeamLevelByLevel(level)->reward);
        takeReward(sum);
    }
    signal_update.level.dispatch();
}

// Takes the new balance itself, not a difference, and signals even when it is unchanged.
void Player::renewStarmoneySum(int sum) {
    _starmoney = sum;
    signal_update.starmoney.dispatch();
}

void Player::changeNickname(std::string name) {
    _nickname = std::move(name);
    signal_update.nickname.dispatch();
}

// Fires nothing from `signal_update`: listeners learn of avatars and borders from the sub-models'
// own signals, which `looksSignals` lists.
void Player::changeAvatar(int avatarId) {
    avatarData->changeAvatar(avatarId);
}

void Player::changeBorder(int borderId) {
    borderData->changeBorder(borderId);
}

} // namespace velmora
