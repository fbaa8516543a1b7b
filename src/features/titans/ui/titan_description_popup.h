#pragma once

#include "features/titans/model/titan_list_value_object.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

/// Tells of a titan that the player does not own, and of where its soul stones are found.
class TitanDescriptionPopupMediator : public PopupMediator {
public:
    /// Its own list item follows the soul stones while the window is open.
    TitanDescriptionPopupMediator(Player& player, const TitanDescription* titan);
    Ref<PopupBase> createPopup() override;
    void dispose() override;

    const TitanDescription* titanDesc() const { return _tile->titan(); }
    std::string titanName() const { return titanDesc()->name(); }
    std::string titanElement() const { return titanDesc()->details.element; }
    bool isUltra() const { return titanDesc()->details.isUltra(); }
    int fragmentsAmount() const { return _tile->fragmentCount(); }
    int fragmentsAmountMax() const { return _tile->maxFragments(); }
    PlayerTitanListValueObject& tile() const { return *_tile; }

    void action_navigateToDungeon();
    void action_navigateToSummoningCircle();

private:
    Ref<PlayerTitanListValueObject> _tile;
};

} // namespace velmora
