/*
 * Gives the special offers that sell bundles, skins and boxes, and the quiz, their own data and
 * behaviour. `registerBundleOfferKinds` ties each class to its type ident. The classes read their
 * fields from the server's record, partly on construction and partly in `start`, and call the
 * timer base first in each step they extend. Prices come from the player's billing data and can
 * arrive later than the offer, so the texts and value objects cope with a product that is not
 * there. Some kinds also send a request when they start or stop.
 */
#include "game/offers/bundle_offers.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billing_utils.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "features/billing/model/player_billing_data.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "features/skins/model/skin_description.h"
#include "features/skins/model/skin_shop.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_description.h"
#include "game/data/item_type.h"
#include "game/offers/offer_library.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "game/ui/text/markup.h"

#include <algorithm>

namespace velmora {

namespace {

std::vector<PlayerSpecialOfferLootBox> boxesOf(const Json& lootBoxes) {
    std::vector<PlayerSpecialOfferLootBox> boxes;
    for (const JsonMember& member : lootBoxes.members())
        boxes.emplace_back(member.key, member.value);
    // Boxes with an equal `order` keep the sequence in which the record lists them.
    std::ranges::stable_sort(boxes, {}, &PlayerSpecialOfferLootBox::order);
    return boxes;
}

const InventoryItemDescription* currencyOf(const Json& currency) {
    const std::string type = currency["type"].asString();
    // A record without a currency type has no currency, so callers have to expect null.
    return type.empty() ? nullptr : findItem(type, currency["id"].asInt());
}

} // namespace

ResourceBundleSpecialOfferDescription::ResourceBundleSpecialOfferDescription() = default;
ResourceBundleSpecialOfferDescription::~ResourceBundleSpecialOfferDescription() = default;

const ResourceBundleSpecialOfferDescription& PlayerSpecialOfferBundle::desc() {
    // The description is built on the first call and returned as it is while `_desc` is set;
    // prices and texts are not read again.
    if (_desc)
        return *_desc;
    _desc = std::make_unique<ResourceBundleSpecialOfferDescription>();
    Player& player = GameModel::player();
    // The first id with a known product wins: of the ids 5 and 9, with 5 unknown, product 9 is
    // used. If none is known, `billing` and the rewards keep their defaults.
    for (int billingId : offerData()["addBillingIds"].asInts()) {
        const PlayerBillingDescription* product = player.billingData->getById(billingId);
        if (!product)
            continue;
        _desc->billing = make<BillingPopupValueObject>(*product, player);
        _desc->rewardList = _desc->billing->rewardList();
        break;
    }
    if (const Json locale = clientData()["locale"]; locale.hasValue()) {
        _desc->title = locale["title"].asString();
        _desc->description = locale["description"].asString();
        // The label is the price, so it needs a product as well as the locale block.
        if (_desc->billing)
            _desc->buttonLabel = _desc->billing->costString();
    }
    _desc->offerId = id();
    _desc->stashWindowName = concat("specialOffer:", id());
    return *_desc;
}

std::string PlayerSpecialOfferBundleCarousel::localeTitle() const {
    return Translate::translate(clientData()["locale"]["title"].asString());
}

std::string PlayerSpecialOfferBundleCarousel::localeButton() const {
    return Translate::translate(clientData()["locale"]["button"].asString());
}

// One available bundle in the offer's group is enough. Before the library item or the billing
// exists, the offer counts as inactive.
bool PlayerSpecialOfferBundleCarousel::isActive() const {
    if (!libItem() || !core().billing)
        return false;
    const BundleGroupList group = core().billing->bundle().model().activeByOffer(libItem()->id());
    return std::ranges::any_of(group.bundles,
                               [](const Ref<BundleModel>& bundle) { return bundle->available(); });
}

void PlayerSpecialOfferBundleCarousel::start(PlayerSpecialOfferData& data) {
    PlayerSpecialOfferWithTimer::start(data);
    // Only the login and the catalogue's refresh bring the catalogue beside the offers; the day's reset and
    // the offers told of beside other answers do not.
    if (!data.billingListBeside())
        core().commandManager->playerCommands->updateBilllingsAndSpecialOffers();
}

void PlayerSpecialOfferBundleCarousel::stop(PlayerSpecialOfferData& data) {
    PlayerSpecialOfferWithTimer::stop(data);
    // Unlike `start`, this asks in every case, whether or not a catalogue came beside the offers.
    core().commandManager->playerCommands->updateBilllingsAndSpecialOffers();
}

// A null skin is allowed and leaves an entry with id 0 and empty texts. `_hero` and `_skinId` are
// taken from the skin once, so later lookups need no further check of it.
TripleSkinBundleValueObject::TripleSkinBundleValueObject(const SkinDescription* skin,
                                                         std::string skinStatePrefix)
    : _skin(skin),
      _hero(skin ? skin->hero() : nullptr),
      _skinId(skin ? skin->id : 0),
      _prefix(std::move(skinStatePrefix)) {
    Player& player = GameModel::player();
    if (!skin || !skin->skinShopCost)
        return;
    // A product is attached only while the player cannot pay the skin's shop cost. With enough in
    // hand `_billing` stays null, and `oldPrice` and `costStrng` return empty texts.
    if (const PlayerBillingDescription* product = SkinShopUtils::billingGet(*skin);
        product && !player.canSpend(*skin->skinShopCost))
        _billing = make<BillingPopupValueObject>(*product, player);
}

TripleSkinBundleValueObject::~TripleSkinBundleValueObject() = default;

std::string TripleSkinBundleValueObject::oldPrice() const {
    // The old price is worked out from the price text now shown and `DISCOUNT`, so the two prices
    // always belong to the same product.
    return _billing ? BillingUtils::calcBasePrice(_billing->costString(), DISCOUNT) : std::string();
}

std::string TripleSkinBundleValueObject::costStrng() const {
    return _billing ? _billing->costString() : std::string();
}

std::string TripleSkinBundleValueObject::statBonus() const {
    if (!_skin)
        return {};
    // Sets the value at the first level against the one at the highest. If either is missing the
    // whole text is empty, so that no half range is shown.
    const std::optional<BattleStatValueObject> first = _skin->getLevelStat(0);
    const std::optional<BattleStatValueObject> last = _skin->getMaxLevelStat();
    if (!first || !last)
        return {};
    return concat(ColorUtils::hexToRGBFormat(0xFCE5B7), last->name(), ": \n",
                  ColorUtils::hexToRGBFormat(0xE4FF4C),
                  Translate::translateArgs("UI_DIALOG_FROM_TO", NumberUtils::groupDigits(first->value()),
                                           NumberUtils::groupDigits(last->value())));
}

std::string TripleSkinBundleValueObject::skinName() const {
    return _hero && _skin ? concat(_hero->name(), " - ", Translate::translate(_skin->localeKey))
                          : std::string();
}

// Refreshes only the two ownership flags and leaves the price alone. The constructor does not call
// it, so a new entry needs one of the offer's update methods first.
void TripleSkinBundleValueObject::updatePlayerData() {
    Player& player = GameModel::player();
    const PlayerHeroEntry* hero = _hero ? player.heroes->getById(_hero->id) : nullptr;
    _ownsHero.setValue(hero != nullptr);
    // A skin counts as owned once the hero has it at level 1 or more, or while the inventory holds
    // a fragment entry for it. The second case also covers a player without the hero.
    _ownsSkin.setValue((hero && hero->skinData().getSkinLevelByID(_skinId) > 0) ||
                       (_skin && player.inventory->getFragmentCount(_skin) > 0));
}

PlayerSpecialOfferTripleSkinBundle::PlayerSpecialOfferTripleSkinBundle(const Json& record)
    : PlayerSpecialOfferWithTimer(record) {
    // The call is qualified because a constructor does not dispatch to further overrides; the base
    // constructor could not have reached this one either.
    PlayerSpecialOfferTripleSkinBundle::update(record);
    // The prices are reported as ready only with the billing data. The callback is tied to this
    // offer, whose member it changes.
    GameModel::player().billingData->whenReady({this, [this] { _pricesIn.setReady(); }});
}

void PlayerSpecialOfferTripleSkinBundle::update(const Json& record) {
    PlayerSpecialOfferWithTimer::update(record);
    // The entries are made anew on each update, so a reference kept from before shows an entry
    // that the offer no longer refreshes.
    _dataList.clear();
    for (int skinId : record["skinShop"].asInts())
        _dataList.push_back(make<TripleSkinBundleValueObject>(DataStorage::skin().getSkinById(skinId), ""));
}

void PlayerSpecialOfferTripleSkinBundle::start(PlayerSpecialOfferData& data) {
    PlayerSpecialOfferWithTimer::start(data);
    _titleLocale = clientData()["popupHeaderLocaleId"].asString();
    _iconAsset = clientData()["iconAsset"].asString();
    // The popup is optional; without it `_popupAsset` keeps the value it had.
    if (const Json popup = clientData()["popup"]; popup.hasValue())
        _popupAsset =
            AssetClipLink{AssetStorage::rsx().getByName(popup["asset"].asString()), popup["clip"].asString()};
}

void PlayerSpecialOfferTripleSkinBundle::takeBillings() {
    Player& player = GameModel::player();
    // Ids without a product are skipped. Ownership is brought up to date before the new price
    // object is handed over, and two entries with the same id each get a price object of their
    // own.
    for (int id : addBillingIds())
        if (const PlayerBillingDescription* product = player.billingData->getById(id))
            for (const Ref<TripleSkinBundleValueObject>& entry : _dataList)
                if (entry->id() == id) {
                    entry->updatePlayerData();
                    entry->updateBillingVO(make<BillingPopupValueObject>(*product, player));
                }
}

void PlayerSpecialOfferTripleSkinBundle::updateDataList() {
    for (const Ref<TripleSkinBundleValueObject>& entry : _dataList)
        entry->updatePlayerData();
}

// Reads the passed record directly; the boxes are sorted here, so users of the list need not order
// them.
PlayerSpecialOfferThreeBoxes::PlayerSpecialOfferThreeBoxes(const Json& record)
    : PlayerSpecialOfferWithTimer(record),
      localeIdent(record["localeIdent"].asString()),
      boxes(boxesOf(record["offerData"]["lootBoxes"])) {}

PlayerSpecialOfferQuiz::PlayerSpecialOfferQuiz(const Json& record)
    : PlayerSpecialOfferWithTimer(record),
      specialQuestEvent(record["clientData"]["specialQuestEvent"].asInt()),
      currency(currencyOf(record["clientData"]["currency"])) {}

void PlayerSpecialOfferQuiz::start(PlayerSpecialOfferData& data) {
    PlayerSpecialOfferWithTimer::start(data);
    // An event number of 0 means that the quiz has no quests. Otherwise the whole quest list is
    // requested, but only if the player's data does not know the event yet.
    if (specialQuestEvent != 0 && !GameModel::player().questData->hasEvent(specialQuestEvent))
        core().commandManager->quest->questGetAll();
}

// The idents are data and need not resemble the class names, as "sideBarIcon_tripleSkinBundle"
// shows; renaming a class must leave them alone.
void registerBundleOfferKinds(PlayerSpecialOfferData& data) {
    data.registerType<PlayerSpecialOfferBundle>("subscriptionBundle");
    data.registerType<PlayerSpecialOfferBundleCarousel>("bundleCarousel");
    data.registerType<PlayerSpecialOfferTripleSkinBundle>("sideBarIcon_tripleSkinBundle");
    data.registerType<PlayerSpecialOfferThreeBoxes>("threeBoxes");
    data.registerType<PlayerSpecialOfferQuiz>("quiz");
}

} // namespace velmora
