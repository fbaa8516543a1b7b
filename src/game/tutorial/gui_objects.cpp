#include "game/tutorial/gui_objects.h"

#include "display/image.h"
#include "display/sprite.h"
#include "display/tween.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/tutorial/task.h"
#include "game/tutorial/tutorial.h"

#include <cmath>

namespace velmora {

namespace {

constexpr double ARROW_GAP = 6;
/// How far an arrow's hand swings back from its button.
constexpr double ARROW_SWING = 2 * ARROW_GAP;

Ref<DisplayObject> tutorialPicture(const std::string& clip) {
    RsxGameAsset* asset = AssetStorage::rsx().getByKey("dialog_tutorial");
    if (asset && asset->getClip(clip))
        return asset->getImage(clip);
    return make<Sprite>();
}

/// Something drawn over or beside a node's button, which follows the button wherever it goes.
class NodeBoundObject : public ITutorialGuiObject {
public:
    explicit NodeBoundObject(TutorialNavigator& navigator) : _navigator(navigator) {}

    DisplayObject* graphics() override { return _root; }
    void setParams(const Json& params) override {
        _node = TutorialNodeUtils::getNodeByConfig(params);
        _params = params;
    }
    void show() override { _root->setVisible(true); }
    void hide() override { _root->setVisible(false); }
    bool waitsForButton() const override { return bool(_node); }
    std::optional<Rect> anchor(const DisplayObject& space) const override {
        const TutorialActiveAction* action = _node ? _navigator.getActiveAction(_node, {}) : nullptr;
        ITutorialButton* button = action ? action->button.get() : nullptr;
        if (!button || !button->graphics() || !button->graphics()->stage())
            return std::nullopt;
        return button->graphics()->getBounds(&space);
    }

protected:
    const Ref<Sprite> _root = make<Sprite>();
    TutorialNavigator& _navigator;
    TutorialNode _node;
    Json _params;
};

/// A hand that bobs along its swing and back, once a second. Its bounds take in the whole swing, wherever the
/// beat has taken the hand, so that whatever is placed by them or keeps clear of them stands still.
class BobbingHand : public Sprite {
public:
    BobbingHand(Ref<DisplayObject> hand, Point swing) : _swing(swing) {
        _bob->addChild(std::move(hand));
        addChild(_bob);
        tween(_bob.get(), 0.5, Ease::InOutQuad)->moveTo(swing.x, swing.y)->repeat(0, true);
    }

    Rect localBounds() const override {
        const Rect rest = _bob->localBounds();
        return rest.united({rest.x + _swing.x, rest.y + _swing.y, rest.width, rest.height});
    }

private:
    const Ref<Sprite> _bob = make<Sprite>();
    const Point _swing;
};

/// A pointing hand that bobs towards the button, from the side that "direction" names ("down" by default).
class TutorialArrow : public NodeBoundObject {
public:
    using NodeBoundObject::NodeBoundObject;

    void setParams(const Json& params) override {
        NodeBoundObject::setParams(params);
        const Ref<DisplayObject> hand = tutorialPicture("tutorial_arrow");
        hand->setName("hand");
        static const std::map<std::string, double, std::less<>> TURNS = {
            {"down", 0}, {"left", 0.5}, {"up", 1}, {"right", 1.5}};
        const auto turn = TURNS.find(params["direction"].asString("down"));
        const double angle = (turn == TURNS.end() ? 0 : turn->second) * PI;
        hand->alignPivot(0.5, 1);
        hand->setRotation(angle);
        // The picture points down; turned, it points along (-sin, cos), and it swings back the other way.
        const Point swing = Point{std::sin(angle), -std::cos(angle)} * ARROW_SWING;
        _root->addChild(make<BobbingHand>(hand, swing));
    }
};

/// A frame that pulses round the button.
class TutorialHighlight : public NodeBoundObject {
public:
    using NodeBoundObject::NodeBoundObject;

