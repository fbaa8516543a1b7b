/*
 * Drives the window that follows a won mission, from the navigation request to the return to the
 * map. The mediator turns the battle's result into one value object for each hero who fought, and
 * the popup draws these beside the stars and the items. The animation is a chain of signals: the
 * star animator finishes, the mediator queues the heroes in a timed dispenser, and each hero's
 * value object tells its row to fill the bar. The popup builds the hero strip before it starts the
 * stars, because a victory without stars completes inside the start call itself.
 */
#include "features/campaign/ui/mission_reward.h"

#include "controls/layout.h"
#include "display/tween.h"
#include "features/battles/model/battle_statistics.h"
#include "features/campaign/model/mission_commands.h"
#include "features/campaign/ui/world_map_model.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/playables/model/playables.h"
#include "features/playables/ui/playable_windows.h"
#include "game/assets/battle_gui_asset.h"
#include "game/assets/game_sounds.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/sound_player.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/player/game_model.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/text/game_label.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/view_services.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

using Translate::translate;

namespace {

constexpr int64_t STAR_DELAY_MS = 400;
constexpr int64_t HERO_DELAY_MS = 500;
// Counted from the building of the window, so the flight of the rewards doesn't wait for the stars
// or the bars to finish.
constexpr int REWARD_FLIGHT_DELAY_MS = 1000;
constexpr double XP_TWEEN_SECONDS = 0.6;
/// "Level up!" starts on the top rim of the hero's panel, clear of its portrait, and rises into the room left
/// under the stars.
constexpr double LEVEL_UP_FROM = -12;
constexpr double LEVEL_UP_RISE = 20;

/// The share of its level's bar that a hero has with so much experience.
double progressAt(int experience) {
    // For example, if a level starts at 100 and the next at 300, an experience of 150 gives 50 /
    // 200 = 0.25.
    const HeroLevel* level = DataStorage::level().getHeroLevelByExp(experience);
    // The last level has no next one to measure against, so its bar is full. An experience without
    // a level is treated the same way.
    if (!level || !level->nextLevel)
        return 1;
    // The cast comes before the division; with whole numbers the share would be cut down to 0.
    return static_cast<double>(experience - level->exp) / (level->nextLevel->exp - level->exp);
}

} // namespace

// The entry is expected to hold the experience already gained, so the state before the victory is
// worked back from it. With 320 points now and 50 gained, the bar starts from the place of 270
// points.
RewardHeroExpDisplayValueObject::RewardHeroExpDisplayValueObject(const HeroDescription* hero,
                                                                 PlayerHeroEntry* entry, int xp)
    : HeroEntryValueObject(hero, entry), _xp(xp) {
    // Without an entry both shares stay 0 and no level-up is reported.
    if (!entry)
        return;
    const int after = entry->experience();
    // A gain larger than the total, such as 50 out of 30, starts from 0 rather than from a
    // negative experience.
    const int before = std::max(0, after - xp);
    _after = progressAt(after);
    _before = progressAt(before);
    const HeroLevel* levelBefore = DataStorage::level().getHeroLevelByExp(before);
    // The level before comes from the level table and the level after from the entry. If the table
    // has no level for the earlier experience, the hero counts as not having risen.
    _levelUp = levelBefore && entry->levelNumber() > levelBefore->level;
}

// Listeners must be attached before this call, since the branch for no stars dispatches before it
// returns.
void RewardPopupStarAnimator::start() {
    _shown = 0;
    // The timer mustn't run here: its first tick would announce star 1 before the count is
    // compared.
    if (_stars <= 0) {
        signal_complete.dispatch();
        return;
    }
    _timer.startRepeating(_delayMs, {this, &RewardPopupStarAnimator::next});
}

// The count is raised before it is sent, so three stars give 1, 2 and 3, and the third tick also
// ends the run.
void RewardPopupStarAnimator::next() {
    signal_star.dispatch(++_shown);
    if (_shown < _stars)
        return;
    // The timer stops before completion is announced, so no further tick can follow it and
    // completion is sent once per run.
    _timer.stop();
    signal_complete.dispatch();
}

void RewardPopupStarAnimator::dispose() {
    _timer.stop();
    signal_star.clear();
    signal_complete.clear();
}

