#pragma once

#include "display/sprite.h"

namespace velmora {

class GameNavigator;
class GameScreenManager;
class GameSoundPlayer;
class ResourcePanelsLayer;

/// The root of every layer of the running game: screens, resource panels, tutorial and tooltips.
class Game : public Sprite {
public:
    Ref<GameScreenManager> screen;
    Ref<GameSoundPlayer> soundPlayer;
    // These are null until the first login has filled the player model.
    Ref<GameNavigator> navigator;
    Ref<ResourcePanelsLayer> resourcePanelsLayer;

    Game();

    /// Null until the loader has made it.
    static Game* current();
    /// For code that runs only inside the game.
    static Game& instance();

    void dispose() override;

protected:
    void construct() override;

private:
    void initialize();
    void onStage();

    Ref<Sprite> _screenLayer;
    Ref<Sprite> _guiBottomLayer;
    Ref<Sprite> _tutorialLayer;
    Ref<Sprite> _guiTopLayer;
};

} // namespace velmora
