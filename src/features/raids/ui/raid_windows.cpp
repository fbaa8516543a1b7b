/*
 * Draws the raid boss window, the members' figures, the notice that another member holds the boss,
 * and the reward window after a battle. A key request reaches RaidWindowOpener, which sends a
 * player without a clan to the clan search first and then opens the attack window on the raid's
 * open stage. That window listens to the raid and stage models and redraws from them; an attack
 * goes through the team gathering to the raids service, whose refusals come back on the stage's
 * startBattleError signal. Models are held by weak references, since the raids can start afresh
 * under an open window, so the window keeps the raid's static id to find the new model. The
 * finished battle arrives as a command that holds the stage, the damage and the reward, and the
 * reward window reads its contents from it.
 */
#include "features/raids/ui/raid_windows.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "clip/gui/gui_animation.h"
#include "controls/layout.h"
#include "display/filters.h"
#include "display/image.h"
#include "display/tween.h"
#include "features/battles/model/battle_thread.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/ui/boss_popups.h"
#include "features/boss/ui/boss_team_gather.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_flag.h"
#include "features/clan/ui/clan_search_popup.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/open_commands.h"
#include "features/raids/model/raids_manager.h"
#include "features/ratings/model/ratings.h"
#include "game/assets/asset_storage.h"
#include "game/assets/atlas_storages.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/images/clip_images.h"
#include "game/ui/images/game_image.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_executor.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

// Serves twice: as the attack popup's own name and as the key under which registerRaidWindows
// registers its opener, so requests that navigate by this key depend on it.
constexpr const char* ATTACK_WINDOW = "raidBossAttack";
constexpr const char* REWARD_WINDOW = "raid_boss_reward";
constexpr double MISSING_HERO_ALPHA = 0.7;
// The limit given to recommendedHeroesOf. The number of tiles comes from the clip instead, so
// BossInfoPanelWithHeroes::setBoss copes with fewer heroes than tiles.
constexpr size_t SHOWN_HEROES = 5;
constexpr double CLAN_ICON_SIZE = 40;
/// The notice's button: dimmed at once, back 2.2 s after the press.
constexpr double LOCK_FADE = 0.1;
// Counted from the end of the first fade: the button starts to return at 0.1 + 2 = 2.1 s and can
// be pressed at 2.2 s.
constexpr double LOCK_PAUSE = 2;
constexpr int FLIGHT_DELAY_MS = 1000;

/// Whole days above 30 hours, a part day counting as a whole one; else hours, minutes and seconds.
std::string countdown(int64_t until) {
    return TimeFormatter::getTimerStringConstrainedShort(until - serverNow());
}

// An empty string when the static data has no unit with the boss's id, so the header is then
// blank.
std::string bossName(const RaidStage& stage) {
    const UnitDescription* unit = DataStorage::hero().getUnitById(stage.boss().id);
    return unit ? unit->name() : std::string();
}

// A boss that carries no state counts as having 0 health, which matches the empty bar that
// BossHpBar::update draws for it.
int health(const RaidStage& stage) {
    return stage.boss().state ? stage.boss().state->hp : 0;
}

/// The member's nickname as plain text; another member's when the clan's list lacks the holder.
std::string holderName(const RaidStage& stage) {
    // Null while the player is in no clan. The lookup below also needs a holder's id, which the
    // stage may lack, so either gap leads to the text for an unknown member.
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    const ClanMemberValueObject* member =
        clan && stage.blockUserId() ? clan->getMemberById(stage.blockUserId().alias()) : nullptr;
    return member ? member->nickname() : translate("UI_RAID_BOSS_BLOCKED_UNKNOWN_MEMBER");
}

// Panels

/// The boss's health as a bar that its animated fill covers as far as the health goes, beside its round
/// portrait.
class BossHpBar : public GuiClipNestedContainer {
public:
    Child<ClipSprite> icon{this, "icon"};
    Child<ClipSprite> icon_bg{this, "icon_bg"};
    Child<ClipSprite> glow{this, "glow"};
    Child<GuiClipLayoutContainer> icon_container{this, "icon_container"};
    Child<GuiClipScale3Image> frame{this, "frame"};
    Child<GuiAnimation> fill{this, "fill"};
    Child<ClipTiledImage> bg_tiled{this, "bg_tiled"};

    // Can be called again on the same bar, as each boss update does: the portrait is replaced and
    // the full width is measured afresh from the groove, not from the already cut rectangle.
    void setBoss(const UnitSourceData& unit) {
        if (_portrait)
            icon_container->container()->removeChild(std::exchange(_portrait, nullptr).get(), true);
        _unit = unit;
        TiledImage& groove = *bg_tiled->image();
        // The rectangle is taken in the groove's own coordinates. Its full width is set aside in
        // _maxWidth because update() overwrites the width with the cut one.
        _clipRect = groove.getBounds(&groove);
        _maxWidth = static_cast<int>(_clipRect.width);
        update();
        // One radius serves both the portrait's container and its background, so their round edges
        // agree, while each mask is centred on its own sprite's bounds in that sprite's
        // coordinates.
        const double radius = icon_container->graphics()->width() / 2;
        for (Sprite* masked : {static_cast<Sprite*>(icon_container->graphics()), icon_bg->graphics()}) {
            const Point centre = masked->getBounds(masked).center();
            masked->setFilter(make<RoundMaskFilter>(centre.x, centre.y, radius));
        }
        showPortrait();
    }

