#pragma once

#include "game/data/inventory.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class CommandMailFarm;
class IItemFilter;
class LinkPanelController;
class PlayerMailEntryValueObject;
class PlayerMailEntryPopupClip;
class PlayerMailMultifarmPopupClip;

Ref<PlayerMailMultifarmPopupClip> create_popup_mail_multifarm();

/// What collecting every letter gave, in one row of tiles.
class PlayerMailMultifarmPopup : public ThemePopup<PlayerMailMultifarmPopupClip>, public IEscClosable {
public:
    explicit PlayerMailMultifarmPopup(InventoryItemList items);

private:
    void build() override;

    InventoryItemList _items;
};

/// One letter: its title and text, what it brings, and the button that collects it.
class PlayerMailEntryPopup : public ClipBasedPopup, public IEscClosable {
public:
    /// As many reward tiles as the window has.
    static constexpr size_t TILES = 5;

    PlayerMailEntryPopup(Ref<PlayerMailEntryValueObject> row, Ref<IItemFilter> rewardFilter);

    void dispose() override;

protected:
    void load() override;
    void onActivate() override { _active = true; }
    void onDeactivate() override;

private:
    void showTiles(const std::vector<Ref<InventoryItem>>& shown);
    void addLinkRow(Sprite& content);
    void addPromotionRow(Sprite& content);
    void collect();
    void onCollected(CommandMailFarm& command);

    Ref<PlayerMailEntryValueObject> _row;
    Ref<IItemFilter> _rewardFilter;
    Ref<PlayerMailEntryPopupClip> _clip;
    Ref<CommandMailFarm> _command;
    Ref<LinkPanelController> _links;
    bool _active = false;
};

/// One letter, opened.
Ref<PlayerMailEntryPopupClip> create_dialog_mail_entry();

} // namespace velmora
