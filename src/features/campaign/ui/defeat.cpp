/*
 * Builds the window shown after a lost battle and suggests how to strengthen the units that
 * fought. The mediator takes the attackers out of the result and settles on heroes or titans, and
 * createPopup picks the matching popup. Both popups share a base that loads the localized
 * pictures, places the frame, calls create once and then update, which runs again on activation.
 * The hero popup makes a card for each configured link whose requirements are met and asks that
 * kind's chooser for a hero who could gain; the titan popup has a single card.
 */
#include "features/campaign/ui/defeat.h"

#include "base/numbers.h"
#include "features/battles/model/battle_results.h"
#include "features/battles/model/battle_statistics.h"
#include "features/battles/model/battle_thread.h"
#include "features/battles/model/battles_manager.h"
#include "features/boss/model/boss_commands.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/ui/world_map_model.h"
#include "features/community/ui/link_panel.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_description.h"
#include "features/titans/model/titan_watcher.h"
#include "features/titans/ui/titan_popup_mediator.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/typed_assets.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/config/locale.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/requirements/requirements.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/tiles/hero_portrait.h"

#include <algorithm>
#include <map>

namespace velmora {

using Translate::translate;

namespace {

// The list must not be empty, since size() - 1 would wrap around; both callers check this first.
// The draw is cut down to an index: with three items, 2.7 gives index 2, and a draw of exactly 3
// is held to 2 by the min.
template <class T>
T pickAtRandom(const std::vector<T>& list) {
    const auto index = static_cast<size_t>(randomBetween(0, static_cast<double>(list.size())));
    return list[std::min(index, list.size() - 1)];
}

/// Picks the first attacker whose watcher finds that kind of upgrade within reach, and opens its hero window
/// there: on the tab of that upgrade, or, for gear and stars, whose controls stand beside every tab, on the
/// first with them pointed at.
class WatchedHeroChooser : public IUpgradeHeroChooser {
public:
    using Test = bool (*)(const PlayerHeroWatcherEntry&);

    explicit WatchedHeroChooser(Test test, const char* tab = HeroPopupMediator::TAB_SKILLS)
        : _test(test), _tab(tab) {}

    // Heroes are tried in the order of the list, so the earliest match wins even if later heroes
    // could gain too. Null means that nobody qualifies, and the caller then falls back to another
    // hero.
    PlayerHeroEntry* chooseSuitable(const std::vector<Ref<PlayerHeroEntry>>& heroes) const override {
        PlayerHeroWatcher& watcher = *GameModel::player().heroes->watcher;
        for (const Ref<PlayerHeroEntry>& hero : heroes)
            if (_test(watcher.getHeroWatch(hero->hero())))
                return hero;
        return nullptr;
    }

