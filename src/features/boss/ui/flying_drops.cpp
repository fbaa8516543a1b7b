/*
 * Animates item icons flying out of a chest, in two layers that share their stepping and pooling
 * code. `addChestItem` builds a hidden icon; on a clock tick `advanceIcons` calls the layer's
 * `update`, which computes position, scale and alpha from the icon's lifetime, not from the last
 * frame's place. When `update` returns false the icon leaves, its record is pooled for reuse, and
 * `complete` fires once the layer is empty. One layer aims currencies at their counters and bursts
 * heroes in place; the other lands icons on given points and reports their items.
 */
#include "features/boss/ui/flying_drops.h"

#include "clip/gui/gui_animation.h"
#include "display/filters.h"
#include "display/image.h"
#include "display/sprite.h"
#include "display/stage.h"
#include "display/tween.h"
#include "features/heroes/model/hero_description.h"
#include "game/assets/atlas_storages.h"
#include "game/assets/popup_theme.h"
#include "game/data/inventory.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/tiles/item_icon.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr double PANEL_CORNER_OFFSET = 18;

/// Fast at first for a negative k, slow at first for a positive one; 0 before `from`, 1 after the end.
double timeEase(double now, double from, double duration, double k) {
    // A zero duration at `now == from` gives 0/0, which the NaN test turns into 0. Halfway, k =
    // -0.9 gives 0.95 - 0.225 = 0.725 and k = 0.7 gives 0.15 + 0.175 = 0.325.
    const double r = (now - from) / duration;
    if (std::isnan(r) || r < 0)
        return 0;
    if (r > 1)
        return 1;
    return r * (1 - k) + r * r * k;
}

/// A sine of frequency omega that dies away over the duration.
double decay(double now, double from, double duration, double omega) {
    if (now < from)
        return 0;
    // The envelope drops fast at first, to 0.5 after a quarter of the duration; the clamp holds it
    // at 0 past the end.
    return std::sin(omega * (now - from)) * std::clamp(1 - std::sqrt((now - from) / duration), 0.0, 1.0);
}

/// The symmetric power curve of power 3.
double power3(double r) {
    // Steep at both ends and flat around the middle: 0.25 gives 0.4375 and 0.75 gives 0.5625. The
    // split keeps the base of `pow` from going negative.
    return r > 0.5 ? 0.5 + 0.5 * std::pow(2 * r - 1, 3) : 0.5 - 0.5 * std::pow(1 - 2 * r, 3);
}

Ref<DisplayObject> itemIcon(const InventoryItem& item) {
    const auto icon = create_inventory_item_icon();
    icon->setItem(item);
    const Ref<DisplayObject> view = icon->graphics();
    view->setTouchable(false);
    return view;
}

/// Centres the view on the point at that scale.
void place(DisplayObject& view, double width, double height, double x, double y, double scale) {
    // `width` and `height` are the unscaled size, hence the factor: 100 wide at 0.8 around x = 200
    // starts at 160.
    view.setScale(scale);
    view.setPosition(x - width * scale / 2, y - height * scale / 2);
}

/// Takes the children of the icon's container away and plays the reward burst in it.
Ref<GuiAnimation> burstIn(DisplayObject& view) {
    auto* container = dynamic_cast<Sprite*>(&view);
    if (!container)
        return nullptr;
    container->removeChildren(true);
    container->setFilter(nullptr);
    const Ref<GuiAnimation> burst = popupTheme().create<GuiAnimation>("BangReward");
    if (!burst || !burst->graphics())
        return nullptr;
    const Rect size = burst->graphics()->bounds();
    burst->graphics()->setPosition(size.width / 2, size.height / 2);
    container->addChild(burst->graphics());
    return burst;
}

/// An icon of the pool, or a new one, with the view measured and the clock at 0: after `delay` it floats from
/// `from` to `to`.
template <class Instance>
Instance takeIcon(std::vector<Instance>& pool, Ref<DisplayObject> view, Point from, Point to, double delay) {
    // A pooled record still holds values of its last flight. Only the shared fields are reset
    // here, so a layer must set its own after the call.
    Instance icon;
    if (!pool.empty()) {
        icon = std::move(pool.back());
        pool.pop_back();
    }
    icon.view = std::move(view);
    icon.view->setTouchable(false);
    const Rect bounds = icon.view->bounds();
    icon.width = bounds.width;
    icon.height = bounds.height;
    icon.lifetime = 0;
    icon.delay = delay;
    icon.startPoint = from;
    icon.floatingPoint = to;
    return icon;
}

