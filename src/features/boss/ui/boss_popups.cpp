/*
 * Builds the boss windows: the timetable, the list of recommended heroes, the map and the cooldown
 * notice. The popup classes draw what their mediators report and hand clicks back to them, while
 * the mediators read the player's boss data. Choosing a boss in the timetable selects it in the
 * model and opens the map over it. On the map an attack passes the checks for tries and cooldown,
 * then the team gathering, and only then is the command sent. Changes in the model come back as
 * signals, which redraw the open windows.
 */
#include "features/boss/ui/boss_popups.h"

#include "controls/layout.h"
#include "features/offers/ui/boss_chest_sale.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "features/boss/model/boss_commands.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/boss/ui/boss_clips.h"
#include "features/boss/ui/boss_team_gather.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/open_commands.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/requirements/requirements.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/tiles/item_icon.h"
#include "game/ui/tooltips/tooltip.h"
#include "game/ui/view_services.h"
#include "game/ui/widgets/clip_list.h"

#include <algorithm>
#include <array>

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

constexpr const char* ASSET = "dialog_boss.rsx";
constexpr double LOCKED_ALPHA = 0.4;
constexpr double MISSING_HERO_ALPHA = 0.7;
// The limit for the timetable rows and the map. The window of recommended heroes asks for the list
// without it.
constexpr size_t SHOWN_HEROES = 5;

// Shared by the timetable, the hero list and the map. The source tells the hero window which click
// it was opened from.
void openHero(Player& player, const BossRecommendedHeroValueObject& hero,
              const PopupStashEventParams& source) {
    OpenHeroPopUpCommand{.player = player, .hero = hero.hero(), .source = source}.execute();
}

/// 1 for Monday to 7 for Sunday, of the game day now running. The day starts at the player's midnight, so its
/// noon falls on the same date in UTC for every time zone of the world.
int gameWeekDay() {
    constexpr int64_t DAY = GameTimer::ONE_DAY;
    const int64_t noon = GameTimer::instance().getPreviousRelativeMidnight(serverNow()) + DAY / 2;
    constexpr int THURSDAY = 3; // 1 January 1970, counted from Monday as 0
    // Integer division drops the time of day and leaves whole days since 1970. Day 0 gives (0 + 3)
    // % 7 + 1 = 4, a Thursday, and day 4 gives 7 % 7 + 1 = 1, a Monday.
    return static_cast<int>((noon / DAY + THURSDAY) % 7) + 1;
}

/// "2/3".
std::string triesText(const PlayerRefillableEntry* tries) {
    // A missing refillable reads as "0/0", so callers may pass null.
    return tries ? concat(tries->value(), "/", tries->maxValue()) : "0/0";
}

/// A row of portraits, those the player lacks paler and without their check mark.
void showPortraits(const std::vector<Ref<MiniHeroPortraitClipWithCheck>>& portraits,
                   const BossRecommendedHeroes& heroes) {
    // The loop goes over the slots and not the heroes: heroes beyond the last slot are not shown,
    // and slots beyond the last hero are given null.
    for (size_t n = 0; n < portraits.size(); ++n) {
        MiniHeroPortraitClipWithCheck& portrait = *portraits[n];
        portrait.setData(n < heroes.size() ? heroes[n] : nullptr);
        // Without this the lines below would read past the end of the hero list.
        if (n >= heroes.size())
            continue;
        portrait.graphics()->setAlpha(heroes[n]->owned() ? 1 : MISSING_HERO_ALPHA);
        portrait.setChecked(heroes[n]->owned());
    }
}

// The cast is valid only for portraits filled by showPortraits, which hands them
// BossRecommendedHeroValueObject instances. A portrait given another kind of unit must not use it.
const BossRecommendedHeroValueObject& recommendedOf(UnitEntryValueObject& unit) {
    return static_cast<const BossRecommendedHeroValueObject&>(unit);
}

// The timetable

class BossTimetableClipListItem : public ClipListItem<Ref<BossTimetablePopupValueObjectBase>> {
public:
    // Also the prefix of the names under which the rows' start buttons are linked.
    static constexpr const char* ITEM_NAME = "bossTimetableClipListItem";

