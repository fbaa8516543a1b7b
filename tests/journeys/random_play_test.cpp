/*
 * Builds a pool of closures, each trying one kind of client command on a target drawn at random,
 * and plays 600 turns from it with a seeded generator. A closure checks the player's state when it
 * is played and returns the command it sent, or null when nothing fits or when a service does the
 * sending. The test settles after each turn, counts the commands that completed and moves the
 * clock forward on every tenth turn. Only then does it compare the models, so an error made on an
 * early turn must survive to the end to be seen. Login has to come before the pool is built,
 * because the closures capture command lists and descriptions taken from the running client.
 */
#include "base/game_timer.h"
#include "features/arena/model/arena_commands.h"
#include "features/chests/model/town_chest.h"
#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_rules.h"
#include "features/clan/model/player_clan.h"
#include "features/gear/model/gear_description.h"
#include "features/heroes/model/commands.h"
#include "features/heroes/model/hero_inventory.h"
#include "features/heroes/model/hero_watcher.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/inventory/model/commands.h"
#include "features/profile/model/users_manager.h"
#include "features/quests/model/commands.h"
#include "features/quests/model/player_quests.h"
#include "features/refills/model/commands.h"
#include "features/runes/model/rune_description.h"
#include "features/shops/model/merchant.h"
#include "features/shops/model/shop_manager.h"
#include "features/skins/model/skin_description.h"
#include "features/souls/model/soul_manager.h"
#include "features/titan_gifts/model/titan_gift_description.h"
#include "features/titans/model/commands.h"
#include "features/titans/model/player_titan_data.h"
#include "features/tower/model/player_tower.h"
#include "features/tower/model/tower_commands.h"
#include "features/tower/model/tower_value_objects.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/item_storages.h"
#include "game/data/profile_storages.h"
#include "game/data/rule_storage.h"
#include "game/player/avatar_data.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/player/player_inventory.h"
#include "game/server/command_manager.h"
#include "support/client/client_fixture.h"

#include <random>

namespace velmora::test {
namespace {

/// Plays at random and then compares the client's model with a fresh login's. The sandbox does its own
/// arithmetic, so any difference is a fault of one of the two.
class RandomPlay : public ClientTest, public testing::WithParamInterface<Profile> {
protected:
    /// Sends a command that a window could send, which the client may still refuse; or answers null.
    using Move = std::function<Ref<RPCCommandBase>()>;

    // Gives 1 to max, both included, so upTo(4) == 1 holds about one time in four and upTo(3) - 1
    // gives 0, 1 or 2. max must be at least 1, since zero would be a division by zero. Each call
    // advances the shared generator, so an added or removed draw changes everything played after
    // it.
    int upTo(int max) { return 1 + static_cast<int>(_random() % max); }
    template <class T>
    T pick(const std::vector<T>& list) {
        // For a list of four, upTo gives 1 to 4 and the index runs from 0 to 3. An empty list
        // would reach the modulo by zero in upTo, so callers whose list can be empty test it
        // first. The element is returned by value.
        return list[upTo(static_cast<int>(list.size())) - 1];
    }

    // A feature adds its commands here.
    void addMoves() {
        // The order of these calls fixes each closure's index in the pool. With a fixed seed, a
        // move that is added or reordered makes the test play a different game from the first
        // affected draw on.
        addInventoryMoves();
        addRefillMoves();
        addProfileMoves();
        addQuestMoves();
        addHeroMoves();
        addTitanMoves();
        addClanMoves();
        addArenaMoves();
        addBillingMoves();
        addShopMoves();
        addTowerMoves();
    }