/// Steps every icon of a layer. An ended one is handed to `ended`, leaves the layer and waits in the pool;
/// `complete` fires when the last has gone.
template <class Instance, class Update, class Ended>
void advanceIcons(std::vector<Instance>& active, std::vector<Instance>& pool, const Sprite& layer,
                  Signal<>& complete, Update update, Ended ended) {
    const bool hadIcons = !active.empty();
    // `update` and `ended` run while the vector is being compacted, so neither they nor the signal
    // handlers they reach may add icons to this layer. Handlers of `complete` may, as it fires
    // afterwards.
    std::erase_if(active, [&](Instance& icon) {
        if (update(icon))
            return false;
        ended(icon);
        if (icon.view->parent() == &layer)
            icon.view->removeFromParent(true);
        icon.view = nullptr;
        pool.push_back(std::move(icon));
        return true;
    });
    if (hadIcons && active.empty())
        complete.dispatch();
}

} // namespace

// FlyingDropLayer

FlyingDropLayer::FlyingDropLayer() : _graphics(make<Sprite>()) {
    _graphics->setTouchable(false);
    animationClock().join(this);
}

void FlyingDropLayer::dispose() {
    _complete.clear();
    animationClock().leave(this);
    Object::dispose();
}

void FlyingDropLayer::addChestItem(double x, double y, const InventoryItem& item, double xOffset,
                                   double yOffset, double delay, double depth) {
    const bool hero = item.item()->as<HeroDescription>();
    Instance icon = takeIcon(_pool,
                             hero ? itemIcon(item)
                                  : make<Image>(InventoryAssetStorage::getItemGUIIconTexture(*item.item())),
                             {x, y}, {x + xOffset, y + yOffset}, delay);
    icon.type = hero ? TYPE_HERO : TYPE_COIN;
    icon.depth = depth;
    // Fixed at launch, in the layer's space: a counter that moves later is not followed.
    icon.target = panelTarget(item);
    icon.view->setVisible(false);
    _graphics->addChild(icon.view);
    _active.push_back(std::move(icon));
}

Point FlyingDropLayer::panelTarget(const InventoryItem& item) const {
    PopupResourceList* panels = GamePopupManager::instance().resourcePanel().panel();
    IPanelItem* entry = panels ? panels->getPanelItemByDesc(item.item()) : nullptr;
    if (DisplayObject* placer = entry ? entry->getTargetPlacer() : nullptr) {
        const Rect bounds = placer->getBounds(_graphics);
        return {bounds.x + PANEL_CORNER_OFFSET, bounds.y + PANEL_CORNER_OFFSET};
    }
    const Stage* stage = _graphics->stage();
    // Without a counter the icon heads for the stage's top right, (990, 10) on a stage 1000 wide.
    return {stage ? stage->stageWidth() - 10.0 : 0.0, 10};
}

void FlyingDropLayer::advanceTime(double timeDelta) {
    advanceIcons(
        _active, _pool, *_graphics, _complete, [&](Instance& icon) { return update(icon, timeDelta); },
        [](Instance&) {});
}

bool FlyingDropLayer::update(Instance& icon, double timeDelta) {
    icon.lifetime += timeDelta;
    const double t = icon.lifetime;
    const double d = icon.delay;
    const double end = d + LIFETIME;
    if (t > end)
        return false;
    if (t < d) {
        icon.view->setVisible(false);
        return true;
    }
    icon.view->setVisible(true);
    const Point at = flightPoint(icon, timeDelta);

    double scale = 0.8 * icon.depth;
    double fade = 1;
    if (icon.type == TYPE_COIN) {
        // Over the last 0.3 s a currency fades out and shrinks to 60%: at 0.15 s before the end
        // its fade is 0.5 and its scale factor 0.8.
        if (t > end - 0.3) {
            fade = std::clamp((end - t) / 0.3, 0.0, 1.0);
            scale *= 0.6 + 0.4 * fade;
        } else {
            fade = std::clamp((t - d) / 0.25, 0.0, 1.0);
            scale *= fade;
        }
    }
    icon.view->setAlpha(fade * (0.8 + 0.2 * icon.depth));
    place(*icon.view, icon.width, icon.height, at.x, at.y, scale);
    return true;
}

Point FlyingDropLayer::flightPoint(Instance& icon, double timeDelta) {
    const double t = icon.lifetime;
    const double d = icon.delay;
    // Later icons float for less time, so their floats end closer together than they began: delay
    // 0 stops at 1.2 s, delay 0.5 floats for 0.85 s and stops at 1.35 s.
    const double floating = 1.2 + 0.3 * d - d;
    const double wobble = 0.125 * decay(t, d + 0.2 * floating, floating, 12);
    Point at;
    if (t < d + floating) {
        // The icon reaches the floating point after a quarter of this phase and hovers there for
        // the rest. The last term of y bends the path by up to 50 px, at e = 0.5.
        const double e = timeEase(t, d, 0.25 * floating, -0.9);
        at = {icon.startPoint.x * (1 - e) + icon.floatingPoint.x * e,
              icon.startPoint.y * (1 - e) + icon.floatingPoint.y * e + 4 * 50 * e * (1 - e)};
    } else if (icon.type == TYPE_HERO) {
        at = icon.floatingPoint;
        // The lifetime before this step was still within the floating, which finds the crossing
        // frame without a flag.
        if (t - timeDelta <= d + floating)
            bang(icon);
    } else {
        // Lasts for what the floating leaves of `LIFETIME`, so the icon reaches its counter just
        // as it ends.
        const double e = timeEase(t, d + floating, LIFETIME - floating, 0.7);
        at = {icon.floatingPoint.x * (1 - e) + icon.target.x * e,
              icon.floatingPoint.y * (1 - e) + icon.target.y * e};
    }
    at.x += wobble * (icon.floatingPoint.x - icon.startPoint.x);
    at.y += wobble * (icon.floatingPoint.y - icon.startPoint.y);
    return at;
}