    Child<BossMapScreenBossClipBase> boss_info{this, "boss_info"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_days{this, "tf_days"};
    Child<ClipLabel> tf_description{this, "tf_description"};
    Children<MiniHeroPortraitClipWithCheck> hero{this, "hero"};
    Child<ClipLabel> tf_label_recommended{this, "tf_label_recommended"};
    Child<ClipButton> button_recommended{this, "button_recommended"};
    Child<ClipButtonLabeled> button_start{this, "button_start"};
    Child<ClipLabel> tf_requirements{this, "tf_requirements"};
    Child<ClipLabel> tf_next_day{this, "tf_next_day"};
    Child<GuiClipContainer> marker_icon{this, "marker_icon"};
    Child<InventoryItemIcon> image_coin{this, "image_coin"};

    // Fills the row and connects it to the model. The timetable does not rebuild its rows when the
    // day turns: a row listens for the change and adjusts its own button, marker and level.
    void setData(const Ref<BossTimetablePopupValueObjectBase>& panel) override {
        _panel = panel;
        const BossTypeDescription& boss = panel->boss();
        // The id makes the name differ from row to row: boss 3 gets "bossTimetableClipListItem3".
        view().graphicsLinker->link(concat(ITEM_NAME, boss.id), button_start->graphics());
        tf_name->setText(panel->name());
        tf_days->setText(panel->dayName());
        tf_description->setText(panel->description());
        showPortraits(hero, panel->heroes());
        // The handler reads _panel at the moment of the click, so it acts for the panel the row
        // holds then.
        for (const Ref<MiniHeroPortraitClipWithCheck>& portrait : hero)
            portrait->signal_clickData.add(
                this, [this](UnitEntryValueObject& unit) { _panel->action_hero(recommendedOf(unit)); });
        tf_label_recommended->setText(translate("UI_DIALOG_BOSS_RECOMMENDED_HEROES_TITLE"));
        TooltipHelper::setTooltip(button_recommended->graphics(),
                                  TooltipVO::text(translate("UI_DIALOG_BOSS_RECOMMENDED_TOOLTIP")));
        button_recommended->signal_click.add(this, [this] { _panel->action_recommended(); });
        // The row only reports the choice. The popup passes it to the mediator, which selects the
        // boss and opens the map.
        button_start->initialize(translate("UI_DIALOG_BOSS_CHOOSE"),
                                 {this, [this] { signal_select.dispatch(_panel); }});
        if (const CoinDescription* coin = DataStorage::coin().getById(boss.coinId))
            image_coin->setItemDescription(*coin);
        // The text is prepared here but stays hidden; lockUntilMet shows it when the requirements
        // are not met.
        tf_requirements->setVisible(false);
        if (boss.requiredLevel() > 0)
            tf_requirements->setText(
                translateArgs("UI_MECHANIC_NAVIGATOR_TEAM_LEVEL_REQUIRED", boss.requiredLevel()));
        // The button and the next-day text are set here as if the row were open, and lockUntilMet
        // then hides them if it is not.
        showToday();
        lockUntilMet(boss);
        // The day's turn brings other bosses while the window is open.
        GameModel::player().boss->update.removeAll(this);
        // The removal just before keeps a row that is filled a second time from being called twice
        // for one update.
        GameModel::player().boss->update.add(this, &BossTimetableClipListItem::showToday);
    }

    // The player's data and its entries live longer than the row, so the row has to take its
    // handlers off them, or a later update would call into a row that is gone.
    void dispose() override {
        GameModel::player().boss->update.removeAll(this);
        watchEntry(nullptr);
        if (_marker)
            _marker->dispose();
        _requirements.destroy();
        TooltipHelper::removeTooltip(button_recommended->graphics());
        ClipListItem::dispose();
    }

private:
    /// The start button and the chest marker are for today's bosses alone; the others say when they come.
    void showToday() {
        // The lock is checked here too, because an update may arrive while the row is still locked
        // and must not bring the button back.
        button_start->graphics()->setVisible(_panel->isAvailableToday() && !_locked);
        showNextDay();
        // The old marker watches the entry it was made for, so it is disposed of and built anew
        // for the current one.
        if (_marker)
            _marker->dispose();
        _marker = nullptr;
        // Null when the boss is not on offer today. The row then stops watching its old entry and
        // stays without a marker.
        PlayerBossEntry* entry = GameModel::player().boss->getBoss(_panel->boss());
        watchEntry(entry);
        // Redrawn at once, since the level may have changed while the entry was not being watched.
        showLevel();
        if (entry) {
            _marker = make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(marker_icon->container()));
            _marker->addController(make<BossChestNotifyIconController>(GameModel::player(), *entry));
        }
    }

    /// In the start button's place, where the requirements do not stand.
    void showNextDay() {
        tf_next_day->setText(_panel->nextDayText());
        // The text is empty for a boss on offer today and for one without days, so the label and
        // the start button are not shown together.
        tf_next_day->setVisible(!_locked && !tf_next_day->text().empty());
    }

    // The panel works out the level on each call, so calling this again is enough to show a raised
    // one.
    void showLevel() { boss_info->setData(_panel->boss(), std::to_string(_panel->bossLevel())); }

    /// Today's entry of the boss, whose level a won battle raises.
    void watchEntry(PlayerBossEntry* entry) {
        // The old entry is released before the new one is stored, so the row listens to one entry
        // at most. Passing null only releases.
        if (_entry)
            _entry->signal_update.removeAll(this);
        _entry = entry;
        if (entry)
            entry->signal_update.add(this, &BossTimetableClipListItem::showLevel);
    }

    // Does nothing for a boss without requirements or with requirements already met. Otherwise the
    // row is dimmed and unlock() puts everything back later.
    void lockUntilMet(const BossTypeDescription& boss) {
        const Requirements* requirements = boss.requirements();
        if (!requirements || core().requirements->isMet(*requirements))
            return;
        // Remembered beyond this call, because showToday and showNextDay run again on later
        // updates and have to respect the lock.
        _locked = true;
        tf_requirements->setVisible(true);
        tf_next_day->setVisible(false);
        button_start->graphics()->setVisible(false);
        // This covers the whole row, so the portraits and the button for recommended heroes do not
        // react either while it is locked.
        graphics()->setTouchable(false);
        graphics()->setAlpha(LOCKED_ALPHA);
        _requirements = Expectant();
        core().requirements->subscrube(*requirements).isReady(this, &BossTimetableClipListItem::unlock);
    }

    // Called when the subscribed requirements are met, possibly long after the row was filled, so
    // availability is asked for again and not remembered.
    void unlock() {
        // Has to come first, as showNextDay reads the flag and would otherwise keep the text
        // hidden.
        _locked = false;
        tf_requirements->setVisible(false);
        showNextDay();
        button_start->graphics()->setVisible(_panel->isAvailableToday());
        graphics()->setTouchable(true);
        graphics()->setAlpha(1);
    }

    Ref<BossTimetablePopupValueObjectBase> _panel;
    // A weak reference: the row watches the entry but does not own it.
    WeakRef<PlayerBossEntry> _entry;
    Ref<NotifyIconComponent> _marker;
    Expectant _requirements;
    bool _locked = false;
};

class BossTimetablePopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_tries{this, "tf_tries"};
    Child<ClipLabel> tf_tries_label{this, "tf_tries_label"};
    Child<ClipList<BossTimetableClipListItem>> list{
        this, "list", make<ClipList<BossTimetableClipListItem>>(make<List>(Layout::horizontal(16)))};
    // Takes the item provider from list, and members are initialised in the order of their
    // declaration, so it must stay below it.
    Child<ClipDataProvider> list_item{this, "list_item", list->itemClipProvider};
};

class BossTimetablePopup : public AssetPopup<BossTimetablePopupClip, BossTimetablePopupMediator> {
public:
    static constexpr const char* WINDOW_NAME = "bossTimetable";

    explicit BossTimetablePopup(BossTimetablePopupMediator* owner)
        : AssetPopup(owner, ASSET, "dialog_boss_timetable", WINDOW_NAME) {}

private:
    // The handlers are connected before the first fill, and the rows must exist before the sale
    // controller starts, because it works on their start buttons.
    void build() override {
        clip->setTitle(translate("UI_DIALOG_BOSS_TITLE"));
        clip->tf_tries_label->setText(translate("UI_DIALOG_BOSS_BOSSES_LEFT"));
        // Without a refillable there is nothing to listen to, and updateTries shows "0/0".
        if (PlayerRefillableEntry* tries = mediator->tries())
            tries->signal_update.add(this, &BossTimetablePopup::updateTries);
        updateTries();
        clip->list->signal_itemSelected.add(this,
                                            [this](const Ref<BossTimetablePopupValueObjectBase>& panel) {
                                                mediator->action_select(panel->boss());
                                            });
        clip->list->setItems(mediator->listDataProvider());
        // A boss chest sale's badge on every boss's start button, once the rows are made.
        clip->list->list->validate();
        _sale->init(WINDOW_NAME);
        _sale->start(nullptr);
    }

    // The sale controller goes first, while the popup's clip that it decorates has not yet been
    // torn down by the base class.
    void dispose() override {
        _sale->dispose();
        AssetPopup::dispose();
    }

    void updateTries() { clip->tf_tries->setText(triesText(mediator->tries())); }

    Ref<OfferCostReplaceBossChestAddGraphicsBossTimeTableController> _sale =
        make<OfferCostReplaceBossChestAddGraphicsBossTimeTableController>();
};

// The recommended heroes

class BossRecommendedHeroRenderer : public ClipListItem<Ref<BossRecommendedHeroValueObject>> {
public:
    Child<MiniHeroPortraitClipWithCheck> portrait{this, "portrait"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_state{this, "tf_state"};

    // One card of the hero list. It goes through showPortraits with a single slot, so ownership
    // looks the same here as in the timetable and on the map.
    void setData(const Ref<BossRecommendedHeroValueObject>& hero) override {
        _hero = hero;
        showPortraits({portrait}, {hero});
        tf_name->setText(hero->hero()->name());
        // Ownership is checked first, so an owned hero shows no fragment count. A hero not owned
        // shows the count if it is above zero, say 12, and otherwise the text for a hero the
        // player lacks.
        tf_state->setText(hero->owned() ? translate("UI_DIALOG_BOSS_HERO_OWNED")
                          : hero->fragments()
                              ? translateArgs("UI_DIALOG_BOSS_HERO_FRAGMENTS", hero->fragments())
                              : translate("UI_DIALOG_BOSS_NO_HERO"));
        // A click on the portrait selects the hero of this card; the popup then asks the mediator
        // to open it.
        portrait->signal_clickData.add(this,
                                       [this](UnitEntryValueObject&) { signal_select.dispatch(_hero); });
    }

private:
    Ref<BossRecommendedHeroValueObject> _hero;
};

class BossRecommendedHeroesListPopupClip : public PopupClipBase {
public:
    Child<BossMapScreenBossClipBase> boss_info{this, "boss_info"};
    Child<ClipLabel> tf_text{this, "tf_text"};
    Child<ClipLabel> tf_types{this, "tf_types"};
    // The scroll bar and both gradients are passed to the list's constructor below, so they must
    // be declared before it.
    Child<GameScrollBar> scroll_slider_container{this, "scroll_slider_container"};
    Child<ClipSpriteUntouchable> gradient_top{this, "gradient_top"};
    Child<ClipSpriteUntouchable> gradient_bottom{this, "gradient_bottom"};
    // The cards stand in the middle of their inset, off its edges, and a short last row in the middle too.
    Child<ClipListWithFades<BossRecommendedHeroRenderer>> list{
        this, "list",
        make<ClipListWithFades<BossRecommendedHeroRenderer>>(Layout::tiledRows(8)
                                                                 .aligned(HAlign::Center)
                                                                 .padded({.top = 8, .bottom = 8})
                                                                 .withShortLineCentred(),
                                                             scroll_slider_container, gradient_top,
                                                             gradient_bottom)};
    // Reads the provider of list and so has to follow it. The clip is called "hero_item" in the
    // asset, unlike the member.
    Child<ClipDataProvider> list_item{this, "hero_item", list->itemClipProvider};
};

// Draws its contents once. The level and the heroes are those the mediator was made with, and
// nothing here listens for later changes.
class BossRecommendedHeroesListPopup
    : public AssetPopup<BossRecommendedHeroesListPopupClip, BossRecommendedHeroesListPopupMediator>,
      public IEscClosable {
public:
    explicit BossRecommendedHeroesListPopup(BossRecommendedHeroesListPopupMediator* owner)
        : AssetPopup(owner, ASSET, "dialog_boss_recommended_heroes", "bossRecommendedHeroes") {}

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_BOSS_RECOMMENDED_HEROES_TITLE"));
        clip->boss_info->setData(mediator->boss(), std::to_string(mediator->bossLevel()));
        clip->tf_text->setText(mediator->boss().recommendedHeroesText());
        clip->tf_types->setText(
            translateArgs("UI_DIALOG_BOSS_RECOMMENDED_TYPES_LIST", join(mediator->heroTypes(), ", ")));
        clip->list->signal_itemSelected.add(
            this, [this](const Ref<BossRecommendedHeroValueObject>& hero) { mediator->action_hero(*hero); });
        clip->list->setItems(mediator->heroes());
    }
};

