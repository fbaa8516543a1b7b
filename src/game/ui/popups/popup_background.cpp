/*
 * Places windows, their edge parts and their backdrops against the current screen.
 * FullScreenPopupParams turns stage distances into popup units and takes the frame's corner from
 * windowPlace, the function that also positions the window itself. Its sizes are fixed when it is
 * made, so a resize calls for a new one, while LayoutPlaces supplies the layout to start from
 * again. PopupBg and PopupBackground instead listen to the resize signal and place themselves.
 */
#include "game/ui/popups/popup_background.h"

#include "base/numbers.h"
#include "display/image.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/popup_theme.h"
#include "game/ui/screen_data.h"

#include <cmath>

namespace velmora {

namespace {

/// Rounds a distance in popup units up to a whole one, so that what is pinned at it reaches the screen's edge
/// rather than stopping a fraction short; the allowance keeps a whole distance from gaining a unit by the
/// arithmetic's dust.
int outwards(double distance) {
    return toInt32(std::ceil(distance - 1e-6));
}

} // namespace

// Fields are initialised in the order of their declaration, and scale and the base size must come
// first because leftOffset() and frameCorner() already read them here. The width adds two
// distances rounded separately: 10.2 and 990.2 give 11 + 991 = 1002, which puts right() at 991.
FullScreenPopupParams::FullScreenPopupParams(int frameWidth, int frameHeight)
    : scale(1 / screenData().uiArea().scale),
      baseWidth(frameWidth ? frameWidth : ScreenData::baseWidth),
      baseHeight(frameHeight ? frameHeight : ScreenData::baseHeight),
      uiOffsetX(toInt32((screenData().uiArea().width * scale - baseWidth) / 2)),
      uiOffsetY(toInt32((screenData().uiArea().height * scale - baseHeight) / 2)),
      localAppWidth(leftOffset() + outwards((screenData().appArea().width - frameCorner().x) * scale)),
      localAppHeight(topOffset() + outwards((screenData().appArea().height - frameCorner().y) * scale)) {}

void FullScreenPopupParams::cover(DisplayObject& object) const {
    object.setPosition(left(), top());
    object.setSize(localAppWidth, localAppHeight);
}

void FullScreenPopupParams::coverKeepingShape(DisplayObject& backdrop) const {
    // Local bounds leave out the backdrop's present scale, so a repeated call does not grow it
    // further.
    const Rect own = backdrop.localBounds();
    if (own.width <= 0 || own.height <= 0)
        return;
    // A 1000 by 600 backdrop on an app area of 1200 by 900 gets max(1, 1.2, 1.5) = 1.5 and
    // overhangs by 150 on either side; the 1 keeps a large one from shrinking.
    const double grow = std::max({1.0, localAppWidth / own.width, localAppHeight / own.height});
    backdrop.setScaleX(grow);
    backdrop.setScaleY(grow);
    backdrop.setPosition(left() + localAppWidth / 2.0 - (own.x + own.width / 2) * grow,
                         top() + localAppHeight / 2.0 - (own.y + own.height / 2) * grow);
}

void FullScreenPopupParams::spanAcross(DisplayObject& strip, double originX) const {
    const double appWidth = right() - left();
    if (strip.width() >= appWidth)
        return;
    // The measured width already holds the current scale, so the ratio multiplies it: 800 wide at
    // scale 0.5 on 1000 becomes 0.625. A strip stretched for a wider screen needs
    // LayoutPlaces::restore before it can fit a narrower one.
    strip.setScaleX(appWidth / strip.width() * strip.scaleX());
    strip.setX(left() - originX);
}

Point FullScreenPopupParams::frameCorner() const {
    return windowPlace(baseWidth / scale, baseHeight / scale);
}

const LayoutPlaces::Place& LayoutPlaces::placeOf(const DisplayObject& part) {
    // The first call for a part records it and later ones leave the entry alone, so it must come
    // before the part is moved or stretched.
    return _places.try_emplace(&part, Place{part.position(), part.scaleX(), part.scaleY()}).first->second;
}

bool drawsAsItIs(const DisplayObject& window, const DisplayObject& picture) {
    // The window itself is not tested. A picture outside the window runs out of parents, and the
    // null part makes the answer false.
    for (const DisplayObject* part = &picture; part != &window; part = part->parent()) {
        const bool asItIs = part && part->visible() && part->alpha() == 1 && !part->filter() &&
                            (part->blendMode() == BlendMode::AUTO || part->blendMode() == BlendMode::NORMAL);
        if (!asItIs)
            return false;
    }
    return true;
}

bool coversScreen(const DisplayObject& window, const DisplayObject& picture) {
    if (!drawsAsItIs(window, picture))
        return false;
    // The stage's space is the app area's.
    const Rect on = picture.getBounds(nullptr);
    const ScreenArea& app = screenData().appArea();
    constexpr double dust = 1e-6;
    return on.x <= dust && on.y <= dust && on.right() >= app.width - dust && on.bottom() >= app.height - dust;
}

Point LayoutPlaces::of(const DisplayObject& part) {
    return placeOf(part).at;
}

void LayoutPlaces::moveBy(DisplayObject& part, double dx, double dy) {
    const Point place = of(part);
    part.setPosition(place.x + dx, place.y + dy);
}

void LayoutPlaces::restore(DisplayObject& part) {
    const Place& place = placeOf(part);
    part.setPosition(place.at);
    part.setScaleX(place.scaleX);
    part.setScaleY(place.scaleY);
}

int FullScreenPopupParams::leftOffset() const {
    return outwards(frameCorner().x * scale);
}

int FullScreenPopupParams::rightOffset() const {
    return outwards((screenData().appArea().width - frameCorner().x) * scale - baseWidth);
}

int FullScreenPopupParams::topOffset() const {
    return outwards(frameCorner().y * scale);
}

int FullScreenPopupParams::bottomOffset() const {
    return outwards((screenData().appArea().height - frameCorner().y) * scale - baseHeight);
}

void PopupBg::construct() {
    screenData().resize.add(this, &PopupBg::place);
}

void PopupBg::setBgData(PopupBgData data) {
    // The same asset keeps its clip and its usage, so a changed mirror flag shows at once; before
    // the clip exists, place() does nothing and createClip() reads the new data later.
    if (_data.asset == data.asset) {
        _data = std::move(data);
        return place();
    }
    // Must run while _data still holds the old asset, whose usage clear() drops.
    clear();
    _data = std::move(data);
    if (!_data.asset)
        return;
    _data.asset->addUsage(this);
    AssetStorage::instance().globalLoader->requestAssetWithCallback(*_data.asset,
                                                                    {this, &PopupBg::createClip});
}

void PopupBg::dispose() {
    screenData().resize.removeAll(this);
    clear();
}

void PopupBg::clear() {
    AssetStorage::instance().globalLoader->cancelCallback({this, &PopupBg::createClip});
    _container->removeChildren(true);
    _clip = nullptr;
    // Emptying _data means that a second clear() drops no usage twice; the local reference holds
    // the asset during the call.
    if (const Ref<RsxGameAsset> asset = std::exchange(_data.asset, nullptr))
        asset->dropUsage(this);
}

void PopupBg::createClip() {
    _clip = _data.asset->create<GuiClipNestedContainer>(_data.clipName);
    place();
    _container->addChild(_clip->graphics());
}

void PopupBg::place() {
    if (!_clip)
        return;
    // From the clip's own size, so that placing it again, mirrored or after a resize, still covers the
    // screen.
    DisplayObject& clip = *_clip->graphics();
    const ScreenArea& area = screenData().appArea();
    const double scale = std::max({1.0, area.scale, area.width / clip.localBounds().width});
    clip.setScaleX(_data.mirror ? -scale : scale);
    clip.setScaleY(scale);
    // The height is read after scaling. A clip 1350 high on a screen of 1000 gets y = -175, so top
    // and bottom are cut equally.
    clip.setPosition(area.width / 2.0, (area.height - clip.height()) / 2);
}

void PopupBackground::construct() {
    Sprite::construct();
    _backdrop = add<Image>(popupTheme().getTexture("city_bg"));
    addChild(_popup);
    // Building the content can change the popup's size, so it is centred again once that is done.
    _popup->signal_initialize.add(this, &PopupBackground::place);
    _popup->closeSignal.addOnce(this, [this] { removeFromParent(); });
    screenData().resize.add(this, &PopupBackground::place);
    place();
}

void PopupBackground::place() {
    const ScreenArea& area = screenData().appArea();
    _backdrop->setSize(area.width, area.height);
    _popup->setPosition((area.width - _popup->width()) / 2, (area.height - _popup->height()) / 2);
}

} // namespace velmora