    void addInventoryMoves() {
        InventoryCommandList* inventory = core().commandManager->inventory;
        // These lists are read once and copied into the closures, unlike the player's own state,
        // which the other moves look up at each play.
        const auto gear = DataStorage::gear().getList();
        // Only gear with a fragment count goes to the moves that buy, sell or craft fragments.
        const auto fragmented = DataStorage::gear().filter([](auto& item) { return item.fragmentCount > 0; });
        const auto potions = DataStorage::consumable().getItemsByType("stamina");
        const auto boxes = DataStorage::consumable().getItemsByType("lootBox");

        // Nothing here checks that the player owns the item or can pay for it, so many of these
        // attempts may be refused. They exercise the refusals as well as the grants.
        moves.insert(moves.end(),
                     {
                         [=, this] { return inventory->inventoryBuy(*pick(gear), 2); },
                         [=, this] { return inventory->inventoryBuy(*pick(fragmented), 3, true); },
                         [=, this] { return inventory->inventorySell(*pick(gear), 1, false); },
                         [=, this] { return inventory->inventorySell(*pick(fragmented), 2, true); },
                         [=, this] { return inventory->inventoryCraftRecipe(*pick(gear), 1); },
                         [=, this] { return inventory->inventoryCraftFragments(*pick(fragmented), 1); },
                         [=, this] { return inventory->inventoryUseStamina(*pick(potions), 1); },
                         [=, this] {
                             const ConsumableDescription& box = *pick(boxes);
                             // A box that lets the player choose gets a choice of 0, 1 or 2, and
                             // any other box gets -1.
                             return inventory->consumableUseLootBox(
                                 box, 3, box.lootBoxEffect()->playerChoice ? upTo(3) - 1 : -1);
                         },
                     });
    }

    void addRefillMoves() {
        // The first two functions serve as moves as they are. The third needs a lambda so that its
        // one-in-four flag is drawn at each play and not once at registration.
        moves.insert(moves.end(), {refillableStaminaBuy, refillableSkillPointsBuy,
                                   [this] { return refillableGoldBuy(upTo(4) == 1); }});
    }

    void addProfileMoves() {
        moves.push_back([this]() -> Ref<RPCCommandBase> {
            const std::string name = concat("Name", upTo(1000));
            // The rename window offers no rename to the name the player has.
            return name == player().nickname() ? nullptr : core().users->service().setName(name);
        });
        moves.push_back([this] {
            const PlayerAvatarDescription* avatar = pick(DataStorage::playerAvatar().getList());
            // The pick is made from all avatars, so one that the player has not unlocked ends the
            // turn with null.
            return player().avatarData->isAvailable(*avatar) ? core().users->service().setAvatar(avatar->id)
                                                             : nullptr;
        });
    }

