/*
 * Plays a figure's clips frame by frame and decides which clip that is. HeroAnimationRsx turns
 * elapsed seconds into a running frame number and passes it to its Player, whose skin puts the
 * figure's own parts in place of a clip's markers. HeroAnimationController sits on top: it holds a
 * base movement and at most one action, and starts clips through the other class. Control comes
 * back through onAnimationComplete, on which it returns to the movement or, once disabled, halts
 * on the last frame.
 */
#include "features/battles/ui/scene/hero_animation.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "clip/display/animation.h"
#include "game/assets/hero_assets.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

constexpr std::string_view MARKER = "marker_";
constexpr double FPS = Animation::playbackFps;

std::string_view markerName(const Clip& marker) {
    return std::string_view(marker.className).substr(std::min(MARKER.size(), marker.className.size()));
}

/// The name may come with its "marker_", and in any case.
bool isMarker(const Clip& clip, std::string_view name) {
    const auto same = [](std::string_view a, std::string_view b) {
        return std::ranges::equal(
            a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
    };
    return clip.marker && (same(markerName(clip), name) || same(clip.className, name));
}

std::span<const Node* const> nodesAt(const Clip* clip, double frame) {
    if (!clip || clip->length() == 0)
        return {};
    const Container* container =
        clip->timeLine[ClipDisplayNode::timelineIndex(toInt32(frame), clip->length())].container;
    return container ? std::span(container->nodes) : std::span<const Node* const>();
}

Ref<Sprite> stillPicture(const Clip* clip, ClipSkin* skin) {
    ClipDisplayNode node;
    if (clip)
        node.setup(*clip, {}, 0, BlendMode::AUTO, skin);
    return node.graphics();
}

} // namespace

// The battle's ident is used as an index, so the table must keep the order of that enum: 3 gives
// DIE, and 12 or more gives nothing. A negative value becomes a huge index and gives nothing too.
std::optional<AnimationIdent> AnimationIdent::fromBattleAnimationIdent(battle::HeroAnimationIdent ident) {
    constexpr std::array IN_ENGINE_ORDER{IDLE, IDLE,   RUN, DIE,    WIN,    POSE,
                                         HURT, ATTACK, ULT, SKILL1, SKILL2, SKILL3};
    const auto index = static_cast<std::size_t>(ident);
    return index < IN_ENGINE_ORDER.size() ? std::optional(IN_ENGINE_ORDER[index]) : std::nullopt;
}

bool AnimationIdent::isAttack() const {
    return std::ranges::find(attacks, *this) != attacks.end();
}

class HeroAnimationRsx::Player : public Animation {
public:
    explicit Player(Ref<ClipSkin> skin) { _skin = std::move(skin); }
    ClipSkin* skin() const { return _skin; }
};

HeroAnimationRsx::HeroAnimationRsx(HeroClipAssetDataProvider& provider, bool playSounds)
    : _provider(&provider),
      _graphics(make<Sprite>()),
      _player(make<Player>(provider.createSkin())),
      _playSounds(playSounds) {
    _shadow = stillPicture(provider.getClipByName("shadow"), _player->skin());
    // The weapon is an object of its own, since scripts turn it.
    _weapon = stillPicture(provider.getClipByName("part_weapon"), _player->skin());
    _graphics->addChild(_shadow);
    _player->setParent(*_graphics);
    setCurrentAnimation(AnimationIdent::IDLE, true);
}

HeroAnimationRsx::~HeroAnimationRsx() = default;

bool HeroAnimationRsx::assetIsMirrored() const {
    return _provider->mirrored;
}

const std::string& HeroAnimationRsx::assetPrefix() const {
    return _provider->prefix;
}

Ref<EffectGraphicsProvider>
HeroAnimationRsx::createEffectGraphicsProvider(const AnimationIdent& effect) const {
    return _provider->getEffectProvider(std::string(effect.name));
}

void HeroAnimationRsx::setCurrentAnimation(const AnimationIdent& ident, bool looping) {
    play(ident, _provider->getClipByName(ident.clipName), looping);
}

void HeroAnimationRsx::setCustomAnimation(const AnimationIdent& ident, std::string_view clipName) {
    const Clip* clip = _provider->getClipByName(clipName);
    play(ident, clip ? clip : _provider->getClipByName(ident.clipName), false);
}

// Restarts from frame 0 even if the same clip is already playing. `_current` keeps the ident that
// was asked for, also when the idle clip stands in for it. The wind-up speed goes back to 1 here,
// so strikeAfter() has to be called after the attack has been started.
void HeroAnimationRsx::play(const AnimationIdent& ident, const Clip* clip, bool looping) {
    // A figure that lacks an animation stands through it.
    if (!clip || clip->className.empty())
        clip = _provider->getClipByName(AnimationIdent::IDLE.clipName);
    _current = ident;
    _looping = looping;
    _stopped = false;
    _frame = 0;
    _windUpSpeed = 1;
    if (clip)
        dress(*clip);
    _player->setClip(clip);
    _player->setFrame(0);
    if (_playSounds)
        _player->playSoundsToEvent();
}

