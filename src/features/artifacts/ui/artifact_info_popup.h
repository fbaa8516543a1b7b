#pragma once

#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class HeroDescription;
class InventoryItemDescription;

/// Says where an artifact's fragments, or an item of its recipes, can be had, and leads there.
class ArtifactInfoPopupMediator : public PopupMediator {
public:
    static constexpr const char* DEFAULT_LABEL = "UI_DIALOG_ARTIFACT_INFO_DESC";

    /// The hero may be null. `label` is the key of the window's text.
    ArtifactInfoPopupMediator(const InventoryItemDescription* item, const HeroDescription* hero,
                              std::string label = DEFAULT_LABEL, bool isRecipe = false)
        : _item(item), _hero(hero), _label(std::move(label)), _isRecipe(isRecipe) {}

    Ref<PopupBase> createPopup() override;

    const InventoryItemDescription* artifact() const { return _item; }
    const std::string& label() const { return _label; }
    bool canFindItemInExpedition() const;

    void action_navigate_expeditions();
    void action_navigate_chest();
    void action_navigate_merchant();

private:
    const InventoryItemDescription* _item;
    const HeroDescription* _hero;
    std::string _label;
    bool _isRecipe;
};

} // namespace velmora
