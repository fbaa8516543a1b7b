/*
 * Builds the static descriptions of adventures from JSON and answers lookups in them.
 * AdventuresLib::init loads the bosses and quests, then the adventures, then each phase with its
 * actions, and finally lets every adventure order its phases and derive its dates. An adventure
 * owns its phases and actions; the phases and the indexes by id and sector hold plain pointers to
 * the actions. New phase dates can arrive later through redate, which derives the adventure's
 * dates again when something changed.
 */
#include "features/adventures/model/adventure_lib.h"

#include "base/collections.h"
#include "base/logger.h"
#include "base/strings.h"
#include "features/adventures/model/adventures_service.h"
#include "features/boss/model/boss_description.h"
#include "features/shops/model/shop_data.h"
#include "features/shops/model/shop_manager.h"
#include "game/core/game_core.h"
#include "game/data/description.h"
#include "game/data/item_type.h"
#include "game/requirements/requirements.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

const InventoryItemDescription* itemOf(const Json& reference) {
    return findItem(reference["type"].asString(), reference["id"].asInt());
}

// Boss 7 gives "adventure_boss_7" as both the type and the team type, which keeps its team apart
// from those of other bosses. Without a description the id is 0, so all such actions share
// "adventure_boss_0".
Json bossMechanic(const BossDescription* boss) {
    const std::string type = concat("adventure_boss_", boss ? boss->id : 0);
    return Json::object(
        {{"type", type}, {"teamType", type}, {"enabled", 1}, {"teamLevel", 1}, {"minHeroLevel", 1}});
}

} // namespace

AdventureActionDesc::AdventureActionDesc(std::string actionType, const std::string& actionId,
                                         const Json& clientData)
    : id(adventureActionId(actionType, actionId)), type(std::move(actionType)) {
    hidden = clientData["hidden"].asBool();
    if (clientData.has("narrator"))
        narrator = clientData["narrator"].asInt();
    // An action without a placement keeps the defaults of all the fields below.
    if (!clientData.has("placement"))
        return;
    placement = clientData["placement"].asString();
    // Only this placement reads a sector. Other actions keep the default one, and addAction files
    // them under it.
    if (placement == AdventureActionPlacement::SECTOR) {
        sector = clientData["sectorId"].asInt();
        windowName = clientData["windowName"].asString();
    } else if (placement == AdventureActionPlacement::WINDOW) {
        windowName = clientData["windowName"].asString();
        placer = clientData["placer"].asString();
        asset = clientData["asset"].asString();
        clip = clientData["clip"].asString();
        loopAnim = clientData["loopAnim"].asBool();
        breakAnim = clientData["breakAnim"].asBool();
    }
}

AdventureActionDescQuest::AdventureActionDescQuest(int quest, const Json& clientData)
    : AdventureActionDesc(AdventureActionType::QUEST, std::to_string(quest), clientData), questId(quest) {}

AdventureActionDescBoss::AdventureActionDescBoss(BattleId battle, RewardData bossReward,
                                                 ResourceListData bossCost,
                                                 const BossDescription* bossDescription,
                                                 const Json& clientData)
    : AdventureActionDesc(AdventureActionType::BOSS, battle.toString(), clientData),
      battleId(battle),
      reward(std::move(bossReward)),
      cost(std::move(bossCost)),
      boss(bossDescription),
      mechanic(bossMechanic(bossDescription)) {}

AdventureActionDescGift::AdventureActionDescGift(const std::string& giftKey, ResourceListData giftCost,
                                                 RewardData giftReward, bool clan, const Json& clientData)
    : AdventureActionDesc(AdventureActionType::GIFT, giftKey, clientData),
      key(giftKey),
      cost(std::move(giftCost)),
      reward(std::move(giftReward)),
      forClan(clan) {}

AdventureActionDescShop::AdventureActionDescShop(const std::string& type, const Json& clientData)
    : AdventureActionDesc(AdventureActionType::SHOP, type, clientData), shopType(type) {}

ShopModel* AdventureActionDescShop::getModel() const {
    // Looked up on each call, so the description keeps no pointer to the shop's model.
    return core().shop->model->getShopByType(shopType);
}

AdventurePhaseDesc::AdventurePhaseDesc(const Json& row, AdventureDesc& owner)
    : id(row["id"].asInt()),
      startTime(row["startDate"].asInt64()),
      endTime(row["endDate"].asInt64()),
      type(row["type"].asString()),
      specialQuestEventID(row.has("specialQuestEventID") ? row["specialQuestEventID"].asInt() : -1),
      _adventure(owner) {}

