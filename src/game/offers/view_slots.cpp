/*
 * Offers' decorations travel from their descriptions to open windows here. An entry builds its
 * view through a kind registered under its "type"; a queue orders the entries of one place and
 * keeps the latest of each offer by id; a slot listens to that queue, applies the style of each
 * new offer to its target and disposes it when the offer leaves. Kinds must be registered before a
 * slot first meets their entries, since a slot asks each entry for its view once.
 */
#include "game/offers/view_slots.h"

#include "base/global.h"
#include "base/logger.h"
#include "display/sprite.h"
#include "game/offers/player_offers.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr Logger logger("game.offers::SpecialOfferViewSlotEntry");

// One registry for the whole program, reached through global, so a kind registered anywhere serves
// every entry.
struct ViewKinds {
    std::map<std::string, SpecialOfferViewSlotEntry::ViewKind> byType;
};

} // namespace

// The id is copied because the offer is held weakly: the queue and the slots still need it as
// their key once the offer has gone.
SpecialOfferViewSlotEntry::SpecialOfferViewSlotEntry(PlayerSpecialOfferEntry& offer, Json viewDescription)
    : _offer(&offer), _offerId(offer.id()), _params(std::move(viewDescription)) {
    offer.signal_removed.add(this, [this] { signal_removed.dispatch(*this); });
}

void SpecialOfferViewSlotEntry::registerKind(const std::string& type, ViewKind kind) {
    global<ViewKinds>().byType[type] = std::move(kind);
}

// An offer that has already gone gives null without an error, unlike an unknown type, which goes
// through the catch below.
Ref<ISpecialOfferViewSlotObject> SpecialOfferViewSlotEntry::createObject() {
    const std::string type = _params["type"].asString();
    try {
        const ViewKind* kind = findValue(global<ViewKinds>().byType, type);
        ensure(kind, "no such kind of view");
        return _offer ? (*kind)(*_offer, *this) : nullptr;
    } catch (const std::exception& error) {
        // A broken offer must not keep the window that it decorates from opening.
        logger.error("SpecialOfferSlotQueueEntry.createObject", type, error.what());
        return nullptr;
    }
}

// Without "internal" in the description the alignment counts as internal.
RelativeAlignment SpecialOfferViewSlotEntry::createAlignment() const {
    const Json alignment = _params["alignment"];
    return {.alignHorizontal = alignment["horizontal"].asString(),
            .alignVertical = alignment["vertical"].asString(),
            .internalAlignment = alignment["internal"].asBool(true),
            .paddingLeft = _params["padding"]["x"].asNumber(),
            .paddingTop = _params["padding"]["y"].asNumber()};
}

// Takes the entry's listener off the offer, whose signal would otherwise call into an entry that
// the queue has dropped.
void SpecialOfferViewSlotEntry::dispose() {
    if (_offer)
        _offer->signal_removed.removeAll(this);
}

void SpecialOfferViewEntryQueue::add(Entry entry) {
    if (!entry)
        return;
    entry->signal_removed.add(this, &SpecialOfferViewEntryQueue::remove);
    // The map is filled before the list is published, because slots answer the list's update by
    // reading elements().
    _byOffer[entry->offerId()] = entry;
    std::vector<Entry> entries = _list.value();
    // Inserting before the first higher priority keeps equal ones in order of arrival: with 1, 2,
    // 5 queued, a new 2 lands between the old 2 and 5.
    const auto later = std::find_if(entries.begin(), entries.end(), [&](const Entry& other) {
        return other->priority() > entry->priority();
    });
    entries.insert(later, entry);
    publish(std::move(entries));
}

// The offer leaves the map first, so that the list's update at the end does not make slots build
// its view again. The list's own reference keeps the entry alive until then.
void SpecialOfferViewEntryQueue::remove(SpecialOfferViewSlotEntry& entry) {
    if (_byOffer.erase(entry.offerId()) > 0)
        signal_entryRemoved.dispatch(entry);
    entry.dispose();
    publish(filtered(_list.value(), [&](const Entry& other) { return other != &entry; }));
}

// Each removal shortens the list by its last entry, which ends the loop, and slots hear of every
// offer that goes.
void SpecialOfferViewEntryQueue::reset() {
    while (!_list.value().empty())
        remove(*_list.value().back());
}

void SpecialOfferViewEntryQueue::publish(std::vector<Entry> entries) {
    // The first element is set before the list, so listeners of the list's update already find the
    // new one there.
    _first.setValue(entries.empty() ? nullptr : entries.front());
    _list.setValue(std::move(entries));
}

SpecialOfferViewSlot::SpecialOfferViewSlot(DisplayObject* targetObject,
                                           const SpecialOfferViewEntryQueue& queue, Sprite* backContainer,
                                           Sprite* frontContainer)
    : _target(targetObject) {
    // Leaves _queue null, which dispose() takes as nothing to unsubscribe from.
    if (!targetObject)
        return;
    _queue = &queue;
    // A target without a parent serves as its own container.
    Sprite* nearest = targetObject->parent() ? targetObject->parent() : targetObject->asSprite();
    _back = backContainer ? backContainer : nearest;
    _front = frontContainer ? frontContainer : nearest;
    showNewOffers();
    queue.signal_entryRemoved.add(this, &SpecialOfferViewSlot::onEntryRemoved);
    // An offer may start while the window is open, and a new login within the running game brings every
    // offer anew while the town stays built.
    queue.list().signal_update.add(this, [this](const auto&) { showNewOffers(); });
}

// Runs at opening and at every update of the list; offers already in _shown are passed over, so
// repeated calls add only what is new.
void SpecialOfferViewSlot::showNewOffers() {
    for (const auto& [offerId, entry] : _queue->elements()) {
        if (_shown.contains(offerId))
            continue;
        const Ref<ISpecialOfferViewSlotObject> view = entry->createObject();
        const Ref<GuiElementExternalStyle> style = view ? view->externalStyle() : nullptr;
        if (style)
            style->apply(_target.get(), _back.get(), _front.get());
        // Recorded even when the view or style is null, so that a failed view is not tried and
        // logged again at each update.
        _shown[offerId] = {view, style};
    }
}

void SpecialOfferViewSlot::attachTo(DisplayObject* targetObject, const SpecialOfferViewEntryQueue& queue,
                                    Sprite* backContainer, Sprite* frontContainer) {
    if (!targetObject)
        return;
    auto slot = make<SpecialOfferViewSlot>(targetObject, queue, backContainer, frontContainer);
    targetObject->signal_disposed.add(slot, &SpecialOfferViewSlot::dispose);
    targetObject->attach(slot);
}

// Extracting the record also forgets the id, so the same offer can be decorated afresh if it comes
// back.
void SpecialOfferViewSlot::onEntryRemoved(SpecialOfferViewSlotEntry& entry) {
    if (auto shown = _shown.extract(entry.offerId()); shown && shown.mapped().style)
        shown.mapped().style->dispose();
}

// Both members are emptied as they are read, so a second call finds nothing left to do.
void SpecialOfferViewSlot::dispose() {
    if (const SpecialOfferViewEntryQueue* queue = std::exchange(_queue, nullptr)) {
        queue->signal_entryRemoved.removeAll(this);
        queue->list().signal_update.removeAll(this);
    }
    for (const auto& [offerId, shown] : std::exchange(_shown, {}))
        if (shown.style)
            shown.style->dispose();
}

} // namespace velmora
