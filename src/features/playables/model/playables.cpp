/*
 * Interns playable ids, reads their static descriptions and keeps the player's list of playables
 * in step with the server. At login the manager asks for the list; the answer refills the model,
 * and then the manager becomes ready. A change of user empties the model and takes the readiness
 * back. A claim goes through the service: for a playable not yet passed it asks the server, while
 * one already passed is announced at once with a null reward. Both ways end in the model's reward
 * signal, which the windows listen to.
 */
#include "features/playables/model/playables.h"

#include "base/collections.h"
#include "base/global.h"
#include "base/logger.h"
#include "game/core/game_core.h"
#include "game/server/account/account_manager.h"

namespace velmora {

namespace {

constexpr Logger logger("features.playables::PlayableModel");

struct PlayableIds {
    std::map<int, std::unique_ptr<PlayableId>> byAlias;
};

} // namespace

const PlayableId* PlayableId::valueOf(int id) {
    // The first request for a number leaves an empty slot here, which is filled below. Nothing
    // erases a slot, so the returned pointer can be kept and used as a map key.
    std::unique_ptr<PlayableId>& instance = global<PlayableIds>().byAlias[id];
    if (!instance)
        instance.reset(new PlayableId(id));
    return instance.get();
}

PlayableDescription::PlayableDescription(const Json& data)
    : playableId(PlayableId::valueOf(data["id"].asInt())),
      mission(data["mission"].asInt()),
      reward(data["reward"]) {
    id = playableId->alias;
    const Json client = requiredSection(data, "clientData");
    assetIdent = client["assetIdent"].asString();
    assetClip = client["assetClip"].asString();
    assetPassedIdent = client["assetPassedIdent"].asString();
    assetPassedClip = client["assetPassedClip"].asString();
    placerIdent = client["placerIdent"].asString();
    url = client["url"].asString();
    heroId = client["heroId"].asInt();
    heroAnimation = client["heroAnimation"].asString();
    isTutorial = client["isTutorial"].asBool();
}

void PlayableLib::init(const Json& libData) {
    for (const Json& row : tableRows(libData["playable"])) {
        auto description = std::make_unique<PlayableDescription>(row);
        // std::move is only a cast here: the pointer is emptied by the assignment itself, after
        // the key has been read through it.
        _descriptions[description->playableId] = std::move(description);
    }
}

const PlayableDescription* PlayableLib::getPlayableDescriptions(const PlayableId* id) const {
    const auto* found = findValue(_descriptions, id);
    return found ? found->get() : nullptr;
}

std::vector<Ref<PlayableData>> PlayableModel::getPlayables() const {
    return mapped(_byId, [](const auto& entry) { return entry.second; });
}

std::vector<const PlayableId*> PlayableModel::getPlayablesIds() const {
    return mapped(_byId, [](const auto& entry) { return entry.first; });
}

PlayableData* PlayableModel::getPlayable(const PlayableId* id) const {
    const auto* found = findValue(_byId, id);
    return found ? found->get() : nullptr;
}

PlayableData* PlayableModel::getPlayableByMissionId(int missionId) const {
    const auto* found = findValue(_byMission, missionId);
    return found ? found->get() : nullptr;
}

void PlayableModel::reset() {
    _byId.clear();
    _byMission.clear();
}

void PlayableModel::onRpcUpdate(const Json& list) {
    // The answer is the whole list, not a change to it, so what it leaves out must go.
    reset();
    for (const Json& entry : list.items()) {
        const PlayableId* id = PlayableId::valueOf(entry["id"].asInt());
        const auto playable = make<PlayableData>(id, entry["passed"].asBool(), _lib);
        _byId[id] = playable;
        // Without a description there is no mission to file it under.
        if (const PlayableDescription* description = playable->description())
            _byMission[description->mission] = playable;
        else
            logger.warn("the static data lacks the playable", id->alias);
    }
    // Sent once both maps are filled, so that listeners can look up by id and by mission.
    update.dispatch();
}

void PlayableModel::onRemovePlayable(const PlayableId* id) {
    if (PlayableData* playable = getPlayable(id)) {
        // The entry stays in both maps and is only marked; the signal tells listeners that its
        // state changed.
        playable->_passed = true;
        remove.dispatch(id);
    }
}

void CommandPlayableGetAvailable::clientExecute(Player& player) {
    if (body().hasValue())
        _model->onRpcUpdate(body());
    RPCCommandBase::clientExecute(player);
}

CommandPlayableGetReward::CommandPlayableGetReward(PlayableModel& model, PlayableData& playable)
    : CostCommand("playable_getReward", Json::object({{"id", playable.id->alias}})),
      _model(&model),
      _playable(&playable) {}

void CommandPlayableGetReward::clientExecute(Player& player) {
    _reward.emplace(body());
    // The reward goes out before the playable is marked: listeners that ask passed() must still
    // get false, which is how they know a first win.
    _model->onReward(&*_reward, *_playable);
    _model->onRemovePlayable(_playable->id);
    CostCommand::clientExecute(player);
}

void PlayableService::getReward(PlayableData& playable) {
    if (playable.passed())
        _model.onReward(nullptr, playable);
    else
        sendCommand<CommandPlayableGetReward>(_model, playable);
}

void PlayableManager::init(const Json& libData) {
    _lib.init(libData);
    core().account->model().userChangeStart.add(this, &PlayableManager::reset);
}

void PlayableManager::onUser(const UserId&) {
    sendCommand<CommandPlayableGetAvailable>(*_model)->onComplete(this, [this] { _ready.setReady(); });
}

void PlayableManager::reset() {
    // A fresh Expectant is not ready until the next user's list has arrived.
    _ready = Expectant();
    _model->reset();
}

} // namespace velmora