const Clip* HeroAnimationRsx::partFor(const Clip& marker) const {
    return marker.marker ? _provider->getClipByName(concat("part_", markerName(marker))) : nullptr;
}

void HeroAnimationRsx::dress(const Clip& clip) {
    for (const Node* node : nodesAt(&clip, 0)) {
        // Each marker clip is dressed once. Were it dressed again on every play, the figure's own
        // part would replace what setMarkerContent() has put there since.
        if (!node->clip->marker || std::ranges::count(_dressed, node->clip) > 0)
            continue;
        _dressed.push_back(node->clip);
        if (isMarker(*node->clip, "weapon"))
            _player->skin()->applySkinPart(node->clip->className, _weapon.get());
        else if (const Clip* part = partFor(*node->clip))
            _player->skin()->applySkinPart(node->clip->className, part);
    }
}

void HeroAnimationRsx::strikeAfter(double seconds) {
    constexpr double FASTEST = 8;
    // The wind-up runs STRIKE_TIME / seconds times as fast: 0.8 s gives half speed, 0.2 s double.
    // From 0.05 s down the limit of 8 holds, which also avoids a division by zero.
    _windUpSpeed = seconds * FASTEST > STRIKE_TIME ? STRIKE_TIME / seconds : FASTEST;
}

// Only the frames up to the blow run at the wind-up speed; the rest of the step runs as usual.
// `windUp` is the part of the step's frames that is spent before the blow. With 4 frames to go, a
// wind-up speed of 2 and a step of 10 frames, it is 2, and the figure moves on by 2 * 2 + 10 - 2 =
// 12 frames.
double HeroAnimationRsx::framesAfter(double seconds) const {
    const double speed = _current == AnimationIdent::RUN    ? runPlaybackSpeed
                         : _current == AnimationIdent::IDLE ? idlePlaybackSpeed
                                                            : 1;
    const double frames = seconds * FPS * speed * globalPlaybackSpeed;
    const double windUp = std::clamp((STRIKE_TIME * FPS - _frame) / _windUpSpeed, 0.0, std::max(frames, 0.0));
    return _frame + windUp * _windUpSpeed + frames - windUp;
}

void HeroAnimationRsx::advanceTime(double seconds) {
    // Before the test, so that the weapon still finishes its turn on a figure that has stopped.
    turnWeapon(seconds);
    if (_stopped)
        return;
    const int length = std::max(_player->length(), 1);
    const double before = std::exchange(_frame, framesAfter(seconds));
    // While looping, `_frame` runs on past the length, and a round has ended when the whole number
    // of rounds grows: with 30 frames, going from 28 to 31 takes it from 0 to 1. A step over
    // several rounds still counts as one end.
    const bool ended = std::floor(_frame / length) > std::floor(before / length);
    if (ended && !_looping)
        _frame = length - 1;
    _player->advanceTimeTo(_frame);
    _shadow->setX(getMarkerPosition("chest", false)->tx);
    // Last, because a listener may start another animation, which resets the frame.
    if (ended)
        onAnimationComplete.dispatch();
}

void HeroAnimationRsx::updateCurrentFrame() {
    _player->setFrame(toInt32(_frame));
}

void HeroAnimationRsx::goToLastFrame() {
    _frame = std::max(_player->length() - 1, 0);
    updateCurrentFrame();
}

double HeroAnimationRsx::getAnimationDuration(const AnimationIdent& ident) const {
    const Clip* clip = ident.clipName.empty() ? nullptr : _provider->getClipByName(ident.clipName);
    return clip ? clip->length() / FPS : 0;
}

Rect HeroAnimationRsx::getStateBounds(const AnimationIdent& ident) const {
    const Clip* clip = _provider->getClipByName(ident.clipName);
    return clip ? clip->bounds : Rect();
}

// The first match in the frame's node order counts. With `onlyActualMarker` false there is always
// a value, which advanceTime() relies on for the shadow.
std::optional<Matrix> HeroAnimationRsx::getMarkerPosition(std::string_view name,
                                                          bool onlyActualMarker) const {
    for (const Node* node : nodesAt(_player->clip(), _frame))
        if (isMarker(*node->clip, name))
            return node->state.matrix;
    return onlyActualMarker ? std::nullopt : std::optional(Matrix());
}

void HeroAnimationRsx::setMarkerContent(std::string_view name, DisplayObject* content) {
    for (const Clip* marker : _dressed)
        if (isMarker(*marker, name))
            _player->skin()->applySkinPart(marker->className, content);
    if (content)
        _contents.emplace_back(content);
    updateCurrentFrame();
}

// Starts from the angle the weapon has now, so a new turn may break into an unfinished one. The
// delay is stored as negative time: 0.5 s starts the clock at -0.5, and the weapon holds still
// until it reaches 0.
void HeroAnimationRsx::setWeaponRotation(double rotation, double duration, int tweenStyle, double delay) {
    _turn = {_weapon->rotation(), rotation, duration, -delay, tweenStyle != 0};
}

