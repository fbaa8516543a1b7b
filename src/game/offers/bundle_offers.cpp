#include "game/offers/bundle_offers.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/billing/model/bank_entries.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "features/billing/model/player_billing_data.h"
#include "game/core/game_core.h"
#include "game/data/item_description.h"
#include "game/data/item_type.h"
#include "game/offers/offer_library.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/command_manager.h"

#include <algorithm>

namespace velmora {

namespace {

template <class Entry>
void registerKind(PlayerSpecialOfferData& data, const char* type) {
    data.registerType(OfferType::valueOf(type),
                      [](const Json& record) -> Ref<PlayerSpecialOfferEntry> { return make<Entry>(record); });
}

std::vector<PlayerSpecialOfferLootBox> boxesOf(const Json& lootBoxes) {
    std::vector<PlayerSpecialOfferLootBox> boxes;
    for (const JsonMember& member : lootBoxes.members())
        boxes.emplace_back(member.key, member.value);
    std::ranges::stable_sort(boxes, {}, &PlayerSpecialOfferLootBox::order);
    return boxes;
}

const InventoryItemDescription* currencyOf(const Json& currency) {
    const std::string type = currency["type"].asString();
    return type.empty() ? nullptr : findItem(type, currency["id"].asInt());
}

} // namespace

ResourceBundleSpecialOfferDescription::ResourceBundleSpecialOfferDescription() = default;
ResourceBundleSpecialOfferDescription::~ResourceBundleSpecialOfferDescription() = default;

const ResourceBundleSpecialOfferDescription& PlayerSpecialOfferBundle::desc() {
    if (_desc)
        return *_desc;
    _desc = std::make_unique<ResourceBundleSpecialOfferDescription>();
    Player& player = GameModel::player();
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

bool PlayerSpecialOfferBundleCarousel::isActive() const {
    if (!libItem() || !core().billing)
        return false;
    const BundleGroupList group = core().billing->bundle().model().activeByOffer(libItem()->id());
    return std::ranges::any_of(group.bundles,
                               [](const Ref<BundleModel>& bundle) { return bundle->available(); });
}

void PlayerSpecialOfferBundleCarousel::stop(PlayerSpecialOfferData& data) {
    PlayerSpecialOfferWithTimer::stop(data);
    core().commandManager->playerCommands->updateBilllingsAndSpecialOffers();
}

PlayerSpecialOfferThreeBoxes::PlayerSpecialOfferThreeBoxes(const Json& record)
    : PlayerSpecialOfferWithTimer(record),
      localeIdent(record["localeIdent"].asString()),
      boxes(boxesOf(record["offerData"]["lootBoxes"])) {}

PlayerSpecialOfferQuiz::PlayerSpecialOfferQuiz(const Json& record)
    : PlayerSpecialOfferWithTimer(record),
      specialQuestEvent(record["clientData"]["specialQuestEvent"].asInt()),
      currency(currencyOf(record["clientData"]["currency"])) {}

void registerBundleOfferKinds(PlayerSpecialOfferData& data) {
    registerKind<PlayerSpecialOfferBundle>(data, "subscriptionBundle");
    registerKind<PlayerSpecialOfferBundleCarousel>(data, "bundleCarousel");
    registerKind<PlayerSpecialOfferThreeBoxes>(data, "threeBoxes");
    registerKind<PlayerSpecialOfferQuiz>(data, "quiz");
}

} // namespace velmora
