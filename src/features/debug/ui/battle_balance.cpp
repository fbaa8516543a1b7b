/*
 * Plays random battles on the animation clock and tallies wins by hero. The constructor reads the
 * preselected heroes and joins the clock; each tick then runs one whole battle, counts both teams
 * and dispatches `onProgress`, on which the popup rebuilds its text from `table`. The mediator
 * leaves the clock by itself when enough battles are done or too many draws have failed, and at
 * the latest in `dispose`.
 */
#include "features/debug/ui/battle_balance.h"

#include "base/strings.h"
#include "base/translate.h"
#include "battle/data/battle_data.h"
#include "battle/headless/headless_battle.h"
#include "display/tween.h"
#include "features/battles/model/battle_storages.h"
#include "features/debug/model/random_battles.h"
#include "features/heroes/model/hero_description.h"
#include "game/data/data_storage.h"
#include "game/ui/popups/clip_based_popup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace velmora {

using Translate::translate;

namespace {

/// A battle whose teams cannot be drawn is tried again, but not for ever.
constexpr int MAX_ATTEMPTS = 3 * BattleTestStatsPopupMediator::BATTLE_COUNT;
constexpr size_t SHOWN_ROWS = 12;

// "1, 5 20" gives 1, 5 and 20, in that order, with repeats kept. It throws on bad input; as the
// constructor calls it before joining the clock, a failed construction leaves nothing registered
// there.
std::vector<int> parseSetup(const std::string& setup) {
    std::string spaced = setup;
    std::ranges::replace(spaced, ',', ' ');
    std::vector<int> ids;
    for (const std::string& word : split(spaced, " ")) {
        if (trim(word).empty())
            continue;
        const std::string id_text = trim(word);
        // `from_chars` leaves the 0 in place when the word does not begin with a number, and the
        // lookup below then judges the id 0. It stops at the first other character, so "12x" is
        // read as 12.
        int id = 0;
        std::from_chars(id_text.data(), id_text.data() + id_text.size(), id);
        if (!DataStorage::hero().findHero(id))
            throw std::invalid_argument(concat("there is no hero ", word));
        ids.push_back(id);
    }
    if (ids.size() > 5)
        throw std::invalid_argument("a team has at most five heroes");
    return ids;
}

class BattleBalanceClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_about{this, "tf_about"};
    Child<ClipLabel> tf_progress{this, "tf_progress"};
    Child<ClipLabel> tf_table{this, "tf_table"};
};

class BattleTestStatsPopup : public ThemePopup<BattleBalanceClip, BattleTestStatsPopupMediator> {
public:
    explicit BattleTestStatsPopup(BattleTestStatsPopupMediator* owner)
        : ThemePopup(owner, "dialog_battle_balance", "battle_balance") {}

private:
    void build() override {
        clip->setTitle(translate("UI_DEBUG_BALANCE_TITLE"));
        clip->tf_about->setText(translate("UI_DEBUG_BALANCE_ABOUT"));
        // Subscribes first and then draws once by hand, because the signal comes only after a
        // finished battle and the labels would be blank until then.
        mediator->onProgress.add(this, &BattleTestStatsPopup::show);
        show();
    }

    void show() {
        clip->tf_progress->setText(Translate::translateArgs(
            "UI_DEBUG_BALANCE_PROGRESS", mediator->battlesRun(), BattleTestStatsPopupMediator::BATTLE_COUNT));
        const auto table = mediator->table();
        std::vector<std::string> rows;
        // The share is shown as a whole percentage: 2 wins in 3 fights give 67.
        for (size_t i = 0; i < std::min(table.size(), SHOWN_ROWS); ++i)
            rows.push_back(Translate::translateArgs("UI_DEBUG_BALANCE_ROW", table[i].hero->name(),
                                                    table[i].wins, table[i].fights,
                                                    std::lround(100 * table[i].winShare())));
        clip->tf_table->setText(join(rows, "\n"));
    }
};

} // namespace

BattleTestStatsPopupMediator::BattleTestStatsPopupMediator(Player& player, const std::string& setup)
    : PopupMediator(player), _preselected(parseSetup(setup)) {
    animationClock().join(this);
}

Ref<PopupBase> BattleTestStatsPopupMediator::createPopup() {
    return make<BattleTestStatsPopup>(this);
}

void BattleTestStatsPopupMediator::dispose() {
    // The clock must not call a disposed mediator. Leaving here also covers a window closed before
    // the battles are done.
    animationClock().leave(this);
    onProgress.clear();
    PopupMediator::dispose();
}

std::vector<BattleTestStatsPopupMediator::HeroRecord> BattleTestStatsPopupMediator::table() const {
    std::vector<HeroRecord> rows;
    for (const auto& [id, record] : _records)
        rows.push_back(record);
    // Equal shares are ordered by the number of fights, so 5 of 10 stands above 2 of 4. Rows equal
    // in both keep the map's order, by rising hero id, so the table does not flicker between
    // updates.
    std::ranges::stable_sort(rows, [](const HeroRecord& a, const HeroRecord& b) {
        return a.winShare() != b.winShare() ? a.winShare() > b.winShare() : a.fights > b.fights;
    });
    return rows;
}

void BattleTestStatsPopupMediator::advanceTime(double) {
    // The second condition ends the run when the draws keep failing: at 300 attempts it stops even
    // with fewer than 100 battles.
    if (isComplete() || _attempts >= MAX_ATTEMPTS) {
        animationClock().leave(this);
        return;
    }
    fightOne();
}

void BattleTestStatsPopupMediator::fightOne() {
    // Counted before the draw, so that failed draws use up attempts too.
    ++_attempts;
    const std::vector<int> pool = testHeroPool();
    drawRandomBattle(_factory, _preselected, pool, pool);
    // A failed draw counts no battle and sends no signal; the next tick tries again.
    if (_factory.invalid()) {
        _factory.invalidMessage.clear();
        return;
    }
    const battle::WaveOutcome outcome =
        battle::runBattle(*_factory.battleData, DataStorage::battleConfig().require("pve"));
    // One side is always credited: whatever is not a win for the attackers counts as one for the
    // defenders.
    count(*_factory.battleData->attackers, outcome.win);
    count(*_factory.battleData->defenders, !outcome.win);
    ++_battles;
    onProgress.dispatch();
}

void BattleTestStatsPopupMediator::count(const battle::BattleTeamDescription& team, bool won) {
    // Counts units, not battles: a hero drawn twice into one team gets two fights from it, and one
    // standing on both sides gets a win and a loss.
    for (const battle::BattleHeroDescription* unit : team.heroes) {
        // The first sight of a hero creates its record with zero fights and wins.
        HeroRecord& record = _records[unit->heroId];
        record.hero = DataStorage::hero().findHero(unit->heroId);
        ++record.fights;
        record.wins += won ? 1 : 0;
    }
}

} // namespace velmora
