#include "features/battles/ui/scene/battleground.h"

#include "clip/model/clip_asset.h"
#include "display/image.h"
#include "display/sprite.h"
#include "display/texture.h"
#include "features/battles/ui/scene/scene_camera.h"
#include "game/assets/typed_assets.h"

#include <cmath>

namespace velmora {
namespace {

constexpr double WAVE_DISTANCE = 1100;
constexpr double PERIOD = 1200;
/// Copies of a layer to either side of the middle one: enough for the widest window.
constexpr int COPIES = 2;
/// How far past the sky and the ground their edge colours go on. The pictures are drawn for 5:4; a taller
/// window puts the battle line lower and shows more above and below, as far as this for a window four times
/// as tall as it is wide.
constexpr double EDGE_REACH = 2000;
/// A row inside the sky's plain top colour, and one inside the ground's plain bottom band, in their units.
constexpr double SKY_TOP_ROW = 2;
constexpr double GROUND_BOTTOM_ROW = 12;

struct LayerKind {
    std::string_view clip;
    double parallax;
    double drift = 0;
    /// The clouds keep their size as the camera comes closer: grown, they would leave the top of the screen
    /// and show there only as their flat undersides.
    bool zooms = true;
};
constexpr LayerKind LAYERS[] = {
    {"clouds", 0.06, 5, false}, {"far", 0.18}, {"near", 0.55}, {"ground", 1}, {"front", 1.3}};

} // namespace

BattlegroundController::BattlegroundController(Ref<Sprite> background, Ref<Sprite> foreground)
    : _background(std::move(background)), _foreground(std::move(foreground)) {}

Image* BattlegroundController::addPicture(Sprite& parent, std::string_view clipName) const {
    const Clip* clip = _asset->getClip(clipName);
    if (!clip)
        return nullptr;
    Image* image = parent.add<Image>(_asset->getTexture(clipName));
    image->setPosition(clip->bounds.topLeft());
    return image;
}

void BattlegroundController::addEdgeBand(std::string_view clipName, bool above) const {
    const Clip* clip = _asset->getClip(clipName);
    Texture* texture = clip ? _asset->getTexture(clipName) : nullptr;
    if (!texture)
        return;
    const double row = above ? SKY_TOP_ROW : texture->height() - GROUND_BOTTOM_ROW;
    Image* band = _background->add<Image>(texture->subTexture({0, row, texture->width(), 1}));
    // A unit into the picture, so that no seam shows between them.
    band->setPosition(-COPIES * PERIOD, above ? clip->bounds.y - EDGE_REACH + 1 : clip->bounds.bottom() - 1);
    band->setWidth((2 * COPIES + 1) * PERIOD);
    band->setHeight(EDGE_REACH);
}

void BattlegroundController::setBattlegroundAsset(BattlegroundAsset* asset) {
    if (asset == _asset.get())
        return;
    dispose();
    _asset = asset;
    if (!asset)
        return;

    if (Image* sky = addPicture(*_background, "sky")) {
        sky->setX(-COPIES * PERIOD);
        sky->setWidth((2 * COPIES + 1) * PERIOD);
    }
    addEdgeBand("sky", true);
    // Behind the ground, whose layer comes closer with the camera and so only ever covers more of it.
    addEdgeBand("ground", false);
    addPicture(*_background, "sun");
    for (const LayerKind& kind : LAYERS) {
        Sprite* view = (kind.parallax > 1 ? _foreground : _background)->add<Sprite>();
        for (int copy = -COPIES; copy <= COPIES; ++copy)
            if (Image* image = addPicture(*view, kind.clip))
                image->setX(copy * PERIOD);
        view->setPosition(BattleSceneCameraController::CENTER);
        _layers.push_back({view, kind.parallax, kind.drift, kind.zooms});
    }
}

void BattlegroundController::nextBattle() {
    _step = _asset && _asset->noScrolling ? 0 : WAVE_DISTANCE;
    _battlePosition += _step;
}

void BattlegroundController::advanceTime(double seconds, const BattleSceneCameraController& camera) {
    constexpr Point CENTER = BattleSceneCameraController::CENTER;
    _time += seconds;
    // The ground never shrinks, or its edges would show.
    const double closer = std::max(0.0, camera.zoom() - 1);
    for (const Layer& layer : _layers) {
        const double scroll = camera.position() * layer.parallax + _time * layer.drift;
        layer.view->setScale(layer.zooms ? 1 + closer : 1);
        layer.view->setPivot(CENTER.x + std::remainder(scroll, PERIOD), CENTER.y);
    }
}

void BattlegroundController::dispose() {
    _background->removeChildren(true);
    _foreground->removeChildren(true);
    _layers.clear();
    _asset.reset();
}

} // namespace velmora