// The result must not be null. It is moved into its field first, and the star count is then read
// through that field, which works because the field is declared ahead of the animator.
MissionRewardPopupMediator::MissionRewardPopupMediator(Player& player,
                                                       Ref<MissionBattleResultValueObject> result)
    : PopupMediator(player),
      _result(std::move(result)),
      _dispenser(make<TimerQueueDispenser<Ref<RewardHeroExpDisplayValueObject>>>(HERO_DELAY_MS)),
      _stars(make<RewardPopupStarAnimator>(STAR_DELAY_MS, _result->stars)) {
    for (const RewardHeroExp& entry : reward().heroExperience)
        _heroExperience.push_back({DataStorage::hero().getHeroById(entry.id), entry.exp});
    // Without a battle result the hero strip stays empty, though the stars and the items still
    // show.
    if (_result->result)
        for (const Ref<UnitEntryValueObject>& unit : _result->result->attackers) {
            // Attackers that aren't found among the heroes get no row.
            const HeroDescription* hero = DataStorage::hero().findHero(unit->id());
            if (!hero)
                continue;
            // A hero who fought but has no share in the reward keeps 0, and still gets a row with
            // a bar.
            int xp = 0;
            for (const RewardHeroExpValueObject& gained : _heroExperience)
                if (gained.hero == hero) {
                    xp = gained.xp;
                    break;
                }
            _heroExpReward.push_back(
                make<RewardHeroExpDisplayValueObject>(hero, player.heroes->getById(hero->id), xp));
        }
    // The dispenser hands over the queued heroes at its own pace, so the bars start one after
    // another rather than together.
    _dispenser->signal_onElement.add(
        this, [](const Ref<RewardHeroExpDisplayValueObject>& hero) { hero->startXPTween(); });
    // This ties the two animations together: the bars wait until the last star has been announced.
    _stars->signal_complete.add(this, &MissionRewardPopupMediator::action_animateExperience);
}

NavigateExecutor MissionRewardPopupMediator::getExecutor() {
    return [](const Navigation& request) {
        // A request that doesn't carry a victory opens nothing.
        const auto* victory = request.required<MissionVictory>("a mission's victory");
        if (!victory)
            return;
        const auto mediator = make<MissionRewardPopupMediator>(GameModel::player(), victory->result);
        // The playable is set before the window opens, because the popup reads it while it builds
        // and decides there whether to listen for its removal.
        mediator->setPlayable(victory->playable);
        mediator->setReplayed(victory->replayed);
        mediator->open(request.source);
        AssetStorage::sound().battleWin()->play();
    };
}

int MissionRewardPopupMediator::teamLevel() const {
    return player.teamLevel();
}

// Heroes are queued in the order in which they stood among the attackers.
void MissionRewardPopupMediator::action_animateExperience() {
    _dispenser->add(_heroExpReward);
}

// The button stays in place without a battle result, but then pressing it does nothing.
void MissionRewardPopupMediator::action_showStats() {
    if (_result->result)
        PopupList::instance().dialog_battle_statistics(
            BattleStatisticsValueObject::create(*_result->result, _result->win));
}

void MissionRewardPopupMediator::action_finish() {
    // The map is opened while this window still stands above it, and only then does the window
    // close. A mission that wasn't a replay passes null, which leaves the choice of world to the
    // map.
    WorldMapViewMediator::returnUnderTop(player, stashParams(), _replayed);
    close();
}

void MissionRewardPopupMediator::dispose() {
    PopupMediator::dispose();
    // Both timers end here, so neither stars nor heroes are announced to a window that is gone.
    // Clearing the heroes' signals below then releases the rows that listen to them.
    _dispenser->dispose();
    _stars->dispose();
    for (const auto& hero : _heroExpReward)
        hero->signal_xpTween.clear();
}

Ref<MissionRewardDialogHeroPanel> create_hero_list_panel() {
    return popupTheme().create<MissionRewardDialogHeroPanel>("hero_list_panel");
}

Ref<ArenaVictoryPopupHeroPanelClip> create_hero_list_panel_pvp() {
    return popupTheme().create<ArenaVictoryPopupHeroPanelClip>("hero_list_panel_pvp");
}

void RewardDialogHeroItemRendererBase::initialize() {
    ListItemRenderer::initialize();
    // The panel has to exist first, since the portrait is placed inside it.
    createPanelClip();
    _portrait = make<HeroPortrait>();
    // The portrait is drawn at its own size, so it is scaled into the box rather than resized.
    _portrait->setScale(80 / HeroPortraitBase::SIZE);
    _panel->hero_portrait->container()->addChild(_portrait);
}

