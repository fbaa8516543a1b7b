/*
 * Shows a hero's titan gift as a page of the hero window: the circle, the level, the bonus lines
 * and two buttons that lead elsewhere. `PlayerHeroElementMediator` holds the hero and its watch;
 * `update()` hands it the window's hero first and then reads the gift through it. The circle's art
 * is loaded on request, so an update that comes too early is remembered and repeated once the
 * circle exists. The usage of the art, the load callback and the subscription to the player's
 * heroes are taken in `setMediator()` and given back in `dispose()`.
 */
#include "features/titan_gifts/ui/hero_element_tab.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/runes/ui/forge_tabs.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "features/titan_gifts/ui/gift_circle.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/text/markup.h"

namespace velmora {

using Translate::translate;

namespace {

/// So that the circle fits the page above the bonus, clear of its panel's edges.
constexpr double CIRCLE_SCALE = 0.47;
// Used for the bonus values as well as the title.
constexpr uint32_t TITLE_COLOR = 0xF9F6E3;

PopupStashEventParams heroWindow() {
    return PopupStashEventParams("dialog_hero");
}

} // namespace

// Every `update()` comes through here, often with the same hero, so the old subscription is
// removed before a new one is added; otherwise one change would be announced several times. Null
// only detaches, which `dispose()` relies on.
void PlayerHeroElementMediator::setHero(PlayerHeroEntry* hero) {
    if (_watch)
        _watch->signal_updateTitanGiftLevelUpAvaliable.removeAll(this);
    _hero = hero;
    _watch = hero ? &GameModel::player().heroes->watcher->getHeroWatch(hero->hero()) : nullptr;
    if (_watch)
        _watch->signal_updateTitanGiftLevelUpAvaliable.add(
            this, [this] { signal_updateTitanGiftLevelUpAvaliable.dispatch(); });
}

int PlayerHeroElementMediator::heroTitanGiftLevel() const {
    return _hero ? _hero->titanGiftLevel() : 0;
}

int PlayerHeroElementMediator::heroGiftLevelMax() const {
    const TitanGiftDescription* top = DataStorage::titanGift().getTitanGiftWithMaxLevel();
    return top ? top->level : 0;
}

// While the gift is at level 0 and the data starts at level 1, this is level 1's bonus, which lets
// the page name the stats before the gift is awake.
const battle::BattleStats* PlayerHeroElementMediator::battleStatsCurrent() const {
    const TitanGiftDescription* gift = DataStorage::titanGift().getTitanGiftByLevel(heroTitanGiftLevel());
    return gift && _hero ? gift->getBattleStatByBaseStat(_hero->hero()->mainStat) : nullptr;
}

bool PlayerHeroElementMediator::actionAvailable_titanGiftLevelUp() const {
    return _watch && _watch->titanGiftLevelUpAvaliable();
}

// Needs a hero to be set. Once the clan screen has been introduced, the forge opens directly on
// this hero's elements page; until then the navigator is left to lead to the mechanic.
void PlayerHeroElementMediator::action_navigate_to_clan() {
    if (Tutorial::flags().clanScreenIsIntroduced())
        PopupList::instance().dialog_runes(_hero->hero(), heroWindow(),
                                           std::string(HeroEnchantTabType::ELEMENTS_TYPE));
    else
        gameNavigator().navigateToMechanic(MechanicStorage::TITAN_GIFT, heroWindow());
}

void PlayerHeroElementMediator::action_navigate_to_titan() {
    gameNavigator().navigateToTitans(heroWindow());
}

HeroPopupElementTab::HeroPopupElementTab() = default;

void HeroPopupElementTab::setMediator(HeroPopupMediator& owner) {
    HeroPopupTab::setMediator(owner);
    tf_label1->setText(translate("UI_DIALOG_HERO_ELEMENT_TEXT1"));
    tf_label2->setText(translate("UI_DIALOG_HERO_ELEMENT_TEXT2"));
    tf_circle_empty->setText(translate("UI_DIALOG_ELEMENTS_ACTIVATE"));
    btn_action_1->initialize(translate("UI_DIALOG_HERO_ELEMENT_NAVIGATE_TO_CLAN"),
                             {_gift, &PlayerHeroElementMediator::action_navigate_to_clan});
    btn_action_2->initialize(translate("UI_DIALOG_HERO_ELEMENT_NAVIGATE_TO_TITAN"),
                             {_gift, &PlayerHeroElementMediator::action_navigate_to_titan});
    // The marker has a signal of its own, so it can change without a full update.
    _gift->signal_updateTitanGiftLevelUpAvaliable.add(this, &HeroPopupElementTab::updateRedMarker);
    // The forge raises and resets the gift over this window, which shows it again on its return.
    GameModel::player().heroes->signal_heroChangeTitanGiftLevel.add(this, [this](PlayerHeroEntry& hero) {
        // The signal comes for any hero whose gift changes, and only the shown one concerns this
        // page.
        if (&hero == _gift->hero())
            update();
    });
    // The page holds the circle's art while it lives: the forge, opened over it, lets go of the same art as
    // it closes, which would otherwise take the circle from this page.
    if ((_circleAsset = AssetStorage::rsx().getByName(HeroElementPopupCircleClip::ASSET))) {
        // The usage is claimed before the load is requested. A non-null `_circleAsset` also tells
        // `dispose()` that there is a usage to give back.
        _circleAsset->addUsage(this);
        AssetStorage::instance().globalLoader->requestAssetWithCallback(
            *_circleAsset, {this, &HeroPopupElementTab::onCircleLoaded});
    }
}

void HeroPopupElementTab::onCircleLoaded() {
    // A repeated call must not add a second circle. If the clip cannot be made, a pending update
    // stays pending.
    if (_circle || !(_circle = HeroElementPopupCircleClip::create()))
        return;
    _circle->graphics()->setScale(CIRCLE_SCALE);
    circle_container->container()->addChild(_circle->graphics());
    // Makes up for an `update()` that came before the circle. Without one there is nothing to draw
    // yet, as the hero has not been handed over.
    if (std::exchange(_pendingUpdate, false))
        update();
}

void HeroPopupElementTab::update() {
    // Has to come first, since everything below reads the level, the bonus and the marker through
    // `_gift`.
    _gift->setHero(&mediator->hero());
    // Set before the check for the circle, so that this text is right even while the art is still
    // loading.
    tf_circle_empty->setVisible(_gift->heroTitanGiftLevel() == 0);
    if (!_circle) {
        _pendingUpdate = true;
        return;
    }
    const int level = _gift->heroTitanGiftLevel();
    const int top = _gift->heroGiftLevelMax();
    _circle->setLevel(level);
    updateRedMarker();
    // Level 3 of 30 reads 3/30, and at the top the text for the highest level replaces the
    // numbers.
    tf_title->setText(ColorUtils::colored(
        level == top ? translate("UI_COMMON_LEVEL_MAX")
                     : Translate::translateArgs("UI_COMMON_LEVEL", concat(level, "/", top)),
        TITLE_COLOR));

    // Stats at zero are dropped while collecting, so the lines below fill up from the first
    // without gaps.
    std::vector<std::pair<std::string, double>> stats;
    if (const battle::BattleStats* bonus = _gift->battleStatsCurrent())
        for (const auto& [name, value] : bonus->serialize().members())
            if (value.asNumber() != 0)
                stats.emplace_back(name, value.asNumber());
    // The layout fixes the number of lines. With three lines and two stats the third line is
    // hidden; with four stats the last one is not shown.
    for (size_t line = 0; line < tf_skill.size(); ++line) {
        const bool shown = line < stats.size();
        tf_skill[line]->setVisible(shown);
        tf_skill_value[line]->setVisible(shown);
        // Removes the icon of the previous update, also from a line that is about to be hidden.
        // Without this, icons would pile up with each update.
        skill_container[line]->container()->removeChildren(true);
        if (!shown)
            continue;
        const std::string& stat = stats[line].first;
        // A stat named strength takes the text LIB_BATTLESTATDATA_STRENGTH and the icon
        // strength_small. If the icons or that clip are not there, the line is shown without one.
        tf_skill[line]->setText(translate("LIB_BATTLESTATDATA_" + toUpper(stat)));
        if (RsxGameAsset* icons = AssetStorage::rsx().rune_icons();
            icons && icons->getClip(toLower(stat) + "_small"))
            skill_container[line]->container()->addChild(
                icons->create<ClipSprite>(toLower(stat) + "_small")->graphics());
        // A gift that is not awake shows what its first level gives, at nothing yet.
        tf_skill_value[line]->setText(
            ColorUtils::colored(level > 0 ? " +" + numberText(stats[line].second) : " 0", TITLE_COLOR));
    }
}

void HeroPopupElementTab::updateRedMarker() {
    red_marker->graphics()->setVisible(_gift->actionAvailable_titanGiftLevelUp());
}

void HeroPopupElementTab::dispose() {
    // The exchange keeps a second call from giving the usage back twice. The callback is cancelled
    // as well, so that a load finishing late does not build a circle on a closed page.
    if (RsxGameAsset* asset = std::exchange(_circleAsset, nullptr)) {
        AssetStorage::instance().globalLoader->cancelCallback({this, &HeroPopupElementTab::onCircleLoaded});
        asset->dropUsage(this);
    }
    if (_circle)
        _circle->dispose();
    // Takes the gift's mediator off the hero's watch, which belongs to the player's data and not
    // to this page.
    _gift->setHero(nullptr);
    GameModel::player().heroes->signal_heroChangeTitanGiftLevel.removeAll(this);
    HeroPopupTab::dispose();
}

Ref<HeroPopupTab> createElementsTab(RsxGameAsset& asset) {
    return asset.create<HeroPopupElementTab>("hero_elements_page");
}

} // namespace velmora
