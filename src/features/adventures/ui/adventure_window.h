#pragma once

#include "features/adventures/model/adventure_models.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

/// What the windows of one running adventure share: its model, the asset they are drawn from and the texts
/// that the adventure's label names. A window of it that may hold finds names itself with `getWindowName()`.
class AdventureWindow : public AsyncClipBasedPopup {
protected:
    explicit AdventureWindow(Ref<AdventureModel> model);

    /// The adventure's own text, "ADVENTURE_<label><suffix>".
    std::string text(std::string_view suffix) const;
    /// Closes the window once the adventure's run is over, also if it already is: what it sells or offers
    /// ended with the run.
    void closeWhenTheRunEnds();
    void dispose() override;
    /// The windows opened over it stand on the adventure's own backdrop, its "adventure_back_picture", and
    /// not on the town.
    Texture* backdrop() const override;

    Ref<AdventureModel> _model;
    /// The adventure's label in capitals, as the keys of its texts have it.
    std::string _label;
};

} // namespace velmora
