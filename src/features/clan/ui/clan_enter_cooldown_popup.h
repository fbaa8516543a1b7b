#pragma once

#include "features/clan/model/clan_commands.h"
#include "features/clan/model/clan_value_object.h"
#include "game/data/resource_list.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class PlayerRefillableEntry;

/// The wait before the player may join a clan again, and its price.
class ClanEnterCooldownPopupMediator : public PopupMediator {
public:
    /// After a skip; the opener tries the same join again.
    Signal<ClanEnterCooldownPopupMediator&> signal_cooldownSkipped;

    ClanEnterCooldownPopupMediator(Ref<ClanValueObject> clan, Player& player);

    Ref<PopupBase> createPopup() override;
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override;
    void dispose() override;

    const Ref<ClanValueObject>& clan() const { return _clan; }
    /// Of the next skip.
    const ResourceListData& skipCost() const { return _skipCost; }
    /// "hh:mm:ss", worked out anew.
    std::string timeLeft() const;
    /// The wait is over.
    bool canAutoClose() const;

    void action_skipCooldown();

private:
    Ref<ClanValueObject> _clan;
    Ref<PlayerRefillableEntry> _cooldown;
    ResourceListData _skipCost;
    Ref<CommandClanSkipEnterCooldown> _skip;
};

} // namespace velmora