// The map

class BossMapEntryClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> done{this, "done"};
    Child<ClipSprite> current{this, "current"};
    Child<ClipSprite> ahead{this, "ahead"};
    Child<ClipLabel> tf_number{this, "tf_number"};

    // Exactly one of the three pictures is visible for any number. With 3 reached, places 1 and 2
    // are done, 3 is current and 4 onwards lie ahead.
    void show(int number, int reached) {
        tf_number->setText(std::to_string(number));
        done->graphics()->setVisible(number < reached);
        current->graphics()->setVisible(number == reached);
        ahead->graphics()->setVisible(number > reached);
    }
};

// The map's bar at the foot of the screen: the day's tries and the buttons.
class BossMapBottomBar : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_tries_label{this, "tf_tries_label"};
    Child<ClipLabel> tf_tries{this, "tf_tries"};
    Child<ClipButton> button_buy_tries{this, "button_buy_tries"};
    Child<ClipLabel> tf_cooldown{this, "tf_cooldown"};
    Child<ClipButtonLabeled> button_attack{this, "button_attack"};
    Child<ClipButtonLabeled> button_chests{this, "button_chests"};
    Child<ClipButtonLabeled> button_skip_chests{this, "button_skip_chests"};
    Child<ClipButtonLabeled> button_change{this, "button_change"};
};

class BossMapScreenClip : public PopupClipBase {
public:
    Child<GuiClipScale3Image> ribbon_image{this, "ribbon_image"};
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_location{this, "tf_location"};
    Child<BossMapScreenBossClipBase> boss_info{this, "boss_info"};
    Children<BossMapEntryClip> entry{this, "entry"};
    Children<ClipLabel> tf_stage{this, "tf_stage"};
    Child<ClipLabel> tf_label_recommended{this, "tf_label_recommended"};
    Children<MiniHeroPortraitClipWithCheck> hero{this, "hero"};
    Child<BossMapBottomBar> bottom_bar{this, "bottom_bar"};
    Child<GuiClipImage> bottom_shade{this, "bottom_shade"};
};

// The map of the selected boss. It keeps no state of the boss itself: update() reads everything
// from the mediator again, so one signal serves for changes of the boss, the tries and the chests.
class BossMapScreen : public AssetPopup<BossMapScreenClip, BossMapScreenMediator> {
public:
    explicit BossMapScreen(BossMapScreenMediator* owner)
        : AssetPopup(owner, ASSET, "dialog_boss_map", "bossMap") {}

    /// The team's gathering and the others opened here stand on the boss's lands, not on the town.
    Texture* backdrop() const override { return backdropFrom(asset(), "boss_back_picture"); }
    /// Once built: its lands are opaque, and every resize spreads them over the screen again at once.
    bool hidesStage() const override { return clip && coversScreen(*this, *clip->bg->graphics()); }

private:
    void build() override {
        placeOnScreen();
        BossMapBottomBar& bar = *clip->bottom_bar;
        bar.tf_tries_label->setText(translate("UI_DIALOG_BOSS_BOSSES_LEFT"));
        clip->tf_label_recommended->setText(translate("UI_DIALOG_BOSS_RECOMMENDED_HEROES_TITLE"));
        // The index starts at 0 and the stages at 1, hence n + 1.
        for (size_t n = 0; n < clip->tf_stage.size(); ++n)
            clip->tf_stage[n]->setText(translateArgs("UI_DIALOG_BOSS_MAP_STAGE", n + 1));
        bar.button_buy_tries->signal_click.add(mediator.get(), &BossMapScreenMediator::action_buyTries);
        bar.button_attack->initialize(translate("UI_DIALOG_BOSS_ATTACK"),
                                      {mediator.get(), &BossMapScreenMediator::action_attack});
        bar.button_chests->initialize(translate("UI_DIALOG_BOSS_CHESTS"),
                                      {mediator.get(), &BossMapScreenMediator::action_chests});
        bar.button_skip_chests->initialize(translate("UI_DIALOG_BOSS_SKIP_CHESTS"),
                                           {mediator.get(), &BossMapScreenMediator::action_skipChests});
        bar.button_change->initialize(translate("UI_DIALOG_BOSS_CHANGE"),
                                      {mediator.get(), &BossMapScreenMediator::action_changeBoss});
        for (const Ref<MiniHeroPortraitClipWithCheck>& portrait : clip->hero)
            portrait->signal_clickData.add(
                this, [this](UnitEntryValueObject& unit) { mediator->action_hero(recommendedOf(unit)); });
        // The mediator gathers the signals of the model into this one. Only the countdown needs a
        // source of its own, the timer below.
        mediator->signal_update.add(this, &BossMapScreen::update);
        GameTimer::instance().oneSecTimer.add(this, &BossMapScreen::updateCooldown);
        // The signals report later changes only, so the first picture has to be drawn here.
        update();
    }

