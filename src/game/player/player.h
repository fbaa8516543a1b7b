#pragma once

#include "base/signal.h"
#include "game/player/level_data.h"

#include <array>
#include <string>

namespace velmora {

class Json;
class ResourceListData;
class RewardData;
class UserInfo;
struct CommandRequirement;
struct CommandRequirementCheckResult;

/// The player's update signals.
struct PlayerUpdateSignalDispatcher {
    /// A login's results have been applied.
    Signal<> initSignal;
    Signal<> vip_points;
    Signal<> vip_level;
    Signal<> xp;
    Signal<> nickname;
    Signal<> level;
    Signal<> gold;
    Signal<> stamina;
    Signal<> starmoney;
};

/// The user object's flag bits.
class PlayerFlagData : public Object {
public:
    static constexpr int FLAG_HAS_REFERRER = 1;
    static constexpr int FLAG_CHAT_CAN_BAN = 2;
    static constexpr int FLAG_NICKNAME_SET = 4;

    void init(int value) { _bits = value; }
    bool getFlag(int flag) const { return (_bits & flag) != 0; }
    void setFlag(int flag, bool value) { _bits = value ? _bits | flag : _bits & ~flag; }

private:
    int _bits = 0;
};

/// The model of the logged-in user. It exists before the first login and is filled anew by each.
class Player : public Object {
public:
    PlayerUpdateSignalDispatcher signal_update;
    Signal<const ResourceListData&> signal_spendCost;
    Signal<const RewardData&> signal_takeReward;

    // The sub-models, which live as long as the player and may keep a plain reference to it. A new one takes
    // a line here, one in the constructor and, if the login brings its state, one in `GameModel::fillPlayer`.
    Ref<class PlayerArtifactChest> artifactChest;
    Ref<class PlayerAvatarData> avatarData;
    Ref<class PlayerAvatarBorderData> borderData;
    Ref<class PlayerClanData> clan;
    Ref<class PlayerDailyBonusData> dailyBonus;
    Ref<PlayerFlagData> flags;
    Ref<class PlayerHeroData> heroes;
    Ref<class PlayerInventory> inventory;
    Ref<class PlayerMissionData> missions;
    Ref<class PlayerQuestData> questData;
    Ref<class PlayerRefillableData> refillable;
    Ref<class PlayerSettingsData> settings;
    Ref<class PlayerSharedObjectStorage> sharedObjectStorage;
    Ref<class PlayerSpecialOfferData> specialOffer;
    Ref<class PlayerTitanData> titans;
    Ref<class PlayerTitanSummoningCircle> titanSummoningCircle;
    Ref<class PlayerTrialData> trials;
    Ref<class PlayerTutorialData> tutorial;
    Ref<class PlayerTowerData> tower;
    Ref<class PlayerBillingData> billingData;
    Ref<class PlayerSubscriptionData> subscription;
    Ref<class PlayerArenaData> arena;
    Ref<class PlayerGrandData> grand;
    Ref<class PlayerBossData> boss;
    Ref<class SpecialShopManager> specialShop;
    Ref<class PlayerMailData> mail;
    Ref<class PlayerExpeditionData> expedition;
    Ref<class PlayerDungeonData> dungeon;
    Ref<class PlayerQuizData> quizData;
    Ref<class PlayerFriendData> friends;
    Ref<class PlayerSocialQuestData> socialQuestData;
    Ref<class NewYearData> ny;

    Player();

    /// Reads the user object. Fires none of the update signals, except `level` on a second login.
    void init(const Json& userGetInfoData);
    /// The user is about to change: back to the first team level, so that nothing stays unlocked.
    void dropModel() { _levelData.init(0, 0); }

    /// `init` has run, whatever its data held.
    bool isInitialized() const { return _isInitialized; }
    /// A login has given the user an id.
    bool isInited() const { return !_id.empty(); }
    const std::string& id() const { return _id; }
    /// Empty for a user who has none yet.
    const std::string& nickname() const { return _nickname; }
    int serverId() const { return _serverId; }
    int64_t lastLoginTime() const { return _lastLoginTime; }
    /// Whole hours east of UTC.
    int timeZone() const { return _timeZone; }
    void setTimeZone(int timeZone) { _timeZone = timeZone; }
    bool useEnergyBuyLimit() const { return _useEnergyBuyLimit; }
    bool isChatModerator() const { return _isChatModerator; }
    bool male() const;
    /// The player as others see them.
    Ref<UserInfo> getUserInfo() const;
    /// Fired by a change of his name, avatar or border: of the copies that others' lists keep of him.
    std::array<const Signal<>*, 3> looksSignals() const;

    int gold() const { return _gold; }
    int starmoney() const { return _starmoney; }
    int stamina() const;

    const PlayerTeamLevelData& levelData() const { return _levelData; }
    /// The number of `levelData().level()`; 0 before the first login.
    int teamLevel() const;
    int experience() const { return _levelData.experience(); }
    const PlayerVIPLevelData& vip() const { return _vip; }
    const VIPLevel* vipLevel() const { return _vip.level(); }
    int vipPoints() const { return _vip.vipPoints(); }

    bool canSpend(const ResourceListData& cost) const;
    /// The same decision without building the shortfall, for checks that run on every change.
    bool unsafeCanSpendFast(const ResourceListData& cost) const;
    /// What the player lacks of the cost.
    ResourceListData getInsufficientCost(const ResourceListData& cost) const;
    CommandRequirementCheckResult checkRequirement(const CommandRequirement& requirement) const;

    /// Checks nothing: the command manager has, before the command was sent.
    void spendCost(const ResourceListData& cost);
    /// Leaves in the reward what was really taken: skin fragments that became levels go, and the fragments
    /// that stood in for a hero come.
    void takeReward(RewardData& reward);
    void takeReward(const RewardData& reward);
    void renewStarmoneySum(int sum);

    void changeNickname(std::string name);
    void changeAvatar(int avatarId);
    void changeBorder(int borderId);

private:
    void takeCurrencies(const RewardData& reward);
    void takeUnits(const RewardData& reward);
    void takeHeroExtras(RewardData& reward);
    void handler_levelUp(const PlayerTeamLevel* prevLevel);
    void handler_heroObtain();
    void handler_stamina() { signal_update.stamina.dispatch(); }
    void handler_vipLevel() { signal_update.vip_level.dispatch(); }

    bool _isInitialized = false;
    std::string _id;
    std::string _nickname;
    int _serverId = 0;
    int64_t _lastLoginTime = 0;
    int _timeZone = 0;
    int _gold = 0;
    int _starmoney = 0;
    bool _useEnergyBuyLimit = false;
    bool _isChatModerator = false;
    PlayerTeamLevelData _levelData;
    PlayerVIPLevelData _vip;
};

} // namespace velmora
