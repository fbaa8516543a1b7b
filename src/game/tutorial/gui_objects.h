#pragma once

#include "display/geometry.h"
#include "game/tutorial/conditions.h"

#include <optional>

#include <map>

namespace velmora {

class DisplayObject;
class Sprite;
class TutorialNavigator;
class TutorialTask;

enum class TutorialGuiObjectLayer { BOTTOM, TOP };

/// Where a GUI object goes: {"layer": "top" or "bottom", "align", "x", "y"}. With a "node" among the object's
/// params, the alignment is to that node's button, and the object is out of sight while no such button is on
/// the stage; otherwise the alignment is to the layer.
struct PositionData {
    explicit PositionData(const Json& config);

    TutorialGuiObjectLayer layer = TutorialGuiObjectLayer::TOP;
    /// Keywords "top", "bottom", "left", "right"; none is the centre.
    std::string align;
    double x = 0;
    double y = 0;
};

/// A free-standing object that a task shows, read from its configuration.
class TutorialGuiObjectEntry {
public:
    explicit TutorialGuiObjectEntry(const Json& config);

    bool haveCondiotions() const { return showCondition || hideCondition; }

    std::string objectKey;
    Json params;
    PositionData position;
    bool hideAtStart = false;
    Ref<TutorialCondition> showCondition;
    Ref<TutorialCondition> hideCondition;
};

/// What the factory makes for a key.
class ITutorialGuiObject : public Object {
public:
    virtual DisplayObject* graphics() = 0;
    virtual void setParams(const Json& params) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    /// The rectangle that the object is aligned to, in the space given; none for the layer itself.
    virtual std::optional<Rect> anchor(const DisplayObject& space) const { return std::nullopt; }
    /// Whether it stands by a button, and so shows only while that button is on the stage.
    virtual bool waitsForButton() const { return false; }
};

namespace PositionUtils {
/// Puts the object at its place in the container, by its anchor or by the container's bounds.
void layout(ITutorialGuiObject& object, const PositionData& position, Sprite& container);
} // namespace PositionUtils

namespace TutorialNodeUtils {
/// The node that {"node": name} names, or none.
TutorialNode getNodeByConfig(const Json& config);
} // namespace TutorialNodeUtils

/// Knows what each object key draws.
class TutorialGuiObjectsFactory : public Object {
public:
    explicit TutorialGuiObjectsFactory(TutorialNavigator& navigator) : _navigator(navigator) {}

    /// "arrow" and "highlight"; none for any other key.
    Ref<ITutorialGuiObject> create(const std::string& objectKey) const;

private:
    TutorialNavigator& _navigator;
};

/// Makes the objects of the tasks that have one, and shows and hides them on their conditions.
class TutorialGuiObjectsManager : public Object {
public:
    explicit TutorialGuiObjectsManager(TutorialNavigator& navigator)
        : _factory(make<TutorialGuiObjectsFactory>(navigator)) {}

    void initialize(Sprite* guiObjectsBottomLayer, Sprite* guiObjectsTopLayer);
    void createObjectFromTask(TutorialTask& task);

private:
    void onInterest(TutorialCondition& condition, TutorialTask& task);
    void onTaskDisposed(TutorialTask& task);
    void show(ITutorialGuiObject& object, const TutorialGuiObjectEntry& entry);
    Sprite* container(TutorialGuiObjectLayer layer) const;

    const Ref<TutorialGuiObjectsFactory> _factory;
    WeakRef<Sprite> _bottom;
    WeakRef<Sprite> _top;
    std::map<const TutorialTask*, Ref<ITutorialGuiObject>> _objects;
};

} // namespace velmora