    void addHeroMoves() {
        using Sent = Ref<RPCCommandBase>;
        HeroCommandList* list = core().commandManager->hero;
        // Turns a move on one hero into a pool entry. The hero and its watcher entry are looked up
        // when the move is played, so heroes crafted earlier in the run take part too. The player
        // must have at least one hero, or pick would fail.
        const auto add = [this](std::function<Sent(PlayerHeroEntry&, PlayerHeroWatcherEntry&)> move) {
            moves.push_back([this, move] {
                PlayerHeroEntry& hero = *pick(player().heroes->getList());
                return move(hero, player().heroes->watcher->getHeroWatch(hero.hero()));
            });
        };
        add([=](auto& hero, auto& can) { return can.evolvable() ? list->heroEvolve(hero) : nullptr; });
        add([=](auto& hero, auto& can) { return can.promotable() ? list->heroPromote(hero) : nullptr; });
        add([=](auto& hero, auto& can) -> Sent {
            // Takes the lowest slot that can be filled and stops there, so a hero with several
            // such slots gets one item a turn.
            for (int slot = 0; slot < HeroColorData::SLOTS_COUNT; ++slot)
                if (can.inventorySlotState(slot) == HeroInventorySlotState::FILL)
                    return list->heroInsertItem(hero, slot);
            return nullptr;
        });
        add([=, this](auto& hero, auto&) {
            return list->heroSkillUpgrade(hero, pick(hero.skillData().getSkillList()).skill, upTo(2) == 1);
        });
        add([=, this](auto& hero, auto&) {
            return list->heroConsumableUseXP_add(
                hero, pick(DataStorage::consumable().getItemsByType("heroExperience")), upTo(3));
        });
        add([=, this](auto& hero, auto&) {
            return list->heroSkinUpgrade(hero, pick(DataStorage::skin().getSkinsByHeroId(hero.id())), false);
        });
        add([=, this](auto& hero, auto&) -> Sent {
            PlayerHeroArtifact& artifact = *pick(hero.artifacts().list());
            // Evolving is tried before levelling, so an artifact that could do both evolves. One
            // that can do neither gives null.
            if (artifact.canEvolve(player(), hero))
                return list->heroArtifactEvolve(hero, artifact);
            return artifact.canLevelUp(player(), hero) ? list->heroArtifactLevelUp(hero, artifact) : nullptr;
        });
        add([=, this](auto& hero, auto&) -> Sent {
            // The draw gives 0 to MAX_SLOTS_COUNT - 1, the zero-based tiers that canRaiseRune
            // looks up.
            const int tier = upTo(PlayerHeroRunes::MAX_SLOTS_COUNT) - 1;
            return canRaiseRune(hero, tier) ? list->heroEnchantRuneStarmoney(hero, tier) : nullptr;
        });
        add([=, this](auto& hero, auto&) -> Sent {
            const SkinDescription* skin = pick(DataStorage::skin().getSkinsByHeroId(hero.id()));
            // Only a skin with a level above zero can be put on, whereas the upgrade move above
            // tries any skin of the hero.
            return hero.skinData().getSkinLevelByID(skin->id) > 0 ? list->heroSkinChange(hero, skin, false)
                                                                  : nullptr;
        });
        // Registered without add, which draws from the heroes that the player already has, while
        // this one must reach heroes still to be summoned.
        moves.push_back([=, this]() -> Sent {
            const HeroDescription* hero = pick(DataStorage::hero().getPlayableHeroes());
            return player().heroes->watcher->getHeroWatch(hero).summonable() ? list->heroCraft(hero)
                                                                             : nullptr;
        });
        add([=, this](auto& hero, auto&) -> Sent {
            const int slot = upTo(HeroColorData::SLOTS_COUNT) - 1;
            // An empty slot has no item to enchant, so the turn ends before any material is drawn.
            if (!hero.isItemSlotBusy(slot))
                return nullptr;
            ResourceListData material;
            material.addInventoryItem(pick(DataStorage::consumable().getItemsByType("enchantValue")),
                                      upTo(3));
            return list->heroEnchantItem(hero, slot, material);
        });
        add([=, this](auto& hero, auto&) {
            return list->artifactFragmentBuy(pick(hero.artifacts().list())->desc(), upTo(3));
        });
        moves.push_back([]() -> Sent {
            // The service does its own sending and hands back no command, so null is returned and
            // the turn never counts as completed. What it changes in the model is still compared
            // at the end.
            core().soul->service->sellHeroStones();
            return nullptr;
        });
        // The forge offers to reset only a gift that the hero has.
        add([=](auto& hero, auto& can) -> Sent {
            const TitanGiftDescription* next =
                DataStorage::titanGift().getTitanGiftByLevel(hero.titanGiftLevel() + 1);
            // next is dereferenced only when the watcher reports that a level-up is possible.
            // Otherwise a hero with a gift, say at level 3, has it reset, and one at level 0 sends
            // nothing.
            if (can.titanGiftLevelUpAvaliable())
                return list->heroTitanGiftLevelUp(hero, next->cost);
            return hero.titanGiftLevel() > 0 ? list->heroTitanGiftDrop(hero) : nullptr;
        });
    }

    /// A rune slot that the hero's colour has opened, below the level that the hero's level allows.
    static bool canRaiseRune(const PlayerHeroEntry& hero, int tier) {
        const RuneDescriptionStorage& runes = DataStorage::rune();
        const RuneTierDescription* slot = runes.getTier(tier);
        // A tier without a description or a colour is refused before its colour is read. Colours
        // compare by id, a higher id counting as further on. The level test is strict: with a
        // limit of 5, a rune at level 4 may be raised and one at 5 may not.
        return slot && slot->color && hero.color()->color->id >= slot->color->id &&
               hero.runes().getRuneLevel(tier) < runes.getMaxLevelByHeroLevel(hero.levelNumber());
    }

