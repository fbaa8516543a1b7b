/*
 * Plays the battles of a grand arena attack one after another and shows their results.
 * GrandBattleThread starts a single battle, writes its outcome into the shared GrandBattleResult
 * and opens the score window, whose signal starts the next one. After the last battle it opens the
 * final window for a win or the defeat popup for a loss. The windows read through
 * GrandBattleResultValueObject, which pairs that shared entry with a battle index, so a battle's
 * outcome must be stored before a window about it is opened.
 */
#include "features/arena/ui/grand_battle.h"

#include "base/collections.h"
#include "base/formatters.h"
#include "features/arena/model/arena_description.h"
#include "features/arena/ui/arena_panels.h"
#include "features/arena/ui/arena_victory.h"
#include "features/battles/model/arena_threads.h"
#include "features/battles/model/battle_expectant.h"
#include "features/battles/model/battle_statistics.h"
#include "features/battles/model/battle_storages.h"
#include "features/campaign/ui/defeat.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_sounds.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/sound_player.h"
#include "game/assets/typed_assets.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

using Translate::translate;

GrandBattleResultValueObject::GrandBattleResultValueObject(const Player& player, Ref<GrandBattleResult> entry,
                                                           int battleIndex)
    : _player(player), _entry(std::move(entry)), _battleIndex(battleIndex) {}

// Returns the stored row itself, not a copy; placeRewardChanged() relies on that when it compares
// addresses.
const ArenaRewardDescription& GrandBattleResultValueObject::placeReward() const {
    return DataStorage::arena().getRewardByPlace(newPlace());
}

// The worse of the player's current place and the old place is the starting point. With a current
// place of 30, an old one of 25 and a new one of 12, the row for 30 is compared with the row for
// 12. Separate rows count as a change even if their rewards are equal.
bool GrandBattleResultValueObject::placeRewardChanged() const {
    return &DataStorage::arena().getRewardByPlace(std::max(_player.grand->getPlace(), oldPlace())) !=
           &placeReward();
}

// Counts wins and losses from the first battle up to and including the chosen one; a negative
// index chooses this object's own battle. For index 1 after a win and a loss, last is 1, wins is 1
// and the text is "1 : 1". The win flags up to that index must already be set, as battles not yet
// fought would count as losses.
std::string GrandBattleResultValueObject::getScoreString(int battleIndex) const {
    const int last = battleIndex < 0 ? _battleIndex : battleIndex;
    int wins = 0;
    for (int index = 0; index <= last; ++index)
        wins += getBattleAt(index).win;
    return concat(wins, " : ", last + 1 - wins);
}

namespace {

/// Who fought on one side.
class GrandPlayerPanelClip : public GuiClipNestedContainer {
public:
    Child<PlayerPortraitClip> player_portrait{this, "player_portrait"};
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};

    // A null user is allowed: the name becomes "?", and the portrait is handed the null as it is.
    void setData(const UserInfo* user) {
        player_portrait->setData(user);
        tf_nickname->setText(user ? user->nickname() : "?");
    }
};

} // namespace

class GrandBattleResultSinglePopupClip : public PopupClipBase {
public:
    Child<GuiClipContainer> container_header{this, "container_header"};
    Child<ClipLabel> tf_label_score{this, "tf_label_score"};
    Child<ClipLabel> tf_score{this, "tf_score"};
    Child<ClipButtonLabeled> button_stats{this, "button_stats"};
    Child<ClipButtonLabeled> button_continue{this, "button_continue"};
    Child<GrandPlayerPanelClip> panel_attacker{this, "panel_attacker"};
    Child<GrandPlayerPanelClip> panel_defender{this, "panel_defender"};
};

Ref<GrandBattleResultSinglePopupClip> create_dialog_grand_victory_single() {
    return popupTheme().create<GrandBattleResultSinglePopupClip>("dialog_grand_victory_single");
}

namespace {

// Does nothing for a battle without a result, since the statistics are built from the dereferenced
// result.
void showStatistics(const GrandBattleResultValueObject& data) {
    const ArenaBattleResultValueObject& battle = data.currentBattle();
    if (battle.result)
        PopupList::instance().dialog_battle_statistics(BattleStatisticsValueObject::create(
            *battle.result, battle.win, data.attacker(), data.defender()));
}

} // namespace

