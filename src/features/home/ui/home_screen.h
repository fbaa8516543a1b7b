#pragma once

#include "game/ui/screens/screen_manager.h"

namespace velmora {

/// The town, to which the player returns between windows.
class HomeScreen : public GameScreen {
public:
    HomeScreen();

private:
    IExpectant show() override;

    Expectant _screenReady;
};

} // namespace velmora