    void setParams(const Json& params) override {
        NodeBoundObject::setParams(params);
        _root->addChild(tutorialPicture("tutorial_highlight"));
        tween(_root.get(), 0.6, Ease::InOutQuad)->fadeTo(0.4)->repeat(0, true);
    }
};

} // namespace

PositionData::PositionData(const Json& config)
    : layer(config["layer"].asString() == "bottom" ? TutorialGuiObjectLayer::BOTTOM
                                                   : TutorialGuiObjectLayer::TOP),
      align(config["align"].asString()),
      x(config["x"].asNumber()),
      y(config["y"].asNumber()) {}

TutorialGuiObjectEntry::TutorialGuiObjectEntry(const Json& config)
    : objectKey(config["objectKey"].asString()),
      params(config["params"]),
      position(config["position"]),
      hideAtStart(config["hideAtStart"].asBool()),
      showCondition(TutorialCondition::createFromConfig(config["showCondition"])),
      hideCondition(TutorialCondition::createFromConfig(config["hideCondition"])) {}

TutorialNode TutorialNodeUtils::getNodeByConfig(const Json& config) {
    return TutorialNode::getNodeByName(config["node"].asString());
}

// The object stands on the side of its anchor that "align" names, or in the middle of it.
void PositionUtils::layout(ITutorialGuiObject& object, const PositionData& position, Sprite& container) {
    DisplayObject* graphics = object.graphics();
    const std::optional<Rect> anchor = object.anchor(container);
    // Pointing at the middle of the screen would point at nothing: it waits out of sight for its button.
    if (object.waitsForButton())
        graphics->setVisible(anchor.has_value());
    if (!anchor && object.waitsForButton())
        return;
    const Rect area = anchor.value_or(container.getBounds(&container));
    const Rect size = graphics->getBounds(graphics);
    const auto has = [&](std::string_view word) { return position.align.find(word) != std::string::npos; };
    double x = area.x + (area.width - size.width) / 2;
    double y = area.y + (area.height - size.height) / 2;
    if (has("top"))
        y = area.y - size.height - ARROW_GAP;
    else if (has("bottom"))
        y = area.bottom() + ARROW_GAP;
    if (has("left"))
        x = area.x - size.width - ARROW_GAP;
    else if (has("right"))
        x = area.right() + ARROW_GAP;
    graphics->setX(x - size.x + position.x);
    graphics->setY(y - size.y + position.y);
}

void TutorialGuiObjectsManager::initialize(Sprite* guiObjectsBottomLayer, Sprite* guiObjectsTopLayer) {
    _bottom = guiObjectsBottomLayer;
    _top = guiObjectsTopLayer;
}

Ref<ITutorialGuiObject> TutorialGuiObjectsFactory::create(const std::string& objectKey) const {
    Ref<ITutorialGuiObject> object;
    if (objectKey == "arrow")
        object = make<TutorialArrow>(_navigator);
    else if (objectKey == "highlight")
        object = make<TutorialHighlight>(_navigator);
    // Named by its key, so that it can be told apart on the stage.
    if (object)
        object->graphics()->setName(objectKey);
    return object;
}

Sprite* TutorialGuiObjectsManager::container(TutorialGuiObjectLayer layer) const {
    return layer == TutorialGuiObjectLayer::BOTTOM ? _bottom.get() : _top.get();
}

void TutorialGuiObjectsManager::createObjectFromTask(TutorialTask& task) {
    const TutorialGuiObjectEntry& entry = *task.guiObjectEntry();
    const Ref<ITutorialGuiObject> object = _factory->create(entry.objectKey);
    if (!object)
        return;
    _objects[&task] = object;
    task.signal_onDispose.add(this, &TutorialGuiObjectsManager::onTaskDisposed);
    object->setParams(entry.params);
    if (entry.haveCondiotions())
        task.triggeredInterestedIn.add(this, &TutorialGuiObjectsManager::onInterest);
    // It follows its button, which windows and lists move. It keeps its own copy of the place, since the task
    // may be gone before the object is.
    object->graphics()->signal_enterFrame.add(
        object.get(), [this, object = object.get(), position = entry.position](double) {
            if (Sprite* layer = container(position.layer))
                PositionUtils::layout(*object, position, *layer);
        });
    if (!entry.hideAtStart)
        show(*object, entry);
}

void TutorialGuiObjectsManager::show(ITutorialGuiObject& object, const TutorialGuiObjectEntry& entry) {
    Sprite* layer = container(entry.position.layer);
    if (!layer)
        return;
    layer->addChild(object.graphics());
    object.show();
    PositionUtils::layout(object, entry.position, *layer);
}

void TutorialGuiObjectsManager::onInterest(TutorialCondition& condition, TutorialTask& task) {
    const auto found = _objects.find(&task);
    if (found == _objects.end())
        return;
    ITutorialGuiObject& object = *found->second;
    const TutorialGuiObjectEntry& entry = *task.guiObjectEntry();
    const auto is = [&](const Ref<TutorialCondition>& expected) {
        return expected && condition.ident == expected->ident && condition.data == expected->data;
    };
    if (is(entry.hideCondition)) {
        if (Sprite* layer = object.graphics()->parent())
            layer->removeChild(object.graphics());
        object.hide();
    }
    if (is(entry.showCondition))
        show(object, entry);
}

void TutorialGuiObjectsManager::onTaskDisposed(TutorialTask& task) {
    const auto found = _objects.find(&task);
    if (found == _objects.end())
        return;
    const Ref<ITutorialGuiObject> object = found->second;
    _objects.erase(found);
    if (Sprite* layer = object->graphics()->parent())
        layer->removeChild(object->graphics(), true);
    object->dispose();
}

} // namespace velmora
