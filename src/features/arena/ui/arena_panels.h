#pragma once

// The parts that the windows of both arenas share.

#include "base/game_timer.h"
#include "base/translate.h"
#include "features/arena/model/player_arena_data.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class ArenaPopupMediatorBase;

/// The tries left out of their most, with the button that buys more.
class ArenaBattleCountClip : public GuiClipNestedContainer {
public:
    class Refill : public GuiClipNestedContainer {
    public:
        Child<ClipButton> btn_plus{this, "btn_plus"};
    };

    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_value{this, "tf_value"};
    Child<Refill> battle_count_refillable{this, "battle_count_refillable"};

    void setValues(int count, int max);
};

/// The wait between two attacks, and what ending it costs.
class ArenaCooldownsClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_timer{this, "tf_timer"};
    Child<ClipLabel> tf_label_timer{this, "tf_label_timer"};
    Child<CostPanel> skip_cost{this, "skip_cost"};
    Child<ClipButtonLabeled> btn_skip_cooldown{this, "btn_skip_cooldown"};

    void setNode(const Node& node) override;

    /// Draws the time left and the price of the next skip.
    void update(const ArenaPopupMediatorBase& mediator);
};

/// One enemy: who he is, his place and power, and the button that attacks him.
class ArenaEnemyPanelClip : public ClipButton {
public:
    /// Carries the panel's enemy.
    Signal<const Ref<PlayerArenaEnemy>&> signal_pick;

    Child<ClipButtonLabeled> button_attack{this, "button_attack"};
    Child<ClipLabel> tf_label_place{this, "tf_label_place"};
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<ClipLabel> tf_label_power{this, "tf_label_power"};
    Child<ClipLabel> tf_power{this, "tf_power"};
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
    Child<PlayerPortraitClip> player_portrait{this, "player_portrait"};
    /// Only on the grand arena's panels.
    OptionalChild<ClipLabel> tf_teams{this, "tf_teams"};
    Child<GuiClipContainer> clan_icon{this, "clan_icon"};

    void setNode(const Node& node) override;

    const Ref<PlayerArenaEnemy>& data() const { return _data; }
    /// Null hides the panel.
    void setData(Ref<PlayerArenaEnemy> enemy);

private:
    Ref<PlayerArenaEnemy> _data;
};

/// One side of a grand battle: its team, and whether it won.
class GrandTeamBlockClip : public GuiClipNestedContainer {
public:
    Child<MiniHeroTeamRenderer> team{this, "team"};
    Child<ClipLabel> tf_victory{this, "tf_victory"};
    Child<ClipLabel> tf_defeat{this, "tf_defeat"};

    /// `reversed` fills the team from its last slot.
    void show(const UnitValueObjects& units, bool won, bool reversed = false);

private:
    /// Keeps the verdict under the heroes shown, where a short team filled from its last slot stands aside.
    void placeVerdict();

    std::vector<double> _verdictX; ///< Where the layout drew the two labels.
};

/// What the main windows of both arenas share: their tries and wait, kept up to date, and no touch while one
/// of their commands is on its way. The clip has a `battle_count_panel`, a `cooldowns_panel` and
/// `setSkipAvailable`.
template <class WindowClip, class Mediator>
class ArenaMainWindow : public ThemePopup<WindowClip, Mediator>, public IEscClosable {
protected:
    using ThemePopup<WindowClip, Mediator>::ThemePopup;

    /// Wires the tries' "+" and the wait's skip, and follows the tries and the clock from now on.
    void buildTries() {
        WindowClip& clip = *this->clip;
        Mediator& mediator = *this->mediator;
        clip.battle_count_panel->tf_header->setText(Translate::translate("UI_DIALOG_ARENA_BATTLE_COUNT"));
        clip.battle_count_panel->battle_count_refillable->btn_plus->signal_click.add(
            this, [this] { this->mediator->action_buyTries(); });
        clip.cooldowns_panel->btn_skip_cooldown->signal_click.add(
            this, [this] { this->mediator->action_skipCooldown_immediate(); });
        mediator.onAttemptsCountUpdate.add(this, &ArenaMainWindow::updateTries);
        // Only its parts go deaf while a request waits: the window itself still takes a second tap that lands
        // before the request has left and locked the screen, which would close it as a tap beside it.
        mediator.onButtonsLock.add(this, [this] { this->clip->graphics()->setTouchable(false); });
        mediator.onButtonsUnlock.add(this, [this] { this->clip->graphics()->setTouchable(true); });
        GameTimer::instance().oneSecTimer.add(this, &ArenaMainWindow::tick);
        updateTries();
    }

    /// Every second: the wait, and whether its skip is offered.
    virtual void tick() {
        if (!this->clip)
            return;
        this->clip->setSkipAvailable(this->mediator->skipOffered());
        this->clip->cooldowns_panel->update(*this->mediator);
    }

private:
    void updateTries() {
        this->clip->battle_count_panel->setValues(this->mediator->attemptsCount(),
                                                  this->mediator->attemptsMaxCount());
        ArenaMainWindow::tick();
    }
};

/// The user's clan icon in its frame, as large as `size`; nothing without a user or a clan.
void showClanIcon(GuiClipContainer& place, const UserInfo* user, double size);

/// "?" while the player has no place, or the tutorial keeps it hidden.
std::string placeText(int place);

/// How long ago a logged battle ended, as the rows of the arenas' logs say it: days and hours after a day,
/// else hours, minutes and seconds.
std::string logTimeAgo(int64_t endTime);

} // namespace velmora
