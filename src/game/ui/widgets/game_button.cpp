/*
 * Makes text buttons in code: staticButton translates a key and hands the text to labeled, which
 * sets the label and attaches the listener that a release then reaches through signal_click.
 */
#include "game/ui/widgets/game_button.h"

#include "base/translate.h"
#include "game/ui/text/game_label.h"

namespace velmora {

Ref<GameButton> GameButton::staticButton(std::string_view labelKey, const Delegate<>& listener) {
    return labeled(Translate::translate(labelKey), listener);
}

Ref<GameButton> GameButton::multilineButton(std::string_view labelKey, const Delegate<>& listener) {
    const Ref<GameButton> button = staticButton(labelKey, listener);
    button->labelControl().setWordWrap(true);
    button->labelControl().setTextAlign(TextAlign::Center);
    return button;
}

void GameButton::dispose() {
    // Listeners are dropped first, so none hears a click dispatched during the base class's
    // disposal.
    signal_click.clear();
    Button::dispose();
}

Ref<Label> GameButton::createLabel() {
    return GameLabel::size20();
}

void GameButton::onReleased(bool) {
    signal_click.dispatch();
}

Ref<GameButton> GameButton::labeled(std::string text, const Delegate<>& listener) {
    const auto button = make<GameButton>();
    button->setLabel(std::move(text));
    // The default listener is an empty delegate, which must not be added.
    if (listener)
        button->signal_click.add(listener);
    return button;
}

} // namespace velmora
