/*
 * Chooses one marker out of several rules and shows it through an interchangeable owner. A rule
 * announces a change, the component compares the icons of all its rules, and the owner is told
 * when the outcome differs from the last one. One owner draws a picture into a container, the
 * other switches a button's red dot. Disposal runs from the container to its owner and on to the
 * component, which then disposes its rules.
 */
#include "game/markers/notify_icons.h"

#include "base/collections.h"
#include "base/logger.h"
#include "base/strings.h"
#include "display/image.h"
#include "display/sprite.h"
#include "game/assets/popup_theme.h"
#include "game/markers/red_markers.h"

#include <deque>

namespace velmora {

namespace {

/// A kind made at run time, with the texts that its views point into.
struct RegisteredIcon {
    std::string alias;
    std::string image;
    NotifyIcon icon;
};

/// A deque, so that the kinds handed out stay where they are.
std::deque<RegisteredIcon>& registeredIcons() {
    static std::deque<RegisteredIcon> icons;
    return icons;
}

} // namespace

const NotifyIcon* NotifyIcon::valueOf(std::string_view alias) {
    for (const NotifyIcon* icon : {&EMPTY_ICON, &NEW_ICON, &PRIZE_ICON})
        if (icon->alias == alias)
            return icon;
    // Comes after the built-in kinds, though `create` admits no alias twice, so the order decides
    // nothing.
    for (const RegisteredIcon& registered : registeredIcons())
        if (registered.alias == alias)
            return &registered.icon;
    return nullptr;
}

const NotifyIcon* NotifyIcon::create(std::string alias, std::string image, int priority) {
    ensure(!valueOf(alias), concat("a marker kind is named \"", alias, "\" already"));
    RegisteredIcon& registered = registeredIcons().emplace_back(std::move(alias), std::move(image));
    // The views are taken from the stored strings and not from the parameters, whose text has been
    // moved away and which end with this call.
    registered.icon = {registered.alias, registered.image, priority};
    return &registered.icon;
}

NotifyIconOwnerDefault::NotifyIconOwnerDefault(Sprite* placer) : _image(make<Image>()) {
    if (!placer)
        return;
    _bounds = placer->localBounds();
    placer->addChild(_image);
    placer->signal_disposed.add(this, &NotifyIconOwnerDefault::dispose);
}

void NotifyIconOwnerDefault::setIcon(const NotifyIcon& icon) {
    _image->setVisible(!icon.image.empty());
    if (icon.image.empty())
        return;
    _image->setTexture(popupTheme().getTexture(icon.image));
    _image->readjustSize();
    if (_bounds.isEmpty())
        return;
    const Rect picture = _image->localBounds();
    // The smaller ratio keeps the whole picture inside without distortion: an 80 by 80 picture in
    // a 40 by 20 place gets min(0.5, 0.25) = 0.25.
    _image->setScale(std::min(_bounds.width / picture.width, _bounds.height / picture.height));
    _image->setPosition((_bounds.width - _image->width()) / 2, (_bounds.height - _image->height()) / 2);
}

void NotifyIconOwnerDefault::dispose() {
    _image->removeFromParent(true);
    INotifyIconOwner::dispose();
}

void RedMarkerOwner::setIcon(const NotifyIcon& icon) {
    _state.setValue(icon != NotifyIcon::EMPTY_ICON);
}

NotifyIconComponent& NotifyIconComponent::attachTo(Sprite& placer) {
    auto component = make<NotifyIconComponent>(make<NotifyIconOwnerDefault>(&placer));
    placer.attach(component);
    return *component;
}

void NotifyIconComponent::setOwner(Ref<INotifyIconOwner> owner) {
    const Delegate<> onOwnerDisposed{this, &NotifyIconComponent::dispose};
    // The old owner has to forget this component first, or its later disposal would dispose a
    // component that draws elsewhere by then.
    if (_owner)
        _owner->signDispose(onOwnerDisposed, false);
    _owner = std::move(owner);
    if (!_owner)
        return;
    _owner->signDispose(onOwnerDisposed);
    // Without rules a new owner is left as it is; the first rule added will set its icon.
    if (!_rules.empty())
        _owner->setIcon(_icon);
}

NotifyIconComponent& NotifyIconComponent::addController(Ref<INotifyIconController> rule) {
    if (!contains(_rules, rule.get())) {
        rule->updateIcon.add(this, &NotifyIconComponent::updateIcon);
        _rules.push_back(std::move(rule));
        // A new owner may still show what another component has left.
        if (_rules.size() == 1 && _owner)
            _owner->setIcon(_icon = _rules.front()->icon());
        updateIcon();
    }
    return *this;
}

void NotifyIconComponent::updateIcon() {
    NotifyIcon best = NotifyIcon::EMPTY_ICON;
    // The comparison is strict, so among equal priorities the rule added first wins, and an icon
    // of priority 0 or less never replaces the empty one. With "new" (1) and "prize" (2) the prize
    // shows.
    for (const auto& rule : _rules)
        if (const NotifyIcon wanted = rule->icon(); wanted.priority > best.priority)
            best = wanted;
    if (std::exchange(_icon, best) != best && _owner)
        _owner->setIcon(best);
}

void NotifyIconComponent::dispose() {
    // The list is emptied before any rule is disposed, so nothing that happens meanwhile finds a
    // half-disposed rule in it.
    for (const auto& rule : std::exchange(_rules, {})) {
        rule->updateIcon.removeAll(this);
        rule->dispose();
    }
    // Ends the subscription to the owner, which is released but not disposed here.
    setOwner(nullptr);
}

} // namespace velmora