    void addTitanMoves() {
        TitanCommandList* list = core().commandManager->titan;
        moves.push_back([=, this]() -> Ref<RPCCommandBase> {
            // Drawn from all playable titans and not from the player's own, so the move also works
            // for a player who has none yet: a missing titan is crafted, and later draws of it
            // evolve it or feed it potions.
            const TitanDescription* titan = pick(DataStorage::titan().getPlayableTitans());
            PlayerTitanEntry* owned = player().titans->getById(titan->id);
            if (!owned)
                return list->titanCraft(titan);
            // About one play in four tries to evolve the titan, and the rest use 1 to 200 potions.
            // Neither the price nor the potion count is checked here.
            return upTo(4) == 1 ? list->titanEvolve(*owned)
                                : list->titanConsumableUseXP(
                                      *owned, player().titans->levelUpPotionDescription(), upTo(200));
        });
    }

    /// What the tower's floor windows send, where the current floor allows it.
    void addTowerMoves() {
        moves.push_back([this]() -> Ref<RPCCommandBase> {
            PlayerTowerData& tower = *player().tower;
            PlayerTowerFloor* floor = tower.currentFloor();
            if (!floor)
                return nullptr;
            // When the floor can be left, half the plays do so and the other half go on to its
            // buffs or chests, so floors are neither all skipped nor all emptied. The draw is made
            // only if canProceed holds.
            if (floor->canProceed() && upTo(2) == 1)
                return core().commandManager->tower->towerNextFloor();
            if (auto* buffs = as<PlayerTowerBuffFloor>(floor))
                for (const auto& entry : buffs->buffs())
                    if (!entry->bought && entry->buff && !entry->needHeroSelection())
                        return core().commandManager->tower->towerBuyBuff(*entry->buff);
            if (auto* chests = as<PlayerTowerChestFloor>(floor))
                for (const auto& entry : chests->chests()) {
                    // The value object is built here to answer whether the chest is opened or
                    // locked by VIP level, and it is also what the command takes.
                    const auto chest = make<TowerChestValueObject>(player(), *entry, *chests);
                    if (!chest->opened() && !chest->vipLocked())
                        return core().commandManager->tower->towerOpenChest(*chest);
                }
            return nullptr;
        });
    }

    // Each only where the sandbox would take it: with a place, a try and no wait.
    void addArenaMoves() {
        using Sent = Ref<RPCCommandBase>;
        const auto entry = [this](std::string_view ident) { return player().refillable->getByIdent(ident); };
        // For "arena" this reads "arena_battle" and "arena_cooldown", and both must be above zero:
        // a battle left, and no wait running. The entries are dereferenced unchecked, so the
        // prefix must name existing refillables.
        const auto ready = [=](std::string_view arena) {
            return entry(concat(arena, "_battle"))->value() > 0 &&
                   entry(concat(arena, "_cooldown"))->value() > 0;
        };
        moves.push_back([this]() -> Sent {
            return player().arena->getPlace() > 0 ? sendCommand<CommandArenaFindEnemies>() : nullptr;
        });
        moves.push_back([=, this]() -> Sent {
            const auto& enemies = player().arena->getEnemies();
            // The list may be unset or empty, and both must be ruled out before pick draws from
            // it.
            if (!enemies || enemies->empty() || !ready("arena"))
                return nullptr;
            return sendCommand<CommandArenaAttack>(pick(*enemies),
                                                   player().arena->getValidDefenders(player()));
        });
        moves.push_back([=]() -> Sent {
            const PlayerRefillableEntry* tries = entry("arena_battle");
            // Battles are bought only while the count is below its maximum.
            return tries->value() < tries->maxValue() ? refillableArenaBattlesBuy() : nullptr;
        });
        moves.push_back([=]() -> Sent {
            // As the window offers it: while the wait runs and a battle is left to fight after it.
            return entry("arena_cooldown")->value() < 1 && entry("arena_battle")->value() > 0
                       ? refillableArenaSkipCooldown()
                       : nullptr;
        });
        moves.push_back([this]() -> Sent {
            return player().grand->getPlace() > 0 ? sendCommand<CommandGrandFarmCoins>() : nullptr;
        });
        moves.push_back([=, this]() -> Sent {
            const auto& enemies = player().grand->getEnemies();
            if (player().grand->getPlace() <= 0)
                return nullptr;
            // Unlike the arena above, which has a separate move for the search, this one looks for
            // enemies whenever it cannot attack, so a turn with a place always sends something.
            if (!enemies || enemies->empty() || !ready("grand_arena"))
                return sendCommand<CommandGrandFindEnemies>();
            return sendCommand<CommandGrandAttack>(pick(*enemies), player().grand->getDefenders());
        });
    }

