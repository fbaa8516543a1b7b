#include "game/tutorial/messages.h"

#include "base/translate.h"
#include "clip/gui/gui_elements.h"
#include "display/events.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/typed_assets.h"
#include "game/server/stash.h"
#include "game/tutorial/message_clip.h"
#include "game/tutorial/overlay.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/screen_data.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

bool given(const Json& value) {
    return value.hasValue() && value.asString() != "" && value.asString() != "0";
}

// A part of a pair: "30%" is a share of the room, a bare number a place on the stage.
double coordinate(const std::string& part, double margin, double size) {
    if (const size_t percent = part.find('%'); percent != std::string::npos)
        return Json(trim(part.substr(0, percent))).asInt() / 100.0;
    return size > 0 ? (Json(trim(part)).asNumber() - margin) / size : 0.5;
}

// How far a message must move along one axis to clear the target; 0 when it cannot.
double clearance(double start, double length, double targetStart, double targetLength, double low,
                 double high) {
    if (const double before = targetStart - start - length; start + before >= low)
        return before;
    if (const double after = targetStart + targetLength - start; start + length + after <= high)
        return after;
    return 0;
}

TutorialGuiAsset* tutorialAsset() {
    return AssetStorage::rsx().dialog_tutorial();
}

} // namespace

TutorialMessageEntry::TutorialMessageEntry(const Json& view, bool hidePanel) : hidePanel(hidePanel) {
    if (!view.isObject())
        return;
    id = view["id"].asInt();
    icon = view["icon"].asString();
    position = view["position"].asString();
    std::vector<std::string> arguments;
    if (given(view["param1"])) {
        arguments.push_back(view["param1"].asString());
        if (given(view["param2"]))
            arguments.push_back(view["param2"].asString());
    }
    text = Translate::translateArgs(concat("LIB_TUTORIAL_TEXT_", id), arguments);
    if (position.find("directionLeft") != std::string::npos)
        direction = DIRECTION_LEFT;
    else if (position.find("directionRight") != std::string::npos)
        direction = DIRECTION_RIGHT;
}

void TutorialMessageClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    // The binder has reported what the content lacks.
    if (!panel || !button_ok || !icon_container)
        return;
    _drawn = panel->graphics()->bounds();
    const Rect button = button_ok->graphics()->bounds();
    _margin = {.top = tf_text->y() - _drawn.y,
               .right = _drawn.right() - tf_text->x() - tf_text->assetWidth(),
               .bottom = _drawn.bottom() - button.bottom(),
               .left = tf_text->x() - _drawn.x};
    _buttonGap = button.y - tf_text->y() - tf_text->assetHeight();
    _speakerOnTheLeft = icon_container->graphics()->x() < _drawn.x;
}

void TutorialMessageClip::show(std::string text, bool withButton) {
    tf_text->setText(std::move(text));
    tf_text->validate();
    const Point written = tf_text->textSize();
    DisplayObject& button = *button_ok->graphics();
    button.setVisible(withButton);
    const Rect buttonBounds = button.bounds();

    const double content = std::max(written.x, withButton ? buttonBounds.width : 0.0);
    const double width = std::min(_drawn.width, _margin.left + content + _margin.right);
    const double left = _speakerOnTheLeft ? _drawn.x : _drawn.right() - width;
    double bottom = _drawn.bottom() - _margin.bottom;
    if (withButton) {
        button.setX(button.x() + left + (width - buttonBounds.width) / 2 - buttonBounds.x);
        button.setY(button.y() + bottom - buttonBounds.bottom());
        bottom -= buttonBounds.height + _buttonGap;
    }
    tf_text->setX(left + _margin.left);
    tf_text->setY(bottom - written.y);

    Scale9Image& plate = *panel->graphics();
    const double top = tf_text->y() - _margin.top;
    plate.setPosition({left, top});
    plate.setSize(width, _drawn.bottom() - top);
}

Rect TutorialMessageClip::shownBounds() {
    const std::vector<Rect> parts = shownParts();
    Rect shown = parts.front();
    for (const Rect& part : parts)
        shown = shown.united(part);
    return shown;
}

std::vector<Rect> TutorialMessageClip::shownParts() {
    DisplayObject* own = graphics();
    std::vector<Rect> parts{icon_container->graphics()->getBounds(own)};
    for (DisplayObject* part : {panel->graphics(), bubble ? bubble->graphics() : nullptr})
        if (part && part->visible())
            parts.push_back(part->getBounds(own));
    return parts;
}

TutorialMessageLayer::TutorialMessageLayer(TutorialLockOverlay& lock, Sprite* pointers)
    : _lock(lock), _pointers(pointers) {
    lock.targetUpdated.add(this, &TutorialMessageLayer::place);
    lock.signal_touch.add(this, &TutorialMessageLayer::onLockTouch);
    // An arrow follows its button on its own frames, after the lock has seen the button move: a message
    // placed then kept clear of where the arrow stood before, far from the button after a resize.
    signal_enterFrame.add(this, [this](double) {
        if (targetBounds() != _placedAgainst)
            place();
    });
}

void TutorialMessageLayer::setSize(double width, double height) {
    _width = width;
    _height = height;
    // A message with OK lights no button, so no move of a target would place it again after a resize.
    place();
}

TutorialMessageClip& TutorialMessageLayer::clip(int index) {
    Ref<TutorialMessageClip>& made = _clips[index];
    if (!made) {
        made = tutorialAsset()->create_tutorialMessage(index & ON_THE_RIGHT, index & BIG_ONE);
        made->button_ok->initialize("OK", {this, &TutorialMessageLayer::onButtonPressed});
    }
    return *made;
}

