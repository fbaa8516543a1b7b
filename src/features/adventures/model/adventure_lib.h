#pragma once

#include "base/hash_map.h"
#include "base/json.h"
#include "features/battles/model/battle_ids.h"
#include "game/data/mechanic_storage.h"
#include "game/data/reward.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora {

class AdventureDesc;
class AdventurePhaseDesc;
class AdventuresService;
class BossDescription;
class Requirements;
class ShopModel;

using AdventureId = int;
using AdventurePhaseId = int;
/// A place of the adventure's rating that has a prize.
using AdventureRewardId = int;
/// The action type's alias, "_" and the id of the action within its type, as in "quest_301".
using AdventureActionId = std::string;

/// The four kinds of actions. Data may name others, which no service reads.
namespace AdventureActionType {
inline const std::string QUEST = "quest";
inline const std::string BOSS = "boss";
inline const std::string GIFT = "gift";
inline const std::string SHOP = "shop";
} // namespace AdventureActionType

namespace AdventurePhaseType {
inline const std::string SHOP = "shop";
inline const std::string QUEST = "quest";
inline const std::string GIFT = "gift";
inline const std::string BOSS = "boss";
/// The phases during which the map is open.
inline const std::set<std::string>& getActiveTypes() {
    static const std::set<std::string> types = {BOSS, QUEST};
    return types;
}
inline bool isActiveType(const std::string& type) {
    return getActiveTypes().contains(type);
}
} // namespace AdventurePhaseType

namespace AdventureActionPlacement {
inline const std::string SECTOR = "sector";
inline const std::string WINDOW = "window";
} // namespace AdventureActionPlacement

namespace AdventureComicsId {
inline const std::string ADVENTURE = "adventure";
inline const std::string UNAVAILABLE = "unavailable";
} // namespace AdventureComicsId

/// The groups of rewards that the New Year windows show; data may name others.
namespace AdventureDisplayRewardType {
inline const std::string MAIN = "main";
inline const std::string SECONDARY = "secondary";
inline const std::string OTHER = "other";
} // namespace AdventureDisplayRewardType

inline AdventureActionId adventureActionId(const std::string& type, const std::string& id) {
    return type + "_" + id;
}

/// What an action is and where it shows. The variants add what their type needs.
class AdventureActionDesc : public Object {
public:
    AdventureActionDesc(std::string type, const std::string& id, const Json& clientData);

    const AdventureActionId id;
    const std::string type;
    /// Empty for an action that is placed nowhere.
    std::string placement;
    /// 0 unless it is on a sector of the map.
    int sector = 0;
    /// On a sector, the window that it opens; in a window, the window that shows it.
    std::string windowName;
    std::string placer;
    std::string asset;
    std::string clip;
    bool loopAnim = false;
    bool breakAnim = false;
    /// -1 for none.
    int narrator = -1;
    /// Not a key action of the growing item.
    bool hidden = false;

    const AdventurePhaseDesc* phase() const { return _phase; }
    int phaseQueueIdx() const { return _phaseQueueIdx; }

private:
    friend class AdventurePhaseDesc;
    const AdventurePhaseDesc* _phase = nullptr;
    int _phaseQueueIdx = 0;
};

class AdventureActionDescQuest : public AdventureActionDesc {
public:
    AdventureActionDescQuest(int questId, const Json& clientData);

    const int questId;
};

class AdventureActionDescBoss : public AdventureActionDesc {
public:
    AdventureActionDescBoss(BattleId battleId, RewardData reward, ResourceListData cost,
                            const BossDescription* boss, const Json& clientData);

    const BattleId battleId;
    const RewardData reward;
    const ResourceListData cost;
    /// Null when the data names no boss of that id.
    const BossDescription* const boss;
    /// Of its own, so that every boss keeps a team of its own: "adventure_boss_" and the boss's id.
    const MechanicDescription mechanic;
};

class AdventureActionDescGift : public AdventureActionDesc {
public:
    AdventureActionDescGift(const std::string& key, ResourceListData cost, RewardData reward, bool forClan,
                            const Json& clientData);

    const std::string key;
    const ResourceListData cost;
    const RewardData reward;
    const bool forClan;
};

class AdventureActionDescShop : public AdventureActionDesc {
public:
    AdventureActionDescShop(const std::string& shopType, const Json& clientData);

    const std::string shopType;
    /// The player's shop of that type, or null.
    ShopModel* getModel() const;
};

class AdventurePhaseDesc {
public:
    AdventurePhaseDesc(const Json& row, AdventureDesc& adventure);