    void openWindow(PlayerHeroEntry& hero, HeroUpgradeType type,
                    const PopupStashEventParams& source) const override {
        const auto window = make<HeroPopupMediator>(&hero, type);
        window->setTabSelected(_tab);
        window->open(source);
    }

private:
    // A plain function pointer takes only lambdas without captures, so a test can judge by nothing
    // but the watcher's entry it is given.
    Test _test;
    const char* _tab;
};

// The table is built on the first call and kept until the program ends, so the raw pointers that
// chooserOf gives out stay valid. A kind left out of it has no chooser, and its card opens through
// the navigator.
const std::map<HeroUpgradeType, std::unique_ptr<IUpgradeHeroChooser>>& choosers() {
    static const auto all = [] {
        std::map<HeroUpgradeType, std::unique_ptr<IUpgradeHeroChooser>> map;
        // Either kind of star progress is enough for this card, so a hero who can only be promoted
        // is offered as well.
        map[HeroUpgradeType::EVOLUTION] = std::make_unique<WatchedHeroChooser>(
            [](const PlayerHeroWatcherEntry& watch) { return watch.evolvable() || watch.promotable(); });
        map[HeroUpgradeType::EQUIPMENT] = std::make_unique<WatchedHeroChooser>(
            [](const PlayerHeroWatcherEntry& watch) { return watch.inventorySlotActionAvailable(); });
        map[HeroUpgradeType::SKILLS] = std::make_unique<WatchedHeroChooser>(
            [](const PlayerHeroWatcherEntry& watch) { return watch.skillUpgradeAvailable(); });
        map[HeroUpgradeType::RUNES] = std::make_unique<WatchedHeroChooser>(
            [](const PlayerHeroWatcherEntry& watch) { return watch.runeUpgradeAvailable(); },
            HeroPopupMediator::TAB_RUNE);
        return map;
    }();
    return all;
}

// Null covers both a link whose type is not a known upgrade kind and a known kind without a
// chooser. Callers must check for it before use.
const IUpgradeHeroChooser* chooserOf(const std::optional<HeroUpgradeType>& type) {
    if (!type)
        return nullptr;
    const auto found = choosers().find(*type);
    return found == choosers().end() ? nullptr : found->second.get();
}

// The file is chosen by locale, so a locale id of "de" asks for
// dialog_battle_defeat_localization_de.rsx. When the storage knows no such file, the English one
// is used, so the window always has a name to request.
std::string localizationAsset() {
    const std::string localized =
        concat("dialog_battle_defeat_localization_", core().config->locale().localeId(), ".rsx");
    return AssetStorage::instance().findAssetFile(localized) ? localized
                                                             : "dialog_battle_defeat_localization_en.rsx";
}

} // namespace

// The type string is kept twice: parsed, to find a chooser, and raw as the entry, from which the
// card's picture, label key and stash name are made. A type that does not parse can thus still
// have a card.
HeroUpgradeLink::HeroUpgradeLink(const Json& data)
    : type(heroUpgradeTypeOf(data["type"].asString())),
      entry(data["type"].asString()),
      requirements(data["requirements"]),
      selectOrder(data["selectOrder"].asInt()),
      target(data["target"].asString()) {}

// Collects the distinct attackers that the window can advise on. Attackers with ids 5, 5 and 9,
// where the player owns only hero 5, leave a single entry in _heroes.
MissionDefeatPopupMediator::MissionDefeatPopupMediator(Player& player, Ref<BattleResultValueObject> result,
                                                       const MechanicDescription* mechanic)
    : PopupMediator(player), _result(std::move(result)), _mechanic(mechanic) {
    // Without a result there are no attackers to read, so both lists stay empty and the popups
    // have no hero or titan to name.
    if (!_result || !_result->result)
        return;
    const auto& attackers = _result->result->attackers;
    // The first attacker alone decides for the whole team. An empty team or a first attacker
    // without a unit counts as heroes.
    _isTitans = !attackers.empty() && attackers.front()->unit() &&
                attackers.front()->unit()->unitType == UnitType::TITAN;
    for (const Ref<UnitEntryValueObject>& unit : attackers) {
        if (_isTitans) {
            // Titans are kept as descriptions, heroes as the player's own entries. This is why the
            // titan popup has to look up the player's entry again before it opens a window.
            if (const auto* titan = DataStorage::titan().getTitanById(unit->id());
                titan && !contains(_titans, titan))
                _titans.push_back(titan);
        } else if (PlayerHeroEntry* hero = player.heroes->getById(unit->id());
                   hero && !contains(_heroes, hero)) {
            _heroes.push_back(hero);
        }
    }
}

Ref<MissionDefeatPopupMediator> MissionDefeatPopupMediator::show(Ref<MultiBattleResult> result,
                                                                 const MechanicDescription* mechanic) {
    auto mediator = make<MissionDefeatPopupMediator>(
        GameModel::player(), make<MissionBattleResultValueObject>(std::move(result)), mechanic);
    mediator->open();
    return mediator;
}

// The battle screen is closed whether or not a window was opened, so a request without a usable
// result still takes the player out of the battle.
NavigateExecutor MissionDefeatPopupMediator::getExecutor() {
    return [](const Navigation& request) {
        if (const auto* data = request.required<BattleResultData>("a battle's result"); data && data->result)
            if (BattleResultValueObject* result = data->result->battleResult())
                make<MissionDefeatPopupMediator>(GameModel::player(), result)->open(request.source);
        closeBattleScreen();
    };
}

NavigateExecutor MissionDefeatPopupMediator::getMissionExecutor() {
    return [](const Navigation& request) {
        const auto* defeat = request.required<MissionDefeat>("a mission's defeat");
        if (!defeat)
            return;
        const auto mediator =
            make<MissionDefeatPopupMediator>(GameModel::player(), defeat->result, MechanicStorage::MISSION);
        // The mission has to be set on the mediator by the time the window closes, because
        // action_close passes it on to the world map.
        mediator->setMission(defeat->mission);
        mediator->open(request.source);
    };
}

// Only a defeat under the mission mechanic goes back to the world map; other battles just close.
// The map is called first, while this window is still open, and the null check keeps a missing
// mechanic from matching.
void MissionDefeatPopupMediator::action_close() {
    if (_mechanic && _mechanic == MechanicStorage::MISSION.get())
        WorldMapViewMediator::returnUnderTop(player, stashParams(), _mission);
    close();
}

void MissionDefeatPopupMediator::action_showStats() {
    if (_result && _result->result)
        PopupList::instance().dialog_battle_statistics(
            BattleStatisticsValueObject::create(*_result->result, _result->win));
}

namespace {

/// An upgrade's button: the kind's picture, its label, and a frame while it is the one suggested.
class HeroUpgradeButton : public ClipButton {
public:
    Child<GuiClipContainer> image_container{this, "image_container"};
    Child<ClipLabel> tf_label{this, "tf_label"};
    Child<ClipLabel> tf_hero{this, "tf_hero"};
    Child<ClipLabel> tf_hero_other{this, "tf_hero_other"};
    Child<GuiClipScale9Image> selection{this, "selection"};

