#include "sandbox/registry.h"

// Declares a feature's function and calls it, so that a feature takes one line.
#define FEATURE(function)                                                                                    \
    void function(Registry&);                                                                                \
    function(registry)

namespace velmora::sandbox {

// The order is that of the profiles' pieces: a feature may build on those above it.
void registerFeatures(Registry& registry) {
    FEATURE(registerSession);
    FEATURE(registerAccounts);
    FEATURE(registerProfile);
    FEATURE(registerInventory);
    FEATURE(registerRefills);
    FEATURE(registerHeroes);
    FEATURE(registerHeroItems);
    FEATURE(registerTitans);
    FEATURE(registerBattles);
    FEATURE(registerSouls);
    FEATURE(registerCampaign);
    FEATURE(registerTrials);
    FEATURE(registerPlayables);
    FEATURE(registerChests);
    FEATURE(registerClan);
    FEATURE(registerTutorial);
    FEATURE(registerTower);
    FEATURE(registerDailyBonus);
    FEATURE(registerBilling);
    FEATURE(registerArena);
    FEATURE(registerShops);
    FEATURE(registerMerchant);
    FEATURE(registerArtifactChest);
    FEATURE(registerSummoning);
    FEATURE(registerLootBoxes);
    FEATURE(registerOffers);
    FEATURE(registerExpeditions);
    // Quests count what the profile pieces above them give; after each call they catch up with every feature.
    FEATURE(registerQuests);
    FEATURE(registerBoss);
    FEATURE(registerMail);
    FEATURE(registerRatings);
    FEATURE(registerPromoCodes);
    FEATURE(registerDebug);
    FEATURE(registerRateUs);
    FEATURE(registerNotifications);
    FEATURE(registerBundles);
    FEATURE(registerClanWar);
    FEATURE(registerArenaLeague);
    FEATURE(registerChat);
    FEATURE(registerAdventure);
    FEATURE(registerRobbers);
    FEATURE(registerRaids);
    FEATURE(registerDungeon);
    FEATURE(registerCinema);
    FEATURE(registerQuiz);
    FEATURE(registerNewYear);
    FEATURE(registerSocial);
    FEATURE(registerGlobalClanWar);
    FEATURE(registerSeasons);
    // An older database's replays are counted once the upgrades above have put their lists in place.
    FEATURE(registerOldReplays);
}

} // namespace velmora::sandbox
