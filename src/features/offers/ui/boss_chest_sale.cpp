#include "features/offers/ui/boss_chest_sale.h"

#include "base/strings.h"
#include "clip/gui/gui_animation.h"
#include "features/boss/model/boss_description.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/resource_list.h"
#include "game/data/rule_storage.h"
#include "game/offers/external_style.h"
#include "game/offers/offer_entries.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_views.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/view_services.h"

namespace velmora {

namespace {

constexpr const char* BOSS_CHEST_WINDOW = "bossChest";
constexpr const char* BOSS_TIMETABLE_WINDOW = "bossTimetable";
/// What each item of the timetable links its start button under, followed by the boss type's id.
constexpr const char* TIMETABLE_ITEM = "bossTimetableClipListItem";
/// How far the chest's badge stands left of the chest's middle.
constexpr double CLEAR_OF_TITLE = 36;

/// The running boss chest sale, looked up afresh each time.
PlayerSpecialOfferCostReplaceBossChestPack* runningSale() {
    auto* sale =
        GameModel::player().specialOffer->getSpecialOffer<PlayerSpecialOfferCostReplaceBossChestPack>(
            OfferTypes::COST_REPLACE_BOSS_CHEST_PACK());
    return sale && sale->isActive() ? sale : nullptr;
}

/// The new button takes the old one's place: the one after the old one's index, once the old one is out, so
/// that buttons replaced from left to right keep their row's order.
void replaceButton(Ref<CostButton>& old, const Ref<CostButtonWithSale>& replacement) {
    DisplayObject* graphics = old->graphics();
    Sprite* parent = graphics->parent();
    const int index = parent ? parent->getChildIndex(graphics) : -1;
    const Point place = graphics->position();
    if (parent)
        parent->removeChild(graphics);
    graphics->dispose();
    if (parent)
        parent->addChildAt(replacement->graphics(), std::min(index + 1, parent->numChildren()));
    replacement->graphics()->setPosition(place.x, place.y);
    old = replacement;
}

/// The regular price of so many chests, crossed out on the sale's button.
Ref<InventoryItem> regularPrice(const char* amount) {
    return ResourceListData(DataStorage::rule().getValue("bossChest")["cost"][amount]).outputDisplayFirst();
}

/// Directly above the chest, clear of it, and off its middle towards the screen's edge so that the badge
/// leaves the title's ribbon alone. The chest's idle animation changes its bounds from frame to frame, and
/// the window comes back on the stage at whatever frame it has reached: so the badge keeps to the chest's
/// origin, at the distance that the chest's bounds give as the window is built.
RelativeAlignment overChest(const DisplayObject& chest, const DisplayObject& badge) {
    const Rect area = chest.getBounds(chest.parent());
    const Rect own = badge.localBounds();
    const Point origin = chest.position();
    return {.paddingLeft = area.center().x - origin.x - own.center().x - CLEAR_OF_TITLE,
            .paddingTop = area.y - origin.y - own.bottom()};
}

} // namespace

void OfferCostReplaceBossChestAddGraphicsBossChestController::setTargets(Ref<CostButton>& pack10,
                                                                         Ref<CostButton>& pack100,
                                                                         GuiAnimation& idleChest) {
    _pack10 = &pack10;
    _pack100 = &pack100;
    _idleChest = &idleChest;
}

std::vector<Ref<RequestableAsset>>
OfferCostReplaceBossChestAddGraphicsBossChestController::init(const std::string& windowName) {
    _windowName = windowName;
    PlayerSpecialOfferCostReplaceBossChestPack* sale = runningSale();
    if (windowName != BOSS_CHEST_WINDOW || !sale)
        return {};
    _badge = make<SpecialOfferCostReplaceTownChestPackChestIconView>(*sale, sale->assetClipChestOverlay());
    _badge->init();
    // The sale's clips are the popup theme's, which is loaded already.
    return {};
}

void OfferCostReplaceBossChestAddGraphicsBossChestController::start(RewardAnimations*) {
    PlayerSpecialOfferCostReplaceBossChestPack* sale = runningSale();
    if (_windowName != BOSS_CHEST_WINDOW || !sale || !_pack10 || !_pack100)
        return;
    const std::string clipName = sale->assetClipButtonBuy();
    if (!clipName.empty() && popupTheme().getClip(clipName)) {
        for (auto [button, amount] : {std::pair{_pack10, "10"}, std::pair{_pack100, "100"}}) {
            auto replacement = popupTheme().create<CostButtonWithSale>(clipName);
            replacement->graphics()->setName((*button)->graphics()->name());
            replaceButton(*button, replacement);
            replacement->setOldCost(regularPrice(amount).get());
        }
    }
    GuiAnimation* chest = _idleChest.get();
    if (!_badge || !chest || !chest->container()->parent())
        return;
    _badge->start();
    if (!_badge->graphics())
        return;
    _badge->displayStyle()->setNextAbove(_badge->graphics(),
                                         overChest(*chest->container(), *_badge->graphics()));
    _badge->displayStyle()->apply(chest->container(), chest->container()->parent(),
                                  chest->container()->parent());
}

void OfferCostReplaceBossChestAddGraphicsBossChestController::reset() {
    if (const Ref<SpecialOfferCostReplaceTownChestPackChestIconView> badge = std::exchange(_badge, nullptr))
        badge->dispose();
}

void OfferCostReplaceBossChestAddGraphicsBossChestController::dispose() {
    reset();
    Object::dispose();
}

std::vector<Ref<RequestableAsset>>
OfferCostReplaceBossChestAddGraphicsBossTimeTableController::init(const std::string& windowName) {
    _windowName = windowName;
    PlayerSpecialOfferCostReplaceBossChestPack* sale = runningSale();
    if (windowName != BOSS_TIMETABLE_WINDOW || !sale)
        return {};
    // One badge for each boss, in the order of the bosses.
    for (size_t left = DataStorage::boss().getAllTypesList().size(); left > 0; --left) {
        auto badge =
            make<SpecialOfferCostReplaceTownChestPackChestIconView>(*sale, sale->assetClipOutlandOverlay());
        badge->init();
        _badges.push_back(badge);
    }
    return {};
}

void OfferCostReplaceBossChestAddGraphicsBossTimeTableController::start(RewardAnimations*) {
    if (_windowName != BOSS_TIMETABLE_WINDOW || !runningSale())
        return;
    const std::vector<const BossTypeDescription*> types = DataStorage::boss().getAllTypesList();
    for (size_t index = 0; index < types.size() && index < _badges.size(); ++index) {
        auto* place = as<Sprite>(view().graphicsLinker->getItem(concat(TIMETABLE_ITEM, types[index]->id)));
        if (!place)
            continue;
        SpecialOfferCostReplaceTownChestPackChestIconView& badge = *_badges[index];
        badge.start();
        if (DisplayObject* graphics = badge.graphics()) {
            // Under the button, clear of its label.
            const double buttonWidth = place->width();
            const double buttonHeight = place->height();
            place->addChild(graphics);
            graphics->setPosition((buttonWidth - graphics->width()) / 2, buttonHeight + 4);
        }
    }
}

void OfferCostReplaceBossChestAddGraphicsBossTimeTableController::reset() {
    for (const Ref<SpecialOfferCostReplaceTownChestPackChestIconView>& badge : std::exchange(_badges, {}))
        badge->dispose();
}

void OfferCostReplaceBossChestAddGraphicsBossTimeTableController::dispose() {
    reset();
    Object::dispose();
}

} // namespace velmora