    void setSelected(bool selected) { selection->graphics()->setVisible(selected); }

    /// The hero who would gain from the upgrade, or else the one whose window a tap opens.
    void setHeroes(PlayerHeroEntry* suitable, PlayerHeroEntry* other) {
        hero = suitable;
        fallback = other;
        tf_hero->setText(suitable ? suitable->hero()->name() : std::string());
        tf_hero_other->setText(!suitable && other ? other->hero()->name() : std::string());
    }

    // Points into the popup's _links, which are filled once in its constructor and outlast the
    // cards.
    const HeroUpgradeLink* link = nullptr;
    // Weak, so that a card does not keep a hero alive; onClick has to allow for it being empty.
    WeakRef<PlayerHeroEntry> hero;
    /// Drawn at random from the attackers, for when no hero would gain.
    WeakRef<PlayerHeroEntry> fallback;
};

/// The titans' one suggestion: a titan's window.
class UpgradeButton : public ClipButton {
public:
    Child<GuiClipContainer> image_container{this, "image_container"};
    Child<ClipButtonLabeled> button{this, "button"};
    Child<ClipButtonLabeled> button_select{this, "button_select"};
    Child<ClipSprite> notification{this, "notification"};
    Child<GuiClipScale9Image> selection{this, "selection"};
    /// The titan whose window a tap opens: his face on the card's picture, and his name.
    Child<HeroPortraitBase> portrait{this, "portrait"};
    Child<ClipLabel> tf_titan{this, "tf_titan"};

    // Exactly one of the two buttons shows at a time: button_select, with the frame and the
    // notification, when a titan can be improved, and the plain button otherwise.
    void setSelected(bool selected) {
        selection->graphics()->setVisible(selected);
        notification->graphics()->setVisible(selected);
        button->graphics()->setVisible(!selected);
        button_select->graphics()->setVisible(selected);
    }
};

} // namespace

/// The strip along the bottom: the way to the battle's statistics, and community links.
class DefeatBottomBar : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_bottom{this, "tf_bottom"};
    Child<ClipButtonLabeled> button_info{this, "button_info"};
    /// It grows to the right, so that the links keep clear of the button.
    Child<ClipLayout> layout_links{this, "layout_links", ClipLayout::horizontalMiddleLeft(12)};
};

class MissionDefeatPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_subheader{this, "tf_subheader"};
    Child<ClipLayout> layout_upgrade{this, "layout_upgrade", ClipLayout::horizontalMiddleCentered(24)};
    Child<DefeatBottomBar> bottom_bar{this, "bottom_bar"};
    Child<GuiClipScale3Image> bottom_bg{this, "bottom_bg"};
};

// Defined below MissionDefeatPopupClip because creating the clip needs the complete class.
Ref<MissionDefeatPopupClip> DialogBattleDefeatAsset::create_dialog_defeat() const {
    return create<MissionDefeatPopupClip>("dialog_defeat");
}

namespace {

/// What both kinds of defeat window share; `create` runs once and `update` on every return to the top.
class DefeatPopup : public AssetPopup<MissionDefeatPopupClip, MissionDefeatPopupMediator> {
public:
    // The localized file's name is worked out once and stored. The asset required here and the one
    // that localization() looks up later are therefore the same, even if the locale changes in
    // between.
    DefeatPopup(MissionDefeatPopupMediator* owner)
        : AssetPopup(owner, AssetStorage::rsx().dialog_battle_defeat(),
                     &DialogBattleDefeatAsset::create_dialog_defeat, "mission_defeat"),
          _localizationName(localizationAsset()) {
        addRequiredAsset(_localizationName);
    }

