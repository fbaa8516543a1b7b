#pragma once

#include "base/expectant.h"
#include "base/signal.h"
#include "game/core/core_manager.h"
#include "game/data/description.h"
#include "game/data/reward.h"
#include "game/server/account/session_data.h"
#include "game/server/cost_command.h"

#include <map>

namespace velmora {

/// The id of a playable. There is one instance for each number, so instances compare by address.
class PlayableId {
public:
    static const PlayableId* valueOf(int id);

    const int alias;
    std::string toString() const { return std::to_string(alias); }

private:
    explicit PlayableId(int id) : alias(id) {}
};

/// A short mini-scene attached to a campaign mission, whose first win is rewarded.
class PlayableDescription : public DescriptionBase {
public:
    explicit PlayableDescription(const Json& data);

    const PlayableId* playableId;
    int mission;
    RewardData reward;
    /// Pictures of the playable before and after it is passed, and where they go.
    std::string assetIdent;
    std::string assetClip;
    std::string assetPassedIdent;
    std::string assetPassedClip;
    std::string placerIdent;
    /// A name in the asset index, or an outside address when it holds "?".
    std::string url;
    /// The hero that the reward window shows after a repeated win, and what it does there.
    int heroId;
    std::string heroAnimation;
    bool isTutorial;
};

class IPlayableLib {
public:
    virtual ~IPlayableLib() = default;
    /// Null for an id that the static data lacks.
    virtual const PlayableDescription* getPlayableDescriptions(const PlayableId* id) const = 0;
};

class PlayableLib : public IPlayableLib {
public:
    /// Reads the section "playable"; a later entry replaces an earlier one of the same id.
    void init(const Json& libData);
    const PlayableDescription* getPlayableDescriptions(const PlayableId* id) const override;

private:
    std::map<const PlayableId*, std::unique_ptr<PlayableDescription>> _descriptions;
};

/// A playable that the player has.
class PlayableData : public Object {
public:
    PlayableData(const PlayableId* id, bool passed, const IPlayableLib& lib)
        : id(id), _passed(passed), _lib(lib) {}

    const PlayableId* const id;
    /// Once its reward was taken.
    bool passed() const { return _passed; }
    /// Null when the static data lacks it.
    const PlayableDescription* description() const { return _lib.getPlayableDescriptions(id); }

private:
    friend class PlayableModel;

    bool _passed;
    const IPlayableLib& _lib;
};

/// The player's playables, by id and by the mission that each belongs to.
class PlayableModel : public Object {
public:
    /// After each fill, also an empty one.
    Signal<> update;
    /// A playable has just been passed.
    Signal<const PlayableId*> remove;
    /// A won playable's reward has been claimed; the reward is null when it had been passed already.
    Signal<const RewardData*, PlayableData&> reward;

    explicit PlayableModel(const IPlayableLib& lib) : _lib(lib) {}

    std::vector<Ref<PlayableData>> getPlayables() const;
    std::vector<const PlayableId*> getPlayablesIds() const;
    PlayableData* getPlayable(const PlayableId* id) const;
    PlayableData* getPlayableByMissionId(int missionId) const;
    void reset();

    // For the commands of playables.

    /// Takes the answer of "playable_getAvailable": a list of {"id", "passed"}.
    void onRpcUpdate(const Json& list);
    void onRemovePlayable(const PlayableId* id);
    void onReward(const RewardData* reward, PlayableData& playable) {
        this->reward.dispatch(reward, playable);
    }

private:
    const IPlayableLib& _lib;
    std::map<const PlayableId*, Ref<PlayableData>> _byId;
    std::map<int, Ref<PlayableData>> _byMission;
};

class CommandPlayableGetAvailable : public RPCCommandBase {
public:
    explicit CommandPlayableGetAvailable(PlayableModel& model)
        : RPCCommandBase("playable_getAvailable"), _model(&model) {}

    void clientExecute(Player& player) override;

private:
    Ref<PlayableModel> _model;
};

/// Claims the reward of a won playable, which the answer holds.
class CommandPlayableGetReward : public CostCommand {
public:
    CommandPlayableGetReward(PlayableModel& model, PlayableData& playable);

    void clientExecute(Player& player) override;

private:
    Ref<PlayableModel> _model;
    Ref<PlayableData> _playable;
};

class IPlayableService {
public:
    virtual ~IPlayableService() = default;
    virtual void getReward(PlayableData& playable) = 0;
};

class PlayableService : public Object, public IPlayableService {
public:
    explicit PlayableService(PlayableModel& model) : _model(model) {}

    /// A playable that was passed already announces a null reward and asks the server nothing.
    void getReward(PlayableData& playable) override;

private:
    PlayableModel& _model;
};

class IPlayableManager {
public:
    virtual ~IPlayableManager() = default;
    virtual IPlayableService& service() = 0;
    virtual PlayableModel& model() = 0;
    virtual const IPlayableLib& lib() const = 0;
    /// The current user's list has arrived.
    virtual IExpectant ready() const = 0;
};

/// The playables: `core().playable`. The list is asked for at every login and dropped at a change of user.
class PlayableManager : public CoreManager, public IPlayableManager, public ISessionDataItem {
public:
    IPlayableService& service() override { return *_service; }
    PlayableModel& model() override { return *_model; }
    const IPlayableLib& lib() const override { return _lib; }
    IExpectant ready() const override { return _ready; }

    void onUser(const UserId& uid) override;

protected:
    void construct() override { SessionDataItem::registerItem(this); }
    void init(const Json& libData) override;

private:
    void reset();

    PlayableLib _lib;
    const Ref<PlayableModel> _model = make<PlayableModel>(_lib);
    const Ref<PlayableService> _service = make<PlayableService>(*_model);
    Expectant _ready;
};

} // namespace velmora
