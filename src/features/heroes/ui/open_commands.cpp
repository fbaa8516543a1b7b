/*
 * Chooses which window to open for a hero or a titan and asks PopupList for it. A unit missing
 * from the player's own data gets the description window, an owned one its full window. The skin
 * command first ranks the skins of the owned heroes, then hands the winner's hero to the hero
 * command, so the same ownership check still applies.
 */
#include "features/heroes/ui/open_commands.h"

#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/skins/model/skin_description.h"
#include "features/titans/model/player_titan_data.h"
#include "features/titans/model/titan_description.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/popups/popup_manager.h"

#include <tuple>

namespace velmora {

namespace {

/// The lowest comes first.
using SkinRank = std::tuple<int, bool, int>;

// The tuple compares left to right: state, then premium before ordinary since false sorts below
// true, then price. An affordable premium skin at 500 gives {0, false, 500} and beats an
// affordable ordinary one at 100, {0, true, 100}.
SkinRank rankOf(const SkinDescription& skin, const ResourceListData* nextCost, const Player& player) {
    enum { Affordable, TooDear, Free, Finished };
    if (!nextCost || nextCost->isEmpty())
        return {nextCost ? Free : Finished, false, 0};
    return {player.canSpend(*nextCost) ? Affordable : TooDear, !skin.isPremium(),
            nextCost->outputDisplayFirst()->amount()};
}

} // namespace

void OpenHeroPopUpCommand::execute() const {
    if (!hero)
        return;
    if (!player.heroes->getById(hero->id))
        return PopupList::instance().dialog_hero_description(hero, recieveInfoMode, source);
    if (closeAllPopups)
        GamePopupManager::closeAll();
    PopupList::instance().dialog_hero(hero, selectedTab);
}

void OpenTitanPopupCommand::execute() const {
    if (!titan)
        return;
    if (!player.titans->getById(titan->id))
        return PopupList::instance().dialog_titan_description(titan, source);
    if (closeAllPopups)
        GamePopupManager::closeAll();
    PopupList::instance().dialog_titan(titan);
}

const SkinDescription* OpenSkinTabHeroPopUpCommand::firstSkin() const {
    const SkinDescription* first = nullptr;
    SkinRank best;
    for (const Ref<PlayerHeroEntry>& hero : player.heroes->getList())
        for (const SkinDescription* skin : DataStorage::skin().getSkinsByHeroId(hero->id())) {
            SkinRank rank = rankOf(*skin, hero->skinData().nextLevelCost(*skin), player);
            // The test of first is needed because best starts as {0, false, 0}, which a skin with
            // a positive price never undercuts. The strict comparison keeps the earlier skin on a
            // tie.
            if (!first || rank < best) {
                first = skin;
                best = rank;
            }
        }
    return first;
}

void OpenSkinTabHeroPopUpCommand::execute() const {
    if (const SkinDescription* skin = firstSkin())
        OpenHeroPopUpCommand{player, skin->hero(), source, HeroPopupMediator::TAB_SKINS}.execute();
}

} // namespace velmora