    void addQuestMoves() {
        moves.push_back([this] { return chestBuy(*DataStorage::chest().CHEST_TOWN, upTo(2) == 1, false); });
        moves.push_back([this] {
            const auto ready =
                filtered(player().questData->getList(), [](auto& quest) { return quest->canFarm(); });
            // Finished quests can run out, and pick cannot draw from an empty list.
            return ready.empty() ? nullptr : core().commandManager->quest->questFarm(*pick(ready));
        });
        // Any kind of take, so that refused ones are tried as well.
        moves.push_back([this]() -> Ref<RPCCommandBase> {
            const DailyBonusDescription* today = player().dailyBonus->today();
            // The type is 0, 1 or 2, drawn without asking whether today's gift can still be taken.
            // Only a day without a description is skipped.
            return today ? core().commandManager->quest->dailyBonusFarm(upTo(3) - 1,
                                                                        make<DailyBonusValueObject>(*today))
                         : nullptr;
        });
        moves.push_back([this]() -> Ref<RPCCommandBase> {
            const auto& chains = DataStorage::specialQuestEvent().chain();
            return chains.empty() ? nullptr : player().questData->eventChainRepeat(pick(chains).id);
        });
    }

    void addClanMoves() {
        ClanCommandList* list = core().commandManager->clan;
        // Looked up at each call, so that every play sees the clan as it then is, and null stands
        // for a player without one.
        auto clan = [this] { return player().clan->clan(); };
        moves.push_back([=, this]() -> Ref<RPCCommandBase> {
            const ConsumableDescription* stone = DataStorage::consumable().getById(5);
            const int goldPerPoint =
                DataStorage::rule().getValue("clan")["itemsActivityGoldPerPoint"].asInt();
            // Integer division drops the remainder: an enchantValue of 150 gives 15 points, and so
            // would 155. At 100 gold a point, 15 points would cost 1500 gold.
            const int points = stone->enchantValue / 10;
            // The clan test must stay first, because the last condition reads the clan's
            // statistics. The daily cap may be reached exactly: with a cap of 100 and 85 points
            // today, 15 more pass and 16 do not.
            if (!clan() || player().inventory->getItemCount(stone) == 0 ||
                player().gold() < points * goldPerPoint ||
                clan()->stat.todayItemsActivity.value() + points >
                    DataStorage::rule().clanRule->itemsActivityDailyCap)
                return nullptr;
            ResourceListData handedIn;
            handedIn.addInventoryItem(stone, 1);
            // The same product that the player's gold was checked against, so the amount handed in
            // is one the player has.
            handedIn.gold = points * goldPerPoint;
            return list->clanItemsForActivity(handedIn);
        });
        moves.push_back([=, this]() -> Ref<RPCCommandBase> {
            const ClanRole* role = player().clan->playerRole();
            // Without a clan, a role or the right to edit settings, nothing is sent.
            if (!clan() || !role || !role->permission_edit_settings)
                return nullptr;
            // The last argument ranges from 11 to 30.
            return list->clanUpdate(concat("Description ", upTo(1000)), std::nullopt, 0, 10 + upTo(20));
        });
        moves.push_back(
            [=]() -> Ref<RPCCommandBase> { return clan() ? list->clanGetActivityStat() : nullptr; });
    }

