/*
 * Builds the tutorial's groups, chains and tasks from static data and answers where a chain goes
 * next. The storage owns the chains and groups, a chain owns its tasks, and everything handed out
 * is a plain pointer that stays valid until the storage is filled again or destroyed. Parents and
 * their children lie in one flat list per chain, so the order of rows decides what follows what. A
 * null result means that there is no such task, chain or group.
 */
#include "game/tutorial/descriptions.h"

#include "base/collections.h"
#include "base/strings.h"

#include <cmath>

namespace velmora {

namespace {

// Only a whole number counts; a text such as "3" or a fraction is as good as absent.
int wholeNumber(const Json& value) {
    if (!value.isNumber())
        return -1;
    const double number = value.asNumber();
    // The range is checked before the conversion to int, so 7 stays 7, while 2.5 or a number
    // beyond 32 bits gives -1, which stores no progress.
    const bool whole = std::floor(number) == number && number >= INT32_MIN && number <= INT32_MAX;
    return whole ? value.asInt() : -1;
}

std::optional<std::string> textOf(const Json& value) {
    if (!value.hasValue())
        return std::nullopt;
    // A value that is not text is kept as its JSON form, so the number 5 becomes "5".
    return value.isString() ? value.asString() : value.dump();
}

} // namespace

// A negative parent is raised to 0, so the task counts as top-level. A start condition or view
// that is not an object becomes an empty value, which the search for the next child reads as
// waiting for nothing.
TutorialTaskDescription::TutorialTaskDescription(const Json& row)
    : id(row["id"].asInt()),
      parent(std::max(row["parent"].asInt(), NO_PARENT)),
      saveState(wholeNumber(row["saveState"])),
      tutorialStep(wholeNumber(row["tutorialStep"])),
      name(textOf(row["name"])),
      serverMethod(textOf(row["serverMethod"])),
      startCondition(row["startCondition"].isObject() ? row["startCondition"] : Json()),
      view(row["view"].isObject() ? row["view"] : Json()) {
    if (const Json list = row["params"]; list.isArray())
        params = list.items();
    if (const Json names = row["unlockers"]; names.isString())
        unlockers = split(names.asString(), ",");
}

bool TutorialTaskDescription::hasUnlocker(std::string_view ident) const {
    return unlockers && contains(*unlockers, ident);
}

// Compares addresses, not ids, so an equal description built elsewhere is not found. The result
// `length` then makes both searches for a next task start past the end and return null.
int TutorialTaskChainDescription::getIndexByTask(const TutorialTaskDescription* task) const {
    for (int i = length(); i-- > 0;)
        if (_tasks[i].get() == task)
            return i;
    return length();
}

const TutorialTaskDescription* TutorialTaskChainDescription::getTaskByIndex(int index) const {
    return index >= 0 && index < length() ? _tasks[index].get() : nullptr;
}

const TutorialTaskDescription* TutorialTaskChainDescription::getTaskById(int taskId) const {
    for (int i = length(); i-- > 0;)
        if (_tasks[i]->id == taskId)
            return _tasks[i].get();
    return nullptr;
}

std::vector<const TutorialTaskDescription*>
TutorialTaskChainDescription::getTasksByParent(const TutorialTaskDescription* parent) const {
    std::vector<const TutorialTaskDescription*> children;
    for (const auto& task : _tasks)
        if (task->parent == parent->id)
            children.push_back(task.get());
    return children;
}

// Looks at one row only. A row of another parent, or one with a start condition, ends the run of
// siblings even if more of them come later.
const TutorialTaskDescription*
TutorialTaskChainDescription::getNextChildTask(const TutorialTaskDescription* previousChild) const {
    const TutorialTaskDescription* next = getTaskByIndex(getIndexByTask(previousChild) + 1);
    if (!next || next->parent != previousChild->parent || next->startCondition.hasValue())
        return nullptr;
    return next;
}

const TutorialTaskDescription*
TutorialTaskChainDescription::getNextParentTask(const TutorialTaskDescription* previousParent) const {
    for (int i = getIndexByTask(previousParent) + 1; i < length(); ++i)
        if (!_tasks[i]->isChild())
            return _tasks[i].get();
    return nullptr;
}

const TutorialTaskDescription* TutorialTaskChainDescription::getTaskByProgressState(int state) const {
    // State 0 means that nothing has been saved yet, so the chain starts at its first row.
    if (state == 0)
        return getTaskByIndex(0);
    // Searching from the end lets the last row with this state win. Take the rows A, its children
    // B and C, then D: if B saved the state, the chain resumes at C, or at D when C has a start
    // condition. If A saved it, the chain resumes at D and skips the children.
    for (int i = length(); i-- > 0;) {
        const TutorialTaskDescription* task = _tasks[i].get();
        if (task->saveState != state)
            continue;
        if (!task->isChild())
            return getNextParentTask(task);
        const TutorialTaskDescription* sibling = getNextChildTask(task);
        return sibling ? sibling : getNextParentTask(task);
    }
    return nullptr;
}

// The order matters: groups point into the chains, so they are cleared first and filled after
// them, and tasks need their chain to exist. Filling again destroys every description handed out
// before.
void TutorialDescriptionStorage::init(const Json& data) {
    _groups.clear();
    _chains.clear();
    for (const Json& row : data["chain"].items()) {
        const int id = row["id"].asInt();
        // A repeated id replaces the earlier chain, which is harmless here because no group points
        // to it yet.
        _chains[id] = std::make_unique<TutorialTaskChainDescription>(id, row["ident"].asString());
    }
    for (const Json& row : data["group"].items()) {
        auto group = std::make_unique<TutorialDescription>(row["id"].asInt(), row["ident"].asString());
        // Unknown chain ids are skipped, and the others keep the row's order.
        for (const int chainId : row["chains"].asInts())
            if (const TutorialTaskChainDescription* chain = getChainById(chainId))
                group->chains.push_back(chain);
        _groups[group->id] = std::move(group);
    }
    for (const Json& row : data["task"].items())
        if (const auto chain = _chains.find(row["chainId"].asInt()); chain != _chains.end())
            chain->second->addTask(std::make_unique<TutorialTaskDescription>(row));
}

std::vector<const TutorialDescription*> TutorialDescriptionStorage::getList() const {
    std::vector<const TutorialDescription*> groups;
    // The map is sorted, so groups come out by ascending id and not in the order of their rows.
    for (const auto& [id, group] : _groups)
        groups.push_back(group.get());
    return groups;
}

const TutorialDescription* TutorialDescriptionStorage::getById(int id) const {
    const auto found = _groups.find(id);
    return found == _groups.end() ? nullptr : found->second.get();
}

const TutorialTaskChainDescription*
TutorialDescriptionStorage::getChainByIdent(std::string_view ident) const {
    // If several chains share an ident, the one with the lowest id is returned.
    for (const auto& [id, chain] : _chains)
        if (chain->ident == ident)
            return chain.get();
    return nullptr;
}

const TutorialTaskChainDescription* TutorialDescriptionStorage::getChainById(int id) const {
    const auto found = _chains.find(id);
    return found == _chains.end() ? nullptr : found->second.get();
}

} // namespace velmora
