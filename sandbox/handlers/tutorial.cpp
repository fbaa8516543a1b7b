#include "sandbox/economy.h"
#include "sandbox/registry.h"
#include "sandbox/server.h"

#include <set>
#include <string>
#include <vector>

// A player's "tutorial" holds the progress of each open chain, by chain id; the client runs only those.

namespace velmora::sandbox {

namespace {

// The rows of a chain, in their order.
std::vector<Json> chainRows(const Call& call, int chainId) {
    std::vector<Json> rows;
    for (const Json& task : call.lib()["tutorial"]["task"].items())
        if (task["chainId"].asInt() == chainId)
            rows.push_back(task);
    return rows;
}

/// The progress that a passed chain saves: its last row saves its number of rows.
int chainLength(const Call& call, int chainId) {
    return static_cast<int>(chainRows(call, chainId).size());
}

// A new player starts every chain; a veteran has passed them all, so nothing leads him.
void openChains(Call& call, Profile profile) {
    Json progress = call.player.objectAt("tutorial");
    if (!call.batch().server.options().tutorial)
        return;
    for (const Json& chain : call.lib()["tutorial"]["chain"].items()) {
        const int id = chain["id"].asInt();
        progress.set(id, profile == Profile::New ? 0 : chainLength(call, id));
    }
}

bool topLevel(const Json& row) {
    return row["parent"].asInt() <= 0;
}

// Where a chain with this progress resumes: the first row at 0, else the row after the last row that saves
// that value (its next sibling, or the next top-level row); the chain's length when no row follows.
size_t resumeIndex(const std::vector<Json>& rows, int progress) {
    if (progress == 0)
        return 0;
    for (size_t i = rows.size(); i-- > 0;) {
        if (rows[i]["saveState"].asInt() != progress)
            continue;
        const bool child = !topLevel(rows[i]);
        if (child && i + 1 < rows.size() && rows[i + 1]["parent"].asInt() == rows[i]["parent"].asInt() &&
            !rows[i + 1]["startCondition"].hasValue())
            return i + 1;
        for (size_t next = i + 1; next < rows.size(); ++next)
            if (topLevel(rows[next]))
                return next;
        return rows.size();
    }
    return rows.size();
}

// Kinds whose step never passes unsaved: the client drops a step before it starts only on a skip check, and
// these have none. Any other kind may pass unsaved, so a kind left out here never holds up the tour.
bool neverSkipped(const Json& row) {
    static const std::set<std::string, std::less<>> KINDS = {
        "emptyTask",   "check",       "text",       "textBubble",   "textLock", "textLockWithStartCondition",
        "firstStep",   "closeButton", "navigateTo", "toHomeScreen", "toArena",  "textWaitingForEvent",
        "setNickname", "goMission"};
    const std::string kind = row["name"].asString();
    if (kind == "showGuiObject")
        return !row["params"][0]["skipCondition"].hasValue();
    return KINDS.contains(kind);
}

// A step is reached when the chain has passed it, or when every saving step from where the chain resumes up
// to it may have passed without a save, skipped before it started. A child's parent is still running then.
bool reached(const std::vector<Json>& rows, int progress, int taskId) {
    const size_t resume = resumeIndex(rows, progress);
    size_t index = rows.size();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]["id"].asInt() == taskId)
            index = i;
    if (index == rows.size())
        return false;
    if (index < resume)
        return true;
    const int parent = rows[index]["parent"].asInt();
    for (size_t i = resume; i < index; ++i) {
        const Json& row = rows[i];
        if (topLevel(row) && row["id"].asInt() != parent && row["saveState"].asInt() > 0 && neverSkipped(row))
            return false;
    }
    return true;
}

// The chest step gives the town chest a free opening on the client when it has none; its save gives the same
// here, once, so that the opening the chest window then offers is paid.
void dropChestTimer(Call& call, const Json& task) {
    Json dropped = call.player.objectAt("tutorialChestDrops");
    const int taskId = task["id"].asInt();
    if (task["name"] != "action_dropChestTimer" || dropped[taskId])
        return;
    dropped.set(taskId, true);
    const Json chest = findRecord(call.lib()["chest"], "constName", "CHEST_TOWN");
    if (!chest["freeRefill"])
        return;
    Refillable openings(call, chest["freeRefill"].asInt());
    if (openings.value() < 1)
        openings.add(1);
}

Json tutorialSaveProgress(Call& call) {
    const int taskId = call.intArg("taskId");
    const Json task = findRecord(call.lib()["tutorial"]["task"], "id", taskId);
    require(task.hasValue(), "NotFound", "there is no such tutorial task");
    const int chainId = task["chainId"].asInt();
    Json progress = call.player.objectAt("tutorial");
    require(progress[chainId].hasValue(), "Forbidden", "the player has not this tutorial chain");
    // The client runs no chain that is passed, so a save in one is forged: it would pay a reward that a chain
    // marked passed without being played, as the veteran's, never brought, and set the passed chain back.
    require(progress[chainId].asInt() < chainLength(call, chainId), "Forbidden",
            "the tutorial chain is passed");
    require(reached(chainRows(call, chainId), progress[chainId].asInt(), taskId), "Forbidden",
            "the tutorial has not reached this step");
    if (task["saveState"].asInt() > 0)
        progress.set(chainId, task["saveState"]);
    dropChestTimer(call, task);

    Json rewarded = call.player.objectAt("tutorialRewards");
    if (!task["reward"] || rewarded[taskId])
        return Json::object();
    rewarded.set(taskId, true);
    grant(call, task["reward"]);
    return Json::object({{"reward", task["reward"].clone()}});
}

} // namespace

void registerTutorial(Registry& registry) {
    registry.profile(openChains);
    registry.on("tutorialGetInfo", [](Call& call) { return call.player.objectAt("tutorial"); });
    registry.on("tutorialSaveProgress", tutorialSaveProgress);
}

} // namespace velmora::sandbox
