/*
 * Moves item pictures along routes of linked segments. `DropLayer` gets its ticks from the global
 * clock or from its container's frame signal and passes them to `DropParticleSystem`, which spends
 * the time on a particle's current segment and places the view where that segment computes. A
 * segment starts where the previous one ends, found through `prev`, so a route works only once
 * `addParticle` has linked it. When the route is over, the view is removed and the particle
 * dropped.
 */
#include "features/boss/ui/drop_particles.h"

#include "base/strings.h"
#include "display/image.h"
#include "display/sprite.h"
#include "display/tween.h"
#include "game/assets/item_textures.h"
#include "game/assets/popup_theme.h"
#include "game/data/inventory.h"
#include "game/data/item_description.h"
#include "game/ui/tiles/item_icon.h"

#include <algorithm>

namespace velmora {

PointPool DropParticleMovement::POOL;

// The pool goes on owning a lent point. Its address is stable, because only the `unique_ptr` moves
// between the two lists.
Point* PointPool::point(double x, double y) {
    if (_free.empty())
        _free.push_back(std::make_unique<Point>());
    _lent.push_back(std::move(_free.back()));
    _free.pop_back();
    *_lent.back() = {x, y};
    return _lent.back().get();
}

void PointPool::pool(Point* p) {
    const auto lent = std::ranges::find_if(_lent, [p](const auto& held) { return held.get() == p; });
    if (lent == _lent.end())
        return;
    _free.push_back(std::move(*lent));
    _lent.erase(lent);
}

// Timed move: per axis, p(s) = p0 + v0 s + a s² / 2 with a = 2 (P − p0 − v0 D) / D², s = t D.

Point DropParticleMovementToPointInTime::acceleration() const {
    // Entry values are asked of the previous segment on each call, not cached. Example on one
    // axis: from 0 at 100 px/s to 300 in 2 s gives a = 2 (300 − 0 − 200) / 4 = 50.
    const Point p0 = entryPosition();
    const Point v0 = entryVelocity();
    const double d2 = duration * duration;
    return {2 * (_target.x - p0.x - v0.x * duration) / d2, 2 * (_target.y - p0.y - v0.y * duration) / d2};
}

Point DropParticleMovementToPointInTime::getPosition(double t) const {
    const Point p0 = entryPosition();
    const Point v0 = entryVelocity();
    const Point a = acceleration();
    const double s = t * duration;
    return {p0.x + v0.x * s + a.x * s * s / 2, p0.y + v0.y * s + a.y * s * s / 2};
}

Point DropParticleMovementToPointInTime::getVelocity(double t) const {
    const Point v0 = entryVelocity();
    const Point a = acceleration();
    const double s = t * duration;
    return {v0.x + a.x * s, v0.y + a.y * s};
}

DropParticleMovementStopMapToDisplayObject::DropParticleMovementStopMapToDisplayObject(double seconds,
                                                                                       DisplayObject& object,
                                                                                       DisplayObject& parent)
    : _object(&object), _parent(&parent) {
    duration = seconds;
}

Point DropParticleMovementStopMapToDisplayObject::getPosition(double) const {
    const Point entry = entryPosition();
    DisplayObject* object = _object.get();
    DisplayObject* parent = _parent.get();
    if (!object || !parent)
        return entry;
    // Through the object's scale, turn, skew and pivot, but not its translation.
    const Point local = object->globalToLocal(parent->localToGlobal(entry));
    // `local` has the object's transform undone; this applies it once and `localToGlobal` below
    // once more, so the offset gets scaled. With no turn or pivot and a shared parent, 10 px from
    // an object at scale 1.1 become 11.
    const Point moved = object->transformationMatrix().transform(local);
    const Point carried{moved.x - object->x(), moved.y - object->y()};
    return parent->globalToLocal(object->localToGlobal(carried));
}

void DropParticleSystem::addParticle(Ref<IDropParticleView> view, DropParticleRoute route) {
    for (size_t n = 0; n < route.size(); ++n) {
        // The links are raw pointers into this route, so a segment object belongs to one route; a
        // second would overwrite its neighbours.
        route[n]->prev = n > 0 ? route[n - 1].get() : nullptr;
        route[n]->next = n + 1 < route.size() ? route[n + 1].get() : nullptr;
    }
    _particles.push_back({std::move(view), std::move(route)});
}

void DropParticleSystem::advanceTime(double timeDelta) {
    // A segment's callback may add particles; they wait for the next frame.
    std::vector<Particle> live = std::exchange(_particles, {});
    std::vector<Particle> kept;
    for (Particle& particle : live) {
        if (advance(particle, timeDelta))
            kept.push_back(std::move(particle));
        else
            particle.view->removeParticle();
    }
    // Survivors keep their order and newcomers follow. During the loop `_particles` holds just the
    // newcomers, so `size()` asked from a callback counts only those.
    std::ranges::move(_particles, std::back_inserter(kept));
    _particles = std::move(kept);
}

bool DropParticleSystem::advance(Particle& particle, double timeDelta) {
    particle.time += timeDelta;
    // The time beyond a segment's end goes on into the next.
    while (particle.segment < particle.route.size() &&
           particle.time >= particle.route[particle.segment]->duration) {
        DropParticleMovement& done = *particle.route[particle.segment];
        // With segments of 0, 0.5 and 1 s, a first step of 0.7 s passes two of them, calling
        // `complete` on both, and starts the third at 0.2 s.
        particle.time -= done.duration;
        done.complete();
        ++particle.segment;
    }
    if (particle.segment >= particle.route.size())
        return false;
    const DropParticleMovement& current = *particle.route[particle.segment];
    // The loop leaves `time` below `duration`, so the divisor is above 0 even in a route with
    // zero-length segments.
    const Point at = current.getPosition(particle.time / current.duration);
    particle.view->setParticlePosition(at.x, at.y);
    return true;
}

InventoryItemDropParticle::InventoryItemDropParticle(const InventoryItemDescription& item, double scale)
    : _graphics(make<Sprite>()) {
    _graphics->setTouchable(false);
    Ref<DisplayObject> picture;
    // Three sources in turn: the item's icon texture unless it is the theme's missing one, a theme
    // clip named from type and id, then the general item icon.
    Texture* texture = AssetStorageUtil::getItemGUIIcon(item);
    if (texture && texture != popupTheme().missing_texture()) {
        picture = make<Image>(texture);
    } else if (const std::string name = concat("icon_", toString(item.type), item.id);
               popupTheme().getClip(name)) {
        picture = popupTheme().create<ClipSprite>(name)->graphics();
    } else {
        const auto icon = create_inventory_item_icon();
        icon->setItemDescription(item);
        picture = icon->graphics();
    }
    // Measured before scaling, so the offset has to include `scale`: 80 px wide at 0.5 is shifted
    // left by 20.
    const Rect bounds = picture->bounds();
    picture->setScale(scale);
    picture->setPosition(-bounds.width * scale / 2, -bounds.height * scale / 2);
    _graphics->addChild(picture);
}

void InventoryItemDropParticle::setParticlePosition(double x, double y) {
    _graphics->setPosition(x, y);
}

void InventoryItemDropParticle::removeParticle() {
    _graphics->removeFromParent(true);
    animationClock().removeTweens(_graphics);
}

DropLayer::DropLayer(bool activeWhenHidden) : _graphics(make<Sprite>()), _activeWhenHidden(activeWhenHidden) {
    if (_activeWhenHidden)
        animationClock().join(this);
    else
        _graphics->signal_enterFrame.add(this, &DropLayer::onEnterFrame);
}

void DropLayer::add(Ref<InventoryItemDropParticle> particle, DropParticleRoute route) {
    // Read before the move below, which leaves `particle` empty.
    Sprite* view = particle->graphics();
    _system->addParticle(std::move(particle), std::move(route));
    _graphics->addChild(view);
}

void DropLayer::advanceTime(double timeDelta) {
    _system->advanceTime(timeDelta);
}

void DropLayer::dispose() {
    // Has to undo the same registration that the constructor chose, or the clock or signal would
    // keep calling a disposed layer.
    if (_activeWhenHidden)
        animationClock().leave(this);
    else
        _graphics->signal_enterFrame.removeAll(this);
    Object::dispose();
}

} // namespace velmora
