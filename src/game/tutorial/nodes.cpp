/*
 * Keeps the registry that turns names into tutorial nodes, and the graph of links that tells which
 * node to go to next. A name lookup tries the nodes made at run time first and then the fixed
 * table. The resolver's constructor feeds its starting links through addLinks, which fills two
 * lists: one holds each link in both directions for route finding, the other only records what
 * opens from what. Nodes are compared by name and variant together, so a node that merely shares a
 * name with a linked one has none of its links.
 */
#include "game/tutorial/nodes.h"

#include "base/collections.h"
#include "base/global.h"

#include <deque>
#include <ranges>

namespace velmora {

namespace {

using N = TutorialNodes;

// The order matters where a name repeats, because the lookup by name keeps the last match.
// ACTION_OK and ACTION_MAIL_FARM_ALL are both named "actionOk", so that name gives
// ACTION_MAIL_FARM_ALL, variant 1. A well-known node left out of this table can't be found by its
// name through the static lookup.
constexpr TutorialNode ALL_NODES[] = {N::HOME_SCREEN,
                                      N::CLAN_SCREEN,
                                      N::BATTLE_SCREEN,
                                      N::WORLD_MAP,
                                      N::CHESTS,
                                      N::SHOP,
                                      N::ITEM_TO_SHOP,
                                      N::SHOP_BUY_SLOT,
                                      N::ARENA,
                                      N::GUILD,
                                      N::INVENTORY,
                                      N::QUESTS,
                                      N::HEROES,
                                      N::CHART,
                                      N::RUNE_HEROES,
                                      N::FRIENDS,
                                      N::FRIENDS_TAB_FRIENDS,
                                      N::FRIENDS_TAB_NEIGHBORS,
                                      N::ACTION_ADD_FRIEND,
                                      N::ACTION_FRIENDS_SEND_GIFTS,
                                      N::NICKNAME_CHANGE_POPUP,
                                      N::DAILY_BONUSES,
                                      N::DAILY_QUESTS,
                                      N::MAIL,
                                      N::PROFILE,
                                      N::VIP,
                                      N::BILLING,
                                      N::ALCHEMY,
                                      N::REFILL_ENERGY,
                                      N::HERO,
                                      N::HERO_ICON,
                                      N::HERO_SLOT,
                                      N::ACTION_UPGRADE_SKILL,
                                      N::ACTION_EQUIP_HERO,
                                      N::ACTION_PROMOTE_HERO,
                                      N::ACTION_EVOLVE_HERO,
                                      N::ACTION_OBTAIN_HERO,
                                      N::ACTION_INSERT_ITEM,
                                      N::ACTION_HERO_USE_CONSUMABLE,
                                      N::EVOLVE_HERO_CONFIRM,
                                      N::HERO_USE_CONSUMABLE,
                                      N::HERO_COLOR_UP,
                                      N::HERO_STAR_UP,
                                      N::MISSION,
                                      N::TEAM_GATHER,
                                      N::TEAM_GATHER_ARENA,
                                      N::REWARD_CHEST,
                                      N::REWARD_HERO,
                                      N::REWARD_MISSION,
                                      N::REWARD_QUEST,
                                      N::REWARD_TUTORIAL,
                                      N::REWARD_CLAN_SUMMONING_CIRCLE,
                                      N::TEAM_LEVEL_UP,
                                      N::TUTORIAL_MESSAGE,
                                      N::IN_GAME_PRELOADER,
                                      N::BLOCK_PRELOADER,
                                      N::ACTION_START_BATTLE,
                                      N::ACTION_START_ARENA_BATTLE,
                                      N::ACTION_GATHER_TEAM,
                                      N::ACTION_ALCHEMY_USE,
                                      N::ACTION_QUEST_FARM,
                                      N::ACTION_QUEST_GO,
                                      N::ACTION_CHEST,
                                      N::ACTION_CHEST_MORE,
                                      N::ACTION_ARENA_ATTACK_1,
                                      N::ACTION_ARENA_ATTACK_2,
                                      N::ACTION_ARENA_ATTACK_3,
                                      N::ACTION_ARENA_CHANGE_DEFENDERS,
                                      N::ACTION_BATTLE_HERO,
                                      N::ACTION_CLOSE,
                                      N::ACTION_OK,
                                      N::ACTION_MAIL_FARM_ALL,
                                      N::PLAYABLE_1,
                                      N::RUNE_HERO,
                                      N::CLAN_SUMMONING_CIRCLE,
                                      N::ACTION_CLAN_SUMMONING_CIRCLE_ONE,
                                      N::ACTION_CLAN_SUMMONING_CIRCLE_PACK,
                                      N::CLAN_DUNGEON,
                                      N::CLAN_DUNGEON_SELECT_ENEMY_HERO,
                                      N::CLAN_DUNGEON_SELECT_ENEMY_TITAN,
                                      N::TITAN_LIST,
                                      N::TITAN,
                                      N::ACTION_TITAN_LEVEL_UP_POTION,
                                      N::ACTION_TITAN_LEVEL_UP_GEM,
                                      N::ACTION_TITAN_EVOLVE,
                                      N::ACTION_TITAN_OBTAIN,
                                      N::TITAN_SOUL_SHOP,
                                      N::TITAN_GIFT_HEROES,
                                      N::TITAN_GIFT_HERO,
                                      N::ACTION_TITAN_GIFT_UPGRADE,
                                      N::ACTION_TITAN_GIFT_DROP,
                                      N::ZEPPELIN,
                                      N::ARTIFACT_CHEST};

/// The nodes made at run time. Their names live here, since a node only views its name.
struct RuntimeNodes {
    // A deque, because adding at its end leaves the existing strings where they are. In a vector,
    // growth would move them, and the views held by nodes already handed out could dangle. For the
    // same reason no name may be erased or changed while a node still views it.
    std::deque<std::string> names;
    // In order of creation, which both the numbering of new nodes and the newest-first lookup rely
    // on.
    std::vector<TutorialNode> nodes;
};

} // namespace

// Copies the name into the registry first, so the caller's string may go away afterwards, then
// builds the node on that copy.
TutorialNode TutorialNode::create(std::string_view name) {
    RuntimeNodes& made = global<RuntimeNodes>();
    // The count is taken before the node is added, so the first node gets variant 1000, the second
    // 1001, and so on. Numbers stay unique as long as nodes are only ever appended, and they keep
    // clear of the well-known variants, 0 and 1.
    const TutorialNode node{made.names.emplace_back(name), FIRST_RUNTIME_VARIANT + int(made.nodes.size())};
    made.nodes.push_back(node);
    return node;
}

TutorialNode TutorialNode::getNodeByName(std::string_view name) {
    const std::vector<TutorialNode>& made = global<RuntimeNodes>().nodes;
    // Newest first: after two calls of create("shop"), the name gives the node with variant 1001,
    // not 1000 and not the well-known SHOP.
    for (const TutorialNode& node : made | std::views::reverse)
        if (node.name == name)
            return node;
    // Stays empty, and so converts to false, when the table has no such name.
    TutorialNode found;
    for (const TutorialNode& node : ALL_NODES)
        if (node.name == name)
            found = node;
    return found;
}

// The order of these calls is the order in which links are searched, so it decides between routes
// of equal length. Calls for the same node simply add up.
TutorialStateMachineResolver::TutorialStateMachineResolver() {
    addLinks(N::HOME_SCREEN, {N::WORLD_MAP, N::CHESTS, N::SHOP, N::ARENA, N::GUILD});
    addLinks(N::HOME_SCREEN, {N::INVENTORY, N::QUESTS, N::HEROES, N::CHART, N::FRIENDS});
    addLinks(N::HOME_SCREEN, {N::DAILY_BONUSES, N::DAILY_QUESTS, N::MAIL, N::PROFILE, N::VIP});
    addLinks(N::HOME_SCREEN, {N::BILLING, N::ALCHEMY, N::REFILL_ENERGY});
    addLinks(N::WORLD_MAP, {N::MISSION});
    addLinks(N::MISSION, {N::TEAM_GATHER});
    addLinks(N::TEAM_GATHER, {N::ACTION_START_BATTLE, N::ACTION_GATHER_TEAM});
    // ACTION_GATHER_TEAM hangs under both gathering windows, so opensFrom holds for it with either
    // one.
    addLinks(N::TEAM_GATHER_ARENA, {N::ACTION_GATHER_TEAM, N::ACTION_START_ARENA_BATTLE});
    addLinks(N::HEROES, {N::HERO, N::ACTION_OBTAIN_HERO});
    // The confirmation stands between the two: on the way from HERO to ACTION_EVOLVE_HERO, the
    // next node is EVOLVE_HERO_CONFIRM.
    addLinks(N::HERO, {N::EVOLVE_HERO_CONFIRM});
    addLinks(N::HERO, {N::ACTION_UPGRADE_SKILL, N::ACTION_INSERT_ITEM, N::ACTION_EQUIP_HERO,
                       N::ACTION_PROMOTE_HERO, N::HERO_USE_CONSUMABLE});
    addLinks(N::HERO_USE_CONSUMABLE, {N::ACTION_HERO_USE_CONSUMABLE});
    addLinks(N::EVOLVE_HERO_CONFIRM, {N::ACTION_EVOLVE_HERO});
    addLinks(N::QUESTS, {N::ACTION_QUEST_FARM, N::ACTION_QUEST_GO});
    addLinks(N::CHESTS, {N::ACTION_CHEST, N::REWARD_CHEST});
    addLinks(N::ARENA, {N::ACTION_ARENA_CHANGE_DEFENDERS, N::ACTION_ARENA_ATTACK_1, N::ACTION_ARENA_ATTACK_2,
                        N::ACTION_ARENA_ATTACK_3});
    addLinks(N::FRIENDS, {N::FRIENDS_TAB_FRIENDS, N::FRIENDS_TAB_NEIGHBORS});
    addLinks(N::FRIENDS_TAB_NEIGHBORS, {N::ACTION_ADD_FRIEND});
    addLinks(N::FRIENDS_TAB_FRIENDS, {N::ACTION_FRIENDS_SEND_GIFTS});
    // From here on the links form a separate group. With these links alone, findNextNode from
    // HOME_SCREEN to TITAN gives the empty node.
    addLinks(N::CLAN_SCREEN,
             {N::CLAN_DUNGEON, N::TITAN_LIST, N::RUNE_HEROES, N::CLAN_SUMMONING_CIRCLE, N::TITAN_SOUL_SHOP});
    addLinks(N::CLAN_SUMMONING_CIRCLE,
             {N::ACTION_CLAN_SUMMONING_CIRCLE_ONE, N::ACTION_CLAN_SUMMONING_CIRCLE_PACK});
    addLinks(N::TITAN_LIST, {N::TITAN});
    addLinks(N::TITAN,
             {N::ACTION_TITAN_EVOLVE, N::ACTION_TITAN_LEVEL_UP_POTION, N::ACTION_TITAN_LEVEL_UP_GEM});
    addLinks(N::RUNE_HEROES, {N::TITAN_GIFT_HEROES, N::RUNE_HERO});
    addLinks(N::TITAN_GIFT_HEROES, {N::TITAN_GIFT_HERO});
    addLinks(N::TITAN_GIFT_HERO, {N::ACTION_TITAN_GIFT_DROP, N::ACTION_TITAN_GIFT_UPGRADE});
    addLinks(N::CLAN_DUNGEON, {N::CLAN_DUNGEON_SELECT_ENEMY_HERO, N::CLAN_DUNGEON_SELECT_ENEMY_TITAN});
}

// Duplicates are not filtered: a repeated link lengthens the lists but changes no answer.
void TutorialStateMachineResolver::addLinks(TutorialNode from, std::initializer_list<TutorialNode> nodes) {
    for (const TutorialNode& node : nodes) {
        _steps.emplace_back(from, node);
        // The way back, without which a route could only lead deeper and never out of a window.
        _steps.emplace_back(node, from);
        // One direction only: MISSION opens from WORLD_MAP, but not the reverse.
        _opensFrom.emplace_back(node, from);
    }
}

// Looks at direct links only, so MISSION does not count as opening from HOME_SCREEN.
bool TutorialStateMachineResolver::opensFrom(TutorialNode window, TutorialNode below) const {
    return contains(_opensFrom, std::pair{window, below});
}

// Checking the first half of each pair is enough, since every link is stored both ways. Unlike the
// static lookup, the earliest linked node wins when names repeat.
TutorialNode TutorialStateMachineResolver::getNodeByName(std::string_view name) const {
    for (const auto& [from, to] : _steps)
        if (from.name == name)
            return from;
    return {};
}

// Spreads out from the target, so that the node from which the source is reached is the answer.
TutorialNode TutorialStateMachineResolver::findNextNode(TutorialNode source, TutorialNode target) const {
    // Breadth first, so the route has the fewest steps. From HOME_SCREEN to MISSION, the search
    // starts at MISSION, reaches WORLD_MAP, and there meets HOME_SCREEN, so it returns WORLD_MAP.
    std::vector<TutorialNode> reached{target};
    // Goes by index because the list grows inside the loop, which would invalidate iterators.
    for (size_t i = 0; i < reached.size(); ++i) {
        for (const auto& [from, to] : _steps) {
            // Skipping reached nodes lets the search end despite the two-way links. It also means
            // that a source equal to the target is never matched, so that call gives the empty
            // node, just as a missing route does.
            if (from != reached[i] || contains(reached, to))
                continue;
            if (to == source)
                return from;
            reached.push_back(to);
        }
    }
    return {};
}

} // namespace velmora