    // Called from build() and again when the screen changes size, so it must set places that hold
    // for the current screen and not rely on the first call.
    void placeOnScreen() override {
        const FullScreenPopupParams screen = takeFullScreen();
        screen.cover(*clip->bg->graphics());
        clip->button_close->graphics()->setPosition(screen.closeButtonPosition());
        // The boss's name and land keep to the top of the safe area, as the titles of the other maps do.
        const std::array<DisplayObject*, 3> title{clip->ribbon_image->graphics(), clip->tf_header->graphics(),
                                                  clip->tf_location->graphics()};
        for (DisplayObject* part : title)
            _layout.moveBy(*part, 0, screen.uiTop());
        // The bar keeps to the foot of the safe area, and its shade reaches the screen's edges and foot.
        DisplayObject* bar = clip->bottom_bar->graphics();
        // Shifts the bar by the distance between the foot of the safe area and that of the base
        // layout: with a base height of 640 and a safe foot at 700 it moves down 60, and with a
        // safe foot at 620 it moves up 20.
        _layout.moveBy(*bar, 0, screen.uiBottom() - screen.baseHeight);
        DisplayObject* shade = clip->bottom_shade->graphics();
        // Must follow the bar's move, since the shade starts at the bar's new top edge.
        shade->setPosition(screen.left(), bar->y());
        // The height runs from the bar to the true foot of the screen, not of the safe area: a
        // foot at 720 and a bar at 600 give 120.
        shade->setSize(screen.localAppWidth, screen.bottom() - bar->y());
    }

    void update() {
        const PlayerBossEntry* boss = mediator->boss();
        // The selection can become null when the day turns and several other bosses are offered.
        // The last picture then stays as it is.
        if (!boss || !boss->type())
            return;
        const BossTypeDescription& type = *boss->type();
        clip->tf_header->setText(type.name());
        clip->tf_location->setText(type.locationName());
        clip->boss_info->setData(type, std::to_string(mediator->bossLevel()));
        // Places are numbered from 1, as the boss's map ids are.
        for (size_t n = 0; n < clip->entry.size(); ++n)
            clip->entry[n]->show(static_cast<int>(n) + 1, mediator->mapEntry());
        clip->bottom_bar->tf_tries->setText(concat(mediator->tries(), "/", mediator->maxTries()));
        showPortraits(clip->hero, mediator->recommendedHeroes());
        // Opening and skipping are two answers to the same offer, so both buttons appear and
        // disappear together.
        const bool chests = mediator->chestsOffered();
        clip->bottom_bar->button_chests->graphics()->setVisible(chests);
        clip->bottom_bar->button_skip_chests->graphics()->setVisible(chests);
        clip->bottom_bar->button_change->graphics()->setVisible(mediator->canChangeBoss());
        // Refreshed here as well, so that a change of the refillable shows without waiting for the
        // next tick.
        updateCooldown();
    }

    void updateCooldown() {
        // The timer calls this on its own schedule, whether or not there is a clip to write to.
        if (!clip)
            return;
        // Zero also stands for "no cooldown", which hides the label.
        const int left = mediator->cooldownLeft();
        clip->bottom_bar->tf_cooldown->setVisible(left > 0);
        clip->bottom_bar->tf_cooldown->setText(
            translateArgs("UI_DIALOG_BOSS_COOLDOWN", TimeFormatter::toMS2(left)));
    }

    LayoutPlaces _layout;
};

// The cooldown

class BossCooldownPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_text{this, "tf_text"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

// Shows the remaining wait and closes itself when it is over. It offers no purchase, only an OK
// button.
class BossCooldownPopup : public ThemePopup<BossCooldownPopupClip, CooldownRefillPopupMediator>,
                          public IEscClosable {
public:
    explicit BossCooldownPopup(CooldownRefillPopupMediator* owner)
        : ThemePopup(owner, "popup_boss_cooldown", owner->name()) {}

private:
    void build() override {
        clip->setTitle(translate("UI_REFILL_BOSS_COOLDOWN_TITLE"));
        clip->tf_text->setText(translate("UI_REFILL_BOSS_COOLDOWN_TEXT"));
        clip->button_ok->initialize(translate("UI_COMMON_OK"), {this, &PopupBase::close});
        GameTimer::instance().oneSecTimer.add(this, &BossCooldownPopup::update);
        // Fills in the time right away; the first tick may be up to a second off.
        update();
    }

    void update() {
        const int left = mediator->entry().refillTimeLeft();
        // Both conditions are needed. When the time is up but the value is still 0, the notice
        // stays open at zero until the refill has been counted.
        if (left <= 0 && mediator->entry().value() > 0)
            return close();
        clip->tf_timer->setText(TimeFormatter::toMS2(left));
    }
};

// Returns a reference, so the player must have a refillable under this ident. The refill mediators
// need it while their base class is being constructed.
PlayerRefillableEntry& refillable(std::string_view ident) {
    return *GameModel::player().refillable->getByIdent(ident);
}

} // namespace

// Value objects

BossRecommendedHeroes recommendedHeroesOf(const Player& player, const BossDescription& boss, size_t limit) {
    // Makes new value objects on every call, so each result reflects the player's heroes and
    // fragments at that moment.
    BossRecommendedHeroes heroes;
    for (const HeroDescription* hero : boss.recommendedHeroes)
        heroes.push_back(make<BossRecommendedHeroValueObject>(hero, player.heroes->getById(hero->id)));
    // A stable sort, so heroes equal in everything that is compared keep the order in which the
    // boss lists them.
    std::ranges::stable_sort(heroes, [](const auto& a, const auto& b) {
        return BossRecommendedHeroValueObject::sort_byFragments(a.get(), b.get());
    });
    // Cut only after sorting, so the best candidates remain: of eight heroes with a limit of 5,
    // the last three in the sorted order are dropped.
    if (heroes.size() > limit)
        heroes.resize(limit);
    return heroes;
}