DisplayObject* TutorialMessageLayer::icon(const std::string& key) {
    auto [entry, added] = _icons.try_emplace(key);
    // A key that the asset lacks gives an empty icon: the message stands without a picture.
    if (added)
        entry->second = tutorialAsset()->getIcon(key)->graphics();
    return entry->second;
}

Point TutorialMessageLayer::relativePosition(const std::string& position, double width, double height) {
    if (position.empty())
        return {0.5, 0.5};
    if (position.find(',') != std::string::npos) {
        const std::vector<std::string> parts = split(position, ",");
        const UiScreenArea& area = screenData().uiArea();
        return {coordinate(parts[0], area.left, width), coordinate(parts[1], area.top, height)};
    }
    const auto has = [&](std::string_view word) { return position.find(word) != std::string::npos; };
    const double y = has("top") ? 0 : has("bottom") ? 1 : 0.5;
    // "directionLeft" and "directionRight" hold no keyword, being spelt with capitals.
    const double x = has("left") ? 0 : has("right") ? 1 : 0.5;
    return {x, y};
}

void TutorialMessageLayer::applyMessage(const TutorialMessageEntry& message) {
    _relative = relativePosition(message.position, _width, _height);
    DisplayObject* picture = icon(message.icon);
    int side = message.direction;
    if (side == TutorialMessageEntry::DIRECTION_AUTO)
        side = _relative.x > 0.5 ? ON_THE_RIGHT : 0;
    const int index = side + (picture->width() > BIG_ONE_X_SIZE ? BIG_ONE : 0);
    TutorialMessageClip& chosen = clip(index);
    if (_current)
        _current->icon_container->container()->removeChildren();
    if (_current != &chosen) {
        if (_current)
            removeChild(_current->graphics());
        _current = &chosen;
        addChild(chosen.graphics());
    }
    picture->setScaleX(_relative.x > 0.5 ? -1 : 1);
    picture->setX(_relative.x > 0.5 ? picture->width() : 0);
    chosen.icon_container->container()->addChild(picture);
    // The tail is the panel's own, so it goes with it.
    chosen.panel->graphics()->setVisible(!message.hidePanel);
    if (chosen.bubble)
        chosen.bubble->graphics()->setVisible(!message.hidePanel);
    chosen.show(message.text, message.needButton);
    // Without its button a message only speaks, and the buttons beneath it stay within reach.
    chosen.graphics()->setTouchable(message.needButton);
    place();
}

void TutorialMessageLayer::place() {
    if (!_current || !_current->graphics()->stage() || !parent())
        return;
    // The speaker stands beside the panel, so the whole clip is what must keep clear of the edges.
    DisplayObject* shown = _current->graphics();
    const Rect own = _current->shownBounds();
    const Rect box{0, 0, own.width + 2 * MESSAGE_BORDER, own.height + 2 * MESSAGE_BORDER};
    const UiScreenArea& area = screenData().uiArea();
    double x = area.left + std::trunc((area.width - box.width) * _relative.x + MESSAGE_BORDER);
    double y = area.top + std::trunc((area.height - box.height) * _relative.y + MESSAGE_BORDER);
    // A negative share tucks the speaker into a corner, his glow past the edge; on a taller or wider screen
    // the same share reaches further out, so the panel, which holds what is to be read, is kept on it.
    const Rect panel = _current->panel->graphics()->getBounds(shown);
    x += std::max(0.0, MESSAGE_BORDER - (x + panel.x - own.x));
    y += std::max(0.0, MESSAGE_BORDER - (y + panel.y - own.y));
    // What is drawn must keep clear of the target, not the rectangle round it: below a button that stands
    // beside the speaker the panel fits, where the empty corner above the panel would not.
    const std::vector<Rect> parts = _current->shownParts();
    const auto covers = [&](const Rect& target) {
        return std::ranges::any_of(parts, [&](const Rect& part) {
            return Rect{x + part.x - own.x, y + part.y - own.y, part.width, part.height}
                .inflated(MESSAGE_BORDER, MESSAGE_BORDER)
                .intersects(target);
        });
    };
    _placedAgainst = targetBounds();
    if (const std::optional<Rect>& target = _placedAgainst; target && covers(*target)) {
        if (const double dy =
                clearance(y, box.height, target->y, target->height, MESSAGE_BORDER, _height - MESSAGE_BORDER))
            y += dy;
        else
            x += clearance(x, box.width, target->x, target->width, MESSAGE_BORDER, _width - MESSAGE_BORDER);
    }
    shown->setX(x - own.x);
    shown->setY(y - own.y);
}

std::optional<Rect> TutorialMessageLayer::targetBounds() const {
    std::optional<Rect> target = _lock.getTargetBounds();
    if (!target || !_pointers)
        return target;
    for (int index = 0; index < _pointers->numChildren(); ++index)
        if (DisplayObject* pointer = _pointers->getChildAt(index); pointer->visible() && pointer->stage())
            target = target->united(pointer->getBounds(_lock.parent()));
    return target;
}

void TutorialMessageLayer::onButtonPressed() {
    Tutorial::events().triggerEvent_tutorialOk();
}

void TutorialMessageLayer::onLockTouch(TouchEvent& touch) {
    if (!touch.getTouch(&_lock, TouchPhase::Ended) || !_current ||
        !_current->button_ok->graphics()->visible())
        return;
    Tutorial::events().triggerEvent_tutorialOk();
    Stash::sendClientStat("button.click", Json::object({{"buttonName", "locker"}}));
}

} // namespace velmora