    const AdventurePhaseId id;
    /// Server seconds; the phase runs while start <= now < end. A next run of the adventure moves them on.
    int64_t startTime;
    int64_t endTime;
    const std::string type;
    /// -1 for none.
    const int specialQuestEventID;

    const AdventureDesc& adventure() const { return _adventure; }
    const std::vector<const AdventureActionDesc*>& actions() const { return _actions; }
    int actionsTotal() const { return static_cast<int>(_actions.size()); }
    bool runsAt(int64_t now) const { return startTime <= now && now < endTime; }

    /// Numbers the action within the phase and files it with the adventure.
    void addAction(Ref<AdventureActionDesc> action);

private:
    AdventureDesc& _adventure;
    std::vector<const AdventureActionDesc*> _actions;
};

struct ComicsContainerData {
    std::string type;
    /// Its record, whose "id" is the hero shown.
    Json data;
};

struct ComicsSlideData {
    std::string message;
    std::string buttonLabel;
    int narator = 0;
    std::vector<ComicsContainerData> containers;
};

struct AdventureRewardData {
    AdventureRewardId place = 0;
    RewardData rewardData;
};

struct AdventureButtonDesc {
    std::string asset;
    std::string clip;
    std::string openWindow;
};

using ComicsSlides = std::vector<const ComicsSlideData*>;

class AdventureDesc {
public:
    explicit AdventureDesc(const Json& row);
    AdventureDesc(const AdventureDesc&) = delete;

    const AdventureId id;
    const std::string label;
    const std::string asset;
    /// Shop types, without repeats.
    std::vector<std::string> shop;
    std::vector<const InventoryItemDescription*> currencies;
    const InventoryItemDescription* adventurePointType = nullptr;
    Ref<Requirements> requirements;
    Ref<Requirements> startRequirement;
    std::optional<AdventurePhaseId> growingPhaseId;
    std::optional<AdventureButtonDesc> buttonDescription;
    /// By ascending place.
    std::vector<AdventureRewardData> rewards;
    /// Server seconds: the first phase's start and the last one's end.
    int64_t startTime = 0;
    int64_t endTime = 0;

    const std::vector<const InventoryItemDescription*>& getCurrency() const { return currencies; }
    const AdventurePhaseDesc* getPhase(AdventurePhaseId id) const;
    /// By ascending start.
    std::vector<const AdventurePhaseDesc*> phases() const;
    const AdventureActionDesc* getAction(const AdventureActionId& id) const;
    /// In the order in which they were added.
    std::vector<const AdventureActionDesc*> actions() const;
    std::vector<const AdventureActionDesc*> sectorActions(int sector) const;
    ComicsSlides getComicsSlides(const std::string& id) const;
    std::vector<RewardData> getDisplayRewardList(const std::string& type) const;
    /// "ADVENTURE_" and the label in capitals.
    std::string keyPrefix() const;

private:
    friend class AdventuresLib;
    friend class AdventurePhaseDesc;

    void readClientData(const Json& clientData);
    void readComics(const std::string& id, const Json& slides);
    void addPhase(std::unique_ptr<AdventurePhaseDesc> phase);
    void build();
    /// Takes the phases' dates of a split ({"<phase id>": {"startDate", "endDate"}}); false when none moved.
    bool redate(const Json& phaseDates);

    std::vector<std::unique_ptr<AdventurePhaseDesc>> _phases;
    std::vector<Ref<AdventureActionDesc>> _owned;
    OrderedMap<AdventureActionId, const AdventureActionDesc*> _actions;
    std::map<int, std::vector<const AdventureActionDesc*>> _sectors;
    std::map<std::string, std::vector<ComicsSlideData>> _comics;
    OrderedMap<std::string, std::vector<RewardData>> _displayRewards;
};

/// The static section "adventure".
class AdventuresLib : public Object {
public:
    static inline const BattleType BOSS_BATTLE_TYPE{"adventure_boss"};

    void init(const Json& section, AdventuresService& service);

    const AdventureDesc* byId(AdventureId id) const;
    /// Throws for an id that the static data lacks.
    const AdventureDesc& get(AdventureId id) const;
    std::vector<const AdventureDesc*> getAll() const;
    /// Dates the adventures' phases by a split that the server hands over, as a next run begins: the static
    /// data holds one set of dates for each adventure. The adventures whose dates that moves.
    std::vector<AdventureId> redate(const Json& phaseDates);

private:
    OrderedMap<AdventureId, std::shared_ptr<AdventureDesc>> _adventures;
};

} // namespace velmora