    void addBillingMoves() {
        PlayerCommandList* commands = core().commandManager->playerCommands;
        // Sent without asking canFarm, so a second take on the same day is tried as well.
        moves.push_back([=]() -> Ref<RPCCommandBase> { return commands->subscriptionFarmGifts(); });
        moves.push_back([=] { return commands->updateBilllingsAndSpecialOffers(); });
    }

    void addShopMoves() {
        ShopsModel& shops = *core().shop->model;
        // Gathers the slots of all shops that can be bought from at this moment. It runs anew at
        // each play, since a purchase or a refresh changes which slots qualify. Capturing the
        // reference refers to the model itself, so the closure stays valid after this method
        // returns, for as long as the model lives.
        auto openSlots = [&shops] {
            std::vector<Ref<ShopSlotValueObject>> open;
            for (const std::string& type : shops.getShopsTypes())
                for (const Ref<ShopSlotValueObject>& slot : shops.getShopByType(type)->getSlots())
                    if (slot->canBuy())
                        open.push_back(slot);
            return open;
        };
        moves.push_back([=, this]() -> Ref<RPCCommandBase> {
            const auto open = openSlots();
            return open.empty() ? nullptr : sendCommand<CommandShopBuy>(pick(open));
        });
        moves.push_back([]() -> Ref<RPCCommandBase> {
            // As with the hero stones, the service sends by itself and the turn is not counted.
            core().shop->service->shopRefresh(ShopType::MERCHANT);
            return nullptr;
        });
        moves.push_back([this]() -> Ref<RPCCommandBase> {
            for (const Ref<PlayerHeroEntry>& hero : player().heroes->getList()) {
                if (!core().merchant->utils->slotsAvailable(*hero))
                    continue;
                const Ref<HeroInventoryProxy> view = make<HeroInventoryProxy>(player(), *hero);
                // The offer is copied out before the view is disposed, because equipHero still
                // needs it afterwards. Only the first hero with slots available is served.
                const MerchantSlots offer = *core().merchant->utils->getSlots(view->inventory());
                view->dispose();
                return core().merchant->service->equipHero(hero->id(), offer);
            }
            return nullptr;
        });
    }

    // Each entry is equally likely, so a feature that registers more moves is played more often.
    std::vector<Move> moves;

private:
    // The fixed seed, together with the plain modulo in upTo, makes the draws repeatable, so a
    // failing run can be played again. A standard distribution would not promise the same numbers
    // on every library.
    std::mt19937 _random{20261226};
};

TEST_P(RandomPlay, EndsWithTheModelOfAFreshLogin) {
    login(GetParam());
    addMoves();
    // Read before any time is skipped, to be compared with the day's end after the play.
    const int64_t firstDayEnd = GameTimer::instance().nextDayTimestamp();

    int completed = 0;
    for (int turn = 0; turn < 600; ++turn) {
        const Ref<RPCCommandBase> command = pick(moves)();
        settle();
        // The command is held until the turn has settled, so its outcome can be read here. Null
        // adds nothing.
        completed += command && command->completeExpectant().isReady();
        if (turn % 10 == 0) {
            // Happens on turns 0, 10 and so on to 590, which makes 60 skips of up to an hour. At
            // about half an hour each they come to some 30 hours, enough to pass the end of a day.
            Scheduler::instance().skip(upTo(GameTimer::HOUR) * 1000);
            wait(1100);
            settle();
        }
    }

    EXPECT_GT(GameTimer::instance().nextDayTimestamp(), firstDayEnd);
    // Keeps the comparison from passing merely because hardly anything happened. The veteran must
    // complete more than half of the 600 turns, while a new player, for whom far more moves are
    // closed, needs more than 30.
    EXPECT_GT(completed, GetParam() == Profile::Veteran ? 300 : 30);
    expectModelMatchesFreshLogin();
}

// Each profile gets its own fixture and so starts from the same seed. The two games still part
// ways, because the moves make different draws depending on what the player has.
INSTANTIATE_TEST_SUITE_P(Profiles, RandomPlay, testing::Values(Profile::New, Profile::Veteran));

} // namespace
} // namespace velmora::test