void HeroAnimationRsx::turnWeapon(double seconds) {
    _turn.time += seconds;
    if (_turn.time < 0)
        return;
    // At or past the end the share is 1, which also covers a duration of 0 without a division;
    // from then on each step sets the final angle again. An eased turn starts fast and slows down:
    // halfway in time it has done 0.5 * 1.5 = 0.75 of the way.
    const double share = _turn.time < _turn.duration ? _turn.time / _turn.duration : 1;
    _weapon->setRotation(std::lerp(_turn.from, _turn.to, _turn.eased ? share * (2 - share) : share));
}

void HeroAnimationRsx::setShadowAlpha(double alpha) {
    _shadow->setAlpha(alpha);
}

void HeroAnimationRsx::setContainersAlpha(double alpha) {
    for (const Ref<DisplayObject>& content : _contents)
        content->setAlpha(alpha);
}

void HeroAnimationRsx::dispose() {
    onAnimationComplete.clear();
    _stopped = true;
    _player->dispose();
    _graphics->removeFromParent(true);
    _contents.clear();
}

HeroAnimationController::HeroAnimationController(HeroAnimationRsx& animation) : _animation(&animation) {
    animation.onAnimationComplete.add(this, &HeroAnimationController::onAnimationComplete);
}

int HeroAnimationController::moving() const {
    return !_default                            ? MOVING_UNDEFIEND
           : _default == AnimationIdent::RUN    ? MOVING_X
           : _default == AnimationIdent::STRAFE ? MOVING_Y
                                                : MOVING_NONE;
}

void HeroAnimationController::setMoving(int moving) {
    constexpr std::array BY_MOVEMENT{AnimationIdent::IDLE, AnimationIdent::RUN, AnimationIdent::STRAFE};
    constexpr double STRAFE_HEAD_START = 0.1;
    if (_disabled)
        return;
    // The movement is noted even during an action, so that playDefault() takes up the latest one
    // when the action ends. A value outside MOVING_NONE to MOVING_Y clears it, and then the figure
    // idles.
    const auto previous = std::exchange(_default, moving >= MOVING_NONE && moving <= MOVING_Y
                                                      ? std::optional(BY_MOVEMENT[moving])
                                                      : std::nullopt);
    if (_active || _default == previous)
        return;
    playDefault();
    if (moving == MOVING_Y)
        _animation->advanceTime(STRAFE_HEAD_START);
}

void HeroAnimationController::setActiveAnimation(const AnimationIdent& ident, bool looping) {
    if (_disabled)
        return;
    _active = ident;
    _animation->setCurrentAnimation(ident, looping);
}

void HeroAnimationController::setCustomAnimation(const AnimationIdent& ident, std::string_view clipName) {
    if (_disabled || clipName.empty())
        return;
    _active = ident;
    _animation->setCustomAnimation(ident, clipName);
}

// Tiers 0 to 4 follow `attacks`: 0 is ATTACK, 1 is ULT, 4 is SKILL3; others are ignored. Only ULT
// loops, so reaching the end of its clip does not bring the figure back to its movement; a stop
// call or another action has to.
void HeroAnimationController::setAttackAnimation(int tier) {
    if (tier >= 0 && tier < std::ssize(AnimationIdent::attacks))
        setActiveAnimation(AnimationIdent::attacks[tier],
                           AnimationIdent::attacks[tier] == AnimationIdent::ULT);
}

void HeroAnimationController::playDefault() {
    // Nothing may get a dying figure back on its feet.
    if (_disabled)
        return;
    _active.reset();
    _animation->setCurrentAnimation(_default.value_or(AnimationIdent::IDLE), true);
}

// Without the test, a figure that is only moving would start its movement clip over.
void HeroAnimationController::stopAny() {
    if (_active)
        playDefault();
}

void HeroAnimationController::stopActiveAnimationLoop() {
    if (_animation->looping())
        playDefault();
}

void HeroAnimationController::stopAnimation(const AnimationIdent& ident, bool onlyIfInLoop) {
    if (_active == ident && (!onlyIfInLoop || _animation->looping()))
        playDefault();
}

// The clip that is playing goes on, a looping one to the end of its round, since the signal comes
// then too.
void HeroAnimationController::disableAndStopWhenCompleted() {
    _disabled = true;
    _default = _active;
}

void HeroAnimationController::onAnimationComplete() {
    if (_disabled) {
        // A looping clip has already run over into its next round here, so the frame is set back
        // to the last one before the halt.
        _animation->goToLastFrame();
        _animation->stop();
        onDeath.dispatch();
        onDeath.clear();
    } else if (!_animation->looping()) {
        playDefault();
    }
}

void HeroAnimationController::dispose() {
    _animation->onAnimationComplete.remove(this, &HeroAnimationController::onAnimationComplete);
}

} // namespace velmora