// The fragments are counted once, here. An object made earlier does not notice fragments gained
// since.
BossRecommendedHeroValueObject::BossRecommendedHeroValueObject(const HeroDescription* hero,
                                                               PlayerHeroEntry* entry)
    : HeroEntryValueObject(hero, entry), _fragments(GameModel::player().inventory->getFragmentCount(hero)) {}

// Owned heroes come first, then more fragments, then greater power. An owned hero with 0 fragments
// stands before a missing one with 80, and that one before a missing one with 30. Two heroes equal
// in all three yield false both ways, as sorting requires.
bool BossRecommendedHeroValueObject::sort_byFragments(const BossRecommendedHeroValueObject* a,
                                                      const BossRecommendedHeroValueObject* b) {
    if (a->owned() != b->owned())
        return a->owned();
    if (a->fragments() != b->fragments())
        return a->fragments() > b->fragments();
    return a->getPower() > b->getPower();
}

BossTimetablePopupValueObjectBase::BossTimetablePopupValueObjectBase(Player& player,
                                                                     const BossTypeDescription& boss,
                                                                     std::vector<int> days)
    : _player(player), _boss(boss), _days(std::move(days)) {
    // The heroes are chosen once, when the row's data is made, whereas the level and the
    // availability are asked of the player on every call.
    _heroes = recommendedHeroesOf(player, boss, SHOWN_HEROES);
}

// Read when asked, since a won battle makes the boss grow while the timetable stands under its map.
int BossTimetablePopupValueObjectBase::bossLevel() const {
    // The level is raised to at least 1, so a boss not yet fought shows its first level. If the
    // boss has no data for the level, the result is 0.
    const BossLevelDescription* level = _boss.getBossEntry(std::max(_player.boss->getLevelByBoss(_boss), 1));
    return level ? level->level : 0;
}

std::string BossTimetablePopupValueObjectBase::name() const {
    return _boss.name();
}

std::string BossTimetablePopupValueObjectBase::description() const {
    std::string text = _boss.description();
    // Only the first blank line is replaced: "A", "B" and "C" parted by blank lines become "A. B",
    // with the gap before "C" kept.
    if (const size_t blank = text.find("\n\n"); blank != std::string::npos)
        text.replace(blank, 2, ". ");
    return text;
}

std::string BossTimetablePopupValueObjectBase::dayName() const {
    // One day to a line. Days 1 and 4 give the texts of DAY_OF_WEEK_1 and DAY_OF_WEEK_4.
    return join(mapped(_days, [](int day) { return translate(concat("DAY_OF_WEEK_", day)); }), "\n");
}

bool BossTimetablePopupValueObjectBase::isAvailableToday() const {
    return _player.boss->isBossAvailableToday(_boss);
}

std::string BossTimetablePopupValueObjectBase::nextDayText() const {
    // An empty text tells the row to hide the label. The check for days is also needed below,
    // where the smallest element is read without a further test.
    if (isAvailableToday() || _days.empty())
        return {};
    const int today = gameWeekDay();
    // Gives 1 for tomorrow up to 7 for the same weekday next week. On day 6, day 7 gives 7 % 7 + 1
    // = 1, day 1 gives 1 % 7 + 1 = 2 and day 6 gives 7. Adding 6 keeps the left side of % from
    // going negative, as the smallest difference is 1 - 7 = -6.
    const auto daysUntil = [today](int day) { return (day - today + 6) % 7 + 1; };
    // Picks the day with the shortest wait and not the lowest number: on day 5, days 2 and 6 give
    // 4 and 1, so 6 is chosen.
    const int next = *std::ranges::min_element(_days, {}, daysUntil);
    if (daysUntil(next) == 1)
        return translate("UI_DIALOG_BOSS_NEXT_TOMORROW");
    return translateArgs("UI_DIALOG_BOSS_NEXT_DAY", translate(concat("DAY_OF_WEEK_", next)));
}

bool BossTimetablePopupValueObjectBase::isSelected() const {
    const PlayerBossEntry* current = _player.boss->currentBoss().value();
    // The types are compared by address, and having no selection counts as not selected.
    return current && current->type() == &_boss;
}

const std::string& BossTimetablePopupValueObjectBase::iconAssetTexture() const {
    return _boss.iconAssetTexture;
}

void BossTimetablePopupValueObjectBase::action_hero(const BossRecommendedHeroValueObject& hero) const {
    openHero(_player, hero, Stash::click("boss_hero", {}));
}

void BossTimetablePopupValueObjectBase::action_recommended() const {
    // The level is read at the click and handed over, so the list window shows the one valid at
    // that moment.
    make<BossRecommendedHeroesListPopupMediator>(_player, _boss, bossLevel())->open();
}

// The timetable

BossTimetablePopupMediator::BossTimetablePopupMediator(Player& player) : PopupMediator(player) {
    // A local copy, so that sorting leaves the storage's own list in its order.
    std::vector<const BossTypeDescription*> bosses = DataStorage::boss().getAllTypesList();
    std::ranges::stable_sort(bosses, BossTypeDescription::sort_byRequiredLevel);
    for (const BossTypeDescription* boss : bosses)
        if (!boss->day.empty())
            _list.push_back(make<BossTimetablePopupValueObjectBase>(player, *boss, boss->day));
}

