#pragma once

#include "base/global.h"

namespace velmora {

class Json;

/// Reaches one storage of `DataStorage`. Only the files that call it need the storage's header.
///
/// The call is defined once, in data_storage.cpp, for every storage: made inline, it built the storage's
/// constructor, destructor and virtual functions again in each of the hundreds of files that reach one.
template <class T>
struct StorageAccessor {
    T& operator()() const;
};

/// The static data as typed storages, which are empty until `build`: `DataStorage::gear().getById(7)`.
///
/// A new storage takes one line here, one in data_storage.cpp's list of accessors, one in the fill order and,
/// if it has texts, one in `applyLocale`.
class DataStorage {
public:
    /// Fills the storages from the merged static data. Throws a `LibParseError` for what it lacks.
    static void build(const Json& dto);
    /// Lets the descriptions translate their texts; runs once the locale is in.
    static void applyLocale();

    static constexpr StorageAccessor<class ArenaDescriptionStorage> arena{};
    static constexpr StorageAccessor<class ArtifactStorage> artifact{};
    static constexpr StorageAccessor<class BattleConfigStorage> battleConfig{};
    static constexpr StorageAccessor<class BattleEffectsStorage> battleEffects{};
    static constexpr StorageAccessor<class BattlePrototypeStorrage> battlePrototype{};
    static constexpr StorageAccessor<class BorderDescriptionStorage> border{};
    static constexpr StorageAccessor<class BossStorage> boss{};
    static constexpr StorageAccessor<class ChestDescriptionStorage> chest{};
    static constexpr StorageAccessor<class ClanActivityRewardStorage> clanActivityReward{};
    static constexpr StorageAccessor<class ClanDungeonActivityRewardStorage> clanDungeonActivityReward{};
    static constexpr StorageAccessor<class ClanIconStorage> clanIcon{};
    static constexpr StorageAccessor<class ClanRoleStorage> clanRole{};
    static constexpr StorageAccessor<class ClanWarStorage> clanWar{};
    static constexpr StorageAccessor<class CoinDescriptionStorage> coin{};
    static constexpr StorageAccessor<class ConsumableDescriptionStorage> consumable{};
    static constexpr StorageAccessor<class DungeonDescriptionStorage> dungeon{};
    static constexpr StorageAccessor<class EnumStorage> enums{};
    static constexpr StorageAccessor<class GearDescriptionStorage> gear{};
    static constexpr StorageAccessor<class HeroDescriptionStorage> hero{};
    static constexpr StorageAccessor<class LevelStorage> level{};
    static constexpr StorageAccessor<class LootBoxRewardGroupStorage> lootBoxRewardGroup{};
    static constexpr StorageAccessor<class MechanicStorage> mechanic{};
    static constexpr StorageAccessor<class MissionStorage> mission{};
    static constexpr StorageAccessor<class NicknameStorage> nickname{};
    static constexpr StorageAccessor<class ParticleDataStorage> particle{};
    static constexpr StorageAccessor<class PlayerAvatarStorage> playerAvatar{};
    static constexpr StorageAccessor<class SocialGraphStorage> posting{};
    static constexpr StorageAccessor<class PseudoResourceStorage> pseudo{};
    static constexpr StorageAccessor<class QuestDescriptionStorage> quest{};
    static constexpr StorageAccessor<class RefillableDescriptionStorage> refillable{};
    static constexpr StorageAccessor<class RewardModifierStorage> rewardModifier{};
    static constexpr StorageAccessor<class RuleStorage> rule{};
    static constexpr StorageAccessor<class RuneDescriptionStorage> rune{};
    static constexpr StorageAccessor<class ScrollDescriptionStorage> scroll{};
    static constexpr StorageAccessor<class SkillDescriptionStorage> skill{};
    static constexpr StorageAccessor<class SkinDescriptionStorage> skin{};
    static constexpr StorageAccessor<class TitanDescriptionStorage> titan{};
    static constexpr StorageAccessor<class TitanArtifactStorage> titanArtifact{};
    static constexpr StorageAccessor<class TitanGiftDescriptionStorage> titanGift{};
    static constexpr StorageAccessor<class SpecialQuestEventStorage> specialQuestEvent{};
    static constexpr StorageAccessor<class TowerStorage> tower{};
    static constexpr StorageAccessor<class TrialStorage> trial{};
    static constexpr StorageAccessor<class WorldMapStorage> world{};
    static constexpr StorageAccessor<class ClanSummoningCircleStorage> clanSummoningCircle{};
    static constexpr StorageAccessor<class LootBoxStorage> lootBox{};
    static constexpr StorageAccessor<class DailyBonusDescriptionStorage> dailyBonus{};
    static constexpr StorageAccessor<class SubscriptionDescriptionStorage> subscription{};
    static constexpr StorageAccessor<class AdmirationDescriptionStorage> admiration{};
    static constexpr StorageAccessor<class ExpeditionSlotStorage> expeditionSlot{};
    static constexpr StorageAccessor<class BundleDescriptionStorage> bundle{};
    static constexpr StorageAccessor<class TutorialDescriptionStorage> tutorial{};
    static constexpr StorageAccessor<class NYGiftsStorage> nyGifts{};

private:
    static void bindItemKinds();
    static void fill(const Json& dto);
    static void checkEssentials();
};

} // namespace velmora
