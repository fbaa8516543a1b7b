/*
 * Carries offers from the server to the player and asks again when one ends or starts. The manager
 * writes each arriving record to the library, then to its model; for pushed updates the player's
 * offers then read the same command. The controller follows the model's updates and keeps two
 * timers, for the nearest end and the nearest start. When either moment has come it requests the
 * lists, whose answer takes the same road back. Commands that act on an offer get their deadline
 * here from its end time.
 */
#include "game/offers/offer_manager.h"

#include "base/game_timer.h"
#include "base/numbers.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/offers/model/loot_box_shop.h"
#include "game/core/game_core.h"
#include "game/offers/offer_library.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_commands.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/command_manager.h"

#include <cmath>
#include <set>

namespace velmora {

namespace {

PlayerSpecialOfferData& playerOffers() {
    return *GameModel::player().specialOffer;
}

} // namespace

void SpecialOffersService::getAll() {
    const Ref<RPCCommandBase> command = core().commandManager->request("offerGetAll");
    command->signal_complete.add(this, [](RPCCommandBase& done) { playerOffers().reset(done.body()); });
}

CommandDeadline SpecialOffersService::deadline(int64_t endTime, std::string notice) {
    return {endTime, std::move(notice), {this, &SpecialOffersService::getAll}};
}

void endWithOffer(RPCCommandBase& command, const PlayerSpecialOfferWithTimer* offer, std::string notice) {
    if (offer)
        return command.setDeadline(
            core().events->specialOffer->service().deadline(offer->endTime(), std::move(notice)));
    command.setDeadline({CommandDeadline::LONG_PAST, std::move(notice)});
}

// The cast gives null for an unknown id and for an offer without a timer. Such a command gets no
// deadline, whereas endWithOffer would mark it long past, so the check must come before that call.
void endWithSale(RPCCommandBase& command, int offerId) {
    const auto* sale =
        dynamic_cast<const PlayerSpecialOfferWithTimer*>(playerOffers().getSpecialOfferById(offerId));
    if (sale && sale->hasEndTime())
        endWithOffer(command, sale, "UI_SPECIALOFFER_GONE");
}

SpecialOfferController::SpecialOfferController(SpecialOffersLib& lib, SpecialOffersModel& model,
                                               SpecialOffersService& service)
    : _lib(lib), _model(model), _service(service) {
    _model.update.add(this, &SpecialOfferController::refresh);
    _model.ready().isReady(this, [this] { refresh(); });
}

void SpecialOfferController::refresh() {
    // An end that has come is handled before any scan. expire clears this pointer before it
    // completes the model, so the nested refresh gets past this test and does the full scan.
    if (SpecialOfferModel* nearest = _nearestRunning.get(); nearest && nearest->timeLeft() == 0) {
        expire(*nearest);
        return;
    }
    // watchRunning completes models, which can call refresh again through the update signal; the
    // outer pass finishes alone and arms the timers once.
    if (_scanning)
        return;
    _scanning = true;
    _endTimer.stop();
    _startTimer.stop();
    _endWaitMs = _startWaitMs = 0;
    _nearestRunning = nullptr;
    _nearestScheduled = nullptr;

    watchRunning();
    watchScheduled();
    _scanning = false;
}

void SpecialOfferController::watchRunning() {
    SpecialOfferModel* running = nullptr;
    for (const Ref<SpecialOfferModel>& model : std::vector(_model.getAll())) {
        if (!model->completed() && model->timeLeft() > 0 &&
            (!running || model->timeLeft() < running->timeLeft()))
            running = model.get();
        // A model that is not ready is left alone even if it reads 0 seconds left, as its times
        // may not be set yet.
        if (model->ready().isReady() && !model->completed() && model->timeLeft() == 0)
            model->setCompleted();
    }
    if (running) {
        _nearestRunning = running;
        // The added second makes the timer fire after the end: 90 s left gives 91000 ms. With
        // 10000 s left the cap gives 3600000 ms, and onEndTimer then finds time left and scans
        // again.
        _endWaitMs = std::min<int64_t>(int64_t{running->timeLeft()} + 1, MAX_DELAY_SECONDS) * 1000;
        _endTimer.start(_endWaitMs, {this, &SpecialOfferController::onEndTimer});
    }
}

void SpecialOfferController::watchScheduled() {
    OfferLibItem* scheduled = nullptr;
    for (const auto& [id, desc] : _lib.getOffers())
        if (!playerHas(id) && desc->startDelay() > -1 && timeToStart(*desc) > 0 &&
            (!scheduled || timeToStart(*desc) < timeToStart(*scheduled)))
            scheduled = desc.get();
    if (scheduled) {
        _nearestScheduled = scheduled;
        // The start is in seconds and the delay in milliseconds: 120 s ahead with a delay of 5000
        // and a draw of 0.5 gives 122500 ms. Each pass draws anew.
        const double wait =
            std::ceil(timeToStart(*scheduled) * 1000.0 + scheduled->startDelay() * randomUnit());
        // A start weeks ahead would overflow a platform timer: wait at most an hour, then compute again.
        _startWaitMs = std::min<int64_t>(static_cast<int64_t>(wait), MAX_DELAY_SECONDS * int64_t{1000});
        _startTimer.start(_startWaitMs, {this, &SpecialOfferController::onStartTimer});
    }
}

void SpecialOfferController::onEndTimer() {
    _endWaitMs = 0;
    if (SpecialOfferModel* nearest = _nearestRunning.get(); nearest && nearest->timeLeft() == 0)
        expire(*nearest);
    else
        refresh();
}

void SpecialOfferController::onStartTimer() {
    _startWaitMs = 0;
    const OfferLibItem* scheduled = _nearestScheduled.get();
    // The wait may have been capped, or the player may have got the offer meanwhile; then nothing
    // is requested and the next start is looked for.
    if (scheduled && !playerHas(scheduled->id()) && timeToStart(*scheduled) == 0) {
        _nearestScheduled = nullptr;
        requestLists();
    } else {
        refresh();
    }
}

void SpecialOfferController::expire(SpecialOfferModel& model) {
    // Forgotten first, so that the pass that completing it starts computes the waits anew.
    _nearestRunning = nullptr;
    model.setCompleted();
    requestLists();
}

void SpecialOfferController::requestLists() {
    _service.getAll();
    core().commandManager->playerCommands->updateBilllingsAndSpecialOffers();
}

bool SpecialOfferController::playerHas(int id) const {
    return GameModel::player().specialOffer->getSpecialOfferById(id) != nullptr;
}

/// A member of a group whose description has dates carries its group's start, which its own day may follow:
/// that day is the start of the run that its record lists ahead.
int SpecialOfferController::timeToStart(const OfferLibItem& desc) const {
    const SpecialOfferModel* model = _model.find(desc.id());
    // With 100 s in the description and 400 s in the model the result is 400. Without a model the
    // result is at least 0, the value that onStartTimer tests for.
    return std::max(desc.timeToStart(), model ? model->timeToStart() : 0);
}

// Each part is built from those before it, so the members must stay declared in this order:
// library, model, service, controller.
SpecialOfferManager::SpecialOfferManager()
    : _lib(make<SpecialOffersLib>()),
      _model(make<SpecialOffersModel>(*_lib)),
      _service(make<SpecialOffersService>(*_model)),
      _controller(make<SpecialOfferController>(*_lib, *_model, *_service)) {
    _service->registerActionType(OfferTypes::LOOT_BOX_SHOP(), [] {
        return Ref<SpecialOfferAction>(make<SpecialOfferLootBoxShopAction>());
    });
}

void SpecialOfferManager::init(const Json& libData) {
    _lib->init(libData["specialOffer"]);
    CommandManager& commands = *core().commandManager;
    commands.registerExecutor("offerGetAll",
                              {this, [this](AnyCommand, const Json& body) { onGetAll(body); }});
    commands.registerExecutor("specialOffers", {this, [this](AnyCommand command, const Json& records) {
                                                    onUpdate(command, records);
                                                }});
    commands.registerExecutor("endSpecialOffers",
                              {this, [this](AnyCommand command, const Json& ids) { onEnd(command, ids); }});
    core().account->model().userChangeStart.add(this, [this] {
        _service->reset();
        _model->reset();
    });
}

// Only the descriptions change here; the models get their times in applyRecord. Anything but an
// array is ignored.
void SpecialOfferManager::acceptRecords(const Json& records) {
    if (records.isArray())
        for (const Json& record : records.items())
            _lib->parseOffer(record);
}

void SpecialOfferManager::applyRecord(const Json& record) {
    _lib->parseOffer(record);
    SpecialOfferModel& model = _model->byId(record["id"].asInt());
    model.setup(record["delayEndTime"].asInt64(), record["endTime"].asInt64());
    _model->complete(model);
}

void SpecialOfferManager::onGetAll(const Json& records) {
    std::set<int> listed;
    if (records.isArray())
        for (const Json& record : records.items()) {
            applyRecord(record);
            listed.insert(record["id"].asInt());
        }
    // The answer is the full list, so a ready model missing from it is over: with models 1, 2 and
    // 3 and an answer of 1 and 3, model 2 is completed. An empty list completes all the ready
    // ones.
    for (const Ref<SpecialOfferModel>& model : std::vector(_model->getAll()))
        if (!listed.contains(model->id()) && model->ready().isReady())
            model->setCompleted();
    _model->setReady();
}

// Offers that the records do not name keep their state, unlike in onGetAll. The records are
// applied before the player's offers read the command, so that the descriptions are already up to
// date.
void SpecialOfferManager::onUpdate(RPCCommandBase& command, const Json& records) {
    for (const Json& record : records.items())
        applyRecord(record);
    playerOffers().onRpc_update(command);
    _model->setReady();
}

void SpecialOfferManager::onEnd(RPCCommandBase& command, const Json& ids) {
    for (const Json& id : ids.items())
        _service->drop(id.asInt());
    playerOffers().onRpc_update(command);
}

// The adventures manager is made here because the header only declares its class, and making one
// needs the full type.
EventsManager::EventsManager() : adventure(make<AdventuresManager>()) {}

} // namespace velmora
