#include "support/client/gallery.h"

#include "base/logger.h"
#include "clip/gui/gui_clip_utils.h"
#include "controls/layout.h"
#include "controls/scroller.h"
#include "display/stage.h"
#include "game/ui/popups/popup_mediator.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/clip_button.h"
#include "sandbox/call.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace velmora::test {

namespace {

/// Shadows and rounding may stick out by this much.
constexpr double TOLERANCE = 4;

/// What scrolls may lie anywhere.
bool isClipped(const DisplayObject& object) {
    for (const Sprite* parent = object.parent(); parent; parent = parent->parent())
        if (parent->clipRect())
            return true;
    return false;
}

void collectParts(DisplayObject& object, std::vector<WeakRef<Object>>& parts) {
    parts.emplace_back(&object);
    if (Object* companion = object.companion())
        parts.emplace_back(companion);
    if (const Sprite* sprite = object.asSprite())
        for (const Ref<DisplayObject>& child : sprite->children())
            collectParts(*child, parts);
}

/// The pictures drawn behind the label, from its own container up to the root, that hold it across: the
/// backdrops of its panels and its frame. A text of several lines grows downwards past them without being too
/// small itself.
std::vector<const DisplayObject*> backdropsOf(const Label& label, const DisplayObject& root,
                                              DisplayObject& stage) {
    std::vector<const DisplayObject*> backdrops;
    const Rect box = label.getBounds(&stage);
    const DisplayObject* inside = &label;
    // The nearest group that holds a backdrop of the label is where it stands: what lies further out, behind
    // that group, is covered by it, as a window's content is by a panel laid over it.
    for (const Sprite* parent = label.parent(); parent && inside != &root && backdrops.empty();
         inside = parent, parent = parent->parent())
        for (const Ref<DisplayObject>& child : parent->children()) {
            if (child.get() == inside)
                break;
            // What is hidden stands behind nothing.
            if (!child->visible())
                continue;
            const Rect behind = child->getBounds(&stage);
            const bool across = behind.x <= box.x + 1 && box.right() <= behind.right() + 1;
            const bool below = behind.y <= box.y + 1 && box.y < behind.bottom() - TOLERANCE;
            if (!as<const Label>(child.get()) && across && below)
                backdrops.push_back(child.get());
        }
    return backdrops;
}

} // namespace

void Gallery::exhibit(const std::string& name, Shape shape, Start start) {
    _shape = shape;
    _awaitsArrange = start == Start::AtArrange;
    if (!_awaitsArrange) {
        login(Profile::Veteran);
        prepareClient();
    }

    show();
    ASSERT_FALSE(_awaitsArrange) << "an arranged exhibit that arranges nothing";
    if (waitsForLoading)
        rest();
    wait(showTimeMs);
    checkScreenSize();
    savePicture(onPhone() ? name + "_19x9" : name);

    DisplayObject& root = topWindow() ? static_cast<DisplayObject&>(*topWindow()) : stage();
    checkLabels(root);
    checkButtons(root);
    checkRewardRows(root);
    checkListWidths(root);
    checkNearlyFittingLists(root);
    if (topWindow())
        checkClosing(*topWindow());
}

void Gallery::arrange(const sandbox::Registry::Hook& change) {
    if (std::exchange(_awaitsArrange, false))
        loginArranged(Profile::Veteran, change);
    else
        TestClient::arrange(change);
    prepareClient();
}

void Gallery::prepareClient() {
    static constexpr auto fail = [](const std::string& message) { ADD_FAILURE() << message; };
    GuiClipUtils::signal_contentMismatch().add(this, fail);
    Logger::addHandler({this, fail}, Logger::ERROR);
    if (const auto [width, height] = screenSize();
        stage().viewportWidth() != width || stage().viewportHeight() != height)
        resizeScreen(width, height);
    // Whatever greets the player at the start is not the exhibit.
    GamePopupManager::closeAll();
    rest();
}

std::pair<int, int> Gallery::screenSize() const {
    if (_shape == Shape::Tall)
        return {1136, 852};
    return onPhone() ? std::pair{2340, 1080} : std::pair{Stage::DESIGN_WIDTH, Stage::DESIGN_HEIGHT};
}

bool Gallery::onPhone() const {
    return _shape == Shape::Wide && std::getenv("VELMORA_PHONE");
}

void Gallery::checkScreenSize() {
    const auto [width, height] = screenSize();
    const int drawnWidth = stage().viewportWidth();
    const int drawnHeight = stage().viewportHeight();
    if (drawnWidth != width || drawnHeight != height)
        ADD_FAILURE() << "the exhibit is drawn at " << drawnWidth << " x " << drawnHeight
                      << ", not at its shape's " << width << " x " << height
                      << ": the client started again without the gallery";
}

void Gallery::checkLabels(DisplayObject& root) const {
    for (DisplayObject* object : shownObjects(root)) {
        const auto* label = as<Label>(object);
        if (!label || label->text().empty())
            continue;
        const std::string& words = label->text();
        if (const std::string unfilled = unfilledPartOf(words); !unfilled.empty())
            ADD_FAILURE() << pathOf(*label) << " shows " << unfilled << " in: " << words;

        const bool overflows = label->textSize().x > label->actualWidth() + TOLERANCE ||
                               label->textSize().y > label->actualHeight() + TOLERANCE;
        if ((overflows || label->isTruncated()) && !_mayBeCut.contains(label->name()))
            ADD_FAILURE() << pathOf(*label) << " (" << label->actualWidth() << " x " << label->actualHeight()
                          << ") is too small for: " << words;

        if (!label->wordWrap() || isClipped(*label))
            continue;
        const Rect box = label->getBounds(&stage());
        const double textBottom = box.y + label->textSize().y;
        for (const DisplayObject* backdrop : backdropsOf(*label, root, stage()))
            if (textBottom > backdrop->getBounds(&stage()).bottom() + TOLERANCE)
                ADD_FAILURE() << pathOf(*label) << " runs "
                              << textBottom - backdrop->getBounds(&stage()).bottom() << " px past "
                              << pathOf(*backdrop) << ": " << words;
    }
}