/// The band behind the title of a grand battle's result: of the theme for a victory, of the defeat's asset
/// for a defeat.
class GrandBattleResultHeaderClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_label_header{this, "tf_label_header"};
};

// This member of the asset class is defined here because create() needs the full definition of the
// header clip, which stands just above.
Ref<GrandBattleResultHeaderClip> DialogBattleDefeatAsset::create_defeat_header_background() const {
    return create<GrandBattleResultHeaderClip>("defeat_header_background");
}

Ref<GrandBattleResultHeaderClip> create_victory_header_background() {
    return popupTheme().create<GrandBattleResultHeaderClip>("victory_header_background");
}

/// The score between two battles of an attack. Only its own button goes on; the back key ends the attack.
class GrandBattleResultSinglePopup : public ThemePopup<GrandBattleResultSinglePopupClip> {
public:
    // Fired by the continue button alone. Closing the window in another way leaves it silent, and
    // so no further battle starts.
    Signal<> signal_continue;

    explicit GrandBattleResultSinglePopup(Ref<GrandBattleResultValueObject> data)
        : ThemePopup(nullptr, create_dialog_grand_victory_single), _data(std::move(data)) {}

    // The asset's usage is given back before the base class tears the window down, whether or not
    // the header was ever shown.
    void dispose() override {
        dropDefeatAsset();
        ThemePopup::dispose();
    }

private:
    void build() override {
        clip->button_continue->initialize(translate("UI_DIALOG_GRAND_NEXT_BATTLE"),
                                          {this, [this] {
                                               // The window is closed first, so the listener that
                                               // starts the next battle runs after that.
                                               close();
                                               signal_continue.dispatch();
                                               // Drops the listeners that remain, so what they
                                               // captured is released and a second click has nobody
                                               // left to call.
                                               signal_continue.clear();
                                           }});
        clip->button_continue->setFontSize(24);
        clip->button_stats->initialize(translate("UI_DIALOG_ARENA_VICTORY_STATS"),
                                       {this, [this] { showStatistics(*_data); }});
        clip->button_stats->setFontSize(24);
        clip->tf_label_score->setText(translate("UI_DIALOG_GRAND_SCORE"));
        clip->tf_score->setText(_data->getScoreString());
        clip->panel_attacker->setData(_data->attacker());
        clip->panel_defender->setData(_data->defender());
        // The victory header comes from the popup theme and is added at once. The defeat header
        // needs its own asset, so the window can be on screen without a header until that has
        // loaded. If there is no such asset, the window does without a header and _defeatAsset
        // stays null.
        if (_data->win())
            showHeader(create_victory_header_background(), "UI_DIALOG_GRAND_VICTORY");
        else if ((_defeatAsset = AssetStorage::rsx().dialog_battle_defeat())) {
            // Registered under this window before the load is requested; dropDefeatAsset() gives
            // back the same usage.
            _defeatAsset->addUsage(this);
            AssetStorage::instance().globalLoader->requestAssetWithCallback(
                *_defeatAsset, {this, [this] {
                                    showHeader(_defeatAsset->create_defeat_header_background(),
                                               "UI_DIALOG_GRAND_DEFEAT");
                                }});
        }
    }

    /// Behind everything else of the window.
    void showHeader(const Ref<GrandBattleResultHeaderClip>& header, const char* text) {
        header->tf_label_header->setText(translate(text));
        // Index 0 puts the header beneath whatever the container already holds, even when it
        // arrives late.
        clip->container_header->container()->addChildAt(header->graphics(), 0);
    }

    void dropDefeatAsset() {
        // The pointer is cleared before the usage is dropped, so a repeated call finds null and
        // cannot drop it twice.
        if (RsxGameAsset* asset = std::exchange(_defeatAsset, nullptr))
            asset->dropUsage(this);
    }

    Ref<GrandBattleResultValueObject> _data;
    // Not owned. While it is set, this window holds one usage of the asset; it is null for a
    // victory and after the drop.
    DialogBattleDefeatAsset* _defeatAsset = nullptr;
};

