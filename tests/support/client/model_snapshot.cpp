#include "base/game_timer.h"
#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/arena/model/player_arena_data.h"
#include "features/billing/model/billing_library.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "features/billing/model/player_billing_data.h"
#include "features/billing/model/subscription.h"
#include "features/boss/model/boss_description.h"
#include "features/boss/model/player_boss.h"
#include "features/campaign/model/player_missions.h"
#include "features/chat/model/chat_manager.h"
#include "features/chat/model/chats_model.h"
#include "features/chests/model/artifact_chest.h"
#include "features/chests/model/summoning_circle.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/expeditions/model/player_expedition.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/league/model/league_manager.h"
#include "features/mail/model/player_mail.h"
#include "features/new_year/model/new_year_data.h"
#include "features/playables/model/playables.h"
#include "features/quests/model/daily_bonus.h"
#include "features/quests/model/player_quests.h"
#include "features/raids/model/raids_manager.h"
#include "features/rate_us/model/rate_us.h"
#include "features/robbers/model/robbers_manager.h"
#include "features/shops/model/shop_manager.h"
#include "features/shops/model/special_shop.h"
#include "features/skins/model/skin_description.h"
#include "features/skins/model/skin_shop.h"
#include "features/teams/model/player_team_data.h"
#include "features/titans/model/player_titan_data.h"
#include "features/tower/model/player_tower.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/profile_storages.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/player/avatar_data.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/player/refillables.h"
#include "game/player/user_info.h"
#include "game/tutorial/manager.h"
#include "game/tutorial/progress.h"
#include "game/tutorial/tutorial.h"
#include "support/client/client_fixture.h"

// One function a feature, reading what its commands change. Leave out whatever a login itself changes.

