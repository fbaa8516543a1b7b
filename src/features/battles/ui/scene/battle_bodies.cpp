/*
 * Keeps the figures of a battle from covering one another by shifting where they are drawn, while
 * the engine's own positions stay untouched. An entry carries two shifts: a height across the path
 * and a setback along it. A time step first settles the setbacks of the whole line, then gives the
 * entries a speed and moves their heights. Scripts can take over the height with a timed drift or
 * a target body to follow.
 */
#include "features/battles/ui/scene/battle_bodies.h"

#include "battle/engine/battle_body.h"
#include "battle/engine/battle_engine.h"
#include "battle/engine/team.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// Pushes stop at the edges of the path; scripts may go beyond.
constexpr double TOP = -22;
constexpr double BOTTOM = 102;
/// Allies within this oval of each other move apart.
constexpr double ROOM_X = 62;
constexpr double ROOM_Y = 56;
// An ally of mass 1 on the very same spot pushes at this speed, and the push fades to nothing at
// the rim of the oval.
constexpr double PUSH_SPEED = 150;
/// The share of the way back to its row that a body covers in a second.
constexpr double RETURN_RATE = 0.7;
/// Longer steps would overshoot.
constexpr double LONGEST_STEP = 0.1;

} // namespace

// The first call also places the body, unless setYPosition did so before. Later calls change only
// the row to which it returns.
void BattleBodyEntry::setYDefault(double y) {
    _yDefault = y;
    if (!_placed)
        setYPosition(y);
}

void BattleBodyEntry::setYPosition(double y) {
    _y = y;
    _placed = true;
}

void BattleBodyEntry::setYTargetBody(const battle::BattleBody* target, double stiffness, double offset) {
    _target = target;
    _targetStiffness = stiffness;
    _targetOffset = offset;
}

void BattleBodyEntry::setYSpeed(double speed, double duration, double delay, double weight) {
    // The weight scales the speed and not the duration: speed 40 with weight 0.5 over 2 seconds
    // covers 40 instead of 80. A new call replaces a drift still under way.
    _driftSpeed = speed * weight;
    _driftDelay = delay;
    _driftTime = duration;
}

bool BattleBodyEntry::takesRoom() const {
    return isFigure && body.isAvailable();
}

battle::ViewPosition BattleBodyEntry::getViewPosition() const {
    // The direction makes the setback point backwards for either team: with a setback of 40, a
    // body at 300 is drawn at 260 for direction 1 and at 340 for direction -1.
    return {body.getVisualPosition() - _setback * team.direction, _y, _y};
}

battle::IBattleBodyProxy* BattleBodyStateSystem::addEntry(BattleBodyEntry& entry) {
    // The list holds bare pointers, so an entry must live as long as the system uses it.
    _entries.push_back(&entry);
    return &entry;
}

BattleBodyEntry* BattleBodyStateSystem::getBody(const battle::BattleBody& body) const {
    const auto found =
        std::ranges::find(_entries, &body, [](const BattleBodyEntry* each) { return &each->body; });
    return found == _entries.end() ? nullptr : *found;
}

double BattleBodyStateSystem::pushOfAllies(const BattleBodyEntry& entry) const {
    double push = 0;
    for (const BattleBodyEntry* other : _entries) {
        if (other == &entry || &other->team != &entry.team || !other->takesRoom())
            continue;
        const double dy = entry._y - other->_y;
        const double distance =
            std::hypot((entry.getViewPosition().x - other->getViewPosition().x) / ROOM_X, dy / ROOM_Y);
        // An ally at the same x and 28 lower in y gives a distance of 28 / 56 = 0.5 and so a push
        // of 0.5, or 75 a second at mass and intensity 1. The sign of dy points away from the
        // ally.
        push += std::copysign(std::max(0.0, 1 - distance), dy) * other->_mass;
    }
    // Only a push further outwards is cancelled: at a height of 110 a body can still be pushed
    // back up.
    const bool atEdge = push < 0 ? entry._y < TOP : entry._y > BOTTOM;
    return atEdge ? 0 : push * PUSH_SPEED * entry._collisionIntensity;
}

double BattleBodyStateSystem::wantedSpeed(const BattleBodyEntry& entry) const {
    // The first rule that applies wins: a drift whose delay has run out, then a target known to
    // the system, then the way back to the row plus the allies' push. While a delay lasts, the
    // later rules still apply. With stiffness 2, a gap of 30 to the target gives a speed of 60.
    if (entry._driftDelay <= 0 && entry._driftTime > 0)
        return entry._driftSpeed;
    if (const BattleBodyEntry* target = entry._target ? getBody(*entry._target) : nullptr)
        return (target->_y + entry._targetOffset - entry._y) * entry._targetStiffness;
    if (!entry.takesRoom())
        return 0;
    return (entry._yDefault - entry._y) * RETURN_RATE + pushOfAllies(entry);
}

void BattleBodyStateSystem::spreadAlongTheLine(double seconds) {
    constexpr double GAP_IN_ROW = 88, GAP_BETWEEN_ROWS = 38, FURTHEST = 150, SPEED = 110;
    // Multiplied by the direction, a larger value means further forward for both teams, so one
    // comparison serves both.
    const auto advance = [](const BattleBodyEntry* entry) {
        return entry->body.getVisualPosition() * entry->team.direction;
    };
    std::vector<BattleBodyEntry*> line = _entries;
    std::erase_if(line, [](const BattleBodyEntry* entry) { return !entry->takesRoom(); });
    // The foremost come first, so whoever is ahead already has this step's setback when those
    // behind are measured. The stable sort keeps bodies that stand level from swapping their
    // order.
    std::ranges::stable_sort(line, std::greater(), advance);

    for (auto entry = line.begin(); entry != line.end(); ++entry) {
        BattleBodyEntry& own = **entry;
        double wanted = 0;
        for (auto ahead = line.begin(); ahead != entry; ++ahead) {
            const double gap =
                std::abs((*ahead)->_yDefault - own._yDefault) < ROOM_Y ? GAP_IN_ROW : GAP_BETWEEN_ROWS;
            // An ally drawn at 500 in the same row asks a body at 480 to fall back 480 - (500 -
            // 88) = 68. The largest demand among the allies ahead counts.
            if (&(*ahead)->team == &own.team)
                wanted = std::max(wanted, advance(&own) - (advance(*ahead) - (*ahead)->_setback - gap));
        }
        wanted = std::min(wanted * own._collisionIntensity, FURTHEST);
        // The setback nears its goal by at most 110 a second in either direction, so figures glide
        // back when the line loosens and do not jump.
        own._setback += std::clamp(wanted - own._setback, -SPEED * seconds, SPEED * seconds);
    }
}

void BattleBodyStateSystem::advanceTime(double seconds) {
    // The clock of an engine that has ended says nothing about where its bodies are.
    if (_entries.empty() || _entries.front()->body.engine->complete)
        return;
    // Setbacks are settled before the heights, because pushOfAllies measures distances between the
    // drawn positions.
    spreadAlongTheLine(seconds);
    for (BattleBodyEntry* entry : _entries) {
        entry->_speed = wantedSpeed(*entry);
        // The move counts at most LONGEST_STEP of the elapsed time, but the drift's timers below
        // take off all of it, the delay first and then the duration.
        entry->_y += entry->_speed * std::min(seconds, LONGEST_STEP);
        (entry->_driftDelay > 0 ? entry->_driftDelay : entry->_driftTime) -= seconds;
    }
}

} // namespace velmora