void BossTimetablePopupMediator::navigate(const PopupStashEventParams& source) {
    make<BossTimetablePopupMediator>(GameModel::player())->open(source);
}

// Goes through the navigator by mechanic and does not open the popup itself, and passes on where
// the request came from.
NavigateExecutor BossTimetablePopupMediator::getExecutor() {
    return [](const Navigation& request) {
        gameNavigator().navigateToMechanic(MechanicStorage::BOSS, request.source);
    };
}

PlayerRefillableEntry* BossTimetablePopupMediator::tries() const {
    return player.boss->tries();
}

Ref<PopupBase> BossTimetablePopupMediator::createPopup() {
    return make<BossTimetablePopup>(this);
}

// Lets go of the rows' data before the base class finishes closing.
void BossTimetablePopupMediator::dispose() {
    _list.clear();
    PopupMediator::dispose();
}

void BossTimetablePopupMediator::action_select(const BossTypeDescription& boss) {
    // Must come before the map's mediator is made, because its constructor starts listening to the
    // boss that is current at that time.
    player.boss->action_selectBoss(boss);
    make<BossMapScreenMediator>(player)->open(stashClick(concat("choose_", boss.id)));
}

// The recommended heroes

BossRecommendedHeroesListPopupMediator::BossRecommendedHeroesListPopupMediator(Player& player,
                                                                               const BossDescription& boss,
                                                                               int bossLevel)
    : PopupMediator(player), _boss(boss), _bossLevel(bossLevel), _heroes(recommendedHeroesOf(player, boss)) {}

std::vector<std::string> BossRecommendedHeroesListPopupMediator::heroTypes() const {
    return _boss.recommendedHeroesTypeNames();
}

Ref<PopupBase> BossRecommendedHeroesListPopupMediator::createPopup() {
    return make<BossRecommendedHeroesListPopup>(this);
}

void BossRecommendedHeroesListPopupMediator::action_hero(const BossRecommendedHeroValueObject& hero) const {
    openHero(player, hero, stashClick("hero"));
}

// The map

BossMapScreenMediator::BossMapScreenMediator(Player& player) : PopupMediator(player) {
    // When another boss is selected, the listeners move to the new entry before the redraw, so its
    // later changes are heard as well.
    player.boss->currentBoss().signal_update.add(this, [this] {
        listen(boss());
        onUpdate();
    });
    player.boss->update.add(this, &BossMapScreenMediator::onUpdate);
    // Either refillable may be missing, in which case it is simply not watched.
    for (PlayerRefillableEntry* entry : {player.boss->tries(), player.boss->cooldown()})
        if (entry)
            entry->signal_update.add(this, &BossMapScreenMediator::onUpdate);
    // The signal above reports only later selections, so the boss already selected is attached
    // here.
    listen(boss());
}

// Moves the handlers from the previously watched entry to the given one. Entries live on in the
// player's data, so without the removal a boss left behind would go on redrawing the map. Null
// only detaches.
void BossMapScreenMediator::listen(PlayerBossEntry* entry) {
    if (PlayerBossEntry* old = _listened.get()) {
        old->signal_update.removeAll(this);
        old->chestsAreSkipped().signal_update.removeAll(this);
    }
    _listened = entry;
    if (entry) {
        entry->signal_update.add(this, &BossMapScreenMediator::onUpdate);
        // Skipping the chests changes only this property and does not fire the entry's own signal,
        // so it is watched separately.
        entry->chestsAreSkipped().signal_update.add(this, &BossMapScreenMediator::onUpdate);
    }
}

PlayerBossEntry* BossMapScreenMediator::boss() const {
    return player.boss->currentBoss().value();
}

// Zero when no boss is selected or the entry has no level data.
int BossMapScreenMediator::bossLevel() const {
    const PlayerBossEntry* entry = boss();
    return entry && entry->level() ? entry->level()->level : 0;
}

int BossMapScreenMediator::mapEntry() const {
    const PlayerBossEntry* entry = boss();
    // Map id 0 counts as the first place, so the map has a current place even before any progress.
    return entry ? std::max(entry->bossMapId().value(), 1) : 1;
}

int BossMapScreenMediator::tries() const {
    const PlayerRefillableEntry* entry = player.boss->tries();
    return entry ? entry->value() : 0;
}

int BossMapScreenMediator::maxTries() const {
    const PlayerRefillableEntry* entry = player.boss->tries();
    return entry ? entry->maxValue() : 0;
}

int BossMapScreenMediator::cooldownLeft() const {
    const PlayerRefillableEntry* entry = player.boss->cooldown();
    // The wait matters only while the value is 0. With a value of 1 the result is 0, even if the
    // refillable still reports time left.
    return entry && entry->value() == 0 ? entry->refillTimeLeft() : 0;
}

bool BossMapScreenMediator::chestsOffered() const {
    const PlayerBossEntry* entry = boss();
    // The chests need a map to belong to, leave to be opened, and a player who has not skipped
    // them. If any of these fails, both chest buttons are hidden.
    return entry && entry->chestMapId().value() > 0 && entry->mayOpenChest() &&
           !entry->chestsAreSkipped().value();
}

bool BossMapScreenMediator::canChangeBoss() const {
    return player.boss->canChangeBoss().value();
}

BossRecommendedHeroes BossMapScreenMediator::recommendedHeroes() const {
    const PlayerBossEntry* entry = boss();
    if (!entry || !entry->type())
        return {};
    // Worked out anew for each redraw, so a hero gained in the meantime moves up in the row.
    return recommendedHeroesOf(player, *entry->type(), SHOWN_HEROES);
}

Ref<PopupBase> BossMapScreenMediator::createPopup() {
    return make<BossMapScreen>(this);
}

