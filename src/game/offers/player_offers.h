#pragma once

#include "game/offers/hooks.h"

namespace velmora {

/// One running offer, as its decorations see it.
// TODO(offers): its description, its timer and the kinds of offers
class PlayerSpecialOfferEntry : public Object {
public:
    /// The offer has ended; whatever was made for it goes.
    Signal<> signal_removed;

    explicit PlayerSpecialOfferEntry(int id) : _id(id) {}

    int id() const { return _id; }

private:
    int _id;
};

/// The player's running offers.
// TODO(offers): the entries, and the costs as they change them
class PlayerSpecialOfferData : public Object {
public:
    PlayerSpecialOfferHooks hooks;
};

} // namespace velmora
