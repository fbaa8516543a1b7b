/*
 * Shows battles at chosen moments, their statistics, and a sheet of interface parts. A battle
 * scene builds a record from lists of units, wraps it with expectantOf(), starts it with
 * showBattle() and lets waitForBattleTime() bring the returned thread to the moment wanted. The
 * statistics scenes use the same kind of record but play it through at once, with no battle on
 * screen. The sheet needs no record: it creates the clips straight from the interface asset and
 * gives them sample values.
 */
#include "clip/gui/gui_animation.h"
#include "controls/layout.h"
#include "features/battles/model/arena_threads.h"
#include "features/battles/model/battle_statistics.h"
#include "features/battles/model/battle_storages.h"
#include "features/battles/model/instant_battle.h"
#include "features/battles/model/mode_threads.h"
#include "features/battles/ui/battle_wave.h"
#include "features/battles/ui/hud/hero_panel.h"
#include "features/battles/ui/hud/hud_elements.h"
#include "features/battles/ui/scene/battle_mediator_objects.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tooltips/item_tooltip.h"
#include "support/client/battle_fixture.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

const std::vector<int> COMPANY{1, 2, 3, 4, 5};

Json mission(TestClient& client, int energy = 0) {
    Json heroes = unitsAt(30, COMPANY);
    // With zero energy the heroes keep the state that unitsAt() gave them. Above zero only the
    // third entry, hero 3 of COMPANY, gets a state: mission(client, 1000) starts him with 4000 hp
    // and 1000 energy.
    if (energy > 0)
        heroes[2].set("state", Json::object({{"hp", 4000}, {"energy", energy}}));
    const Json wave = unitsAt(45, {1001, 1002, 1003, 1001});
    // The same four enemies come three times, so the record has three waves.
    return issueRecord(client, heroes, Json::array({wave, wave, wave}));
}

Json duel(TestClient& client) {
    return foughtRecord(client, "arena", "pvp", unitsAt(30, COMPANY), unitsAt(28, {6, 2, 50, 51, 52}));
}

Json titans(TestClient& client) {
    // The loop below gives spirit stats to the first three attackers only: 4000, 4001 and 4002.
    // The other two and all the defenders go without.
    Json attackers = unitsAt(40, {4000, 4001, 4002, 4010, 4020});
    for (int i = 0; i < 3; ++i)
        attackers[i].set("stats", Json::object({{"elementSpiritPower", 900}, {"elementSpiritLevel", 10}}));
    return foughtRecord(client, "titan_pvp", "titan_pvp", attackers,
                        unitsAt(40, {4010, 4011, 4021, 4022, 4003}));
}

void showStatistics(const Json& record, Ref<UserInfo> user) {
    const auto run = make<BattleInstantPlay>(record, BattlePresetsFactory::arenaReplay());
    // One user stands for both sides, and callers may pass null for a duel without user info.
    run->attackerInfo = run->defenderInfo = user;
    // The statistics are made from this run, so it has to be played before they are created.
    run->start();
    PopupList::instance().dialog_battle_statistics(
        BattleStatisticsValueObject::createFromInstantReplay(*run));
}

Ref<UnitEntryValueObject> unit(int id) {
    return UnitUtils::createEntryValueObjectFromRawData(
        Json::object({{"id", id}, {"level", 60}, {"star", 5}, {"color", 9}}));
}

/// The battle interface's parts that the sample's screens do not show, on one sheet.
class BattleInterfaceSheet : public PopupBase {
    void load() override {
        setLayout(Layout::vertical(16).centered().padded(24));
        setBackgroundSkin(createTooltipBackground());
        const BattleGUIAsset& gui = *AssetStorage::rsx().battle_interface();

        // A row must exist before the first put(), which adds to the current one.
        newRow();
        put(gui.create_portrait_hero())->portrait->setData(unit(1));
        put(gui.create_portrait_titan())->portrait->setData(unit(4000));
        put(gui.create_heroBrownBG());
        put(gui.create_portrait_back_glow())->graphics()->setScale(0.5);

        newRow();
        // Only the first element spells out std::pair: the list's type is deduced from it and the
        // other two braces are converted to that type, so the three bars must share one clip type.
        for (const auto& [bar, value] : {std::pair{gui.create_battleBarRed(), 0.3},
                                         {gui.create_battleBarGreen(), 0.8},
                                         {gui.create_battleBarYellow(), 0.55}})
            put(bar)->setValue(value);
        const auto block = put(gui.create_progressbarBlock());
        block->hp->setValue(0.7);
        block->energy->setValue(0.4);

        newRow();
        put(gui.create_speechBubbleGreen())->tf_text->setText("For the crown!");
        put(gui.create_speechBubbleRed())->tf_text->setText("None shall pass.");
        put(gui.create_your_team_text_block());
        put(gui.create_waveCounter())->setWaveNumber(2, 3);

        newRow();
        // The same button twice, first off and then on.
        for (const bool on : {false, true}) {
            const auto button = put(gui.create_toggleLabeledButton());
            button->label->setText("Auto");
            button->setIsSelectedSilently(on);
        }
        put(gui.create_toggleSpeedUpButton());
        put(gui.create_toggleSoundButton());
        put(gui.create_togglePlayPauseButton())->setIsSelectedSilently(true);
    }