// Links the action to its phase and enters it in the adventure's indexes. All of these hold plain
// pointers; _owned alone keeps the action alive.
void AdventurePhaseDesc::addAction(Ref<AdventureActionDesc> action) {
    action->_phase = this;
    // Taken before the action joins the list, so numbering starts at 0 and the third action of a
    // phase gets 2.
    action->_phaseQueueIdx = actionsTotal();
    _actions.push_back(action.get());
    _adventure._actions.put(action->id, action.get());
    _adventure._sectors[action->sector].push_back(action.get());
    // Has to come last, because the move empties action, which the statements before it still use.
    _adventure._owned.push_back(std::move(action));
}

AdventureDesc::AdventureDesc(const Json& row)
    : id(row["id"].asInt()),
      label(row["label"].asString()),
      asset(row["clientData"]["asset"].asString()),
      requirements(core().requirements->parse(row["requirement"])) {
    // Drops repeated idents and keeps the first order: a, b, a becomes a, b.
    for (const std::string& ident : row["shopIdent"].asStrings())
        if (!contains(shop, ident))
            shop.push_back(ident);
    readClientData(row["clientData"]);
    // The places are member names, hence text, and are turned into numbers here. Without the sort
    // by number, keys read in text order would stay as 1, 10, 2 instead of 1, 2, 10.
    for (const auto& [place, reward] : row["ratingRewards"].members())
        rewards.push_back({Json(place).asInt(), RewardData(reward)});
    std::stable_sort(
        rewards.begin(), rewards.end(),
        [](const AdventureRewardData& a, const AdventureRewardData& b) { return a.place < b.place; });
}

void AdventureDesc::readClientData(const Json& clientData) {
    // References to unknown items are left out of currencies. The adventure point below has no
    // such filter, so its pointer can be null.
    for (const Json& reference : clientData["currency"].items())
        if (const InventoryItemDescription* item = itemOf(reference))
            currencies.push_back(item);
    adventurePointType = itemOf(clientData["adventurePoint"]);
    const Json comics = clientData["comicsSlides"];
    readComics(AdventureComicsId::ADVENTURE, comics[AdventureComicsId::ADVENTURE]);
    readComics(AdventureComicsId::UNAVAILABLE, comics[AdventureComicsId::UNAVAILABLE]);
    // Phase comics are stored under the phase's key in the same map as the two named sequences, so
    // the keys must not clash.
    for (const auto& [phase, slides] : comics["phase"].members())
        readComics(phase, slides);
    if (const Json button = clientData["homeScreenButton"]; button.hasValue())
        buttonDescription = AdventureButtonDesc{button["asset"].asString(), button["clip"].asString(),
                                                button["openWindow"].asString()};
    if (clientData.has("growingItemPhaseId"))
        growingPhaseId = clientData["growingItemPhaseId"].asInt();
    startRequirement = core().requirements->parse(clientData["startRequirement"]);
    for (const auto& [type, list] : clientData["displayRewardList"].members())
        _displayRewards.put(type, mapped(list.items(), [](const Json& raw) { return RewardData(raw); }));
}

void AdventureDesc::readComics(const std::string& id, const Json& slides) {
    // Creates the entry even when there are no slides, and a second call with the same id appends
    // to the sequence instead of replacing it.
    std::vector<ComicsSlideData>& sequence = _comics[id];
    for (const Json& raw : slides.items()) {
        ComicsSlideData slide{
            raw["message"].asString(), raw["buttonLabel"].asString(), raw["narator"].asInt(), {}};
        for (const Json& container : raw["containers"].items())
            slide.containers.push_back({container["type"].asString(), container});
        sequence.push_back(std::move(slide));
    }
}

void AdventureDesc::addPhase(std::unique_ptr<AdventurePhaseDesc> phase) {
    _phases.push_back(std::move(phase));
}

// The adventure runs from its first phase's start to its last one's end. One without phases keeps the
// largest 32-bit start, which its readers know as never.
void AdventureDesc::build() {
    // Sorting moves the unique_ptrs and not the phases, so pointers handed out by getPhase()
    // survive it. Phases with equal starts keep their order.
    std::stable_sort(_phases.begin(), _phases.end(),
                     [](const auto& a, const auto& b) { return a->startTime < b->startTime; });
    startTime = _phases.empty() ? std::numeric_limits<int32_t>::max() : _phases.front()->startTime;
    endTime = 0;
    // The end is the largest one, not that of the phase starting last: phases 100-200, 150-400 and
    // 300-350 give a start of 100 and an end of 400.
    for (const auto& phase : _phases)
        endTime = std::max(endTime, phase->endTime);
}

