#pragma once

// The parts that the windows of both arenas share.

#include "features/arena/model/player_arena_data.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/player_portrait.h"

namespace velmora {

class ArenaPopupMediatorBase;

/// The tries left out of their most, with the button that buys more.
class ArenaBattleCountClip : public GuiClipNestedContainer {
public:
    class Refill : public GuiClipNestedContainer {
    public:
        Ref<ClipButton> btn_plus;

        void bind(ClipBinder& clip) override { clip.member("btn_plus", btn_plus); }
    };

    Ref<ClipLabel> tf_header;
    Ref<ClipLabel> tf_value;
    Ref<Refill> battle_count_refillable;

    void bind(ClipBinder& clip) override {
        clip.member("tf_header", tf_header);
        clip.member("tf_value", tf_value);
        clip.member("battle_count_refillable", battle_count_refillable);
    }

    void setValues(int count, int max);
};

/// The wait between two attacks, and what ending it costs.
class ArenaCooldownsClip : public GuiClipNestedContainer {
public:
    Ref<ClipLabel> tf_timer;
    Ref<ClipLabel> tf_label_timer;
    Ref<CostPanel> skip_cost;
    Ref<ClipButtonLabeled> btn_skip_cooldown;

    void bind(ClipBinder& clip) override {
        clip.member("tf_timer", tf_timer);
        clip.member("tf_label_timer", tf_label_timer);
        clip.member("skip_cost", skip_cost);
        clip.member("btn_skip_cooldown", btn_skip_cooldown);
    }
    void setNode(const Node& node) override;

    /// Draws the time left and the price of the next skip.
    void update(const ArenaPopupMediatorBase& mediator);
};

/// One enemy: who he is, his place and power, and the button that attacks him.
class ArenaEnemyPanelClip : public ClipButton {
public:
    /// Carries the panel's enemy.
    Signal<const Ref<PlayerArenaEnemy>&> signal_pick;

    Ref<ClipButtonLabeled> button_attack;
    Ref<ClipLabel> tf_label_place;
    Ref<ClipLabel> tf_place;
    Ref<ClipLabel> tf_label_power;
    Ref<ClipLabel> tf_power;
    Ref<ClipLabel> tf_nickname;
    Ref<PlayerPortraitClip> player_portrait;
    /// TODO(clans): a ClanIconWithFrameClip that shows the enemy's clan
    Ref<GuiClipContainer> clan_icon;

    void bind(ClipBinder& clip) override;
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
    Ref<MiniHeroTeamRenderer> team;
    Ref<ClipLabel> tf_victory;
    Ref<ClipLabel> tf_defeat;

    void bind(ClipBinder& clip) override;
    /// `reversed` fills the team from its last slot.
    void show(const UnitValueObjects& units, bool won, bool reversed = false);
};

/// "?" while the player has no place, or the tutorial keeps it hidden.
std::string placeText(int place);

} // namespace velmora