class GrandBattleRow : public GuiClipNestedContainer {
public:
    Child<GrandTeamBlockClip> block_attacker{this, "block_attacker"};
    Child<GrandTeamBlockClip> block_defender{this, "block_defender"};
    // Not every row clip has a number, so showBattles() tests it before writing.
    OptionalChild<ClipLabel> block_number{this, "block_number"};
};

class GrandFinalPlaceClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_place_before{this, "tf_place_before"};
    Child<ClipLabel> tf_place_after{this, "tf_place_after"};
};

class GrandFinalRewardClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<RewardList> reward_list_layout_container{this, "reward_list_layout_container"};
};

class GrandFinalBattlesClip : public GuiClipNestedContainer {
public:
    // The number of rows in the clip is the upper limit of battles that the final window can show.
    Children<GrandBattleRow> battles{this, "battles"};
};

/// Everything of the window between its header and its buttons.
class GrandFinalContentClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_caption{this, "tf_caption"};
    Child<GrandFinalPlaceClip> container_place{this, "container_place"};
    Child<GrandFinalRewardClip> container_reward{this, "container_reward"};
    Child<GrandFinalBattlesClip> container_battles{this, "container_battles"};
};

class GrandBattleResultFinalPopupClip : public PopupClipBase {
public:
    Child<GuiClipContainer> container_header{this, "container_header"};
    Child<GrandFinalContentClip> container_all{this, "container_all"};
    Child<ClipButtonLabeled> button_stats{this, "button_stats"};
    Child<ClipButtonLabeled> button_continue{this, "button_continue"};
};

Ref<GrandBattleResultFinalPopupClip> create_dialog_grand_victory_final() {
    return popupTheme().create<GrandBattleResultFinalPopupClip>("dialog_grand_victory_final");
}

namespace {

/// The won attack: places, the new daily reward if it changed, and who fought whom in every battle.
class GrandBattleResultFinalPopup : public ThemePopup<GrandBattleResultFinalPopupClip> {
public:
    explicit GrandBattleResultFinalPopup(Ref<GrandBattleResultValueObject> data)
        : ThemePopup(nullptr, create_dialog_grand_victory_final), _data(std::move(data)) {}

private:
    void build() override {
        clip->button_continue->initialize(translate("UI_COMMON_OK"),
                                          {this, &GrandBattleResultFinalPopup::close});
        clip->button_continue->setFontSize(24);
        clip->button_stats->initialize(translate("UI_DIALOG_ARENA_VICTORY_STATS"),
                                       {this, [this] { showStatistics(*_data); }});
        clip->button_stats->setFontSize(24);
        GrandFinalContentClip& content = *clip->container_all;
        content.tf_caption->setText(translate("UI_DIALOG_ARENA_VICTORY_PLACE"));
        content.container_place->tf_place_before->setText(NumberUtils::numberToString(_data->oldPlace()));
        content.container_place->tf_place_after->setText(NumberUtils::numberToString(_data->newPlace()));
        // No test for a defeat is needed here: GrandBattleThread opens this window only when the
        // last battle was won.
        const auto header = create_victory_header_background();
        header->tf_label_header->setText(translate("UI_DIALOG_GRAND_VICTORY"));
        clip->container_header->container()->addChild(header->graphics());
        showPlaceReward(*content.container_reward);
        showBattles(*content.container_battles);
        whenDisplayed({this, [] { AssetStorage::sound().battleWin()->play(); }});
    }

    void showPlaceReward(GrandFinalRewardClip& reward) {
        // The whole block is folded away, label included, so nothing in it has to be filled.
        if (!_data->placeRewardChanged()) {
            foldAway(*clip, {reward.graphics()});
            return;
        }
        reward.tf_label_reward->setText(translate("UI_DIALOG_ARENA_VICTORY_PLACE_REWARD"));
        setupRewardChipList(*reward.reward_list_layout_container);
        reward.reward_list_layout_container->setItems(_data->placeReward().arenaDailyReward.outputDisplay());
    }

