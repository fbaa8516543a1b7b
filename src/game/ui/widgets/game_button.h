#pragma once

#include "controls/button.h"
#include "game/ui/widgets/tutorial_button.h"

namespace velmora {

/// A button for screens built in code, which give it its skin. A press clicks wherever it is released.
class GameButton : public Button, public ITutorialButton {
public:
    static Ref<GameButton> emptyButton() { return make<GameButton>(); }
    static Ref<GameButton> staticButton(std::string_view labelKey, const Delegate<>& listener = {});
    static Ref<GameButton> multilineButton(std::string_view labelKey, const Delegate<>& listener = {});
    static Ref<GameButton> plus(const Delegate<>& callback) { return labeled("+", callback); }

    GameButton* graphics() override { return this; }
    void dispose() override;

protected:
    Ref<Label> createLabel() override;
    void onReleased(bool inside) override;

private:
    static Ref<GameButton> labeled(std::string text, const Delegate<>& listener);
};

} // namespace velmora