    /// Cuts the fill at the share of health left; the glow marks where it ends.
    void update() {
        // Held as a double so that the division below keeps its fraction. With 250 of 1000 health
        // and a full width of 200, the share is 0.25, the fill is cut at 50 and the glow stands 50
        // right of the fill's left edge. No state or a maximum of 0 gives an empty bar without
        // dividing, and the clamp keeps health outside the range from drawing past either end.
        const double maxHp = _unit.state ? _unit.state->maxHp : 0;
        const double share = maxHp > 0 ? std::clamp(_unit.state->hp / maxHp, 0.0, 1.0) : 0;
        _clipRect.width = _maxWidth * share;
        fill->graphics()->setClipRect(_clipRect);
        glow->graphics()->setX(fill->graphics()->x() + _clipRect.width);
    }

private:
    void showPortrait() {
        LayoutGroup& container = *icon_container->layoutGroup();
        // Starts from the empty texture and takes the container's size before the icon is set. A
        // unit missing from the static data hands a null icon to setImage.
        _portrait = make<Image>(AssetStorage::gui().EMPTY);
        _portrait->setSize(container.width(), container.height());
        container.addChild(_portrait);
        const UnitDescription* hero = DataStorage::hero().getUnitById(_unit.id);
        GameImage::from(_portrait.get()).setImage(hero ? hero->icon : nullptr);
    }

    UnitSourceData _unit;
    Rect _clipRect;
    // The uncut width in whole units, the base for each cut; setBoss must have run before update()
    // gives a meaningful bar.
    int _maxWidth = 0;
    Ref<Image> _portrait;
};

/// The boss's health, and the way to the members' figures.
class BossInfoPanel : public GuiClipNestedContainer {
public:
    Child<BossHpBar> hpBar{this, "hpBar"};
    Child<ClipLabel> tf_health{this, "tf_health"};
    OptionalChild<ClipLabel> tf_timer{this, "tf_timer"};
    OptionalChild<ClipLabel> tf_victory{this, "tf_victory"};
    OptionalChild<ClipLabel> tf_victory_label{this, "tf_victory_label"};
    Child<ClipButtonLabeled> btn_details{this, "btn_details"};

    // The button is bound once here, while openDetails reads the raid and the source at the press.
    // So setRaid may come later, and may come again when the window takes up a new raid.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        btn_details->initialize(translate("UI_RAID_BOSS_DETAILS"), {this, &BossInfoPanel::openDetails});
    }

    void setRaid(RaidModel& raid, const PopupStashEventParams& source) {
        _raid = &raid;
        _source = source;
    }

    // Runs on each boss update, not just when the stage changes, so an override must be able to
    // replace what it showed before.
    virtual void setBoss(RaidStage& stage) {
        _stage = &stage;
        hpBar->setBoss(stage.boss());
        tf_health->setText(translateArgs("UI_RAID_BOSS_HEALTH", NumberUtils::numberToString(health(stage))));
    }

protected:
    // Weak, as the panel does not own the models: the raid may be replaced while the panel is on
    // screen, so handlers test these before use.
    WeakRef<RaidModel> _raid;
    WeakRef<RaidStage> _stage;
    PopupStashEventParams _source;

private:
    void openDetails();
};

/// The living boss, with its recommended heroes.
class BossInfoPanelWithHeroes : public BossInfoPanel {
public:
    Children<MiniHeroPortraitClipWithCheck> hero{this, "hero"};
    Child<ClipLabel> tf_label_recommended{this, "tf_label_recommended"};
    Child<ClipButton> button_recommended{this, "button_recommended"};

    void setNode(const Node& node) override {
        BossInfoPanel::setNode(node);
        tf_label_recommended->setText(translate("UI_RAID_BOSS_RECOMMENDED_HEROES"));
        button_recommended->signal_click.add(this, &BossInfoPanelWithHeroes::handler_recommended);
        // A hero that the player lacks opens its description.
        for (const Ref<MiniHeroPortraitClipWithCheck>& portrait : hero)
            portrait->signal_clickData.add(this, [this](UnitEntryValueObject& unit) {
                // The cast relies on setBoss below: whatever it puts in these tiles has to be a
                // hero's entry. A tile given another kind of unit would make this undefined
                // behaviour.
                OpenHeroPopUpCommand{.player = GameModel::player(),
                                     .hero = static_cast<const HeroEntryValueObject&>(unit).hero(),
                                     .source = Stash::click("hero", _source)}
                    .execute();
            });
    }

    void setBoss(RaidStage& stage) override {
        BossInfoPanel::setBoss(stage);
        const BossRecommendedHeroes heroes =
            recommendedHeroesOf(GameModel::player(), *stage.desc.boss, SHOWN_HEROES);
        // Goes over the tiles, not the heroes, so that tiles left over from a longer list are
        // cleared. With five tiles and three heroes, tiles 0 to 2 are filled, while 3 and 4 get
        // null and skip the lines that index the heroes.
        for (size_t n = 0; n < hero.size(); ++n) {
            hero[n]->setData(n < heroes.size() ? heroes[n] : nullptr);
            if (n >= heroes.size())
                continue;
            // Both the alpha and the check mark are set for either outcome, since the same tile
            // may have held a hero of the other kind before.
            hero[n]->graphics()->setAlpha(heroes[n]->owned() ? 1 : MISSING_HERO_ALPHA);
            hero[n]->setChecked(heroes[n]->owned());
        }
    }