void Gallery::checkButtons(DisplayObject& root) const {
    // A screen, unlike a window, may be a scene that is larger than what shows of it.
    if (&root == &stage())
        return;
    std::vector<Rect> panels;
    for (DisplayObject* object : shownObjects(stage()))
        if (as<PopupResourcePanelBase>(object->companion()))
            panels.push_back(object->getBounds(&stage()));
    for (DisplayObject* object : shownObjects(root)) {
        const bool closes = object->name() == "button_close" || object->name() == "btn_close";
        if (closes && as<ClipButton>(object->companion())) {
            const Rect close = object->getBounds(&stage());
            for (const Rect& panel : panels)
                if (close.intersects(panel.inflated(-TOLERANCE, -TOLERANCE)))
                    ADD_FAILURE() << pathOf(*object) << " lies under a resource panel";
        }
        if (!as<ClipButton>(object->companion()) || isClipped(*object))
            continue;
        const Rect box = object->getBounds(&stage());
        if (box.x < -TOLERANCE || box.y < -TOLERANCE || box.right() > stage().stageWidth() + TOLERANCE ||
            box.bottom() > stage().stageHeight() + TOLERANCE)
            ADD_FAILURE() << pathOf(*object) << " reaches off the screen";
    }
}

void Gallery::checkRewardRows(DisplayObject& root) const {
    // A row of rewards scrolls sideways only: a tile taller than the row loses its amount at the bottom. A
    // list that lays its tiles out in lines, as the hundred drops do, scrolls down instead and is left alone.
    for (DisplayObject* object : shownObjects(root)) {
        auto* row = as<RewardList>(object);
        if (!row)
            continue;
        std::vector<DisplayObject*> tiles;
        for (DisplayObject* tile : shownObjects(*row))
            if (as<ItemRenderer>(tile))
                tiles.push_back(tile);
        const auto inLines = [&](DisplayObject* tile) {
            return std::abs(tile->getBounds(row).y - tiles.front()->getBounds(row).y) > TOLERANCE;
        };
        if (tiles.empty() || std::ranges::any_of(tiles, inLines))
            continue;
        for (DisplayObject* tile : tiles)
            if (tile->getBounds(row).bottom() > row->height() + TOLERANCE) {
                ADD_FAILURE() << pathOf(*row) << " (" << row->height() << " high) cuts its tiles ("
                              << tile->getBounds(row).height << " high)";
                break;
            }
    }
}

void Gallery::checkListWidths(DisplayObject& root) const {
    // A list that scrolls down shows its rows whole across: one wider than its view is cut at the right, as a
    // row that leaves no room for the bar is once the bar shows.
    for (DisplayObject* object : shownObjects(root)) {
        const auto* list = as<Scroller>(object);
        if (!list || list->layout().kind != LayoutKind::Vertical)
            continue;
        if (list->horizontal().contentSize() > list->viewWidth() + TOLERANCE)
            ADD_FAILURE() << pathOf(*list) << " (" << list->viewWidth() << " wide) cuts its rows ("
                          << list->horizontal().contentSize() << " wide)";
    }
}

void Gallery::checkNearlyFittingLists(DisplayObject& root) const {
    // A list a few pixels short of its rows scrolls by those pixels only, and its fade lies over a row that
    // would fit whole: it is either as high as its rows or shows plainly that there is more below.
    constexpr double NEARLY = 12;
    for (DisplayObject* object : shownObjects(root)) {
        const auto* list = as<Scroller>(object);
        if (!list)
            continue;
        const double over = list->vertical().contentSize() - list->vertical().viewSize();
        if (over > TOLERANCE && over <= NEARLY)
            ADD_FAILURE() << pathOf(*list) << " (" << list->vertical().viewSize() << " high) is " << over
                          << " short of its rows";
    }
}

void Gallery::checkClosing(PopupBase& window) {
    std::vector<WeakRef<Object>> parts{window.popupMediator()};
    collectParts(window, parts);

    Scheduler::instance().runTurn(GamePopupManager::closeAll);
    wait(2000);

    std::map<std::string, int> survivors;
    for (const WeakRef<Object>& part : parts)
        if (part)
            ++survivors[part->typeName()];
    if (!survivors.empty())
        ADD_FAILURE() << "Still alive after closing: " << testing::PrintToString(survivors);
}

void longestNames(sandbox::Call& call) {
    const auto capitals = [](int length) {
        return std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").substr(0, length);
    };
    const std::string name = capitals(call.rule("nicknameUpdate")["maxLength"].asInt());
    const std::string title = capitals(call.rule("clan")["maxTitleLength"].asInt());
    for (Json user : call.documents("user")) {
        user.set("name", name);
        if (user["clanTitle"].hasValue())
            user.set("clanTitle", title);
    }
    for (Json clan : call.documents("clan"))
        clan.set("title", title);
}

} // namespace velmora::test