    /// Once built: its gloom is opaque, and every resize spreads it over the screen again at once; the battle
    /// lost beneath it need not be drawn.
    bool hidesStage() const override { return clip && coversScreen(*this, *clip->bg->graphics()); }

protected:
    virtual void create() = 0;
    virtual void update() = 0;

    RsxGameAsset* localization() const { return AssetStorage::rsx().getByName(_localizationName); }
    // Null when the asset is not there or has no clip of that name. Callers then leave the image
    // container empty and still show the card.
    Ref<DisplayObject> picture(const std::string& name) const {
        RsxGameAsset* asset = localization();
        return asset && asset->getClip(name) ? asset->create<ClipSprite>(name)->graphics() : nullptr;
    }

    void build() override {
        placeOnScreen();
        clip->tf_header->setText(translate("UI_DIALOG_MISSION_DEFEAT"));
        clip->bottom_bar->tf_bottom->setText(translate("UI_DEFEAT_WND_FIGHT_INFO"));
        // In place of the plain closing that every window's close button has.
        clip->button_close->signal_click.removeAll(this);
        clip->button_close->signal_click.add(this, [this] {
            stashClick("close");
            mediator->action_close();
        });
        clip->bottom_bar->button_info->initialize(translate("UI_DIALOG_MISSION_REWARD_STATS"),
                                                  {this, [this] {
                                                       stashClick("info");
                                                       mediator->action_showStats();
                                                   }});
        // The order matters: the titan popup's update uses the card that its create makes.
        create();
        update();
    }

    // Activation can come before the clip is built, and there is nothing to refresh then; build
    // calls update itself.
    void onActivate() override {
        if (clip)
            update();
    }

private:
    void placeOnScreen() override {
        const FullScreenPopupParams screen = takeFullScreen();
        clip->button_close->graphics()->setPosition(screen.uiRight() - 72, screen.uiTop() + 16);
        // The bar keeps to the bottom of the safe area, and its shade reaches the screen's edges.
        DisplayObject* bar = clip->bottom_bar->graphics();
        // The bar shifts by the gap between the safe area's bottom and the design height: with
        // uiBottom at 700 and a baseHeight of 640 it goes 60 down. The shade below reads the bar's
        // y, so it must be placed after this move.
        _layout.moveBy(*bar, 0, screen.uiBottom() - screen.baseHeight);
        screen.cover(*clip->bg->graphics());
        DisplayObject* background = clip->bottom_bg->graphics();
        background->setPosition(screen.left(), bar->y());
        background->setSize(screen.localAppWidth, screen.bottom() - bar->y());
    }

    std::string _localizationName;
    LayoutPlaces _layout;
};

class MissionDefeatPopup : public DefeatPopup {
public:
    // Each link lives in its own allocation, so its address holds while the vector grows. Cards
    // point to links, and _fallbacks uses their addresses as keys.
    explicit MissionDefeatPopup(MissionDefeatPopupMediator* owner) : DefeatPopup(owner) {
        for (const Json& link : core().config->lib().getRule("defeatPopupLinks").items())
            _links.push_back(std::make_unique<HeroUpgradeLink>(link));
    }

    void dispose() override {
        for (const Ref<HeroUpgradeButton>& button : _buttons)
            button->dispose();
        _buttons.clear();
        DefeatPopup::dispose();
    }

private:
    void create() override {
        clip->tf_subheader->setText(translate("UI_DEFEAT_GUI_DESC"));
        showCommunityLinks();
    }