// Subclasses can override this to use another panel, but they must fill `_panel`, which the rest
// of the renderer reads without a check.
void RewardDialogHeroItemRendererBase::createPanelClip() {
    _panel = create_hero_list_panel();
    addChild(_panel->graphics());
}

// May run again with another unit, so everything drawn for the previous one is replaced.
void RewardDialogHeroItemRendererBase::commitData() {
    const Ref<UnitEntryValueObject>& unit = data();
    if (!unit)
        return;
    _portrait->setData(unit);
    _panel->tf_hero_name->setText(unit->name());
    // The field is emptied as the old background leaves, so the early return below can't keep a
    // reference to a removed image.
    if (_background)
        std::exchange(_background, nullptr)->removeFromParent();
    // Any unit that isn't a hero's value object is drawn as a titan.
    const bool titan = !as<HeroEntryValueObject>(unit.get());
    // Without the battle interface asset the name and portrait are shown with no background.
    RsxGameAsset* interface = AssetStorage::rsx().battle_interface();
    if (!interface)
        return;
    _background =
        interface->create<GuiClipScale9Image>(titan ? "titan_portrait_panel_bg" : "hero_portrait_panel_bg")
            ->graphics();
    _background->setSize(_panel->graphics()->width(), _panel->graphics()->height());
    if (titan)
        _background->setY(1);
    _panel->heroBrownBG_inst0->container()->addChild(_background);
}

RewardPopupHeroList::RewardPopupHeroList(RendererFactory factory)
    : List(Layout::horizontal(10).aligned(HAlign::Center)) {
    setItemRendererFactory(std::move(factory));
}

namespace {

/// A hero of the victory's strip, whose bar fills with the experience gained.
class MissionRewardPopupHeroExpListItemRenderer : public RewardDialogHeroItemRendererBase {
public:
    // Sent when the bar has filled, and carries the row so that the popup can place its text over
    // it.
    Signal<MissionRewardPopupHeroExpListItemRenderer&> signal_levelUp;

private:
    void initialize() override {
        // The base goes first because the bar and the gain are placed by the size of the panel it
        // creates.
        RewardDialogHeroItemRendererBase::initialize();
        _bar = create_component_progressbar();
        _bar->graphics()->setPosition(10, _panel->graphics()->height() + 6);
        // Ten units are left free on each side, so a panel 100 wide gets a bar 80 wide.
        _bar->graphics()->setWidth(_panel->graphics()->width() - 20);
        addChild(_bar->graphics());
        _gain = GameLabel::size20();
        // The gain is centred under the bar before its text has been measured.
        _gain->setTextAlign(TextAlign::Center);
        _gain->setWidth(_panel->graphics()->width());
        _gain->setY(_panel->graphics()->height() + 28);
        addChild(_gain);
    }

    void commitData() override {
        RewardDialogHeroItemRendererBase::commitData();
        // A row given another hero must let go of the old one, or that hero's experience would
        // move this bar too.
        if (_hero)
            _hero->signal_xpTween.removeAll(this);
        _hero = as<RewardHeroExpDisplayValueObject>(data().get());
        if (!_hero)
            return;
        // The bar waits at the earlier share until the dispenser reaches this hero.
        _bar->setValue(_hero->progressBefore());
        _gain->setText(_hero->xp() > 0 ? concat("+", _hero->xp()) : std::string());
        _hero->signal_xpTween.add(this, &MissionRewardPopupHeroExpListItemRenderer::animate);
    }

    // On a level-up the bar first fills to the end and then drops to its place in the new level:
    // from 0.7 it runs to 1 and is then set to 0.2. A gain of several levels is still shown as a
    // single fill.
    void animate() {
        const double to = _hero->levelUp() ? 1 : _hero->progressAfter();
        auto fill = make<Tween>(_bar.get(), XP_TWEEN_SECONDS, Ease::OutCubic);
        // The hero is looked at again when the fill ends, since the row may have received other
        // data in the meantime.
        fill->animate(&ClipProgressBar::value, &ClipProgressBar::setValue, to)->onComplete(this, [this] {
            if (!_hero || !_hero->levelUp())
                return;
            _bar->setValue(_hero->progressAfter());
            signal_levelUp.dispatch(*this);
        });
        animationClock().add(fill);
    }

    Ref<ClipProgressBar> _bar;
    Ref<GameLabel> _gain;
    Ref<RewardHeroExpDisplayValueObject> _hero;
};

} // namespace

class MissionRewardDialogClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_reward_label{this, "tf_reward_label"};
    Child<ClipLabel> tf_empty_reward{this, "tf_empty_reward"};
    Child<ClipButtonLabeled> button_stats{this, "button_stats"};
    Child<ClipButtonLabeled> button_finish{this, "button_finish"};
    Child<GuiClipLayoutContainer> hero_list_container{this, "hero_list_container"};
    Child<RewardList> item_list{this, "item_list"};
    Child<GuiAnimation> star_animation_1{this, "star_animation_1"};
    Child<GuiAnimation> star_animation_2{this, "star_animation_2"};
    Child<GuiAnimation> star_animation_3{this, "star_animation_3"};
    Child<GuiClipLayoutContainer> playable_container{this, "playable_container"};
    Child<ClipLabel> tf_playable{this, "tf_playable"};

    // Numbers run from 1 to 3 as the animator sends them; 0 or 4 gives null.
    GuiAnimation* star(int n) const {
        const GuiAnimation* stars[] = {star_animation_1, star_animation_2, star_animation_3};
        return n >= 1 && n <= 3 ? const_cast<GuiAnimation*>(stars[n - 1]) : nullptr;
    }
};

// Defined after the clip's class because the header only declares that class. The popup passes
// this function to its base as the maker of its clip.
Ref<MissionRewardDialogClip> create_dialog_victory() {
    return popupTheme().create<MissionRewardDialogClip>("dialog_victory");
}

/// The victory screen of a mission. A playable that the victory has brought is the tutorial's "playable_1"
/// once its icon is in.
class MissionRewardPopup : public ThemePopup<MissionRewardDialogClip, MissionRewardPopupMediator>,
                           public ITutorialNodePresenter,
                           public ITutorialActionProvider {
public:
    // Also the key under which the window's graphics are linked and unlinked, so both calls have
    // to use the same name.
    static constexpr const char* WINDOW_NAME = "MissionRewardPopup";

    explicit MissionRewardPopup(MissionRewardPopupMediator* owner)
        : ThemePopup(owner, create_dialog_victory, std::string(WINDOW_NAME)) {}

    TutorialNode tutorialNode() const override { return TutorialNodes::REWARD_MISSION; }

    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        TutorialActionsHolder actions = TutorialActionsHolder::create(this);
        // Until the icon arrives no button is offered; `onPlayableIcon` then has the actions
        // gathered again.
        if (_playableIcon)
            actions.addButton(TutorialNodes::PLAYABLE_1, _playableIcon.get());
        return actions;
    }

    void dispose() override {
        // The link is made while the clip is being filled, so without a clip there is nothing to
        // unlink.
        if (clip)
            view().graphicsLinker->unlink(WINDOW_NAME);
        core().playable->model().remove.removeAll(this);
        ThemePopup::dispose();
    }

