#pragma once

#include "base/json.h"
#include "base/property.h"
#include "game/offers/external_style.h"

#include <map>

namespace velmora {

class PlayerSpecialOfferEntry;

/// A decoration that a view kind has built. It is kept for as long as its style is shown.
class ISpecialOfferViewSlotObject : public Object {
public:
    /// May be null.
    virtual Ref<GuiElementExternalStyle> externalStyle() = 0;
};

/// One decoration that an offer asks for: an element of the list "view" of its client data.
class SpecialOfferViewSlotEntry : public Object {
public:
    using ViewKind =
        std::function<Ref<ISpecialOfferViewSlotObject>(PlayerSpecialOfferEntry&, SpecialOfferViewSlotEntry&)>;

    /// The offer has gone.
    Signal<SpecialOfferViewSlotEntry&> signal_removed;

    SpecialOfferViewSlotEntry(PlayerSpecialOfferEntry& offer, Json viewDescription);
    /// Says what a description's "type" builds.
    static void registerKind(const std::string& type, ViewKind kind);

    const Json& params() const { return _params; }
    std::string slot() const { return _params["slot"].asString(); }
    std::string assetIdent() const { return _params["assetIdent"].asString(); }
    std::string assetClip() const { return _params["assetClip"].asString(); }
    /// The lowest comes first.
    int priority() const { return _params["priority"].asInt(); }
    int offerId() const { return _offerId; }

    /// Null, with a logged error, for an unknown kind or a view that cannot be made.
    Ref<ISpecialOfferViewSlotObject> createObject();
    RelativeAlignment createAlignment() const;
    void dispose() override;

private:
    WeakRef<PlayerSpecialOfferEntry> _offer;
    int _offerId;
    Json _params;
};

/// The decorations that offers ask for at one place, by priority.
class SpecialOfferViewEntryQueue : public Object {
public:
    using Entry = Ref<SpecialOfferViewSlotEntry>;

    Signal<SpecialOfferViewSlotEntry&> signal_entryRemoved;

    /// The entry leaves by itself when its offer goes.
    void add(Entry entry);
    void reset();

    /// Null while the queue is empty.
    const Property<Entry>& firstElement() const { return _first; }
    const VectorProperty<Entry>& list() const { return _list; }
    /// The latest entry of each offer, by offer id.
    const std::map<int, Entry>& elements() const { return _byOffer; }

private:
    void remove(SpecialOfferViewSlotEntry& entry);
    void publish(std::vector<Entry> entries);

    Property<Entry> _first;
    VectorProperty<Entry> _list;
    std::map<int, Entry> _byOffer;
};

/// One decorated place of an open window. It shows what the queue holds, as offers come, and takes each
/// decoration away when its offer goes.
class SpecialOfferViewSlot : public Object {
public:
    /// The containers default to the target's parent. Without a target it does nothing.
    SpecialOfferViewSlot(DisplayObject* targetObject, const SpecialOfferViewEntryQueue& queue,
                         Sprite* backContainer = nullptr, Sprite* frontContainer = nullptr);
    /// A slot that ends with its target, so that the window need not keep it.
    static void attachTo(DisplayObject* targetObject, const SpecialOfferViewEntryQueue& queue,
                         Sprite* backContainer = nullptr, Sprite* frontContainer = nullptr);

    void dispose() override;

private:
    struct Shown {
        Ref<ISpecialOfferViewSlotObject> view;
        Ref<GuiElementExternalStyle> style;
    };

    void showNewOffers();
    void onEntryRemoved(SpecialOfferViewSlotEntry& entry);

    WeakRef<DisplayObject> _target;
    WeakRef<Sprite> _back;
    WeakRef<Sprite> _front;
    WeakRef<const SpecialOfferViewEntryQueue> _queue;
    /// The style is null where the offer's view gave none.
    std::map<int, Shown> _shown;
};

} // namespace velmora