namespace velmora::test {

namespace {

Json profileOf(Player& player) {
    Json avatars = Json::array();
    for (const PlayerAvatarDescription* avatar : DataStorage::playerAvatar().getItems())
        if (player.avatarData->isAvailable(*avatar))
            avatars.push(avatar->id);
    return Json::object({{"id", player.id()},
                         {"name", player.nickname()},
                         {"level", player.teamLevel()},
                         {"experience", player.experience()},
                         {"vipPoints", player.vipPoints()},
                         {"gold", player.gold()},
                         {"starmoney", player.starmoney()},
                         {"timeZone", player.timeZone()},
                         {"avatar", player.avatarData->avatarId()},
                         {"avatars", avatars},
                         {"border", player.borderData->borderId()}});
}

Json inventoryOf(Player& player) {
    return player.inventory->getItemCollection().serialize().merge(
        player.inventory->getFragmentCollection().serialize());
}

Json refillablesOf(Player& player) {
    Json entries = Json::object();
    for (const auto& [id, entry] : player.refillable->entries())
        entries.set(id, Json::object({{"value", entry->value()}, {"bought", entry->refillCount()}}));
    return entries;
}

Json heroesOf(Player& player) {
    Json heroes = Json::object();
    for (const Ref<PlayerHeroEntry>& hero : player.heroes->getList()) {
        Json state = Json::object({{"xp", hero->experience()},
                                   {"star", hero->starCount()},
                                   {"power", hero->getPower()},
                                   {"stats", hero->battleStats().serialize()},
                                   {"color", hero->color()->color->id},
                                   {"skin", hero->currentSkin()},
                                   {"gift", hero->titanGiftLevel()},
                                   {"sparks", hero->titanCoinsSpent()}});
        // A slot's enchant points, or -1 while it is empty.
        for (int slot = 0; slot < HeroColorData::SLOTS_COUNT; ++slot)
            state.arrayAt("slots").push(hero->isItemSlotBusy(slot) ? hero->getSlotEnchant(slot) : -1);
        for (const SkinDescription* skin : DataStorage::skin().getSkinsByHeroId(hero->id()))
            state.objectAt("skinLevels").set(skin->id, hero->skinData().getSkinLevelByID(skin->id));
        for (const PlayerHeroSkill& skill : hero->skillData().getSkillList())
            state.arrayAt("skills").push(skill.level);
        for (int tier = 0; tier < PlayerHeroRunes::MAX_SLOTS_COUNT; ++tier)
            state.arrayAt("runes").push(hero->runes().getRuneEnchantment(tier));
        for (const Ref<PlayerHeroArtifact>& artifact : hero->artifacts().list())
            state.arrayAt("artifacts").push(Json::array({artifact->stars(), artifact->level()}));
        heroes.set(hero->id(), state);
    }
    return heroes;
}

Json titansOf(Player& player) {
    Json titans = Json::object();
    for (const Ref<PlayerTitanEntry>& titan : player.titans->getList())
        titans.set(titan->id(), Json::object({{"xp", titan->experience()},
                                              {"star", titan->starCount()},
                                              {"power", titan->getPower()}}));
    return titans;
}

// The team of each mode, as the next battle of that mode would start with it.
Json teamsOf(Player& player) {
    Json teams = Json::object();
    for (const MechanicDescription* mechanic : DataStorage::mechanic().getList())
        if (const auto team = player.heroes->teamData->getByActivity(mechanic))
            teams.set(mechanic->type,
                      player.heroes->teamData->isSuggested(mechanic)
                          ? Json()
                          : Json(mapped(*team, [](const UnitDescription* unit) { return unit->id; })));
    return teams;
}

Json playablesOf() {
    Json playables = Json::object();
    for (const Ref<PlayableData>& playable : core().playable->model().getPlayables())
        playables.set(playable->id->alias, playable->passed());
    return playables;
}

Json missionsOf(Player& player) {
    Json missions = Json::object();
    for (const auto& [id, entry] : player.missions->entries()) {
        Json mission = missions.objectAt(id).set("stars", entry->stars());
        if (const auto* elite = as<PlayerEliteMissionEntry>(entry))
            mission.set("tries", elite->eliteTries->value()).set("bought", elite->eliteTries->refillCount());
    }
    return missions;
}

Json questsOf(Player& player) {
    Json quests = Json::object();
    for (const auto& entry : player.questData->getList())
        quests.set(entry->id(), entry->state().progress);
    Json events = Json::object();
    for (const auto& event : player.questData->getEvents()) {
        Json chains = events.objectAt(event->id).set("endTime", event->endTime).objectAt("chains");
        for (const auto* chain : DataStorage::specialQuestEvent().getChainByEventId(event->id))
            chains.set(chain->id, mapped(player.questData->getSpecialListByEventChainId(chain->id),
                                         [](const auto& quest) { return quest->id(); }));
    }
    return quests.set("events", events);
}

Json dailyBonusOf(Player& player) {
    const PlayerDailyBonusData& month = *player.dailyBonus;
    return Json::object({{"year", month.year},
                         {"month", month.month},
                         {"day", month.day},
                         {"availableSingle", month.availableSingle},
                         {"availableDouble", month.availableDouble},
                         {"heroId", month.heroId},
                         {"daysInMonth", month.daysInMonth}});
}

// Not the day's activity, which the client learns of only when it asks.
Json clanOf(Player& player) {
    const ClanPrivateInfoValueObject* clan = player.clan->clan();
    if (!clan)
        return nullptr;
    Json roles = Json::object();
    for (const auto& member : clan->members())
        roles.set(member->id(), member->clanRole());
    return Json::object({{"title", clan->title()},
                         {"description", clan->description()},
                         {"news", clan->news()},
                         {"icon", clan->icon().serialize()},
                         {"minLevel", clan->minLevel()},
                         {"gifts", clan->property_giftsCount.value()},
                         {"blackList", clan->blackList.userIds()},
                         {"activity", clan->stat.activitySum.value()},
                         {"dungeonActivity", clan->stat.dungeonActivitySum.value()},
                         {"roles", roles}});
}

// The day's climb, and the floor that the player stands on.
Json towerOf(Player& player) {
    const PlayerTowerData& tower = *player.tower;
    Json state = Json::object({{"floor", tower.floor().value()},
                               {"points", tower.points().value()},
                               {"maySkipUpToFloor", tower.maySkipUpToFloor().value()},
                               {"mayBuySkip", tower.mayBuySkip()},
                               {"skipBought", tower.skipBought()},
                               {"mayFullSkip", tower.mayFullSkip()},
                               {"chestSkip", tower.chestSkip()},
                               {"rewards", static_cast<int>(tower.rewardsList().size())}});
    for (const PlayerTowerBuffEffect& effect : tower.getEffectList())
        state.objectAt("effects").set(effect.type, effect.value);
    for (const Ref<PlayerHeroEntry>& hero : player.heroes->getList())
        if (const TowerHeroState* heroState = tower.heroes().getHeroState(hero->id()))
            state.objectAt("heroes").set(hero->id(),
                                         Json::array({heroState->hp, heroState->maxHp,
                                                      toInt32(heroState->energy), heroState->isDead}));
    if (const auto* battle = as<PlayerTowerBattleFloor>(tower.currentFloor()))
        state.set("battle",
                  Json::array(
                      {battle->state(), battle->difficulty() ? static_cast<int>(*battle->difficulty()) : 0}));
    if (const auto* chests = as<PlayerTowerChestFloor>(tower.currentFloor()))
        for (const Ref<PlayerTowerChestEntry>& chest : chests->chests())
            state.arrayAt("chests").push(chest->opened);
    if (const auto* buffs = as<PlayerTowerBuffFloor>(tower.currentFloor()))
        for (const Ref<PlayerTowerBuffEntry>& buff : buffs->buffs())
            state.arrayAt("buffs").push(buff->bought);
    return state;
}

Json billingOf(const Player& player) {
    Json products = Json::array();
    for (const Ref<PlayerBillingDescription>& product : player.billingData->list())
        products.push(Json::object({{"id", product->id}, {"price", product->costString()}}));
    const PlayerSubscriptionData& subscription = *player.subscription;
    const PlayerSubscriptionInfoValueObject& info = subscription.subscriptionInfo();
    return Json::object({{"products", products},
                         {"lastPayment", core().billing->model()->lastPaymentTime()},
                         {"subscription", info.current() ? info.current()->id : 0},
                         {"level", info.currentLevel().value()},
                         {"active", info.isActive()},
                         {"dailyGift", subscription.dailyReward().canFarm()},
                         {"zeppelinGift", subscription.currentZeppelinGift().canFarm()}});
}

// The offered enemies are left out, since every opening of an arena window asks for new ones, and so is the
// best place, which only the login and the defence's answer bring.
Json arenaOf(const PlayerArenaData& arena) {
    Json state = Json::object({{"place", arena.getPlace()}});
    for (const UnitList& team : arena.getDefenders())
        state.arrayAt("defenders").push(mapped(team, [](const UnitDescription* unit) { return unit->id; }));
    return state;
}

// The coins as they will stand when the game day ends: they grow by the hour, and so while the client starts
// again between two snapshots.
Json grandOf(const PlayerGrandData& grand) {
    return arenaOf(grand).set("coins",
                              grand.coinsAt(static_cast<double>(GameTimer::instance().nextDayTimestamp())));
}

Json shopsOf(Player& player) {
    Json shops = Json::object();
    for (const std::string& type : core().shop->model->getShopsTypes()) {
        const ShopModel& shop = *core().shop->model->getShopByType(type);
        Json slots = Json::array();
        for (const Ref<ShopSlotValueObject>& slot : shop.getSlots())
            slots.push(Json::object({{"id", slot->id}, {"bought", slot->bought}}));
        shops.set(type, Json::object({{"refreshTime", shop.refreshTime()}, {"slots", slots}}));
    }
    Json merchants = Json::array();
    for (const Ref<SpecialShopMerchant>& merchant : player.specialShop->model->merchants()) {
        Json slots = Json::array();
        for (const Ref<SpecialShopSlotValueObject>& slot : merchant->slots())
            slots.push(Json::object({{"heroSlot", slot->heroSlotId}, {"bought", slot->boughtCount}}));
        merchants.push(Json::object({{"id", merchant->id}, {"hero", merchant->heroId}, {"slots", slots}}));
    }
    return Json::object(
        {{"shops", shops}, {"merchants", merchants}, {"skin", core().skinShop->model->getLastSkinId()}});
}

Json bossOf(const PlayerBossData& boss) {
    Json today = Json::array();
    for (const PlayerBossEntry* entry : boss.getTodayBosses()) {
        Json state = Json::object({{"id", entry->type()->id},
                                   {"bossMapId", entry->bossMapId().value()},
                                   {"chestMapId", entry->chestMapId().value()},
                                   {"mayOpenChest", entry->mayOpenChest()},
                                   {"chestsAreSkipped", entry->chestsAreSkipped().value()},
                                   {"hasFreeChest", boss.hasFreeChest(entry->type()->id)}});
        if (entry->chestCost())
            state.set("chestCost", entry->chestCost()->starmoney);
        today.push(state);
    }
    Json state = Json::object({{"today", today}, {"starmoneySpent", boss.starmoneySpent()}});
    // The chosen boss is the player's own choice, and a fresh login only knows it when there is no other.
    if (!boss.canChangeBoss().value() && boss.hasSelectedBoss())
        state.set("current", boss.currentBoss().value()->type()->id);
    return state;
}

Json chestsOf(Player& player) {
    const PlayerArtifactChest& artifacts = *player.artifactChest;
    return Json::object({{"artifactLevel", artifacts.level()},
                         {"artifactXp", artifacts.experience()},
                         {"artifactStarmoneySpent", artifacts.starmoneySpent()},
                         {"circleStarmoneySpent", player.titanSummoningCircle->starmoneySpent()}});
}

Json mailOf(Player& player) {
    Json letters = Json::object();
    for (const Ref<PlayerMailEntry>& letter : player.mail->getFilteredList(IncludeMailTypeFilter({}, true)))
        letters.set(toText(letter->id()),
                    Json::object({{"type", letter->type()->alias()},
                                  {"read", letter->read()},
                                  {"sender", letter->user() ? letter->user()->nickname() : ""}}));
    return letters;
}

// By id: the entries stand in the order in which they arrived, which a resync after a lost connection
// changes, and nothing that the player sees follows it (each id is held once, and the side bar orders its
// buttons itself).
Json offersOf(Player& player) {
    std::vector<PlayerSpecialOfferEntry*> entries;
    for (const Ref<PlayerSpecialOfferEntry>& entry : player.specialOffer->unsafeList())
        entries.push_back(entry.get());
    std::ranges::sort(entries, {}, &PlayerSpecialOfferEntry::id);
    Json offers = Json::array();
    for (const PlayerSpecialOfferEntry* entry : entries) {
        const auto* timed = dynamic_cast<const PlayerSpecialOfferWithTimer*>(entry);
        offers.push(Json::object({{"offer", entry->toString()}, {"endTime", timed ? timed->endTime() : 0}}));
    }
    return Json::object({{"entries", offers}, {"icons", player.specialOffer->getIcons().size()}});
}

} // namespace

Json expeditionsOf(const PlayerExpeditionData& expeditions) {
    Json list = Json::array();
    for (const Ref<PlayerExpeditionEntry>& entry : expeditions.getExpeditionList())
        list.push(Json::object({{"id", entry->id},
                                {"slotId", entry->slotId},
                                {"status", entry->status.value()},
                                {"endTime", entry->endTime},
                                {"heroes", Json(entry->heroes)}}));
    return list;
}

// The runs that have not ended, with their dates: a fresh login knows of no ended run but the one before.
Json adventuresOf() {
    Json list = Json::array();
    for (const AdventureModel* model : core().events->adventure->model->getAll()) {
        if (model->state() == AdventureState::COMPLETED)
            continue;
        Json actions = Json::object();
        for (const Ref<AdventureAction>& action : model->actions()) {
            const auto* boss = action->payloadAs<AdventureActionPayloadBoss>();
            actions.set(action->id(),
                        concat(toString(action->state()), boss ? concat(" level ", boss->level) : ""));
        }
        list.push(Json::object(
            {{"id", model->id()},
             {"state", static_cast<int>(model->state())},
             {"start", model->desc->startTime},
             {"end", model->desc->endTime},
             {"bestPlace", model->bestPlace()},
             {"farmed", Json(std::vector<int>(model->farmedReward().begin(), model->farmedReward().end()))},
             {"actions", actions}}));
    }
    return list;
}

Json robbersOf() {
    const RobbersManager& robbers = *core().robbers;
    Json state = Json::object();
    for (const Ref<RobberDesc>& robber : robbers.lib().getAll())
        state.set(robber->id->toString(),
                  Json::object({{"wins", robbers.model().getWinsCount(robber->id)},
                                {"stars", robbers.model().getStarsCount(robber->id)}}));
    return state;
}

// The boss's health and holder are left out: the clan's other members hit the boss on the server's clock,
// and the client hears of it only with the pushes that its own calls bring.
Json raidsOf() {
    Json state = Json::object();
    for (const Ref<RaidModel>& raid : core().raids->model().getAll())
        for (const Ref<RaidStage>& stage : raid->stages())
            state.set(stage->id->toString(),
                      Json::object({{"tries", stage->tries()}, {"state", toString(stage->state())}}));
    return state;
}

/// A bundle stays held until the user changes, also once the offer that carried it has ended; a fresh login
/// is no longer told of it, so such a bundle is left out once it is off sale. One still on sale is not: the
/// client should have let it go with its offer.
bool endedWithItsOffer(const BundleModel& bundle, const Player& player) {
    return bundle.offerId() != 0 && !bundle.available() &&
           !player.specialOffer->getSpecialOfferById(bundle.offerId());
}

Json bundlesOf(const Player& player) {
    Json bundles = Json::array();
    for (const Ref<BundleModel>& bundle : core().billing->bundle().model().all())
        if (!endedWithItsOffer(*bundle, player))
            bundles.push(Json::object({{"id", bundle->id()},
                                       {"endTime", bundle->endTime()},
                                       {"bought", bundle->bought()},
                                       {"available", bundle->available()},
                                       {"offerId", bundle->offerId()}}));
    return bundles;
}

// The plan, the champions and the defence teams. Not the war's calendar: its timers tell the client that a
// war has begun or ended, and the war's own record comes only when a window asks for it.
Json clanWarOf(Player& player) {
    const PlayerClanWarData& war = *player.clan->clanWarData;
    Json state = Json::object({{"league", war.leagueId()},
                               {"isWarrior", war.property_playerIsWarrior().value()},
                               {"warriors", war.warriorsCount()}});
    for (const auto& [id, slot] : war.slotTable())
        state.objectAt("plan").set(id, slot->defender() ? Json(slot->defender()->userId()) : Json(nullptr));
    for (const auto& defender : war.defenders()) {
        Json units = Json::array();
        for (const auto& unit : defender->team())
            units.push(unit->id());
        state.objectAt("teams").set(
            concat(defender->userId(), defender->isHeroTeam() ? ":heroes" : ":titans"), units);
    }
    // The war between servers: its brief info and the attack in progress; its parts come when a window asks.
    // A finished attack's battles stay with the client until the next brief info, which has none.
    const clan_war::ClanWarBriefInfo& global =
        *core().clanWar->getModel(clan_war::ClanWarType::GLOBAL).briefInfo;
    const clan_war::ClanWarCurrentBattle& attack = global.currentBattle();
    Json brief = Json::object({{"enabled", global.clanWarEnable()},
                               {"hasCurrentWar", global.hasCurrentWar()},
                               {"myTries", global.myTries()}});
    // A war that is off for the player keeps its last defence mark and attack, and nothing reads them.
    if (global.clanWarEnable()) {
        brief.set("defendersSetted", global.defendersSetted());
        brief.set("pendingBattle", attack.haveBattle());
        brief.set("foughtBattles", attack.haveBattle() ? static_cast<int>(attack.prevBattles().size()) : 0);
    }
    state.set("global", brief);
    return state;
}

// The place is left out: the rivals' points grow through the period on the server, so it moves without any
// event that the client could follow.
Json leagueOf(ArenaModel& league) {
    // At a period's start every client refetches within two minutes, at random; until then it knows its data
    // is old, and there is nothing to compare.
    if (!league.ready().isReady())
        return Json();
    Json defence = Json::array();
    for (const HeroEntrySourceData& hero : league.defence())
        defence.push(hero.id);
    Json newDefence = Json::array();
    for (const UnitDescription* hero : league.newDefence())
        newDefence.push(hero->id);
    return Json::object({{"league", league.leagueId() ? league.leagueId()->alias : 0},
                         {"group", league.groupNum()},
                         {"points", league.points()},
                         {"tries", league.tries()},
                         {"bought", league.bought()},
                         {"fights", league.battlesPassed()},
                         {"defence", defence},
                         {"newDefence", newDefence}});
}

/// The channels that a login loads by itself; the server channel loads with its tab.
Json chatOf() {
    ChatsModel& chats = core().chat->model();
    Json channels = Json::object();
    for (const ChatType* type :
         {chat_type::CLAN, chat_type::ANNOUNCEMENT, chat_type::TRAINING, chat_type::VIP}) {
        ChatModel& channel = chats.getModel(type);
        Json log = Json::array();
        for (const auto& message : channel.log())
            if (!message->isVirtualMessage())
                log.push(Json::object({{"id", message->id()}, {"text", message->text()}}));
        channels.set(type->entry(),
                     Json::object({{"log", log},
                                   {"status", channel.status() ? channel.status()->entry() : ""},
                                   {"subscribers", channel.getSubscribedUsersCount()}}));
    }
    return Json::object({{"channels", channels},
                         {"blackList", Json(std::vector(chats.blackList().begin(), chats.blackList().end()))},
                         {"settings", chats.settings().clone()},
                         {"lastMessageTime", chats.lastMessageTime().value_or(0)},
                         {"banUntil", chats.getModel(chat_type::SERVER).banUntil().value_or(0)}});
}

Json newYearOf(const NewYearData& ny) {
    return Json::object({{"dayHero", ny.dayHeroId()},
                         {"eventHero", ny.eventHeroId()},
                         {"giftsToOpen", ny.giftsToOpen()},
                         {"treeLevel", ny.treeLevel()},
                         {"treeExpPercent", ny.treeExpPercent()}});
}

// A chain left open counts as a postponement at the next start, which changes the cooldown: the client knows
// that what it holds is about to go.
Json rateUsOf() {
    const RateUsModel& rateUs = *core().rateUs->model;
    if (rateUs.chainInProgress())
        return Json();
    return Json::object({{"cooldown", int64_t(rateUs.cooldown())},
                         {"shortAttemptsLeft", int64_t(rateUs.shortAttemptsLeft())}});
}

/// Each chain's saved step, which the client moves on as a task ends and the server as it hears of it. While
/// a chain is under way a fresh start may end at once the step at which it resumes (the way home, when it
/// starts at home), so the progress is compared only once every chain that the client runs is complete.
Json tutorialOf(Player& player) {
    for (const Ref<TutorialTaskChain>& chain : Tutorial::taskManager().chains())
        if (!chain->complete())
            return Json();
    Json chains = Json::object();
    for (const auto& [chain, progress] : player.tutorial->tutorialProgress())
        chains.set(chain, progress);
    return chains;
}

Json modelSnapshot() {
    Player& player = GameModel::player();
    Json snapshot = Json::object({
        {"profile", profileOf(player)},
        {"inventory", inventoryOf(player)},
        {"refillables", refillablesOf(player)},
        {"heroes", heroesOf(player)},
        {"titans", titansOf(player)},
        {"missions", missionsOf(player)},
        {"playables", playablesOf()},
        {"quests", questsOf(player)},
        {"clan", clanOf(player)},
        {"tower", towerOf(player)},
        {"dailyBonus", dailyBonusOf(player)},
        {"billing", billingOf(player)},
        {"arena", arenaOf(*player.arena)},
        {"grand", grandOf(*player.grand)},
        {"shops", shopsOf(player)},
        {"chests", chestsOf(player)},
        {"boss", bossOf(*player.boss)},
        {"mail", mailOf(player)},
        {"offers", offersOf(player)},
        {"expeditions", expeditionsOf(*player.expedition)},
        {"rateUs", rateUsOf()},
        {"bundles", bundlesOf(player)},
        {"clanWar", clanWarOf(player)},
        {"league", leagueOf(core().arena->model())},
        {"chat", chatOf()},
        {"adventures", adventuresOf()},
        {"robbers", robbersOf()},
        {"raids", raidsOf()},
        {"newYear", newYearOf(*player.ny)},
        {"tutorial", tutorialOf(player)},
    });
    // A team apiece, so that one the client alone holds is left out without hiding the others.
    for (const auto& [mode, team] : teamsOf(player).members())
        snapshot.set("team " + mode, team);
    return snapshot;
}

} // namespace velmora::test