    // After an arena or a boss battle, the secrets of that mode, where the page is open.
    void showCommunityLinks() {
        // The page follows from the result's runtime class. A result that is neither an arena's
        // nor a boss's leaves it null, and the bar is then centered without links.
        const BattleResultValueObject* result = &mediator->battleResult();
        const CommunityPage* page =
            dynamic_cast<const ArenaBattleResultValueObject*>(result)  ? CommunityPage::ARENA_SECRETS_PAGE
            : dynamic_cast<const BossBattleResultValueObject*>(result) ? CommunityPage::OUTLAND_SECRETS_PAGE
                                                                       : nullptr;
        DefeatBottomBar& bar = *clip->bottom_bar;
        ClipLayout* links = bar.layout_links.get();
        _communityLinks = make<LinkPanelController>(*links);
        DisplayObject* button = bar.button_info->graphics();
        if (page && core().community->getAvailable(page)) {
            _communityLinks->setStashParams(stashParams());
            _communityLinks->setPage(page);
            // The row stands in the middle by what the links take rather than the room that the bar keeps for
            // them: the outland's three reached past the screen's right edge, and the arena's two stood right
            // of the middle.
            double right = 0;
            // Finds how far the panels really reach. Panels at x 0 and 112, each 100 wide, give a
            // right edge of 212.
            for (int i = 0; i < links->numChildren(); ++i) {
                const DisplayObject* panel = links->getChildAt(i);
                right = std::max(right, panel->x() + panel->width());
            }
            // Half of the row's unused room goes to the left: a row 300 wide whose panels end at
            // 212 gives a shift of 44. The text, the button and the links all move by it, so the
            // gaps between them stay as they were.
            const double shift = (links->width() - right) / 2;
            for (DisplayObject* part : {static_cast<DisplayObject*>(bar.tf_bottom->graphics()), button,
                                        static_cast<DisplayObject*>(links)})
                part->setX(part->x() + shift);
            return;
        }
        // Without links the line and its button take the middle of the bar to themselves.
        const double shift = (links->x() + links->width() - button->x() - button->width()) / 2;
        for (DisplayObject* part : {static_cast<DisplayObject*>(bar.tf_bottom->graphics()), button})
            part->setX(part->x() + shift);
    }

    // Rebuilds every card from scratch, because the requirements that admit a link and the heroes
    // who could gain may have changed while another window was on top.
    void update() override {
        for (const Ref<HeroUpgradeButton>& button : _buttons)
            button->dispose();
        clip->layout_upgrade->removeChildren();
        _buttons.clear();
        for (const auto& link : _links) {
            // A link without requirements is always shown; one whose requirements are not met gets
            // no card at all.
            if (link->requirements.hasValue() &&
                !core().requirements->isMet(*core().requirements->parse(link->requirements)))
                continue;
            auto button = asset()->create<HeroUpgradeButton>("defeat_upgrade_hero");
            button->link = link.get();
            button->graphics()->setName(concat("upgrade_", link->entry));
            button->tf_label->setText(translate(concat("UI_DEFEAT_UPGRADE_", toUpper(link->entry))));
            if (Ref<DisplayObject> image = picture(link->entry))
                button->image_container->container()->addChild(image);
            button->setSelected(false);
            // The handler takes a raw pointer because a counted reference stored in the button's
            // own signal would make the button hold itself.
            button->signal_click.add(this, [this, raw = button.get()] { onClick(*raw); });
            clip->layout_upgrade->addChild(button->graphics());
            _buttons.push_back(button);
        }
        // Sorting a separate list of pointers leaves the cards on screen in the order of the
        // configuration; only the search for the highlight follows selectOrder.
        std::vector<HeroUpgradeButton*> byOrder;
        for (const Ref<HeroUpgradeButton>& button : _buttons)
            byOrder.push_back(button.get());
        // The sort is stable, so links with an equal selectOrder keep their configured order. With
        // orders 3, 1 and 2, where only the first and third cards have a hero who could gain, the
        // third is highlighted, as 2 comes before 3.
        std::stable_sort(byOrder.begin(), byOrder.end(),
                         [](auto* a, auto* b) { return a->link->selectOrder < b->link->selectOrder; });
        bool highlighted = false;
        for (HeroUpgradeButton* button : byOrder) {
            const IUpgradeHeroChooser* chooser = chooserOf(button->link->type);
            PlayerHeroEntry* hero = chooser ? chooser->chooseSuitable(mediator->heroAttackers()) : nullptr;
            // The random fallback is drawn only when nobody could gain. Such a card names a hero
            // but is never highlighted.
            button->setHeroes(hero, hero ? nullptr : fallbackFor(*button->link));
            if (hero && !highlighted) {
                button->setSelected(true);
                highlighted = true;
            }
        }
    }