    /// A row for each battle fought; the others give their room back.
    void showBattles(GrandFinalBattlesClip& rows) {
        // Takes the smaller count, so neither the rows nor the battles are read past their end.
        const size_t fought = std::min<size_t>(_data->battleCount(), rows.battles.size());
        // The index is compared first and then lowered, so the unsigned counter never indexes
        // below zero. With 3 rows and 2 battles fought, 3 > 2 holds and row 2 is folded; then 2 >
        // 2 fails and rows 0 and 1 stay.
        for (size_t index = rows.battles.size(); index-- > fought;)
            foldAway(*clip, {rows.battles[index]->graphics()});
        for (size_t index = 0; index < fought; ++index) {
            const ArenaBattleResultValueObject& battle = _data->getBattleAt(static_cast<int>(index));
            GrandBattleRow& row = *rows.battles[index];
            const bool attackerWon = battle.win;
            // The two blocks get opposite win flags, so exactly one side is shown as the winner. A
            // battle without a result shows empty teams but still keeps its flag.
            row.block_attacker->show(battle.result ? battle.result->attackers : UnitValueObjects(),
                                     attackerWon, true);
            row.block_defender->show(battle.result ? battle.result->defenders : UnitValueObjects(),
                                     !attackerWon, false);
            if (row.block_number)
                row.block_number->setText(toText(index + 1));
        }
    }

    Ref<GrandBattleResultValueObject> _data;
};

} // namespace

// The signal belongs to the popup, so the reference is valid only as long as the popup lives. Add
// the listener straight away and do not store the reference.
Signal<>& openGrandBattleScore(Ref<GrandBattleResultValueObject> data) {
    return openPopup<GrandBattleResultSinglePopup>({}, std::move(data))->signal_continue;
}

void openGrandBattleFinal(Ref<GrandBattleResultValueObject> data) {
    openPopup<GrandBattleResultFinalPopup>({}, std::move(data));
}

GrandBattleThread::GrandBattleThread(Player& player, Ref<GrandBattleResult> entry)
    : _player(player), _entry(std::move(entry)) {}

// Covers all battles of the attack, not just the current one; startBattle() passes the full list
// to each single battle.
std::vector<std::string> GrandBattleThread::replayIds() const {
    return mapped(_entry->battles(),
                  [](const Ref<ArenaBattleResultValueObject>& battle) { return battle->replayId; });
}

// Starts from the first battle again, so the entry must hold at least one, or at() in
// startBattle() fails.
void GrandBattleThread::run() {
    _index = 0;
    startBattle();
}

// The sequence holds itself through the listeners it leaves, and ends when none of them is left to run.
void GrandBattleThread::startBattle() {
    const auto expectant = make<BattleExpectant>(DataStorage::battleConfig().pvp());
    expectant->setIsDefensiveBattle(_entry->isDefensiveBattle());
    const auto thread = make<GrandSingleBattleThread>(replayIds(), expectant);
    ArenaBattleResultValueObject& battle = *_entry->battles().at(_index);
    // A plain pointer into the shared entry. The listener below holds this sequence, which holds
    // the entry, so the battle outlives its use.
    thread->commandResult = &battle;
    // The captured reference keeps the sequence alive while the battle runs, even if the caller
    // has let go of it. The listener is added before the expectant receives the battle's source,
    // so a completion cannot be missed.
    thread->onComplete.addOnce(
        nullptr, [self = Ref<GrandBattleThread>(this)](BattleThread& done) { self->onBattleComplete(done); });
    expectant->setData(battle.source);
}

void GrandBattleThread::onBattleComplete(BattleThread& thread) {
    closeBattleScreen();
    ArenaBattleResultValueObject& battle = *_entry->battles().at(_index);
    // The outcome goes into the shared entry before the value object is used, because the score,
    // the header and the final rows are read from there.
    battle.result = thread.battleResult();
    battle.win = thread.battleResult()->victory();
    const auto data = make<GrandBattleResultValueObject>(_player, _entry, _index);
    if (!data->isLast()) {
        // The captured reference keeps the sequence alive while the score is on screen, and
        // addOnce lets one window advance the index only once. If the window goes without firing
        // its signal, the reference goes with the listener and the sequence ends.
        openGrandBattleScore(data).addOnce(nullptr, [self = Ref<GrandBattleThread>(this)] {
            ++self->_index;
            self->startBattle();
        });
        return;
    }
    // The flag of the last battle alone picks the window; the score of the earlier ones is not
    // consulted here.
    if (battle.win)
        openGrandBattleFinal(data);
    else
        make<MissionDefeatPopupMediator>(_player, &battle, MechanicStorage::GRAND)->open();
}

} // namespace velmora