private:
    void build() override {
        clip->tf_header->setText(translate("UI_DIALOG_MISSION_VICTORY"));
        clip->tf_reward_label->setText(translate("UI_DIALOG_MISSION_VICTORY_REWARDS"));
        clip->tf_empty_reward->setText(translate("UI_POPUP_MULTI_REWARD_EMPTY"));
        clip->button_stats->initialize(translate("UI_DIALOG_MISSION_REWARD_STATS"),
                                       {mediator, &MissionRewardPopupMediator::action_showStats});
        clip->button_stats->graphics()->setVisible(!Tutorial::flags().hideBattleButtons());
        clip->button_finish->initialize(translate("UI_DIALOG_MISSION_REWARD_FINISH_BUTTON"),
                                        {mediator, &MissionRewardPopupMediator::action_finish});

        // The heroes and items come before the stars and the flight, which both rely on the lists
        // being in place.
        showHeroes();
        showItems();
        animateStars();

        _rewardAnimations = make<RewardAnimations>();
        _rewardAnimations->showAndLockPanels(mediator->reward());
        // The flight starts from the item list, which `showItems` has filled by now.
        flyRewardsLater(
            REWARD_FLIGHT_DELAY_MS,
            {this, [this] { _rewardAnimations->animList(*clip->item_list, mediator->reward()); }});
        view().graphicsLinker->link(WINDOW_NAME, clip->graphics());
        PlayableData* playable = mediator->playable();
        clip->tf_playable->setText(translate("UI_DIALOG_MISSION_VICTORY_PLAYABLE"));
        clip->tf_playable->setVisible(playable != nullptr);
        // Only a window with a playable listens to the model for its removal.
        if (!playable)
            return;
        showPlayable(*playable);
        core().playable->model().remove.add(this, &MissionRewardPopup::onPlayablePassed);
    }

    /// The heroes of the team with the experience that the mission gave each.
    void showHeroes() {
        _heroes = make<RewardPopupHeroList>([] { return make<MissionRewardPopupHeroExpListItemRenderer>(); });
        LayoutGroup* place = clip->hero_list_container->layoutGroup();
        _heroes->setSize(place->width(), place->height());
        place->addChild(_heroes);
        // Attached before the items are set, so that the rows made for them are caught.
        _heroes->signal_rendererAdd.add(this, &MissionRewardPopup::onRendererAdd);
        // A vector of derived references doesn't convert to one of base references, so the heroes
        // are copied into the type that the list takes.
        std::vector<Ref<UnitEntryValueObject>> heroes(mediator->heroExpReward().begin(),
                                                      mediator->heroExpReward().end());
        _heroes->setItems(heroes);
        // Over the window, the texts of their level-ups.
        _floatingTexts = make<HeroPopupFloatingTextContainer>();
        // The layer lies over the window and would otherwise take the clicks meant for its
        // buttons.
        _floatingTexts->setTouchable(false);
        addChild(_floatingTexts);
    }

    void showItems() {
        // Small tiles, so that a row of up to twelve items stands whole in the middle of the window.
        clip->item_list->setItemRenderer<MissionRewardPopupRewardRendererSmall>();
        const InventoryItemList items = mediator->itemRewardList();
        clip->item_list->setItems(items);
        clip->tf_empty_reward->setVisible(items.empty());
    }

    /// The stars stay hidden until the mediator plays them, one by one.
    void animateStars() {
        for (int n = 1; n <= 3; ++n) {
            clip->star(n)->graphics()->setVisible(false);
            clip->star(n)->stop();
        }
        // The popup listens before the stars start, or it could miss the first of them. With no
        // stars, the next call already queues the heroes' experience.
        mediator->signal_starAnimation().add(this, &MissionRewardPopup::showStar);
        mediator->action_animateStars();
    }

    void showPlayable(PlayableData& playable) {
        // The callback holds the window weakly, because the icon may be ready only after the
        // window has gone.
        PlayableWindows::showIcon(*clip->playable_container->layoutGroup(), playable, stashParams(), false,
                                  [self = WeakRef<MissionRewardPopup>(this)](ClipButton& icon) {
                                      if (self)
                                          self->onPlayableIcon(icon);
                                  });
    }

    // Won from here, the playable's icon turns to the passed one, as its marker on the map does, rather than
    // still asking to be played.
    void onPlayablePassed(const PlayableId* id) {
        PlayableData* playable = mediator->playable();
        // The model reports the removal of other playables as well, and those are ignored.
        if (!playable || playable->id != id)
            return;
        if (_playableIcon)
            _playableIcon->graphics()->removeFromParent();
        // Cleared until the new icon arrives, so that the tutorial isn't offered a button that has
        // left the window.
        _playableIcon = nullptr;
        if (PlayableData* passed = core().playable->model().getPlayable(id))
            showPlayable(*passed);
    }

    // The icon comes after the window has offered its buttons, so it offers them again.
    void onPlayableIcon(ClipButton& icon) {
        _playableIcon = &icon;
        Tutorial::updateActionsFrom(this);
    }

    void showStar(int n) {
        // A star beyond the third has no animation and is skipped.
        if (GuiAnimation* star = clip->star(n)) {
            star->graphics()->setVisible(true);
            star->playOnce();
        }
    }

    void onRendererAdd(ItemRenderer& renderer) {
        // The level-up signal belongs to this kind of row alone, so other renderers are passed
        // over.
        if (auto* hero = as<MissionRewardPopupHeroExpListItemRenderer>(&renderer))
            hero->signal_levelUp.add(this, [this](MissionRewardPopupHeroExpListItemRenderer& row) {
                _floatingTexts->fromObject_horizontalCentered(&row, translate("UI_COMMON_HERO_LEVEL_UP"), 0,
                                                              LEVEL_UP_FROM, NaN, LEVEL_UP_RISE);
            });
    }

    Ref<RewardPopupHeroList> _heroes;
    Ref<HeroPopupFloatingTextContainer> _floatingTexts;
    WeakRef<ClipButton> _playableIcon;
};

// Placed at the end because the popup's class has to be complete before one can be made.
Ref<PopupBase> MissionRewardPopupMediator::createPopup() {
    return make<MissionRewardPopup>(this);
}

} // namespace velmora