    // Tries the hero found when the card was filled, then asks the chooser again in case someone
    // has become suitable since, and only then takes the fallback.
    void onClick(HeroUpgradeButton& button) {
        const IUpgradeHeroChooser* chooser = chooserOf(button.link->type);
        PlayerHeroEntry* hero = button.hero.get();
        if (!hero && chooser)
            hero = chooser->chooseSuitable(mediator->heroAttackers());
        // The attacker drawn at random when the card was filled, as the card names it.
        if (!hero)
            hero = button.fallback.get();
        // With no hero of the player's in the battle there is no upgrade window to open.
        if (!hero)
            return;
        const PopupStashEventParams source = stashClick(button.link->entry);
        // A chooser opens the hero's window on its own tab. A link without one goes to its
        // configured target through the navigator, with the hero's description as the subject.
        if (chooser)
            chooser->openWindow(*hero, *button.link->type, source);
        else
            view().navigator->navigateTo(button.link->target, source, hero->hero());
    }

    /// Drawn once a link, so that a card names the same hero each time the window comes back.
    PlayerHeroEntry* fallbackFor(const HeroUpgradeLink& link) {
        const auto& attackers = mediator->heroAttackers();
        // Indexing creates an empty entry the first time a link is seen, and an empty entry is
        // what triggers the draw. With no attackers it stays empty and the result is null.
        WeakRef<PlayerHeroEntry>& drawn = _fallbacks[&link];
        if (!drawn && !attackers.empty())
            drawn = pickAtRandom(attackers);
        return drawn.get();
    }

    std::vector<std::unique_ptr<HeroUpgradeLink>> _links;
    std::vector<Ref<HeroUpgradeButton>> _buttons;
    Ref<LinkPanelController> _communityLinks;
    std::map<const HeroUpgradeLink*, WeakRef<PlayerHeroEntry>> _fallbacks;
};

class TitanDefeatPopup : public DefeatPopup {
public:
    using DefeatPopup::DefeatPopup;

    void dispose() override {
        // The card exists only after create has run, and the popup may be disposed before that.
        if (_block)
            _block->dispose();
        DefeatPopup::dispose();
    }

private:
    // Unlike the hero cards, this card is made once and refilled by each update, so its click
    // handler is added only here.
    void create() override {
        clip->tf_subheader->setText(translate("UI_DEFEAT_TITANUP_INFO"));
        _block = asset()->create<UpgradeButton>("defeat_upgrade_titan");
        _block->graphics()->setName("upgrade_titan");
        if (Ref<DisplayObject> image = picture("titan"))
            _block->image_container->container()->addChild(image);
        _block->button->setLabel(translate("UI_DEFEAT_WND_WATCH"));
        _block->button_select->setLabel(translate("UI_DEFEAT_TITANUP_BTN"));
        _block->signal_click.add(this, [this] {
            Player& player = GameModel::player();
            // The titan is read at the moment of the tap, so the window that opens belongs to the
            // one the latest update chose. Nothing opens if the player has no entry for it.
            if (PlayerTitanEntry* titan = _titan ? player.titans->getById(_titan->id) : nullptr)
                make<TitanPopupMediator>(player, *titan)->open(stashClick("titan"));
        });
        clip->layout_upgrade->addChild(_block->graphics());
    }

    void update() override {
        const Player& player = GameModel::player();
        _titan = nullptr;
        // The first attacking titan with an available action wins, in the order of the attackers.
        for (const TitanDescription* titan : mediator->titanAttackers())
            if (player.titans->watcher->getTitanWatch(titan).actionAvailable()) {
                _titan = titan;
                break;
            }
        _block->setSelected(_titan);
        // Drawn anew on each update, so the titan named may change when the window comes back,
        // whereas a hero card keeps its drawn hero.
        if (!_titan && !mediator->titanAttackers().empty())
            _titan = pickAtRandom(mediator->titanAttackers());
        _block->tf_titan->setText(_titan ? _titan->name() : std::string());
        _block->portrait->setVisible(_titan);
        if (PlayerTitanEntry* titan = _titan ? player.titans->getById(_titan->id) : nullptr)
            _block->portrait->setData(UnitUtils::createEntryValueObject(*titan));
    }

    Ref<UpgradeButton> _block;
    const TitanDescription* _titan = nullptr;
};

} // namespace

// The choice rests on the flag set in the mediator's constructor, so it is fixed before the window
// opens.
Ref<PopupBase> MissionDefeatPopupMediator::createPopup() {
    if (_isTitans)
        return make<TitanDefeatPopup>(this);
    return make<MissionDefeatPopup>(this);
}

} // namespace velmora
