/*
 * Gives the windows of one adventure their asset, label texts and backdrop, and can tie a window's
 * life to the state of the model.
 */
#include "features/adventures/ui/adventure_window.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/adventures/ui/adventure_clips.h"

namespace velmora {

// The base is built first and reads the model before it is moved away; the label then reads the
// moved member, which is declared ahead of it.
AdventureWindow::AdventureWindow(Ref<AdventureModel> model)
    : AsyncClipBasedPopup(nullptr, adventureAsset(*model->desc)),
      _model(std::move(model)),
      _label(toUpper(_model->desc->label)) {}

std::string AdventureWindow::text(std::string_view suffix) const {
    return Translate::translate(concat("ADVENTURE_", _label, suffix));
}

void AdventureWindow::closeWhenTheRunEnds() {
    const auto check = [this](const AdventureModel& model) {
        if (model.state() == AdventureState::COMPLETED)
            close();
    };
    _model->stateChange.add(this, check);
    check(*_model);
}

Texture* AdventureWindow::backdrop() const {
    return backdropFrom(asset(), "adventure_back_picture");
}

void AdventureWindow::dispose() {
    _model->stateChange.removeAll(this);
    AsyncClipBasedPopup::dispose();
}

} // namespace velmora