    void handler_recommended() {
        RaidStage* stage = _stage.get();
        if (!stage)
            return;
        const BossDescription& boss = *stage->desc.boss;
        // The list is opened for the level at which this boss fights, taken from its battle stats,
        // and not for the player's own level.
        make<BossRecommendedHeroesListPopupMediator>(GameModel::player(), boss, boss.battleStats->level)
            ->open(Stash::click("recommended", _source));
    }
};

// The clan's name and flag as they were when the clip was set up; without a clan the name is blank
// and no flag is added. The attack window has two of these, one for the living boss and one for
// the defeated, and binds btn_rating itself because the handler is the window's.
class ClanInfoPanel : public GuiClipNestedContainer {
public:
    Child<GuiClipContainer> clan_icon{this, "clan_icon"};
    Child<ClipLabel> tf_clan_name{this, "tf_clan_name"};
    Child<ClipButtonLabeled> btn_rating{this, "btn_rating"};

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
        tf_clan_name->setText(clan ? clan->title() : std::string());
        if (clan)
            showIconWithFrame(*clan_icon, clan->icon(), CLAN_ICON_SIZE);
    }
};

class RewardsInfoPanel : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_reward{this, "tf_reward"};
    // Must stay declared above layout_rewards, whose initializer takes these tiles: C++ builds
    // members in the order of their declaration.
    Children<RewardItemClip> reward_item{this, "reward_item"};
    // A reward of fewer items than tiles stands in the middle of the panel.
    Child<ClipLayout> layout_rewards{this, "layout_rewards", ClipLayout::horizontalCentered(20, reward_item)};

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        tf_reward->setText(translate("UI_RAID_BOSS_REWARD"));
    }

    void setReward(const RewardData& reward) { showItemsInTiles(reward_item, reward.outputDisplay()); }

    // The tiles are disposed here before the panel itself, while the panel's children are still in
    // place.
    void dispose() override {
        for (const Ref<RewardItemClip>& tile : reward_item)
            tile->dispose();
        GuiClipNestedContainer::dispose();
    }
};

// The members' figures

struct RaidStatRow {
    // Already resolved for display: the member's nickname, or the user's id when the figures come
    // without a user record.
    std::string nickname;
    int tries;
    int damage;
    bool isPlayer;
};

class RaidStatRowClip : public ClipListItem<RaidStatRow> {
public:
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
    Child<ClipLabel> tf_tries{this, "tf_tries"};
    Child<ClipLabel> tf_damage{this, "tf_damage"};

    void setData(const RaidStatRow& row) override {
        // A nickname is shown as written: the label draws no markup. The player's own row says so, as on the
        // clan's other lists.
        tf_nickname->setText(row.isPlayer ? translateArgs("UI_CLAN_INFO_YOU", row.nickname) : row.nickname);
        tf_tries->setText(std::to_string(row.tries));
        tf_damage->setText(NumberUtils::numberToString(row.damage));
    }
};

class RaidStatPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_label_nickname{this, "tf_label_nickname"};
    Child<ClipLabel> tf_label_tries{this, "tf_label_tries"};
    Child<ClipLabel> tf_label_damage{this, "tf_label_damage"};
    // The scroll bar and the two gradients are handed to the list's constructor below, so they
    // must stay declared above it.
    Child<GameScrollBar> scroll_slider_container{this, "scroll_slider_container"};
    Child<ClipSpriteUntouchable> gradient_top{this, "gradient_top"};
    Child<ClipSpriteUntouchable> gradient_bottom{this, "gradient_bottom"};
    Child<ClipListWithFades<RaidStatRowClip>> list{
        this, "list",
        make<ClipListWithFades<RaidStatRowClip>>(Layout::vertical(4), scroll_slider_container, gradient_top,
                                                 gradient_bottom)};
    // Feeds the clip's row template to the list's item provider, and so must stay declared after
    // the list that it reads.
    Child<ClipDataProvider> row{this, "raid_stat_row", list->itemClipProvider};
};

/// The clan members' damage and tries on the raid, highest damage first; it follows fresh figures.
class RaidStatPopup : public ThemePopup<RaidStatPopupClip>, public IEscClosable {
public:
    explicit RaidStatPopup(RaidModel& raid)
        : ThemePopup(nullptr, "dialog_raid_stat", "raid_stat"), _raid(&raid) {}

private:
    void build() override {
        clip->setTitle(translate("UI_RAID_STAT_TITLE"));
        clip->tf_label_nickname->setText(translate("UI_RAID_STAT_MEMBER"));
        clip->tf_label_tries->setText(translate("UI_RAID_STAT_TRIES"));
        clip->tf_label_damage->setText(translate("UI_RAID_STAT_DAMAGE"));
        // Subscribed before the first fill, so figures that arrive later redraw the rows, while
        // those already known are shown at once.
        _raid->statUpdate.add(this, &RaidStatPopup::update);
        update();
    }

    // Rebuilds the rows from the model on each call. It returns early when the raid has been
    // replaced or the popup has no clip, since the signal does not depend on the popup's state.
    void update() {
        RaidModel* raid = _raid.get();
        if (!raid || !clip)
            return;
        std::vector<RaidStatRow> rows;
        for (const auto& [user, stat] : raid->getStat())
            rows.push_back({stat.user ? stat.user->nickname() : user.alias(), stat.tries, stat.damage,
                            user.alias() == GameModel::player().id()});
        // Stable, so members with equal damage keep the order in which getStat gave them. Damages
        // of 300, 500 and 300 become 500, then the first 300, then the second.
        std::ranges::stable_sort(rows, std::greater{}, &RaidStatRow::damage);
        clip->list->setItems(rows);
    }

