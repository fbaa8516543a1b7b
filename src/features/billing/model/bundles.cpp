/*
 * Joins the static bundle descriptions with the live state that the server sends, and keeps one
 * timer on the nearest end. Server data enters through BundlesManager::applyUpdate(), which
 * creates or changes the models, orders them and groups them by offer. When something changed,
 * update() re-arms the timer and fires the model's notice, on which readers can ask again for
 * active bundles. The library has to be filled first, because a model takes its description when
 * it is created and keeps that raw pointer. A change of user empties the held bundles and makes
 * the model not ready until the next server data.
 */
#include "features/billing/model/bundles.h"

#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/billing/model/bundle_hero_reward.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"

#include <algorithm>

namespace velmora {

namespace {

/// The "id" of the second entry of the requirement's missions; a list or an object keyed by number.
int missionOf(const Json& requirement) {
    const Json missions = requirement["mission"];
    if (missions.isArray())
        return missions[1]["id"].asInt();
    return missions["1"]["id"].asInt();
}

std::optional<std::string> textOf(const Json& value) {
    return value.hasValue() ? std::optional<std::string>(value.asString()) : std::nullopt;
}

int weightOf(const InventoryItem& item) {
    const InventoryItemDescription* desc = item.item();
    if (desc->as<HeroDescription>())
        return 1000;
    if (!desc->as<PseudoResourceDescription>())
        return 0;
    return desc == DataStorage::pseudo().STARMONEY ? 10100 : 100;
}

} // namespace

BundleDescription::BundleDescription(const Json& record)
    : requirementMissionId(missionOf(record["requirement"])),
      duration(record["duration"].asInt()),
      groupId(record["groupId"].asInt()),
      descLocaleKey(record["desc_locale_key"].asString()),
      titleLocaleKey(record["title_locale_key"].asString()) {
    id = record["id"].asInt();
    const Json rawReward = record["reward"];
    // A list of rewards is summed into one reward, while its display items keep the order of the
    // parts. Only a single reward has its display items sorted.
    if (rawReward.isArray()) {
        for (const Json& part : rawReward.items()) {
            const RewardData piece(part);
            reward.add(piece);
            const InventoryItemList items = piece.outputDisplay();
            _rewardList.insert(_rewardList.end(), items.begin(), items.end());
        }
    } else {
        reward = RewardData(rawReward);
        _rewardList = reward.outputDisplay();
        // The stable sort leaves items of equal weight in the order in which the reward gave them.
        std::stable_sort(_rewardList.begin(), _rewardList.end(), BundlesUtils::sortReward);
    }
    const Json view = record["view"];
    // Without a view the clip and dialog fields stay unset, so anything unrelated to the view has
    // to be read above this return.
    if (!view.hasValue())
        return;
    iconClipType = textOf(view["iconClipType"]);
    iconClip = textOf(view["iconClip"]);
    dialogType = textOf(view["dialogType"]);
    dialogClip = textOf(view["dialogClip"]);
    assetIdent = view["assetIdent"].asString();
}

void BundleDescriptionStorage::initBundleReward(const Json& section) {
    for (const Json& record : section.items()) {
        auto reward = std::make_unique<BundleHeroReward>(record);
        const int id = reward->id;
        // A later record with the same id replaces the earlier reward and destroys it, so a
        // pointer taken before that no longer holds.
        _heroRewards[id] = std::move(reward);
    }
}

const BundleHeroReward* BundleDescriptionStorage::getBundleHeroReward(int id) const {
    const auto found = _heroRewards.find(id);
    return found == _heroRewards.end() ? nullptr : found->second.get();
}

int BundleModel::secondsLeft() const {
    return secondsUntil(_endTime);
}

bool BundleModel::available() const {
    // The end is tested for 0 first, because 0 means that the bundle has no end; then the server's
    // flag alone decides.
    return _available && (_endTime == 0 || secondsLeft() > 0);
}

bool BundleModel::setup(int64_t endTime, int bought, bool available, OfferId offerId) {
    // The comparison must come before the assignments, and the notice after them, so that a
    // listener reads the new state. A new offer id alone is stored without a notice; resetOffers()
    // then moves the bundle to its new group.
    const bool changed = endTime != _endTime || bought != _bought || available != _available;
    _endTime = endTime;
    _bought = bought;
    _available = available;
    _offerId = offerId;
    if (changed)
        update.dispatch(*this);
    return changed;
}

void BundleModel::deactivate() {
    _available = false;
    update.dispatch(*this);
}

std::string BundleModel::toString() const {
    return concat("BundleModel{_id=BundleId{", _id, "}}");
}

bool BundleGroupList::isValid() const {
    const BundleGroup* held = group.get();
    // A list goes stale in two ways: its group was dropped, as resetOffers() does, or a bundle
    // joined the group and raised its version. A default list has no group and is therefore not
    // valid.
    return held && held->version == version;
}

BundlesModel::BundlesModel() = default;

BundleModel* BundlesModel::byId(BundleId id) const {
    const auto found = _held.find(id);
    return found == _held.end() ? nullptr : found->second.get();
}

std::vector<BundleModel*> BundlesModel::active() const {
    std::vector<BundleModel*> list;
    for (const Ref<BundleModel>& bundle : _order)
        if (bundle->available())
            list.push_back(bundle.get());
    return list;
}

BundleGroupList BundlesModel::activeByOffer(OfferId offerId) const {
    const auto found = _groups.find(offerId);
    if (found == _groups.end())
        return {};
    return {found->second->bundles, found->second, found->second->version};
}

BundleModel* BundlesModel::getLastActive() {
    // The choice is remembered by id and not by pointer, so it cannot dangle after reset(); an id
    // that is no longer held just falls through to the first available bundle.
    if (_lastActive)
        if (BundleModel* remembered = byId(*_lastActive); remembered && remembered->available())
            return remembered;
    const std::vector<BundleModel*> list = active();
    if (list.empty()) {
        _lastActive.reset();
        return nullptr;
    }
    _lastActive = list.front()->id();
    return list.front();
}

BundleModel* BundlesModel::getLastByOffer(OfferId offerId) const {
    const auto found = _groups.find(offerId);
    if (found == _groups.end())
        return nullptr;
    const BundleGroup& group = *found->second;
    // setActiveBundle() stores whatever index it is given and may create a group without bundles,
    // so the range is checked here, on reading.
    if (group.selected < 0 || group.selected >= static_cast<int>(group.bundles.size()))
        return nullptr;
    return group.bundles[group.selected].get();
}

BundleModel& BundlesModel::getOrInit(BundleId id, const BundleDescription* desc) {
    // The description counts only when the model is created; a bundle already held keeps the one
    // it has. The model enters the map and the order list together, and the two must go on holding
    // the same bundles.
    Ref<BundleModel>& slot = _held[id];
    if (!slot) {
        slot = make<BundleModel>(id, desc);
        _order.push_back(slot);
    }
    return *slot;
}

bool BundlesModel::putFirst(const std::vector<BundleModel*>& listed) {
    std::vector<Ref<BundleModel>> order;
    const auto place = [&order](BundleModel* bundle) {
        // Placing a bundle once only lets the held ones follow the listed ones without repeats.
        // With A, B, C held and C, A listed, the new order is C, A, B.
        if (std::ranges::find(order, bundle, &Ref<BundleModel>::get) == order.end())
            order.emplace_back(bundle);
    };
    for (BundleModel* bundle : listed)
        place(bundle);
    for (const Ref<BundleModel>& bundle : _order)
        place(bundle.get());
    if (order == _order)
        return false;
    _order = std::move(order);
    return true;
}

// Reads the offer id from the bundle, so setup() has to run first. A bundle already in the group
// changes nothing, and lists taken earlier stay valid.
void BundlesModel::addOffer(BundleModel& bundle) {
    Ref<BundleGroup>& group = _groups[bundle.offerId()];
    if (!group)
        group = make<BundleGroup>();
    if (std::ranges::find(group->bundles, &bundle, &Ref<BundleModel>::get) == group->bundles.end()) {
        group->bundles.push_back(&bundle);
        ++group->version;
    }
}

void BundlesModel::resetOffers() {
    // Dropping the groups also resets each selection to 0 and makes lists taken before invalid.
    // The new groups follow the order of the held bundles.
    _groups.clear();
    for (const Ref<BundleModel>& bundle : _order)
        addOffer(*bundle);
}

void BundlesModel::setActiveBundle(OfferId offerId, int index) {
    Ref<BundleGroup>& group = _groups[offerId];
    if (!group)
        group = make<BundleGroup>();
    if (group->selected == index)
        return;
    group->selected = index;
    update.dispatch();
}

void BundlesModel::reset() {
    _ready.destroy();
    // A new expectant makes the model wait again, so that whoever asks after a change of user is
    // served by the next applyUpdate().
    _ready = Expectant();
    _held.clear();
    _order.clear();
}

void BundlesLib::init(const Json& section) {
    // A missing section leaves the present bundles as they are.
    if (!section.hasValue())
        return;
    // This destroys descriptions that models may point to, so it belongs before the first server
    // update.
    _bundles.clear();
    for (const JsonMember& member : section.members()) {
        auto desc = std::make_unique<BundleDescription>(member.value);
        // The key of the section becomes the bundle id, which is kept apart from the record's own
        // "id".
        desc->bundleId = Json(member.key).asInt();
        const BundleId id = desc->bundleId;
        _bundles[id] = std::move(desc);
    }
}

const BundleDescription* BundlesLib::get(BundleId id) const {
    const auto found = _bundles.find(id);
    return found == _bundles.end() ? nullptr : found->second.get();
}

InventoryItemList BundlesUtils::getRewardList(const BundleDescription& desc) {
    // The list is a copy, so exchanging items here leaves the description's own list alone.
    InventoryItemList list = desc.rewardList();
    const PlayerHeroData& heroes = *GameModel::player().heroes;
    for (Ref<InventoryItem>& item : list) {
        const auto* display = dynamic_cast<const BundleRewardHeroInventoryItem*>(item.get());
        if (!display)
            continue;
        const BundleHeroReward& reward = *display->bundleHeroReward();
        // As the purchase pays: a star that is not the hero's next one comes as his stones too.
        if (heroes.paysStones(reward))
            item = reward.heroFragments;
    }
    return list;
}

std::string BundlesUtils::sideBarLabel(const BundleDescription& desc) {
    const std::string own = concat("LIB_BUNDLE_", desc.id, "_ICON");
    return Translate::translate(Translate::has(own) ? own : "UI_BUNDLE_SIDE_BUTTON");
}

bool BundlesUtils::sortReward(const Ref<InventoryItem>& a, const Ref<InventoryItem>& b) {
    // The comparison must stay strict: the sort requires that neither of two items with equal
    // weight comes before the other.
    return weightOf(*a) > weightOf(*b);
}

BundlesManager::BundlesManager()
    : _lib(make<BundlesLib>()), _model(make<BundlesModel>()), _service(make<BundlesService>(*_model)) {}

void BundlesManager::init(const Json& libData) {
    _lib->init(libData["bundle"]);
    CommandManager& commands = *core().commandManager;
    // Both commands end in applyUpdate(). Only the full list may deactivate bundles that it lacks;
    // a push speaks just for those it names.
    commands.registerExecutor("bundleUpdate",
                              {this, [this](AnyCommand, const Json& data) { applyUpdate(data, false); }});
    commands.registerExecutor("billingGetAll",
                              {this, [this](AnyCommand, const Json& data) { applyUpdate(data, true); }});
    core().account->model().userChangeStart.add(this, [this] { _model->reset(); });
}

void BundlesManager::applyUpdate(const Json& data, bool fullList) {
    if (!data.hasValue())
        return;
    // Data without a bundle list still reaches the end of the method, so the model becomes ready
    // even when there is nothing to sell.
    const Json list = data["bundle"];
    if (list.isArray()) {
        bool changed = false;
        std::vector<BundleModel*> leftover;
        std::vector<BundleModel*> listed;
        // Starts with every held bundle and loses each one that the list names. With 5 and 7 held
        // and 7 and 9 listed, 7 is refreshed, 9 is created and 5 is deactivated.
        if (fullList)
            for (const Ref<BundleModel>& bundle : _model->all())
                leftover.push_back(bundle.get());
        for (const Json& record : list.items()) {
            const BundleId id = record["id"].asInt();
            BundleModel& bundle = _model->getOrInit(id, _lib->get(id));
            // The operator |= runs setup() for every record; a short-circuiting "or" would skip it
            // after the first change.
            changed |= bundle.setup(record["endTime"].asInt64(), record["bought"].asInt(),
                                    record["available"].asBool(), record["offerId"].asInt());
            _model->addOffer(bundle);
            std::erase(leftover, &bundle);
            listed.push_back(&bundle);
        }
        // A bundle that a push brought, or one that began after others, takes the place that the server
        // gives it, so that the first available one is the one that a fresh login shows.
        if (fullList)
            changed |= _model->putFirst(listed);
        if (!leftover.empty()) {
            changed = true;
            for (BundleModel* bundle : leftover)
                bundle->deactivate();
        }
        if (changed)
            update();
    }
    // Takes a bundle out of the group of an offer that it has left, which addOffer() alone does
    // not do.
    _model->resetOffers();
    _model->setReady();
}

void BundlesManager::update() {
    // Stopping first leaves no old timer running when no active bundle has an end.
    _timer.stop();
    BundleModel* nearest = nullptr;
    for (BundleModel* bundle : _model->active())
        if (bundle->endTime() != 0 && (!nearest || bundle->endTime() < nearest->endTime()))
            nearest = bundle;
    if (nearest) {
        const int seconds = nearest->secondsLeft();
        // A long wait is cut into pieces. With 5000 seconds left the timer runs 3600 and is marked
        // as capped; the next round arms it for the remaining 1400.
        _capped = seconds > DELAY_LIMIT;
        _timer.start(int64_t(_capped ? DELAY_LIMIT : seconds) * 1000, {this, &BundlesManager::onTimer});
    }
    _model->update.dispatch();
}

void BundlesManager::onTimer() {
    // An uncapped timer means that the nearest bundle has run out, while a capped one only ends a
    // piece of the wait. In both cases update() looks for the nearest end afresh.
    if (!_capped)
        _model->update.dispatch();
    update();
}

} // namespace velmora
