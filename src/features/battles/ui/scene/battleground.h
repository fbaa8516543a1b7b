#pragma once

#include "base/object.h"
#include "display/geometry.h"

namespace velmora {

class BattlegroundAsset;
class BattleSceneCameraController;
class Image;
class Sprite;

/// Shows a battleground as layers that repeat and scroll at their own speeds, and knows where each wave is.
class BattlegroundController : public Object {
public:
    BattlegroundController(Ref<Sprite> background, Ref<Sprite> foreground);

    void setBattlegroundAsset(BattlegroundAsset* asset);
    void nextBattle();
    /// Whether its pictures are in: the sky, its edge bands and the layers then cover the whole screen,
    /// wherever the camera stands.
    bool coversScreen() const { return _asset != nullptr; }
    double battlePosition() const { return _battlePosition; }
    /// How far the scene's origin moved for this wave.
    Point previousBattleOffset() const { return {_step, 0}; }

    void advanceTime(double seconds, const BattleSceneCameraController& camera);
    void dispose() override;

private:
    struct Layer {
        Ref<Sprite> view;
        double parallax;
        /// Units a second.
        double drift;
        bool zooms;
    };

    Image* addPicture(Sprite& parent, std::string_view clipName) const;
    /// A band of the picture's edge colour, a row of it stretched over the screen above it or below it.
    void addEdgeBand(std::string_view clipName, bool above) const;

    Ref<Sprite> _background;
    Ref<Sprite> _foreground;
    Ref<BattlegroundAsset> _asset;
    std::vector<Layer> _layers;
    double _battlePosition = 0;
    double _step = 0;
    double _time = 0;
};

} // namespace velmora