    WeakRef<RaidModel> _raid;
};

// Defined outside its class because it opens RaidStatPopup, which is declared further down. It
// does nothing once the raid model is gone.
void BossInfoPanel::openDetails() {
    if (RaidModel* raid = _raid.get())
        openPopup<RaidStatPopup>(Stash::click(concat("raid_rate_", raid->id->alias), _source), *raid);
}

// The notice while another member holds the boss

/// Its button starts again and leaves it open, and can be pressed again only a while after each press.
class RepeatMessagePopUp : public MessageWideButtonPopup {
public:
    using MessageWideButtonPopup::MessageWideButtonPopup;

    // Called both when the notice opens and at each press of its button. It needs the clip, so a
    // call before the popup has one, or after it has lost it, does nothing.
    void lockOkButton() {
        if (!clip)
            return;
        DisplayObject* button = clip->button_ok->graphics();
        // Drops the tweens of an earlier lock first; otherwise their completion could enable the
        // button in the middle of the new lock.
        animationClock().removeTweens(button);
        // Its fade is its disabled look.
        clip->button_ok->keepColoursWhenDisabled();
        clip->button_ok->setEnabled(false);
        // Two tweens on one button: the first dims it to half in 0.1 s, the second waits 2.1 s,
        // brings it back in 0.1 s and enables it when done.
        tween(button, LOCK_FADE)->fadeTo(0.5);
        tween(button, LOCK_FADE)->delay(LOCK_FADE + LOCK_PAUSE)->fadeTo(1)->onComplete(this, [this] {
            if (clip)
                clip->button_ok->setEnabled(true);
        });
    }

    void dispose() override {
        // The pending tween's completion refers to this popup, so it is removed while the clip
        // still gives access to the button.
        if (clip)
            animationClock().removeTweens(clip->button_ok->graphics());
        MessageWideButtonPopup::dispose();
    }

protected:
    // Passes the press on without closing the popup. The controller decides what follows, and
    // closes the notice when a repeat makes no sense any more.
    void handler_ok() override { dispatchOk(); }
};

/// Shows the notice when the boss is held by another member, and takes it away when a raid battle starts or
/// the boss falls.
class RaidStartBattleController : public Object {
public:
    // Other kinds of battle also start through this signal, so the type's alias is compared before
    // the notice is taken away.
    RaidStartBattleController() {
        core().battles->model().start.add(this, [this](BattleModel& battle) {
            if (battle.battleType.alias == RaidsLib::BOSS_BATTLE_TYPE)
                closeMessage();
        });
    }

    // Leaves the old stage before joining the new one, so calling it twice with the same stage
    // does not double the listeners. Null just detaches. The removals name this controller, so the
    // attack window's own listeners on the same stage stay.
    void setStage(RaidStage* stage) {
        if (RaidStage* old = _stage.get()) {
            old->startBattleError.removeAll(this);
            old->bossUpdate.removeAll(this);
        }
        _stage = stage;
        if (!stage)
            return;
        stage->startBattleError.add(this, &RaidStartBattleController::onError);
        // Any change of the boss fires this, such as a loss of health, so it looks at whether the
        // boss is dead. It reads the stage afresh through the weak reference instead of capturing
        // it.
        stage->bossUpdate.add(this, [this] {
            if (RaidStage* current = _stage.get(); current && current->bossDead())
                closeMessage();
        });
    }

    // The signals belong to the stage and to the core's battles model, not to this controller, so
    // its listeners have to be taken off by hand before it goes.
    void dispose() override {
        setStage(nullptr);
        core().battles->model().start.removeAll(this);
        closeMessage();
        Object::dispose();
    }

private:
    // A defeated boss ends the notice, since a repeat would be pointless. A blocked boss opens the
    // notice once: a further refusal after a repeat finds _message set and leaves the standing
    // notice as it is, with the holder's name from the first refusal. Other codes are ignored
    // here.
    void onError(const RaidStartBattleErrorCode* code) {
        if (code == RaidStartBattleErrorCode::DEFEATED())
            return closeMessage();
        if (code != RaidStartBattleErrorCode::BLOCKED() || _message)
            return;
        RaidStage& stage = *_stage;
        const auto message = make<RepeatMessagePopUp>(
            translateArgs("UI_RAID_BOSS_BLOCKED_MESSAGE", holderName(stage)),
            translate("T_PURCHASE_ERROR_TITLE"), true, translate("UI_RAID_BUTTON_REPEAT"));
        message->signal_ok.add(
            this, [this](MessagePopup& popup) { repeat(static_cast<RepeatMessagePopUp&>(popup)); });
        // Forgets the notice when the player closes it, so that the next refusal can open a new
        // one.
        message->signal_okClose.add(this, [this] { _message = nullptr; });
        _message = message;
        message->open();
        // Comes after open() because the lock does nothing without a clip. The start that was just
        // refused counts as a press, so the first repeat has to wait as well.
        message->lockOkButton();
    }

    /// The tries, the boss and the stage may have changed while the notice stood.
    void repeat(RepeatMessagePopUp& message) {
        message.lockOkButton();
        // These tests come before startBattle, which throws on a stage without tries or with a
        // dead boss. The answer to a repeat returns through onError, or through the battle's
        // start, which closes the notice.
        RaidStage* stage = _stage.get();
        if (!stage || stage->tries() == 0 || stage->bossDead() || stage->state() != RaidStageState::ACTIVE)
            return closeMessage();
        raids().service().startBattle(*stage);
    }