Ref<ResourcePanelValueObjectGroup> BossMapScreenMediator::resourcePanelList() {
    Ref<ResourcePanelValueObjectGroup> panels = resourcePanels({Panel::Starmoney});
    // The boss's own coin joins the panel only when a boss with a known type is selected, since
    // the coin's id comes from the type.
    if (const PlayerBossEntry* entry = boss(); entry && entry->type())
        panels->require_item(DataStorage::coin().getById(entry->type()->coinId));
    return panels;
}

void BossMapScreenMediator::dispose() {
    // Takes the handlers off the entry, which outlives this mediator. Clearing the signal
    // afterwards cuts off whoever still listens to the mediator.
    listen(nullptr);
    signal_update.clear();
    PopupMediator::dispose();
}

// Goes through the checks in a fixed order: a boss with type and level, then tries, then the
// cooldown. The first one to fail decides what opens, so with no tries left the player is led to
// buying them even if the cooldown is running too.
void BossMapScreenMediator::action_attack() {
    PlayerBossEntry* entry = boss();
    if (!entry || !entry->type() || !entry->level())
        return;
    if (tries() <= 0)
        return action_buyTries();
    if (cooldownLeft() > 0) {
        // The cooldown entry exists here, because cooldownLeft() returns more than 0 only when it
        // does.
        gameNavigator().navigateToRefillable(player.boss->cooldown()->desc(), stashClick("cooldown"));
        return;
    }
    const auto gathering = make<BossTeamGatherPopupMediator>(*entry->level(), *entry->type(),
                                                             MechanicStorage::BOSS->mechanicId());
    // Nothing has been sent yet at this point. The attack follows in onTeam once the team is
    // complete, and the handler runs a single time.
    gathering->signal_teamGatherComplete.addOnce(this, &BossMapScreenMediator::onTeam);
    gathering->open(stashClick("attack"));
}

void BossMapScreenMediator::onTeam(TeamGatherPopupMediator& gathering) {
    // Asked for again, as the selection may have changed while the team was being gathered. With
    // no boss left the gathering just closes.
    PlayerBossEntry* entry = boss();
    if (!entry)
        return gathering.close();
    // The reference is held by the handler below and keeps the gathering alive until the command
    // has been carried out. The window closes then, and not when the command is sent.
    const Ref<TeamGatherPopupMediator> picker(&gathering);
    core()
        .commandManager->boss->bossAttack(*entry, gathering.playerEntryTeamList())
        ->onClientExecute(picker, [picker] { picker->close(); });
}

void BossMapScreenMediator::action_buyTries() {
    if (PlayerRefillableEntry* entry = player.boss->tries())
        gameNavigator().navigateToRefillable(entry->desc(), stashClick("buy_tries"));
}

void BossMapScreenMediator::action_chests() {
    // The window receives a counted reference to the entry itself, so it sees later changes to it.
    if (PlayerBossEntry* entry = boss())
        view().navigator->navigateTo(BossWindowKeys::CHEST, stashClick("chests"),
                                     Ref<PlayerBossEntry>(entry));
}

void BossMapScreenMediator::action_skipChests() {
    // Called only to note the click; no window is opened that would need the result.
    stashClick("skip_chests");
    // Only a local flag, for which no command is sent. The entry's property signals the change,
    // the map hides both buttons, and a later victory brings the offer back.
    player.boss->action_skipChestsLocal();
}

void BossMapScreenMediator::action_changeBoss() {
    // The timetable stays open under the map.
    stashClick("change_boss");
    // Closing the map is therefore enough to get back to the choice of bosses.
    close();
}

void BossMapScreenMediator::action_hero(const BossRecommendedHeroValueObject& hero) const {
    openHero(player, hero, stashClick("hero"));
}

// The marker

BossChestNotifyIconController::BossChestNotifyIconController(Player& player, PlayerBossEntry& boss)
    : _player(player), _boss(&boss) {
    // These three signals cover what icon() reads: the entry's data, its skipped flag and the free
    // chests.
    watch(boss.signal_update, boss.chestsAreSkipped().signal_update, player.boss->chestUpdate);
}

NotifyIcon BossChestNotifyIconController::icon() const {
    const BossTypeDescription* type = _boss->type();
    // Without leave to open chests there is no marker, not even for a free one.
    if (!type || !_boss->mayOpenChest())
        return NotifyIcon::EMPTY_ICON;
    const bool open = _boss->chestMapId().value() > 0 && !_boss->chestsAreSkipped().value();
    // Either reason is enough: a free chest shows the prize even when the offered chests were
    // skipped, and unskipped chests show it even when none is free.
    return _player.boss->hasFreeChest(type->id) || open ? NotifyIcon::PRIZE_ICON : NotifyIcon::EMPTY_ICON;
}

// The refills

BossBattlesRefillPopupMediator::BossBattlesRefillPopupMediator()
    : RefillPopupMediator(refillable("boss_battle"), "boss_battle", "refill_boss_battle") {}

// Extra boss tries are bought with a command of their own, which replaces the purchase of the base
// class.
Ref<RPCCommandBase> BossBattlesRefillPopupMediator::sendPurchase() {
    return core().commandManager->boss->refillableBossBuyTries();
}

CooldownRefillPopupMediator::CooldownRefillPopupMediator()
    : RefillPopupMediator(refillable("boss_cooldown"), "boss_cooldown", "refill_boss_battle") {}

// Puts the plain countdown notice in place of the usual refill window.
Ref<PopupBase> CooldownRefillPopupMediator::createPopup() {
    return make<BossCooldownPopup>(this);
}

} // namespace velmora