void FlyingDropLayer::bang(Instance& icon) {
    if (const Ref<GuiAnimation> burst = burstIn(*icon.view))
        burst->playLoop();
}

// ArtifactFlyingDropLayer

ArtifactFlyingDropLayer::ArtifactFlyingDropLayer() : _graphics(make<Sprite>()), _overlay(make<Sprite>()) {
    _graphics->setTouchable(false);
    _overlay->setTouchable(false);
    animationClock().join(this);
}

void ArtifactFlyingDropLayer::dispose() {
    _complete.clear();
    _signalItem.clear();
    animationClock().leave(this);
    _pool.clear();
    Object::dispose();
}

void ArtifactFlyingDropLayer::addChestItem(double x, double y, Ref<InventoryItem> item, double targetX,
                                           double targetY, double delay, double depth, double finalScale) {
    Instance icon = takeIcon(_pool, itemIcon(*item), {x, y}, {targetX, targetY}, delay);
    icon.flyDuration = depth;
    icon.scale = finalScale;
    // Far beyond the landing, which sets the real end; a flight must therefore take less than 100
    // s.
    icon.endTime = delay + 100;
    icon.item = std::move(item);
    if (!simplifiedAnimation) {
        const auto pale = ColorMatrixFilter::saturation(-1);
        pale->matrix().adjustBrightness(0.7);
        icon.view->setFilter(pale);
    }
    icon.view->setVisible(false);
    // Later icons fly beneath the earlier ones.
    _graphics->addChildAt(icon.view, 0);
    _active.push_back(std::move(icon));
}

void ArtifactFlyingDropLayer::advanceTime(double timeDelta) {
    advanceIcons(
        _active, _pool, *_graphics, _complete, [&](Instance& icon) { return update(icon, timeDelta); },
        [this](Instance& icon) { report(icon); });
}

void ArtifactFlyingDropLayer::report(Instance& icon) {
    // Takes the item out, so that one reported at the landing is not reported again when the icon
    // ends.
    if (const Ref<InventoryItem> item = std::exchange(icon.item, nullptr))
        _signalItem.dispatch(*item);
}

bool ArtifactFlyingDropLayer::update(Instance& icon, double timeDelta) {
    icon.lifetime += timeDelta;
    const double t = icon.lifetime;
    if (t > icon.endTime)
        return false;
    if (t < icon.delay) {
        icon.view->setVisible(false);
        return true;
    }
    icon.view->setVisible(true);
    const double landing = icon.delay + icon.flyDuration;
    double p = 1;
    if (t < landing) {
        const double r = (t - icon.delay) / icon.flyDuration;
        // The linear half keeps the icon moving through the flat middle of the curve: r = 0.25
        // gives 0.125 + 0.219 = 0.344.
        p = 0.5 * r + 0.5 * power3(r);
        if (t > landing - 0.15 && icon.view->filter())
            icon.view->setFilter(nullptr);
    }
    const double height = baseParabolaHeight + 60 * icon.flyDuration;
    // Sideways progress is cubed, so the icon rises first: at p = 0.5 the lift is at its peak, but
    // only an eighth of the way across is done.
    const double c = p * p * p;
    const double x = icon.startPoint.x * (1 - c) + icon.floatingPoint.x * c;
    const double y = icon.startPoint.y * (1 - p) + icon.floatingPoint.y * p - 4 * height * p * (1 - p);
    if (t > landing && t - timeDelta <= landing) {
        // The next step finds the lifetime past this and ends the icon. Until then a simplified
        // one keeps its item, which is reported as it ends.
        icon.endTime = t;
        if (!simplifiedAnimation) {
            bang(icon);
            report(icon);
        }
    }
    icon.view->setAlpha(std::clamp(2 * p, 0.0, 1.0));
    // Grows from 0.24 to 0.8 for a final scale of 1. After a burst the view is placed in the
    // overlay's space, which must therefore match that of `graphics`.
    place(*icon.view, icon.width, icon.height, x, y, (0.3 + p * p * 0.7 * icon.scale) * 0.8);
    return true;
}

void ArtifactFlyingDropLayer::bang(Instance& icon) {
    if (const Ref<GuiAnimation> burst = burstIn(*icon.view)) {
        // The view leaves `_graphics` here, so `advanceIcons` does not remove it and the burst can
        // outlast the flight.
        _overlay->addChild(icon.view);
        burst->playOnce();
    }
}

} // namespace velmora