    // May be called with no notice, or with one that is already disposed, so its callers need not
    // check.
    void closeMessage() {
        if (RepeatMessagePopUp* message = _message.get(); message && !message->disposed())
            message->close();
        _message = nullptr;
    }

    WeakRef<RaidStage> _stage;
    WeakRef<RepeatMessagePopUp> _message;
};

// The raid boss window

class RaidBossAttackPopupClip : public PopupClipBase {
public:
    // This panel and boss_defeated_info share the window's place for the boss: bossUpdate shows
    // one and hides the other, as it does with clan_info and clan_info_place.
    Child<BossInfoPanelWithHeroes> boss_info{this, "boss_info"};
    Child<BossInfoPanel> boss_defeated_info{this, "boss_defeated_info"};
    Child<RewardsInfoPanel> rewards_info{this, "rewards_info"};
    Child<ClanInfoPanel> clan_info{this, "clan_info"};
    Child<ClanInfoPanel> clan_info_place{this, "clan_info_place"};
    Child<ClipLabel> header{this, "header"};
    Child<ClipLabel> tf_count{this, "tf_count"};
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<ClipLabel> tf_results{this, "tf_results"};
    Child<ClipButtonLabeled> btn_return{this, "btn_return"};
    Child<ClipButtonLabeled> btn_attack{this, "btn_attack"};
};

class RaidBossAttackPopup : public AsyncPopupBase {
public:
    RaidBossAttackPopup(RaidModel& raid, RaidStage& stage)
        : AsyncPopupBase("dialog_boss_attack.rsx", nullptr, true, ATTACK_WINDOW),
          _raidId(raid.id),
          _raid(&raid),
          _stage(&stage) {
        if (stage.desc.bgData)
            setBgData(*stage.desc.bgData);
    }

    /// The team's gathering, the clan's damage and the others opened here stand on the boss's storm, not on
    /// the town.
    Texture* backdrop() const override { return backdropFrom(asset(), "raid_back_picture"); }

    // The popup may close before its asset has loaded, hence the test of the controller. The
    // listeners sit on objects that outlive the window, such as the timer and the player's clan,
    // and must go before the base disposes the rest. The gathering and the chest message were
    // opened from here and close too.
    void dispose() override {
        if (RaidModel* raid = _raid.get())
            raid->stageStateChange.removeAll(this);
        raids().enableChange.removeAll(this);
        listenTo(nullptr);
        GameTimer::instance().oneSecTimer.removeAll(this);
        GameModel::player().clan->signal_clanUpdate.removeAll(this);
        if (_controller)
            _controller->dispose();
        if (BossTeamGatherPopupMediator* gathering = _gathering.get())
            gathering->close();
        if (MessageWideButtonPopup* message = _noHeroes.get(); message && !message->disposed())
            message->close();
        AsyncPopupBase::dispose();
    }

private:
    void onScreenResize() override {
        // A resize can come before the asset has loaded, when there is no clip to place yet;
        // onAssetLoaded then places the button itself.
        AsyncPopupBase::onScreenResize();
        if (_clip)
            placeCloseButton();
    }

    /// No resource panels stand over the raid, so its close button keeps its place level with the ribbon, as
    /// on the other framed windows, and only follows the UI area's right edge.
    void placeCloseButton() {
        _clip->button_close->graphics()->setX(takeFullScreen().closeButtonPosition().x);
    }

    void onAssetLoaded() override {
        _clip = setupClip<RaidBossAttackPopupClip>("dialog_boss_attack");
        placeCloseButton();
        _clip->tf_results->setText(translate("UI_RAID_BOSS_CALCULATING_RESULTS"));
        _clip->btn_attack->initialize(translate("UI_RAID_BOSS_ATTACK_BUTTON"),
                                      {this, &RaidBossAttackPopup::attack});
        _clip->btn_return->initialize(translate("UI_RAID_BOSS_RETURN_BUTTON"), {this, &PopupBase::close});
        for (ClanInfoPanel* panel : {_clip->clan_info.get(), _clip->clan_info_place.get()})
            panel->btn_rating->initialize(translate("UI_RAID_BOSS_RATING"),
                                          {this, &RaidBossAttackPopup::rating});
        if (_clip->boss_defeated_info->tf_victory)
            _clip->boss_defeated_info->tf_victory->setText(translate("UI_RAID_BOSS_VICTORY"));
        if (_clip->boss_defeated_info->tf_victory_label)
            _clip->boss_defeated_info->tf_victory_label->setText(translate("UI_RAID_BOSS_VICTORY_LABEL"));
        // Must exist before followRaid, which ends in showStage and there hands the controller its
        // stage.
        _controller = make<RaidStartBattleController>();
        followRaid(*_raid, *_stage);
        raids().enableChange.add(this, &RaidBossAttackPopup::takeUpNewRaid);
        GameModel::player().clan->signal_clanUpdate.add(this, &RaidBossAttackPopup::checkClan);
        // Checked once directly, as the player may have left the clan while the asset was loading,
        // before the listener above was added.
        checkClan();
    }