    void newRow() { _row = add<LayoutGroup>(Layout::horizontal(16).centered()); }

    template <class T>
    Ref<T> put(Ref<T> clip) {
        // The row receives only the clip's graphics, so the clip itself is kept in _parts.
        // Returning it lets load() set the part up in the same expression.
        _row->addChild(clip->graphics());
        _parts.push_back(clip);
        return clip;
    }

    // Null until newRow() is first called, then the row that put() fills.
    LayoutGroup* _row = nullptr;
    // Holds a reference to each clip for as long as the sheet lives.
    std::vector<Ref<Object>> _parts;
};

} // namespace

GALLERY(battles, interface_parts) {
    openPopup<BattleInterfaceSheet>({});
}

GALLERY(battles, preloader) {
    // This expectant is made from the pve config alone, with no record given to it, unlike those
    // from expectantOf(). Closing the top window calls setError on it.
    const auto expectant = make<BattleExpectant>(DataStorage::battleConfig().pve());
    make<BattleThread>(expectant);
    topWindow()->closeSignal.add(expectant, &BattleExpectant::setError);
}

GALLERY(battles, start) {
    showBattle(*this, expectantOf(mission(*this)));
}

GALLERY(battles, ultimate) {
    const auto thread = showBattle(*this, expectantOf(mission(*this, 1000)));
    // Reaching battle time 5 does not by itself mean that the panel can be used, so the scene also
    // waits until it is enabled before tapping it.
    waitForBattleTime(*this, *thread, 5);
    waitUntil([] { return bound<BattleHeroPanelClip>("panel_3").isEnabled(); });
    tap(&element("panel_3"));
    showTimeMs = 350;
}

GALLERY(battles, pause) {
    waitForBattleTime(*this, *showBattle(*this, expectantOf(mission(*this))), 4);
    tap("button_pause");
}

GALLERY(battles, replay) {
    const auto expectant = expectantOf(duel(*this));
    // The player's own info serves for both sides.
    expectant->setAttacker(player().getUserInfo())->setDefender(player().getUserInfo());
    waitForBattleTime(*this, *showBattle<ReplayBattleThread>(*this, expectant), 12);
}

// Each side's summoner has brought a copy of herself, and each copy has a panel: six a side.
GALLERY(battles, replay_with_summons) {
    // The same five units fight on both sides. By battle time 8.2 each side has its one copy as
    // well: 5 + 1 = 6 panels.
    const Json team = unitsAt(30, {95, 1, 2, 3, 4});
    const auto expectant = expectantOf(foughtRecord(*this, "arena", "pvp", team, team));
    expectant->setAttacker(player().getUserInfo())->setDefender(player().getUserInfo());
    waitForBattleTime(*this, *showBattle<ReplayBattleThread>(*this, expectant), 8.2);
}

GALLERY(battles, titans) {
    const auto thread = showBattle<TitanBattleThread>(*this, expectantOf(titans(*this)));
    // Titan 4010 fights on both sides of this record; the lookup among the enemies picks the
    // defenders' one. His bar is added before the wait, so it is there while the battle runs on.
    thread->currentBattle()->addHpBar(*thread->objects()->getEnemyHeroByHeroId(4010));
    waitForBattleTime(*this, *thread, 11);
}

// The Forgefather's first trial, as the Clockwork Chapel's last wave sets it: his globe over him, his two
// crystals in front.
GALLERY(battles, forgefather_trial) {
    // Index 2 is the mission's third wave. Its enemies are read from the server's content, so the
    // scene follows changes made there, and they become the only wave of the record.
    const Json wave = server().content().lib()["mission"][17]["normalMode"]["waves"][2]["enemies"];
    const auto thread =
        showBattle(*this, expectantOf(issueRecord(*this, unitsAt(30, COMPANY), Json::array({wave}))));
    waitForBattleTime(*this, *thread, 11);
}

GALLERY(battles, statistics) {
    showStatistics(duel(*this), nullptr);
}

/// Enemies of one kind have a row each.
GALLERY(battles, statistics_of_a_mission) {
    // Three of the four enemies are of kind 1001, which gives that kind three rows.
    showStatistics(
        foughtRecord(*this, "mission", "pve", unitsAt(30, COMPANY), unitsAt(25, {1001, 1001, 1002, 1001})),
        nullptr);
}

GALLERY(battles, statistics_with_spirits) {
    // The titans' record is used because its attackers carry the spirit stats. The tap then finds
    // its target by the words on screen, so it depends on that exact wording.
    showStatistics(titans(*this), player().getUserInfo());
    tapText("Damage taken");
}

} // namespace velmora::test
