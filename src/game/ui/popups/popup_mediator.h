#pragma once

#include "base/signal.h"
#include "game/server/stash_params.h"

namespace velmora {

class Player;
class PopupBase;
class ResourcePanelValueObjectGroup;

/// What a window knows and does, apart from how it looks. Its popup owns it, and disposes it on closing:
/// `make<SellItemPopupMediator>(item)->open(source);`
class PopupMediator : public Object {
public:
    /// Fires once.
    Signal<> signal_dispose;

    /// For the logged-in player.
    PopupMediator();
    explicit PopupMediator(Player& owner) : player(owner) {}

    /// `return make<ItemAmountPopup>(this);`
    virtual Ref<PopupBase> createPopup() = 0;
    virtual Ref<PopupBase> open(const PopupStashEventParams& source = {});
    /// Opens once no other window has been shown for that long.
    virtual void openDelayed(const PopupStashEventParams& source = {}, int delayMs = 1000);
    /// Safe to call twice, and so safe as the handler of a command that outlasts the window.
    void close();
    /// Overrides call the base last. Listeners need no removing: they go with the mediator.
    void dispose() override;

    /// The amounts to show over the window: `return resourcePanels({Panel::Starmoney, Panel::Gold});`
    virtual Ref<ResourcePanelValueObjectGroup> resourcePanelList() { return nullptr; }

    /// Null before `createPopup` and after closing.
    PopupBase* popup() const { return _popup; }
    bool disposed() const { return _disposed; }
    /// The popup's, also after it has closed.
    const PopupStashEventParams& stashParams() const { return _stashParams; }
    /// Logs a click in this window; the result is the source of whatever the click opens.
    PopupStashEventParams stashClick(const std::string& buttonName) const;

protected:
    enum class Panel { Starmoney, Gold, Stamina };

    /// A group with those panels, each with its refill button. More can be added with `require_item`.
    Ref<ResourcePanelValueObjectGroup> resourcePanels(std::initializer_list<Panel> panels = {}) const;

    Player& player;

private:
    friend class ClipBasedPopup;

    void setPopup(PopupBase& popup);
    Ref<PopupBase> preparePopup(const PopupStashEventParams& source);

    WeakRef<PopupBase> _popup;
    PopupStashEventParams _stashParams;
    bool _disposed = false;
};

} // namespace velmora