    // The panels get the raid before showStage fills them, so that their details button already
    // leads to the right raid. Used for the first raid and again for the one that replaces it.
    void followRaid(RaidModel& raid, RaidStage& stage) {
        _raid = &raid;
        raid.stageStateChange.add(this, &RaidBossAttackPopup::switchStage);
        for (BossInfoPanel* panel :
             std::initializer_list<BossInfoPanel*>{_clip->boss_info.get(), _clip->boss_defeated_info.get()})
            panel->setRaid(raid, stashParams());
        showStage(stage);
    }

    /// The raids start afresh on new stages' times, as at the turn of the week: the window shows the new
    /// raid's open stage, or closes when none is open.
    void takeUpNewRaid() {
        // Looked up by the static id, which stays the same when the models are replaced. Nothing
        // happens while raids are disabled, when the raid is missing, or when its model is still
        // the one shown.
        RaidModel* raid = raids().enable() ? raids().model().getById(_raidId) : nullptr;
        if (!raid || raid == _raid.get())
            return;
        listenTo(nullptr);
        _controller->setStage(nullptr);
        if (RaidStage* stage = raid->getActive())
            followRaid(*raid, *stage);
        else
            close();
    }

    // Keeps the window on one stage's signals at a time. Null stops the listening and leaves the
    // shown stage as it is.
    void listenTo(RaidStage* stage) {
        if (RaidStage* old = _listened.get()) {
            old->bossUpdate.removeAll(this);
            old->triesChange.removeAll(this);
        }
        _listened = stage;
        if (stage) {
            stage->bossUpdate.add(this, &RaidBossAttackPopup::bossUpdate);
            stage->triesChange.add(this, &RaidBossAttackPopup::triesUpdate);
        }
    }

    // Passes the stage to the header, the controller and the listeners, and then draws it once
    // through bossUpdate, since the signals tell only of later changes.
    void showStage(RaidStage& stage) {
        _stage = &stage;
        _clip->header->setText(bossName(stage));
        _controller->setStage(&stage);
        listenTo(&stage);
        bossUpdate();
    }

    // Acts only when the shown stage itself is over; the raid signals changes of its other stages
    // too. With no next stage open, the finished one stays on screen and triesUpdate turns to the
    // countdown or to the text about the results.
    void switchStage() {
        RaidStage* current = _stage.get();
        if (!current || current->state() != RaidStageState::COMPLETED)
            return;
        listenTo(nullptr);
        _controller->setStage(nullptr);
        if (RaidStage* next = _raid->getActive())
            showStage(*next);
        else
            triesUpdate();
    }

    void checkClan() {
        if (!GameModel::player().clan->clan())
            close();
    }

    // Chooses what stands under the boss from three facts: boss alive, tries left, a next stage
    // known. Alive with 0 tries and a next stage shows the count and the countdown to that stage.
    // Alive with 0 tries and no next stage shows the results text and the return button. Alive
    // with 2 tries on an active stage shows the count, the stage's own timer and the attack
    // button.
    void triesUpdate() {
        RaidStage& stage = *_stage;
        _nearest = RaidsUtils::getNearestStageStart(_raidId);
        GameTimer::instance().oneSecTimer.add(this, &RaidBossAttackPopup::timer);
        // Called at once so that the texts are right before the first tick of the one-second
        // timer.
        timer();
        const bool alive = !stage.bossDead();
        const bool tries = stage.tries() > 0;
        const bool next = _nearest != nullptr;
        _clip->tf_count->setVisible(alive && (tries || next));
        _clip->tf_count->setText(translateArgs("UI_RAID_BOSS_TRIES_COUNT", stage.tries()));
        // Either this countdown to the next boss is shown or the time left on the current stage,
        // never both.
        const bool nextTimer = (!alive || !tries) && next;
        _clip->tf_timer->setVisible(nextTimer);
        if (_clip->boss_info->tf_timer)
            _clip->boss_info->tf_timer->setVisible(!nextTimer);
        // A stage whose time is over takes no more battles.
        _clip->btn_attack->graphics()->setVisible(alive && tries && stage.state() == RaidStageState::ACTIVE);
        _clip->tf_results->setVisible(alive && !tries && !next);
        _clip->btn_return->graphics()->setVisible(!tries && !next);
    }

    // Writes both texts whichever of them is visible; triesUpdate alone decides what is seen. The
    // stage's panel may lack a timer, so that label is tested.
    void timer() {
        if (!_clip)
            return;
        _clip->tf_timer->setText(
            _nearest ? translateArgs("UI_RAID_NEXT_BOSS_START_LEFT", countdown(_nearest->startTime))
                     : std::string());
        if (RaidStage* stage = _stage.get(); stage && _clip->boss_info->tf_timer)
            _clip->boss_info->tf_timer->setText(
                translateArgs("UI_RAID_BOSS_TIME_TILL_END", countdown(stage->desc.endTime)));
    }

    // The full redraw. Only the panel that is visible gets the boss's data; the other may hold
    // older figures, which is harmless because it is filled again here when it is shown.
    void bossUpdate() {
        triesUpdate();
        RaidStage& stage = *_stage;
        const bool alive = !stage.bossDead();
        _clip->boss_info->graphics()->setVisible(alive);
        _clip->rewards_info->graphics()->setVisible(alive);
        _clip->clan_info->graphics()->setVisible(alive);
        _clip->boss_defeated_info->graphics()->setVisible(!alive);
        _clip->clan_info_place->graphics()->setVisible(!alive);
        if (alive) {
            _clip->boss_info->setBoss(stage);
            _clip->rewards_info->setReward(stage.desc.reward);
        } else {
            _clip->boss_defeated_info->setBoss(stage);
        }
    }

