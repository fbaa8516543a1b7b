/*
 * Ties the boss windows to their navigation keys and carries the player from a finished battle to
 * what follows it. Victory and defeat both take the battle's end command from the navigation
 * request. Closing the victory window closes the battle screen and then leads to the current
 * boss's chests.
 */
#include "features/boss/ui/boss_windows.h"

#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_screen.h"
#include "features/boss/model/boss_commands.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/boss/ui/boss_popups.h"
#include "features/boss/ui/chest_popups.h"
#include "features/campaign/ui/defeat.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup.h"

namespace velmora {

using Translate::translate;

namespace {

class BossVictoryPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Children<ClipSprite> star{this, "star"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipLabel> tf_text{this, "tf_text"};
    Child<ClipButtonLabeled> button_continue{this, "button_continue"};
};

/// The stars won, and the level to which the boss has grown. Its closing leads to the chests.
class BossVictoryPopup : public ThemePopup<BossVictoryPopupClip> {
public:
    BossVictoryPopup(Player& player, Ref<CommandBossEndBattle> result)
        : ThemePopup(nullptr, "dialog_boss_victory", std::string(BossWindowKeys::VICTORY)),
          _player(player),
          _result(std::move(result)) {}

private:
    void build() override {
        // Without a command result, no star counts as won.
        const int stars = _result->commandResult() ? _result->commandResult()->stars : 0;
        clip->tf_header->setText(translate("UI_DIALOG_BOSS_VICTORY_TITLE"));
        // Stars light from the first: with 2 won, indexes 0 and 1 are opaque and any later one is
        // dimmed to 0.25.
        for (size_t n = 0; n < clip->star.size(); ++n)
            clip->star[n]->graphics()->setAlpha(static_cast<int>(n) < stars ? 1 : 0.25);
        // The level comes from the player's current boss as it stands when the window is built,
        // not from the battle's result; with no boss or no level the text shows 0.
        const PlayerBossEntry* boss = _player.boss->currentBoss().value();
        const BossLevelDescription* level = boss ? boss->level() : nullptr;
        clip->tf_level->setText(
            Translate::translateArgs("UI_DIALOG_BOSS_VICTORY_LEVEL", level ? level->level : 0));
        clip->tf_text->setText(translate("UI_DIALOG_BOSS_VICTORY_TEXT"));
        // The button only closes the window. The way to the chests hangs on `closeSignal`, which
        // openVictory() listens to.
        clip->button_continue->initialize(translate("UI_DIALOG_BOSS_VICTORY_CONTINUE"),
                                          {this, &PopupBase::close});
    }

    Player& _player;
    Ref<CommandBossEndBattle> _result;
};

/// The chests of the boss just beaten come after the victory window.
void openVictory(const Navigation& request) {
    // With no battle end there is nothing to show, so the battle screen is closed instead of being
    // left open.
    const auto* end = request.required<Ref<CommandBossEndBattle>>("the battle's end");
    if (!end)
        return closeBattleScreen();
    Player& player = GameModel::player();
    // Over the battle while its scene is shown, else as a window of its own.
    Ref<PopupBase> popup;
    if (BattleScreen* screen = battleWithScene()) {
        popup = make<BossVictoryPopup>(player, *end);
        // This path doesn't go through openPopup(), which is given the source click on the other
        // one, so it is set by hand before the window is shown.
        popup->stashSourceClick = request.source;
        showOverBattle(*screen, *popup);
    } else {
        popup = openPopup<BossVictoryPopup>(request.source, player, *end);
    }
    // The battle screen goes first, then the chests open. The boss is read at closing time, not
    // when the window opened, and with none chosen the player just leaves the battle.
    popup->closeSignal.addOnce(player.boss.get(), [&player] {
        closeBattleScreen();
        if (PlayerBossEntry* boss = player.boss->currentBoss().value())
            view().navigator->navigateTo(BossWindowKeys::CHEST, {}, Ref<PlayerBossEntry>(boss));
    });
}

void openDefeat(const Navigation& request) {
    // `end` is tested before it is dereferenced, and the defeat window opens only when the command
    // also holds a result.
    if (const auto* end = request.required<Ref<CommandBossEndBattle>>("the battle's end");
        end && (*end)->commandResult())
        make<MissionDefeatPopupMediator>(GameModel::player(), (*end)->commandResult(), MechanicStorage::BOSS)
            ->open(request.source);
}

} // namespace

void registerBossWindows(KeyNavigator& keys) {
    keys.registerExecutor(BossWindowKeys::VICTORY, openVictory);
    keys.registerExecutor(BossWindowKeys::DEFEAT, openDefeat);
    // The timetable's key is the mechanic's own type, so navigating to that type opens the week's
    // bosses.
    keys.registerExecutor(std::string(MechanicStorage::BOSS.type), BossTimetablePopupMediator::getExecutor());
    keys.registerExecutor(BossWindowKeys::CHEST, BossChestPopupMediator::getExecutor());
}

} // namespace velmora
