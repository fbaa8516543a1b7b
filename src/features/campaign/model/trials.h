#pragma once

#include "base/collections.h"
#include "features/campaign/model/mission_description.h"
#include "game/server/cost_command.h"

namespace velmora {

class BattleExpectant;
class MultiBattleResult;
class RefillableDescription;

/// A family of trial battles, which share their tries and their days.
struct TrialTypeDescription {
    explicit TrialTypeDescription(const Json& data);

    std::string type;
    Json day;
    int perk;
    /// One of the storage's groups.
    int questType;
    const RefillableDescription* tries;
    const RefillableDescription* cooldown;
};

class TrialDescription : public PVEBattleDescription {
public:
    TrialDescription(const Json& data, const TrialTypeDescription* trialType);

    /// Null when the data names no known type.
    const TrialTypeDescription* type;
    int index;
    int teamLevel;
    /// The idents of the battle effects on each side.
    std::vector<std::string> attackersEffects;
    std::vector<std::string> defendersEffects;
};

class TrialStorage : public DescriptionStorage<TrialDescription> {
public:
    static constexpr int GROUP_TYPE_CHRONO_PORTAL = 1;
    static constexpr int GROUP_TYPE_TRIAL = 2;

    void init(const Json& data) override;
    const TrialTypeDescription* getType(std::string_view ident) const { return findValue(_types, ident); }
    std::vector<const TrialDescription*> getByGroup(int group) const;

private:
    std::map<std::string, TrialTypeDescription, std::less<>> _types;
};

/// The trial types that were open for the player at login.
class PlayerTrialData : public Object {
public:
    void init(const Json& list) { _availableIdents = list.asStrings(); }

    bool isTypeAvailable(std::string_view ident) const { return contains(_availableIdents, ident); }
    const std::vector<std::string>& availableIdents() const { return _availableIdents; }
    /// Shows the trial's battle once the expectant has its data, and sends the battle's end.
    void trialStart(const TrialDescription& trial, Ref<BattleExpectant> expectant);

private:
    std::vector<std::string> _availableIdents;
};

/// Asks for a trial's battle; the answer is the battle. It costs nothing.
class CommandTrialStart : public CostCommand {
public:
    CommandTrialStart(const TrialDescription& trial, const std::vector<int>& heroIds);

    void clientExecute(Player& player) override;

private:
    Ref<BattleExpectant> _expectant;
};

/// Submits a trial battle and takes the answer as the reward; tells the player if the battle was rejected.
class CommandTrialEnd : public CostCommand {
public:
    CommandTrialEnd(const TrialDescription& trial, const MultiBattleResult& result);

    void clientExecute(Player& player) override;

private:
    /// A won trial spends a try of its type and starts the type's cooldown, as the server does.
    void spendTry(Player& player) const;

    const TrialDescription& _trial;
    bool _victory;
};

/// The command manager's trial commands.
class TrialCommandList : public Object {
public:
    void trialStart(const TrialDescription& trial, const std::vector<int>& heroIds);
    Ref<CommandTrialEnd> trialEnd(const TrialDescription& trial, const MultiBattleResult& result);
};

} // namespace velmora