    void attack() {
        RaidStage& stage = *_stage;
        const BossDescription& boss = *stage.desc.boss;
        // A player without a hero recommended for this boss gets the way to the town chest instead
        // of a team gathering.
        if (!RaidsUtils::hasRecommendedHeroes(boss))
            return offerTownChest();
        const auto gathering = make<BossTeamGatherPopupMediator>(
            *boss.battleStats, boss, MechanicId{std::string(RaidsLib::MECHANIC_ID)});
        // The stage is captured weakly because the raids may start afresh while the team is
        // picked. A stage that is gone reaches start() as null, which refusalOf handles.
        gathering->signal_teamGatherComplete.addOnce(
            this, [this, picked = WeakRef<RaidStage>(&stage)](TeamGatherPopupMediator& done) {
                done.close();
                _gathering = nullptr;
                start(picked.get());
            });
        _gathering = gathering;
        gathering->open(stashClick("attack"));
    }

    /// The boss may fall, its stage end or its tries go while the team is picked: the player is told so, and
    /// nothing is sent.
    void start(RaidStage* picked) {
        // A null refusal also means that picked is not null, so the dereference below relies on
        // this check.
        if (const char* refusal = refusalOf(picked))
            return make<MessagePopup>(translate(refusal), translate("T_PURCHASE_ERROR_TITLE"))->open();
        raids().service().startBattle(*picked);
    }

    // The order matters: the pointer is tested before it is read, and a stage that is over or no
    // longer the shown one is reported ahead of a dead boss or spent tries. The last two are
    // conditions on which startBattle would throw.
    const char* refusalOf(const RaidStage* picked) const {
        if (!picked || picked != _stage.get() || picked->state() != RaidStageState::ACTIVE)
            return "UI_RAID_START_STAGE_OVER";
        if (picked->bossDead())
            return "UI_RAID_START_BOSS_DEFEATED";
        if (picked->tries() == 0)
            return "UI_RAID_START_NO_TRIES";
        return nullptr;
    }

    /// The heroes that fight this boss may come from the town chest.
    void offerTownChest() {
        const auto message = make<MessageWideButtonPopup>(translate("UI_RAID_NO_RECOMMENDED_HEROES_MESSAGE"),
                                                          translate("T_PURCHASE_ERROR_TITLE"), true,
                                                          translate("LIB_CHEST_NAME_town"));
        // The handler belongs to the message and uses no state of this window. Where nothing is
        // registered for the chest yet, the player is told that it is not open.
        message->signal_ok.add(message, [](MessagePopup& shown) {
            KeyNavigator& keys = *view().navigator;
            if (keys.hasExecutor(std::string("chest")))
                keys.navigateTo("chest", shown.stashParams());
            else
                PopupList::instance().notOpenYet("chest");
        });
        _noHeroes = message;
        message->open(stashClick("no_heroes"));
    }

    void rating() {
        PopupList::instance().dialog_rating({}, {std::string(RatingType::RAID_BOSS_DAMAGE->toString())},
                                            stashClick("rating_raid"));
    }

    // Static data, so it stays valid when the raid's model is replaced; takeUpNewRaid finds the
    // new model by it.
    const RaidId* _raidId;
    WeakRef<RaidModel> _raid;
    WeakRef<RaidStage> _stage;
    // Kept apart from _stage: after the last stage ends, the window stops listening but still
    // shows that stage.
    WeakRef<RaidStage> _listened;
    // The stage that the countdown runs to, refreshed in triesUpdate; null when no further stage
    // starts.
    const RaidStageDesc* _nearest = nullptr;
    Ref<RaidBossAttackPopupClip> _clip;
    Ref<RaidStartBattleController> _controller;
    WeakRef<BossTeamGatherPopupMediator> _gathering;
    /// The way to the town chest stands over the window, and goes with it.
    WeakRef<MessageWideButtonPopup> _noHeroes;
};

} // namespace

// A player in a clan goes straight to the window. Others see a message that leads to the clan
// search, and the search gets a delegate that calls openWindow with the same source and raid.
void RaidWindowOpener::open(const PopupStashEventParams& source, const RaidId* raid) {
    _closed = false;
    if (GameModel::player().clan->clan())
        return openWindow(source, raid);
    const auto message = make<MessageWideButtonPopup>(translate("UI_DIALOG_NAVIGATE_RAID_DESC"),
                                                      translate("UI_DIALOG_NAVIGATE_RAID_TITLE"), true,
                                                      translate("UI_DIALOG_NAVIGATE_RAID_BUTTON"));
    // The source is copied into the handler, as the reference may be dead by the time the player
    // presses the button.
    message->signal_ok.add(this, [this, source, raid] {
        make<ClanSearchPopupMediator>(GameModel::player(),
                                      Delegate<>{this, [this, source, raid] { openWindow(source, raid); }})
            ->open(source);
    });
    message->open();
}

void RaidWindowOpener::close() {
    // Remembered because the clan search may still call back later: openWindow then sees the flag
    // and opens nothing until open() clears it.
    _closed = true;
    if (PopupBase* opened = _opened.get(); opened && !opened->disposed())
        opened->close();
    _opened = nullptr;
}

// Without a given raid, it takes the one that the static data has open now. The window needs a
// model and an active stage in it; when either is missing, nothing opens.
void RaidWindowOpener::openWindow(const PopupStashEventParams& source, const RaidId* given) {
    if (_closed)
        return;
    const RaidId* raidId = given ? given : RaidsUtils::getActive();
    RaidModel* raid = raidId ? raids().model().getById(raidId) : nullptr;
    if (RaidStage* stage = raid ? raid->getActive() : nullptr)
        _opened = openPopup<RaidBossAttackPopup>(source, *raid, *stage).get();
}