// Takes over the dates of the phases that phaseDates names by id and leaves the others alone. The
// result tells whether any date really changed.
bool AdventureDesc::redate(const Json& phaseDates) {
    bool moved = false;
    for (const auto& phase : _phases) {
        const Json dates = phaseDates[std::to_string(phase->id)];
        if (!dates.hasValue())
            continue;
        const int64_t start = dates["startDate"].asInt64();
        const int64_t end = dates["endDate"].asInt64();
        // Compared before the two assignments that follow, which would otherwise hide the change.
        moved |= start != phase->startTime || end != phase->endTime;
        phase->startTime = start;
        phase->endTime = end;
    }
    // Runs after the loop, because build() may reorder the list that the loop walks through.
    if (moved)
        build();
    return moved;
}

const AdventurePhaseDesc* AdventureDesc::getPhase(AdventurePhaseId phaseId) const {
    for (const auto& phase : _phases)
        if (phase->id == phaseId)
            return phase.get();
    return nullptr;
}

std::vector<const AdventurePhaseDesc*> AdventureDesc::phases() const {
    return mapped(_phases, [](const auto& phase) -> const AdventurePhaseDesc* { return phase.get(); });
}

const AdventureActionDesc* AdventureDesc::getAction(const AdventureActionId& actionId) const {
    const auto* found = _actions.get(actionId);
    return found ? *found : nullptr;
}

std::vector<const AdventureActionDesc*> AdventureDesc::actions() const {
    return _actions.values();
}

// An unknown sector gives an empty list.
std::vector<const AdventureActionDesc*> AdventureDesc::sectorActions(int sector) const {
    const auto* found = findValue(_sectors, sector);
    return found ? *found : std::vector<const AdventureActionDesc*>{};
}

// The slides returned are pointers into _comics, so they must not outlive this description. An
// unknown id gives no slides.
ComicsSlides AdventureDesc::getComicsSlides(const std::string& comicsId) const {
    ComicsSlides slides;
    if (const auto* found = findValue(_comics, comicsId))
        for (const ComicsSlideData& slide : *found)
            slides.push_back(&slide);
    return slides;
}

std::vector<RewardData> AdventureDesc::getDisplayRewardList(const std::string& type) const {
    const auto* found = _displayRewards.get(type);
    return found ? *found : std::vector<RewardData>{};
}

// A label "winter" gives "ADVENTURE_WINTER".
std::string AdventureDesc::keyPrefix() const {
    return "ADVENTURE_" + toUpper(label);
}

void AdventuresLib::init(const Json& section, AdventuresService& service) {
    // The bosses and quests first, which the phases' actions name.
    service.parseLib(section);
    for (const Json& row : tableRows(section["list"]))
        _adventures.put(row["id"].asInt(), std::make_shared<AdventureDesc>(row));
    for (const Json& row : tableRows(section["phase"])) {
        const auto* adventure = _adventures.get(row["adventureId"].asInt());
        // A phase whose adventure is not in the list is skipped together with its actions.
        if (!adventure)
            continue;
        auto phase = std::make_unique<AdventurePhaseDesc>(row, **adventure);
        // Taken before the unique_ptr is moved into the adventure. The phase itself stays at the
        // same address, so the reference can still be used to parse its actions.
        AdventurePhaseDesc& added = *phase;
        (*adventure)->addPhase(std::move(phase));
        service.parseActions(added, row["phaseData"]);
    }
    // Waits until every phase has been added, and also covers adventures without phases, which get
    // their never-starting date here.
    for (auto& [id, adventure] : _adventures)
        adventure->build();
}

const AdventureDesc* AdventuresLib::byId(AdventureId id) const {
    const auto* found = _adventures.get(id);
    return found ? found->get() : nullptr;
}

// Returns the ids of the adventures whose dates changed, so an update that repeats the known dates
// gives an empty list.
std::vector<AdventureId> AdventuresLib::redate(const Json& phaseDates) {
    std::vector<AdventureId> moved;
    for (const auto& [id, adventure] : _adventures)
        if (adventure->redate(phaseDates))
            moved.push_back(id);
    return moved;
}

// For ids that must exist, as an unknown one trips the check; byId() returns null for it instead.
const AdventureDesc& AdventuresLib::get(AdventureId id) const {
    const AdventureDesc* desc = byId(id);
    ensure(desc, concat("no adventure ", id));
    return *desc;
}

std::vector<const AdventureDesc*> AdventuresLib::getAll() const {
    return mapped(_adventures, [](const auto& entry) -> const AdventureDesc* { return entry.second.get(); });
}

} // namespace velmora
