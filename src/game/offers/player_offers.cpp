/*
 * Holds the player's offers as entries built from server records, and keeps them, their icons and
 * their end alarms in step with later records. apply() shows the records to the library first,
 * then removes, updates or creates an entry for each, using the factory registered for its kind. A
 * new entry's start() adds its icons and view slots. An entry may leave through a record, through
 * its absence from a full list, through the server's list of ended ids or through its own alarm,
 * and each of these ways leads to removeOffer().
 */
#include "game/offers/player_offers.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "features/billing/model/player_billing_data.h"
#include "game/core/game_core.h"
#include "game/offers/bundle_offers.h"
#include "game/offers/cost_replace.h"
#include "game/offers/icon_description.h"
#include "game/offers/offer_entries.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "game/offers/offer_views.h"
#include "game/offers/view_slots.h"
#include "game/offers/welcome_back.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/command.h"

#include <algorithm>
#include <set>

namespace velmora {

namespace {

constexpr int DAY = 86400;

/// Every kind of offer that the server may send.
constexpr const char* OFFER_KINDS[] = {
    "quiz",
    "timer",
    "energySpent",
    "energySpentWithoutTimer",
    "rewardModifier",
    "subscriptionBundle",
    "specialQuestEvent",
    "nextPaymentReward",
    "bundleCarousel",
    "replaceBilling",
    "costReplaceTownChestPack",
    "costReplaceSummoningCirclePack",
    "costReplaceArtifactChestPack",
    "costReplaceBossChestPack",
    "lootBoxWithDelay",
    "sideBarIcon_tripleSkinBundle",
    "threeBoxes",
    "welcomeBack",
    "paymentRepeatWelcomeBackBonuses",
    "simpleOfferWithIcon",
    "dailyReward",
    "newYear",
    "newYearGifts",
    "lootBoxShop",
};

SpecialOfferManager* offerManager() {
    // Null while the core has no events; callers have to check.
    return core().events ? core().events->specialOffer.get() : nullptr;
}

// Counted in 64 bits: an offer that the server ends ages from now leaves almost the largest int of seconds.
int daysRoundedUp(int seconds) {
    // A started day counts as whole: 1 and 86400 seconds give 1, 86401 gives 2, and 0 gives 0.
    return static_cast<int>((int64_t{seconds} + DAY - 1) / DAY);
}

} // namespace

PlayerSpecialOfferEntry::PlayerSpecialOfferEntry(const Json& record)
    : _id(record["id"].asInt()), _type(OfferType::valueOf(record["offerType"].asString())) {
    // Named with its class because a constructor does not reach an override in a derived class; a
    // derived kind has to call its own update() from its own constructor.
    PlayerSpecialOfferEntry::update(record);
    // Read only at construction; a later update() leaves the decoration as it is.
    if (const Json decoration = record["clientData"]["bundleButtonDecoration"]; decoration.hasValue())
        _decoration = decoration.asString();
    _ready.setReady();
}

void PlayerSpecialOfferEntry::unsubscribe(const Object* owner) const {
    signal_removed.removeAll(owner);
    // The base version of signal_updated() throws, so only kinds that override it can be
    // unsubscribed from this way.
    signal_updated().removeAll(owner);
}

const Signal<>& PlayerSpecialOfferEntry::signal_updated() const {
    throw std::logic_error(concat("the offer kind ", _type->alias(), " does not say when it changes"));
}

void PlayerSpecialOfferEntry::start(PlayerSpecialOfferData& data) {
    SpecialOfferManager* manager = offerManager();
    _libItem = manager ? manager->lib().getById(_id) : nullptr;
    // An entry that the library does not describe stays without icons, but it is still held and
    // can run.
    if (!_libItem)
        return;
    // Either description may be absent, so an offer adds none, one or two icons.
    for (const Json* icon : {&_libItem->sideBarIcon(), &_libItem->homeScreenButton()})
        if (icon->hasValue())
            data.addIcon(make<SpecialOfferIconDescription>(_libItem, *icon));
}

void PlayerSpecialOfferEntry::update(const Json& record) {
    // Both are taken anew from each record, not merged with what was held before.
    _offerData = record["offerData"];
    _clientData = record["clientData"];
}

void PlayerSpecialOfferEntry::dispose() {
    // Listeners hear of the removal before the base is disposed of, while they can still read the
    // entry and unsubscribe from it.
    signal_removed.dispatch();
    Object::dispose();
}

std::string PlayerSpecialOfferEntry::toString() const {
    return concat(_id, " ", _type->alias());
}

PlayerSpecialOfferWithTimer::PlayerSpecialOfferWithTimer(const Json& record)
    : PlayerSpecialOfferEntry(record) {
    // Runs the base update() a second time, which merely takes the same data again; the call is
    // needed to set the end time and its alarm.
    PlayerSpecialOfferWithTimer::update(record);
}

PlayerSpecialOfferWithTimer::~PlayerSpecialOfferWithTimer() {
    // The alarm refers to this object, so one that outlived it would call into a destroyed entry.
    // This covers entries that are destroyed without stop().
    withdrawAlarm();
}

// Below 0 once the end has passed; an end further off than 32 bits count keeps the largest count.
int PlayerSpecialOfferWithTimer::secondsLeft() const {
    return static_cast<int>(std::min<int64_t>(_endTime - serverNow(), INT32_MAX));
}

std::string PlayerSpecialOfferWithTimer::timerString() const {
    // Shows zero instead of a negative time in the moment between the end and the alarm. An offer
    // without an end, whose count is negative too, also shows zero.
    return TimeFormatter::toTypicalTime(std::max(0, secondsLeft()));
}

std::string PlayerSpecialOfferWithTimer::timerStringDHorHMS() const {
    return TimeFormatter::toDHorHMS(secondsLeft());
}

std::string PlayerSpecialOfferWithTimer::timerStringConstrainedShort() const {
    return someDaysLeft() ? daysLeftStringShort() : hmsLeftString();
}

std::string PlayerSpecialOfferWithTimer::daysLeftString() const {
    return Translate::translateArgs("UI_SPECIALOFFER_DAYS_LEFT", daysRoundedUp(secondsLeft()));
}

std::string PlayerSpecialOfferWithTimer::daysLeftStringShort() const {
    return TimeFormatter::getDaysLeftStringShort(secondsLeft());
}

std::string PlayerSpecialOfferWithTimer::hmsLeftString() const {
    return TimeFormatter::getHmsLeftString(secondsLeft());
}

const Signal<>& PlayerSpecialOfferWithTimer::signal_updated() const {
    // Shared by the timed offers and fired by the clock, not by a new record. It does not go away
    // with the offer, so a listener has to unsubscribe itself.
    return GameTimer::instance().oneSecTimer;
}

void PlayerSpecialOfferWithTimer::start(PlayerSpecialOfferData& data) {
    PlayerSpecialOfferEntry::start(data);
    for (const Json& view : clientData()["view"].items())
        data.addViewSlotEntry(make<SpecialOfferViewSlotEntry>(*this, view));
}

void PlayerSpecialOfferWithTimer::stop(PlayerSpecialOfferData& data) {
    withdrawAlarm();
    PlayerSpecialOfferEntry::stop(data);
}

void PlayerSpecialOfferWithTimer::update(const Json& record) {
    PlayerSpecialOfferEntry::update(record);
    // The old alarm goes first, so that a record which moves the end leaves one alarm and not two.
    // An end of 0 means none and leaves no alarm.
    withdrawAlarm();
    _endTime = record["endTime"].asInt64();
    if (_endTime != 0)
        _alarmSet = GameTimer::instance().addAlarm(
            {static_cast<double>(_endTime), this, {this, &PlayerSpecialOfferWithTimer::handler_endAlarm}});
}

void PlayerSpecialOfferWithTimer::handler_endAlarm() {
    // The alarm has already fired, so it is marked as gone before the removal below reaches
    // stop(), which would otherwise try to withdraw it.
    _alarmSet = false;
    // The removal may drop the last reference to this entry, so nothing that touches it may
    // follow.
    GameModel::player().specialOffer->specialOfferEnded(*this);
}

void PlayerSpecialOfferWithTimer::withdrawAlarm() {
    if (_alarmSet)
        GameTimer::instance().removeAlarm(static_cast<const Object*>(this));
    _alarmSet = false;
}

// The plain timer entry is registered for each listed kind first. registerType() overwrites, so a
// more specific factory registered afterwards for the same kind takes its place; reversing the
// order would undo that.
PlayerSpecialOfferData::PlayerSpecialOfferData() : costReplace(make<PlayerSpecialOfferCostReplaceData>()) {
    for (const char* kind : OFFER_KINDS)
        registerType<PlayerSpecialOfferWithTimer>(kind);
    registerOfferEntryKinds(*this);
    registerBundleOfferKinds(*this);
    registerWelcomeBackOfferKinds(*this);
    SpecialOfferInventoryIconWithTimerAndArrow::registerKind();
}

void PlayerSpecialOfferData::registerType(const std::string& kind, EntryFactory factory) {
    _types[OfferType::valueOf(kind)] = std::move(factory);
}

void PlayerSpecialOfferData::init(const Json& records) {
    // Removes the offers one by one, so that each is stopped and its listeners are told; clearing
    // the list alone would skip both. Unlike reset(), init() does not fire signal_updated.
    removeAll();
    hooks.reset();
    _entries.clear();
    _icons.clear();
    apply(records, BillingList::Beside);
}

void PlayerSpecialOfferData::reset(const Json& records, BillingList billingList) {
    std::set<int> listed;
    for (const Json& record : records.items())
        listed.insert(record["id"].asInt());
    // Walks a copy from the newest to the oldest, because removeOffer() erases from the list
    // itself. With 1, 2 and 3 held and only 2 listed, 3 goes first and then 1, and apply() then
    // updates 2.
    for (const auto& entry : std::vector(_entries.rbegin(), _entries.rend()))
        if (!listed.contains(entry->id()))
            removeOffer(entry->id());
    apply(records, billingList);
    signal_updated.dispatch();
}

void PlayerSpecialOfferData::onRpc_update(const RPCCommandBase& command) {
    if (const auto& updates = command.result().specialOfferUpdates)
        applyUpdates(*updates);
}

void PlayerSpecialOfferData::applyUpdates(const CommandResultSpecialOfferUpdateData& updates) {
    // Applied before the ended ids, so an offer named in both lists is gone afterwards.
    bool changed = apply(Json(updates.updated), BillingList::Apart);
    for (int id : updates.ended)
        changed = removeOffer(id) || changed;
    if (changed)
        signal_updated.dispatch();
}

bool PlayerSpecialOfferData::apply(const Json& records, BillingList billingList) {
    // The library takes the records first, so that a new entry finds its description when it starts.
    if (SpecialOfferManager* manager = offerManager())
        manager->acceptRecords(records);
    // Set for this pass only, so that entries started or updated in the loop run under the
    // caller's choice; it goes back to Apart below.
    _billingList = billingList;
    const int64_t now = serverNow();
    bool added = false;
    for (const Json& record : records.items()) {
        const int id = record["id"].asInt();
        const int64_t end = record["endTime"].asInt64();
        // With the clock at 1000, an end of 999 has passed, while 1000 has not, and 0 means no
        // end.
        const bool ended = end != 0 && end < now;
        // A record of dates only, whose run begins later, is of the offer's next run: what is held is of a
        // run before it, which an entry without an end alarm, as the daily skin coins, would otherwise
        // outlive. A record with its description runs now, though the server's clock that began it may be a
        // moment ahead of this one.
        const bool toCome = !record.has("offerType") && record["delayEndTime"].asInt64() > now;
        if (ended || toCome) {
            removeOffer(id);
        } else if (PlayerSpecialOfferEntry* held = getSpecialOfferById(id)) {
            held->updateExisting(record);
        } else if (const auto factory = _types.find(OfferType::valueOf(record["offerType"].asString()));
                   record.has("offerType") && factory != _types.end()) {
            // Reached only with an offer type that has a factory; other records for offers not
            // held create nothing.
            Ref<PlayerSpecialOfferEntry> entry = factory->second(record);
            // Listed before it starts, because addIcon() refuses icons of offers that are not
            // held.
            _entries.push_back(entry);
            entry->start(*this);
            added = true;
        }
    }
    _billingList = BillingList::Apart;
    // Tells only whether an entry was added.
    return added;
}

bool PlayerSpecialOfferData::removeOffer(int id) {
    const auto found = std::find_if(_entries.rbegin(), _entries.rend(),
                                    [id](const auto& entry) { return entry->id() == id; });
    if (found == _entries.rend())
        return false;
    // Keeps the entry alive after it is erased, through stop() and dispose(). Since it leaves the
    // list first, a nested removal of the same id finds nothing unless another entry shares that
    // id.
    const Ref<PlayerSpecialOfferEntry> entry = *found;
    // A reverse iterator's base() lies one place after its element, hence the step: for the middle
    // of A, B, C, found.base() is at C and next(found).base() is at B.
    _entries.erase(std::next(found).base());
    // Its icons go with it, before the offer's next run adds its own.
    std::erase_if(_icons, [id](const auto& icon) { return icon->specialOffer->id() == id; });
    entry->stop(*this);
    entry->dispose();
    return true;
}

void PlayerSpecialOfferData::removeAll() {
    // Each round erases one entry with the front's id, so the loop ends even if listeners remove
    // others meanwhile.
    while (!_entries.empty())
        removeOffer(_entries.front()->id());
}

PlayerSpecialOfferEntry* PlayerSpecialOfferData::getSpecialOfferById(int id) const {
    for (auto entry = _entries.rbegin(); entry != _entries.rend(); ++entry)
        if ((*entry)->id() == id)
            return entry->get();
    return nullptr;
}

PlayerSpecialOfferEntry* PlayerSpecialOfferData::getSpecialOffer(const OfferType* type) const {
    // From the back, so that the newest of several offers of one type is returned. Types are
    // compared by address.
    for (auto entry = _entries.rbegin(); entry != _entries.rend(); ++entry)
        if ((*entry)->type() == type)
            return entry->get();
    return nullptr;
}

std::vector<Ref<SpecialOfferIconDescription>>
PlayerSpecialOfferData::getIcons(const std::function<bool(const SpecialOfferIconDescription&)>& filter) {
    std::vector<Ref<SpecialOfferIconDescription>> icons;
    // An empty filter lets every icon through.
    for (const auto& icon : _icons)
        if (!filter || filter(*icon))
            icons.push_back(icon);
    return icons;
}

void PlayerSpecialOfferData::specialOfferEnded(PlayerSpecialOfferEntry& entry) {
    // Fires only if the offer was still held, so a second report of the same end stays silent.
    if (removeOffer(entry.id()))
        signal_updated.dispatch();
}

void PlayerSpecialOfferData::invalidateBillings() {
    PlayerBillingData& billings = *GameModel::player().billingData;
    // Changes no billing itself; it only makes the listeners read the billings again.
    billings.signal_updated.dispatch(billings);
}

void PlayerSpecialOfferData::addIcon(const Ref<SpecialOfferIconDescription>& icon) {
    // removeOffer() clears icons by their offer's id, so an icon of an offer not held would have
    // nothing to take it away.
    if (getSpecialOfferById(icon->specialOffer->id()))
        _icons.push_back(icon);
}

void PlayerSpecialOfferData::addAutoPopup(const Ref<AutoPopupQueueEntry>& entry) {
    autoPopupStream.dispatch(entry);
}

void PlayerSpecialOfferData::addViewSlotEntry(const Ref<SpecialOfferViewSlotEntry>& entry) {
    // An entry for any other slot is not kept here.
    if (entry->slot() == "homeScreen.campaign")
        hooks.homeScreenCampaign.add(entry);
}

} // namespace velmora
