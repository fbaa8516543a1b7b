#pragma once

#include "game/tutorial/target.h"
#include "game/tutorial/task.h"

#include <map>

namespace velmora {

class TutorialStateMachineResolver;
class TutorialTaskExecutor;

/// Makes a task from a row of the static data: the row's name is the kind, its params the kind's arguments.
class TutorialTaskFactory : public Object {
public:
    using Params = std::vector<Json>;

    TutorialTaskFactory(const TutorialStateMachineResolver& states, TutorialTaskExecutor& executor);

    /// Null for a kind that the factory does not know, or a row with too few params.
    Ref<TutorialTask> createFromDescription(TutorialTaskChain* chain, const TutorialTaskDescription& desc);
    Ref<TutorialTask> create(const std::optional<std::string>& name, const Params& params);

    // The checks that a configured row may name as its skip check.
    bool check_missionCompleted(const TutorialTask& task) const;
    bool check_playableCompleted(const TutorialTask& task) const;
    bool check_raidStageCompleted(const TutorialTask& task) const;
    /// A way that leads through the clan's town, for a player who has none.
    bool check_notInClan(const TutorialTask& task) const;

private:
    using Step = void (TutorialTaskExecutor::*)(TutorialTask&);
    struct Kind {
        size_t arity;
        std::function<Ref<TutorialTask>(const Params&)> make;
    };
    using Check = bool (TutorialTaskFactory::*)(const TutorialTask&) const;

    void addKinds();
    void addMessageKinds();
    void addHeroKinds();
    void addMissionKinds();
    void addQuestKinds();
    void addActionKinds();
    void kind(const std::string& name, size_t arity, std::function<Ref<TutorialTask>(const Params&)> make);

    Ref<TutorialTask> newTask() const;
    Ref<TutorialTask> createTask(TutorialNode node, std::string_view event,
                                 std::initializer_list<TutorialNode> actions = {}) const;
    Ref<TutorialTask> createClickTask(TutorialNode node,
                                      std::initializer_list<TutorialNode> actions = {}) const;
    Ref<TutorialTask> createActionTask(Step step, TutorialKey keyA = {}, TutorialKey keyB = {}) const;
    void skipWhen(TutorialTask& task, Check check) const;
    void onStart(TutorialTask& task, Step step) const;
    void onComplete(TutorialTask& task, Step step) const;
    Ref<TutorialTask> textLock(std::string_view startEvent = {}) const;
    Ref<TutorialTask> showGuiObject(const Json& config) const;

    // The skip checks of the kinds.
    bool check_prevTaskWasCompleted(const TutorialTask& task) const;
    bool checkCloseAll(const TutorialTask& task) const;
    bool check_chainComplete(const TutorialTask& task) const;
    bool check_mechanicsAvailable(const TutorialTask& task) const;
    bool check_canNotUpgradeSkill(const TutorialTask& task) const;
    bool check_canNotEquipHero(const TutorialTask& task) const;
    bool check_canNotPromoteHero(const TutorialTask& task) const;
    bool check_canNotEvolveHero(const TutorialTask& task) const;
    bool check_canNotEvolveHeroStrict(const TutorialTask& task) const;
    bool check_gearObtained(const TutorialTask& task) const;
    bool check_alreadyEquip(const TutorialTask& task) const;
    bool check_canNotUseConsumable(const TutorialTask& task) const;
    bool check_heroObtained(const TutorialTask& task) const;
    bool check_heroCanNotBeCrafted(const TutorialTask& task) const;
    bool check_heroesForMechanicsAvailable(const TutorialTask& task) const;
    bool check_titanAmount(const TutorialTask& task) const;
    bool check_titanPotion(const TutorialTask& task) const;
    bool check_canNotSummoningCircleOne(const TutorialTask& task) const;
    bool check_questCanNotFarm(const TutorialTask& task) const;
    bool check_questFarmedAlready(const TutorialTask& task) const;
    bool check_canCanFarmMail(const TutorialTask& task) const;
    bool check_freeBronzeChestAvailable(const TutorialTask& task) const;

    const TutorialStateMachineResolver& _states;
    TutorialTaskExecutor& _executor;
    std::map<std::string, Kind, std::less<>> _kinds;
    std::map<std::string, Ref<ServerMethodExecutor>, std::less<>> _serverExecutors;
    const Ref<ServerMethodExecutor> _defaultServerExecutor = make<DefaultServerMethodExecutor>();
    TutorialTaskChain* _chain = nullptr;
    const TutorialTaskDescription* _desc = nullptr;
    /// The getters of the nodes whose configuration names the object of a shown step. Nothing here reads
    /// them: each enters itself for its node, where `TutorialTargetKeyGetter::getGetterByNode` finds it while
    /// the factory lives.
    const TutorialTargetMissionKeyGetter _missionKeys{TutorialNodes::MISSION};
    const TutorialTargetHeroKeyGetter _heroKeys{TutorialNodes::HERO};
    const TutorialTargetHeroKeyGetter _heroIconKeys{TutorialNodes::HERO_ICON};
};

} // namespace velmora
