/*
 * Answers the tutorial's questions about heroes and battles and opens reward windows for it,
 * through the TorialBridge interface. The hero questions share one path: candidates picks the
 * heroes a task may mean, and firstThat returns the first that passes a test, mostly the same
 * rules that light the hero windows' markers. The battle calls go through the battle screen and do
 * nothing, or answer null or false, while no battle is shown. The bridge keeps no state of its
 * own, so each answer reflects the player at the time of the call.
 */
#include "features/tutorial/ui/tutorial_bridge.h"

#include "features/battles/model/battle_thread.h"
#include "features/battles/ui/battle_controller.h"
#include "features/battles/ui/battle_screen.h"
#include "features/battles/ui/scene/battle_hero.h"
#include "features/battles/ui/scene/battle_mediator_objects.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/skill_description.h"
#include "features/heroes/model/unit_description.h"
#include "features/heroes/ui/hero_markers.h"
#include "features/quests/model/quest_entries.h"
#include "features/quests/ui/reward_popup.h"
#include "features/tutorial/ui/reward_popup.h"
#include "game/data/enum_storage.h"
#include "game/data/reward.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/tutorial/bridge.h"
#include "game/tutorial/task.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_manager.h"

namespace velmora {

namespace {

using Rules = HeroesWindowNotifyIconUtil;

/// The heroes that a task may be about: the one in its keys, or else every hero of the player.
std::vector<PlayerHeroEntry*> candidates(const TutorialTask& task, bool keyedOnly) {
    PlayerHeroData& heroes = *GameModel::player().heroes;
    // An owned keyed hero is the sole candidate. If the player lacks it, keyedOnly gives an empty
    // list, while otherwise the search widens to every hero. A task with no hero in its keys gets
    // every hero in both modes.
    if (const UnitDescription* keyed = task.target().unit())
        if (PlayerHeroEntry* own = heroes.getById(keyed->id); own || keyedOnly)
            return own ? std::vector{own} : std::vector<PlayerHeroEntry*>{};
    std::vector<PlayerHeroEntry*> all;
    for (const Ref<PlayerHeroEntry>& hero : heroes.getList())
        all.push_back(hero.get());
    return all;
}

// Heroes are tried in the order of the candidates, and null means that none passes, or that there
// was none to try.
template <class Test>
const UnitDescription* firstThat(const TutorialTask& task, Test can, bool keyedOnly = false) {
    for (PlayerHeroEntry* hero : candidates(task, keyedOnly))
        if (can(*hero))
            return hero->hero();
    return nullptr;
}

bool canPayEvolution(const PlayerHeroEntry& hero) {
    // The next star is null when the hero has no star data or no further star. The marker rule
    // stands first in the condition below, so the cost is read only once that rule has passed.
    const HeroStarEvolutionData* next = hero.star() ? hero.star()->next : nullptr;
    return Rules::hasEvolvableNotifyIcon(&hero) && GameModel::player().canSpend(next->star->evolveGoldCost);
}

class GameTutorialBridge : public TutorialBridge {
public:
    const UnitDescription* heroToUpgradeSkill(const TutorialTask& task) const override {
        // A task that names a skill asks about that skill alone; without one, a hero with the
        // skill tab's marker will do.
        const SkillDescription* skill = task.target().skill();
        return firstThat(task, [skill](const PlayerHeroEntry& hero) {
            if (skill)
                return Rules::canUpgradeSkill(*skill, &hero);
            return Rules::hasSkillTabNotifyIcon(&hero);
        });
    }
    // An empty slot whose item the player owns and the hero may wear.
    const UnitDescription* heroToEquip(const TutorialTask& task) const override {
        return firstThat(task, [](const PlayerHeroEntry& hero) {
            // A hero without colour data never enters the loop and so fails the test. Slots
            // without an item are passed over.
            for (int slot = 0; hero.color() && slot < HeroColorData::SLOTS_COUNT; ++slot) {
                const GearItemDescription* gear = hero.color()->itemList[slot];
                // The level bound is inclusive: an item for level 20 fits a hero of level 20 but
                // not one of level 19.
                if (gear && !hero.isItemSlotBusy(slot) &&
                    GameModel::player().inventory->getItemCount(gear) > 0 &&
                    gear->heroLevel <= hero.levelNumber())
                    return true;
            }
            return false;
        });
    }
    const UnitDescription* heroToPromote(const TutorialTask& task) const override {
        return firstThat(task,
                         [](const PlayerHeroEntry& hero) { return Rules::hasPromotableNotifyIcon(&hero); });
    }
    const UnitDescription* heroToEvolve(const TutorialTask& task) const override {
        return firstThat(task, canPayEvolution);
    }
    // Differs from heroToEvolve only when the task names a hero the player lacks: the answer is
    // then null instead of some other hero.
    const UnitDescription* heroToEvolveStrict(const TutorialTask& task) const override {
        return firstThat(task, canPayEvolution, true);
    }

    BattleThread* battleThread() const override {
        // The screen's instance is asked for only after the check that a battle is shown.
        return isBattleShown() ? BattleScreen::instance().thread() : nullptr;
    }
    void pauseBattle(const Object* owner, bool pause) override {
        // The thread may exist without a controller, so both are checked before the call.
        BattleThread* thread = battleThread();
        BattleController* controller = thread ? thread->controller() : nullptr;
        if (!controller)
            return;
        pause ? controller->pause(owner) : controller->play(owner);
    }
    void say(int heroId, bool enemy, const std::string& text) override {
        // Sides are looked up separately, since the same hero id may stand on both. If the hero is
        // not found, the line is dropped.
        BattleMediatorObjects* objects = isBattleShown() ? BattleScreen::instance().objects() : nullptr;
        BattleHero* hero = !objects ? nullptr
                           : enemy  ? objects->getEnemyHeroByHeroId(heroId)
                                    : objects->getPlayerHeroByHeroId(heroId);
        if (hero)
            hero->view->say(text);
    }
    bool battleIsInteractive() const override {
        BattleThread* thread = battleThread();
        BattleController* controller = thread ? thread->controller() : nullptr;
        return controller && controller->battleSettings().battleIsInteractive.value();
    }

    void showIntroReward(const RewardData& reward, const std::string& text, const std::string& title,
                         bool isNew, std::function<void()> onClosed) override {
        // Only the first item of the reward is shown. A reward with nothing to display gives a
        // null item, and the popup then hides its tile but still shows the text.
        const InventoryItemList shown = reward.outputDisplay();
        TutorialRewardExtendedPopupValueObject entry{shown.empty() ? nullptr : shown.front(), text, isNew};
        const auto popup = make<TutorialRewardExtendedPopup>(std::vector{entry}, title);
        // The listener is in place before the popup is added and runs once. onClosed has to hold a
        // function, since calling an empty std::function throws.
        popup->closeSignal.addOnce(this, [onClosed = std::move(onClosed)] { onClosed(); });
        // Modal as every reward window, so that the window below comes back to the tour when it closes.
        GamePopupManager::instance().addPopUp(popup);
    }
    void showQuestReward(PlayerQuestEntry& quest) override {
        // The quest is passed on as a Ref, so the window can hold it for as long as it needs it.
        openPopup<RewardPopup>({}, quest.reward(), Ref<PlayerQuestEntry>(&quest));
    }
};

} // namespace

void installTutorialBridge() {
    Tutorial::setBridge(make<GameTutorialBridge>());
}

} // namespace velmora