namespace {

// The reward window

class RaidBossRewardClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> okButton{this, "okButton"};
    Child<BossHpBar> hpBar{this, "hpBar"};
    Child<ClipLabel> tf_label_header{this, "tf_label_header"};
    Child<ClipLabel> tf_boss_name{this, "tf_boss_name"};
    Child<ClipLabel> tf_health{this, "tf_health"};
    // This label, the sword and the damage label are passed to layout_damage, so they must stay
    // declared above it.
    Child<ClipLabel> tf_damage_desc{this, "tf_damage_desc", make<ClipLabel>(true)};
    Child<ClipSprite> sword_img{this, "sword_img"};
    Child<ClipLabel> tf_damage{this, "tf_damage", make<ClipLabel>(true)};
    Child<ClipLayout> layout_damage{
        this, "layout_damage",
        ClipLayout::horizontalMiddleCentered(10, tf_damage_desc, sword_img, tf_damage)};
    Child<ClipLabel> tf_reward_label{this, "tf_reward_label"};
    Child<ClipLabel> tf_reward_empty{this, "tf_reward_empty"};
    Child<RewardList> reward_list{this, "reward_list"};
};

/// The boss's health after the battle, the damage dealt and the reward, which flies to the counters.
class RaidBossRewardPopup : public AsyncPopupBase {
public:
    // The cast relies on the registration at the end of the file, which ties this popup to raid
    // boss battle results. A command without a reward gives an empty one, and the window then
    // shows the text for no rewards.
    explicit RaidBossRewardPopup(const BattleResultData& data)
        : AsyncPopupBase("dialog_raid_boss_reward.rsx", nullptr, true, REWARD_WINDOW),
          _end(static_cast<CommandClanRaidEndBattle*>(data.result.get())),
          _reward(_end->reward().value_or(RewardData())) {
        if (_end->stage().desc.bgData)
            setBgData(*_end->stage().desc.bgData);
    }

    // The battle's screen still stands beneath this window, so it is closed first, whichever way
    // the window is closed.
    void close() override {
        closeBattleScreen();
        AsyncPopupBase::close();
    }

private:
    void onAssetLoaded() override {
        _clip = setupClip<RaidBossRewardClip>("dialog_raid_boss_reward");
        takeFullScreen();
        const RaidStage& stage = _end->stage();
        _clip->okButton->initialize(translate("UI_RAID_BOSS_REWARD_FINISH_BUTTON"),
                                    {this, &RaidBossRewardPopup::close});
        _clip->hpBar->setBoss(stage.boss());
        _clip->tf_boss_name->setText(bossName(stage));
        _clip->tf_health->setText(
            translateArgs("UI_RAID_BOSS_REWARD_HEALTH", NumberUtils::numberToString(health(stage))));
        _clip->tf_label_header->setText(translate("UI_RAID_BOSS_REWARD_HEADER"));
        _clip->tf_damage_desc->setText(translate("UI_RAID_BOSS_REWARD_DAMAGE"));
        _clip->tf_damage->setText(NumberUtils::numberToString(_end->damage()));
        _clip->tf_reward_label->setText(translate("UI_RAID_BOSS_REWARD_REWARDS"));
        const InventoryItemList items = _reward.outputDisplay();
        _clip->tf_reward_empty->setText(translate("UI_RAID_BOSS_REWARD_REWARDS_EMPTY"));
        _clip->tf_reward_empty->setVisible(items.empty());
        // The renderer is chosen before the items are set, so that the list builds its entries
        // with it.
        _clip->reward_list->setItemRenderer<MissionRewardPopupRewardRendererSmall>();
        _clip->reward_list->setItems(items);
        _rewardAnimations = make<RewardAnimations>();
        // Runs ahead of the flight, which starts 1000 ms later, so the counters are on screen when
        // the items fly to them.
        _rewardAnimations->showAndLockPanels(_reward);
        flyRewardsLater(FLIGHT_DELAY_MS,
                        {this, [this] { _rewardAnimations->animList(*_clip->reward_list, _reward); }});
    }

    // Must stay declared above _reward, whose initializer reads it. The strong reference keeps the
    // command, and with it the stage, alive while the window is open.
    Ref<CommandClanRaidEndBattle> _end;
    RewardData _reward;
    Ref<RaidBossRewardClip> _clip;
};

} // namespace

void registerRaidWindows(KeyNavigator& keys) {
    // One opener is made here and kept by the handler, so successive requests share its record of
    // the opened window.
    keys.registerExecutor(ATTACK_WINDOW, [opener = make<RaidWindowOpener>()](const Navigation& request) {
        // The request carries a pointer to a raid's id, or nothing; with nothing, the opener gets
        // null and picks the open raid itself.
        const auto* given = request.dataAs<const RaidId*>();
        opener->open(request.source, given ? *given : nullptr);
    });
    // A lost battle leads to the same window as a won one, since it deals damage and earns a
    // reward as well.
    for (const bool win : {true, false})
        keys.registerExecutor(WindowKey::battleResult(RaidsLib::BOSS_BATTLE_TYPE, win),
                              popupExecutorOf<RaidBossRewardPopup, BattleResultData>("a battle's result"));
}

} // namespace velmora
