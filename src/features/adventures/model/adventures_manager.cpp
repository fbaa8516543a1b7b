#include "features/adventures/model/adventures_manager.h"

#include "base/collections.h"
#include "base/game_timer.h"
#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventure_models.h"
#include "features/adventures/model/adventure_utils.h"
#include "features/boss/model/boss_description.h"
#include "features/quests/model/commands.h"
#include "features/ratings/model/ratings.h"
#include "features/shops/model/shop_manager.h"
#include "game/config/lib.h"
#include "game/core/game_core.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/requirements/requirements.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"
#include "game/server/push_client.h"

#include <algorithm>
#include <limits>

namespace velmora {

AdventuresManager::AdventuresManager()
    : lib(make<AdventuresLib>()),
      service(make<AdventuresService>(*this)),
      model(make<AdventureModels>(*lib, *service)),
      utils(make<AdventureUtils>(*this)),
      _controller(make<AdventuresController>(*this)) {
    service->registerActionService(AdventureActionType::QUEST, make<ActionServiceQuest>());
    service->registerActionService(AdventureActionType::BOSS, make<ActionServiceBoss>());
    service->registerActionService(AdventureActionType::GIFT, make<ActionServiceGifts>());
    service->registerActionService(AdventureActionType::SHOP, make<ActionServiceShop>());
    RewardData::registerParser(AdventurePointDescription::PARSER_KEY,
                               std::make_unique<AdventurePointRewardDataParser>(*lib));
    core().ratings->registerExtraIdProvider(RatingType::ADVENTURE, [this]() -> std::optional<int> {
        if (const AdventureModel* active = model->getActive())
            return active->id();
        return std::nullopt;
    });
    RequirementAdventureActive::init(*model);
}

void AdventuresManager::init(const Json& libData) {
    lib->init(libData["adventure"], *service);
    core().commandManager->registerExecutor(
        "adventureGetInfo",
        {this, [this](AnyCommand, const Json& data) { applyAdventureInfo(*model, *service, data); }});
    AccountsModel& accounts = core().account->model();
    accounts.loginComplete().isReady(this, [this, &accounts] {
        accounts.userChangeStart.add(this, &AdventuresManager::onUserChangeStart);
        accounts.userChangeComplete.add(this, &AdventuresManager::startForUser);
        _controller->followRunEnds();
        startForUser();
    });
}

void AdventuresManager::onUserChangeStart() {
    model->reset();
    _controller->reset();
}

void AdventuresManager::startForUser() {
    _controller->init();
    service->update();
}

void AdventuresController::init() {
    for (const AdventureDesc* adventure : _manager.lib->getAll()) {
        _manager.model->getOrInit(adventure->id)->updateState(false);
        RequirementsUtils& requirements = *core().requirements;
        if (!requirements.isMet(*adventure->requirements))
            requirements.subscrube(*adventure->requirements).isReady(this, [this, adventure] {
                onRequirementsMet(*adventure);
            });
    }
    evaluate();
}

namespace {

/// The shops that sell for the run: the adventure's own and those of its shop actions.
std::vector<std::string> runShops(const AdventureDesc& adventure) {
    std::vector<std::string> shops = adventure.shop;
    for (const AdventureActionDesc* action : adventure.actions())
        if (const auto* shop = dynamic_cast<const AdventureActionDescShop*>(action);
            shop && !contains(shops, shop->shopType))
            shops.push_back(shop->shopType);
    return shops;
}

} // namespace

void AdventuresController::reset() {
    _timer.stop();
    _recheck.stop();
    _ended.clear();
    _awaitingNextRun.clear();
}

void AdventuresController::followRunEnds() {
    _manager.model->complete.add(this, &AdventuresController::onRunEnd);
    GameTimer::instance().onMidnightTimer.add(this, [this] {
        // A run that ends with this midnight ends first: the next begins with the day.
        for (AdventureModel* model : _manager.model->getAll())
            model->updateState(false);
        for (const int id : _ended)
            if (const AdventureDesc* adventure = _manager.lib->byId(id))
                recheckShops(*adventure);
        if (!_awaitingNextRun.empty())
            askForNextRuns();
    });
}

// The login's splits date another adventure's next run, but the static data holds one set of dates for each
// adventure: the next run of an ended one takes those of the splits that the server hands over once it has
// begun, and a fresh model follows it, as a fresh login's does. Every adventure takes them, not only those
// awaited: the run that the server opens may be another than the one foreseen, or begin later than foreseen
// when the clock jumped past the end, and the foreseen run is dated from its first day, which a begun run's
// first phase precedes.
void AdventuresController::askForNextRuns() {
    core().commandManager->request("splitGetAll")->onComplete(this, [this](RPCCommandBase& command) {
        const Json dates = Lib::mergedSplits(command.body())["adventure"]["phase"];
        // A split without the adventure's dates runs another one: its own next run is not to come.
        const auto dated = [&dates](const AdventureDesc& adventure) {
            return std::ranges::any_of(adventure.phases(), [&dates](const AdventurePhaseDesc* phase) {
                return dates.has(std::to_string(phase->id));
            });
        };
        std::erase_if(_awaitingNextRun, [this, &dated](const int id) {
            const AdventureDesc* adventure = _manager.lib->byId(id);
            return !adventure || !dated(*adventure);
        });
        const std::vector<AdventureId> moved = _manager.lib->redate(dates);
        if (moved.empty())
            return;
        for (const AdventureId id : moved) {
            _awaitingNextRun.erase(id);
            _manager.model->beginNextRun(id);
        }
        evaluate();
        _manager.service->update();
    });
}

// A run's shops close with it on the server, though the client cannot tell a next run of the same
// adventure before the splits that it asks for again date it: the server says which it is.
void AdventuresController::onRunEnd(AdventureModel& model) {
    _awaitingNextRun.insert(model.id());
    const bool heldGoods = std::ranges::any_of(runShops(*model.desc), [](const std::string& type) {
        const ShopModel* shop = core().shop->model->getShopByType(type);
        return shop && shop->ready().isReady();
    });
    if (!heldGoods)
        return;
    _ended.insert(model.id());
    recheckShops(*model.desc);
}

void AdventuresController::recheckShops(const AdventureDesc& adventure) const {
    for (const std::string& type : runShops(adventure))
        core().shop->service->shopGetIfOpen(type);
}

void AdventuresController::evaluate() {
    _timer.stop();
    core().commandManager->messageClient().subscribe(
        MessageList::ADVENTURE_RANK, {this, &AdventuresController::onAsyncAdventureRankUpdate});
    int nearest = std::numeric_limits<int>::max();
    bool found = false;
    for (AdventureModel* model : _manager.model->getAll()) {
        if (model->state() == AdventureState::COMPLETED)
            continue;
        model->updateState(false);
        if (const int next = model->nearestUpdateTime(); next > 0) {
            nearest = std::min(nearest, next);
            found = true;
        }
    }
    if (!found)
        return;
    _boundary = serverNow() + nearest;
    _delay = std::min<int64_t>(int64_t(nearest) * 1000, MAX_DELAY);
    _timer.start(_delay, {this, &AdventuresController::onTimer});
}

// A clock a little ahead of the server's asks before the server has turned the phase, whose bosses and
// quests would then wait for the next boundary or the hour: a minute after a boundary it asks once more.
void AdventuresController::onTimer() {
    if (serverNow() >= _boundary)
        _recheck.start(RECHECK_DELAY, {this, &AdventuresController::askForState});
    request();
}

void AdventuresController::request() {
    askForState();
    evaluate();
}

void AdventuresController::askForState() {
    _manager.service->update();
    // A phase that ends takes its quests along, which only the whole list tells; behind the adventure's
    // request, by which the server has let them go.
    GameModel::instance().actionManager().quest->questGetAll();
}

void AdventuresController::onRequirementsMet(const AdventureDesc& adventure) {
    const int64_t now = serverNow();
    if (adventure.startTime <= now && now < adventure.endTime)
        request();
}

void AdventuresController::onAsyncAdventureRankUpdate(const SocketClientEvent& message) {
    if (AdventureModel* active = _manager.model->getActive())
        active->setBestPlace(message.data["body"]["bestPlace"].asInt());
    core().ratings->setRatingInvalid(RatingType::ADVENTURE);
}

AdventuresManager& adventures() {
    return *core().events->adventure;
}

} // namespace velmora
