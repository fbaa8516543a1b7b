#pragma once

#include "game/data/description.h"

#include <map>
#include <memory>
#include <optional>

namespace velmora {

/// One step of a chain as the static data gives it.
class TutorialTaskDescription {
public:
    static constexpr int NO_PARENT = 0;

    /// From a row of "task"; an empty object gives the description of a task built by hand.
    explicit TutorialTaskDescription(const Json& row = Json::object());

    bool isChild() const { return parent > NO_PARENT; }
    bool hasUnlocker(std::string_view ident) const;

    int id = 0;
    int parent = NO_PARENT;
    /// The chain's progress once this task is done; 0 or less stores nothing.
    int saveState = -1;
    /// A positive value saves the task even without a save state.
    int tutorialStep = -1;
    std::optional<std::string> name;
    std::vector<Json> params;
    std::optional<std::vector<std::string>> unlockers;
    std::optional<std::string> serverMethod;
    /// An object with "event" and "param", as the row has it.
    Json startCondition;
    /// The message: "id", "param1", "param2", "position" and "icon".
    Json view;
};

/// A chain of steps, in the order of the static data.
class TutorialTaskChainDescription {
public:
    TutorialTaskChainDescription(int id, std::string ident) : id(id), ident(std::move(ident)) {}

    int length() const { return static_cast<int>(_tasks.size()); }
    void addTask(std::unique_ptr<TutorialTaskDescription> task) { _tasks.push_back(std::move(task)); }

    /// The position of this very description, or `length` when the chain does not hold it.
    int getIndexByTask(const TutorialTaskDescription* task) const;
    const TutorialTaskDescription* getTaskByIndex(int index) const;
    const TutorialTaskDescription* getTaskById(int id) const;
    std::vector<const TutorialTaskDescription*> getTasksByParent(const TutorialTaskDescription* parent) const;
    /// The sibling in the very next row, if it waits for nothing.
    const TutorialTaskDescription* getNextChildTask(const TutorialTaskDescription* previousChild) const;
    const TutorialTaskDescription* getNextParentTask(const TutorialTaskDescription* previousParent) const;
    /// Where a chain resumes whose saved progress is `state`: the task after the one that saved it.
    const TutorialTaskDescription* getTaskByProgressState(int state) const;

    const int id;
    const std::string ident;

private:
    std::vector<std::unique_ptr<TutorialTaskDescription>> _tasks;
};

/// A group of chains, which the tutorial starts in the group's order.
class TutorialDescription : public DescriptionBase {
public:
    TutorialDescription(int groupId, std::string ident) {
        id = groupId;
        _name = std::move(ident);
    }

    std::vector<const TutorialTaskChainDescription*> chains;
};

/// The section "tutorial" of the static data: its chains, groups and tasks.
class TutorialDescriptionStorage {
public:
    void init(const Json& data);

    std::vector<const TutorialDescription*> getList() const;
    const TutorialDescription* getById(int id) const;
    const TutorialTaskChainDescription* getChainByIdent(std::string_view ident) const;
    const TutorialTaskChainDescription* getChainById(int id) const;

private:
    std::map<int, std::unique_ptr<TutorialDescription>> _groups;
    std::map<int, std::unique_ptr<TutorialTaskChainDescription>> _chains;
};

} // namespace velmora
