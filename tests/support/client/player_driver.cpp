/*
 * Finds elements by walking the shown display tree and plays touches, keys and the passing of time
 * on them. Every look-up starts from the singletons of the running game, so no element is
 * remembered between calls. A tap by path or by text looks again and again until a touch at the
 * element's centre would land on it, then taps and lets the client come to rest. The methods that
 * need two inputs in one frame, or a sleep right after a tap, pass by that wait and send the touch
 * directly.
 */
#include "support/client/player_driver.h"

#include "base/strings.h"
#include "controls/label.h"
#include "display/image.h"
#include "display/stage.h"
#include "game/data/reward.h"
#include "game/ui/game.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/text/markup.h"

#include <algorithm>
#include <regex>

namespace velmora::test {

namespace {

/// Long enough for a lock screen to fade or an opening animation to end.
constexpr int PATIENCE_MS = 5000;
// The step of that waiting: 5000 / 50 gives a tap at most 100 looks before it throws.
constexpr int GLANCE_MS = 50;

/// Visits the object and what is shown inside it, parents first, until the visitor returns true. Tests look
/// for their elements on every step of time, so a search stops at what it finds.
template <class Visitor>
bool visitShown(DisplayObject& object, const Visitor& visit) {
    // A hidden parent hides its whole subtree, even children whose own flag says visible.
    if (!object.visible())
        return false;
    if (visit(object))
        return true;
    if (const Sprite* sprite = object.asSprite())
        for (const Ref<DisplayObject>& child : sprite->children())
            if (visitShown(*child, visit))
                return true;
    return false;
}

// Resolves the first step of the path, then the rest by recursion below each match. With "a/b" and
// two objects named a, of which only the second holds b, the walk passes over the first and finds
// b in the second.
DisplayObject* findBelow(DisplayObject& root, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    const size_t hash = step.find('#');
    const bool isCounted = hash != std::string_view::npos;
    // For "row#1" this is 1: the first row lowers it to 0 and is passed over, the second is taken.
    // Anything but a number after the hash makes std::stoi throw.
    int toSkip = isCounted ? std::stoi(std::string(step.substr(hash + 1))) : 0;

    DisplayObject* found = nullptr;
    visitShown(root, [&](DisplayObject& object) {
        // The count comes last in the condition, so that only objects of the right name lower it.
        if (&object == &root || object.name() != step.substr(0, hash) || toSkip-- > 0)
            return false;
        found = slash == std::string_view::npos ? &object : findBelow(object, path.substr(slash + 1));
        // A counted step settles on its one match: "a#1/b" gives null when the second a holds no
        // b, rather than trying a third.
        return found || isCounted;
    });
    return found;
}

// Falls back to the stage, so callers have a root to search even with no window open.
DisplayObject& foreground() {
    DisplayObject* window = GamePopupManager::instance().topMostPopup();
    return window ? *window : StageDriver::stage();
}

std::vector<Label*> labelsIn(DisplayObject& root) {
    std::vector<Label*> labels;
    for (DisplayObject* object : shownObjects(root))
        if (auto* label = as<Label>(object); label && !label->text().empty())
            labels.push_back(label);
    return labels;
}

std::string plainText(const Label& label) {
    return SpecialCharData::parse(label.text()).plainText;
}

} // namespace

// The visitor never returns true, so the walk covers the whole shown tree.
std::vector<DisplayObject*> shownObjects(DisplayObject& root) {
    std::vector<DisplayObject*> found;
    visitShown(root, [&](DisplayObject& object) {
        found.push_back(&object);
        return false;
    });
    return found;
}

// Grows from the object up to the root. Nameless parents are left out, while a nameless object
// itself stands under the name of its type.
std::string pathOf(const DisplayObject& object) {
    std::string path = object.name().empty() ? object.typeName() : object.name();
    for (const DisplayObject* parent = object.parent(); parent; parent = parent->parent())
        if (!parent->name().empty())
            path = concat(parent->name(), "/", path);
    return path;
}

void expectSamePlaces(const std::vector<Rect>& now, const std::vector<Rect>& before, bool sizes) {
    // Leaves the function when the counts differ, which keeps the indices below within both
    // vectors.
    ASSERT_EQ(now.size(), before.size());
    for (size_t index = 0; index < now.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_NEAR(now[index].x, before[index].x, 1);
        EXPECT_NEAR(now[index].y, before[index].y, 1);
        if (sizes) {
            EXPECT_NEAR(now[index].width, before[index].width, 1);
            EXPECT_NEAR(now[index].height, before[index].height, 1);
        }
    }
}

DisplayObject* PlayerDriver::find(std::string_view path) {
    DisplayObject& front = foreground();
    DisplayObject* inFront = findBelow(front, path);
    // When the foreground is the stage itself, a second search would only repeat the first.
    return inFront || &front == &stage() ? inFront : findBelow(stage(), path);
}

DisplayObject& PlayerDriver::element(std::string_view path) {
    DisplayObject* found = find(path);
    if (!found)
        throw std::runtime_error(
            concat("\"", path, "\" is not shown; the top window is \"", topWindowName(), "\""));
    return *found;
}

std::string PlayerDriver::text(std::string_view path) {
    const std::vector<Label*> labels = labelsIn(element(path));
    // An element that is shown but holds no label with text reads as empty; one that is not shown
    // has already thrown.
    return labels.empty() ? "" : plainText(*labels.front());
}

std::vector<std::string> PlayerDriver::texts() {
    std::vector<std::string> read;
    for (const Label* label : labelsIn(foreground()))
        read.push_back(plainText(*label));
    return read;
}

// Compares by address: another Texture object with the same picture does not count. Searches the
// whole stage, beyond the top window.
bool PlayerDriver::showsTexture(const Texture* texture) {
    return visitShown(stage(), [texture](DisplayObject& object) {
        const auto* image = as<const ImageBase>(&object);
        return image && image->texture() == texture;
    });
}

bool PlayerDriver::showsText(std::string_view part) {
    // The part must lie within one label; words spread over two labels are not found.
    return std::ranges::any_of(texts(),
                               [part](const std::string& read) { return read.find(part) != read.npos; });
}

std::string unfilledPartOf(const std::string& words) {
    // Static, so the pattern is compiled once. A key needs an underscore inside it: "UI_OK" is
    // reported, a plain "OK" is not.
    static const std::regex unfilled(
        R"(\b[A-Z][A-Z0-9]*_[A-Z0-9_]*[A-Z0-9]\b|%[A-Za-z]\w*%|\{\w+\}|%[sd]\b|\$m\()");
    std::smatch match;
    return std::regex_search(words, match, unfilled) ? match.str() : std::string();
}

// An element that overhangs the edges passes too: on a stage 1000 wide, -20 to 1010 is as good as
// 1 to 999.
void PlayerDriver::expectAcrossTheScreen(std::string_view path) {
    const Rect bounds = element(path).getBounds(nullptr);
    EXPECT_LE(bounds.x, 1) << path;
    EXPECT_GE(bounds.right(), stage().stageWidth() - 1) << path;
}

std::string PlayerDriver::topWindowName() {
    return topWindow() ? topWindow()->stashParams().windowName() : "";
}

void PlayerDriver::tap(std::string_view path) {
    tapWhenReachable(path, [path] { return find(path); });
}

void PlayerDriver::buyAsTheSaleEnds(const std::string& call, std::string_view button) {
    // Planned before the tap, because a request picks up its fault at the moment it is sent.
    network().inject(call, Fault::DropRequest);
    // A tap by path would come to rest afterwards, and time would run on before the phone sleeps.
    tap(&element(button));
    wait(100);
    sleepFor(60 * 1000);
    settle();
}

void PlayerDriver::buyAsThePhoneSleepsPastTheSaleEnd(std::string_view button) {
    const Point center = centerOf(&element(button));
    press(center);
    frames();
    // No frame more: the purchase has not left when the phone goes to sleep.
    release(center);
    sleepFor(60 * 1000);
    settle();
}

void PlayerDriver::tapTwiceInOneFrame(std::string_view path) {
    // The place is read once, so the second tap lands on the same point whatever the first one has
    // changed.
    const Point at = centerOf(&element(path));
    for (int i = 0; i < 2; ++i) {
        press(at);
        release(at);
    }
    settle();
}

void PlayerDriver::tapAndCloseInOneFrame(std::string_view path) {
    const Point at = centerOf(&element(path));
    press(at);
    release(at);
    pressKey(Key::Back);
    rest();
}

std::string priceChangedNotice(std::string_view charged, std::string_view clicked) {
    return concat("The price changed while your purchase was on its way: it cost ", charged,
                  " Gems in place of ", clicked, " Gems.");
}

void PlayerDriver::tapOnSideBar(const std::string& button) {
    // Either button will do: the wanted one may lie open on the bar or behind the more button.
    waitUntil([&button] { return isShown(button) || isShown("offer_side_more"); });
    if (!isShown(button))
        tap("offer_side_more");
    tap(button);
}

// The text must equal the whole label without its markup; the first such label in the walk
// decides.
void PlayerDriver::tapText(std::string_view wholeText) {
    tapWhenReachable(wholeText, [wholeText]() -> DisplayObject* {
        for (DisplayObject* object : labelsIn(foreground())) {
            if (plainText(*as<Label>(object)) != wholeText)
                continue;
            // The touch goes to whatever the label lies on.
            return object->parent();
        }
        return nullptr;
    });
}

void PlayerDriver::tapWhenReachable(std::string_view description,
                                    const std::function<DisplayObject*()>& lookUp) {
    std::string obstacle;
    for (int waited = 0; waited < PATIENCE_MS; waited += GLANCE_MS) {
        wait(GLANCE_MS);
        const DisplayObject* target = lookUp();
        // Null stands for two cases here, no target or nothing that takes the touch; the message
        // below tells them apart.
        const DisplayObject* hit = target ? stage().hitTest(centerOf(target)) : nullptr;
        // The touch may land on something inside the target, as on a label that lies on a button.
        if (hit && target->contains(hit)) {
            tap(target);
            return rest();
        }
        // Overwritten at each look, so the error names what stood in the way last.
        obstacle = !target ? "it is not shown"
                   : hit   ? "the touch would go to " + pathOf(*hit)
                           : "input is off";
    }
    throw std::runtime_error(concat("cannot tap \"", description, "\": ", obstacle, "; the top window is \"",
                                    topWindowName(), "\""));
}

void PlayerDriver::type(std::string_view path, const std::string& typed) {
    tap(path);
    typeText(typed);
    rest();
}

void PlayerDriver::pressBack() {
    pressKey(Key::Back);
    rest();
}

void PlayerDriver::tapBesideWindow() {
    // Two units in from the lower left corner: (2, 638) on a stage 640 high.
    tap(Point{2, stage().stageHeight() - 2.0});
    rest();
}

void PlayerDriver::expectCountersFreeOnceLanded(const RewardData& reward) {
    const ResourcePanelsLayer& layer = *Game::instance().resourcePanelsLayer;
    const Sprite& icons = *layer.animationsLayer();
    // Waits for the icons to appear first; otherwise an empty layer before the flight would pass
    // for a finished one.
    waitUntil([&] { return icons.numChildren() > 0; }, 3000);
    waitUntil([&] { return icons.numChildren() == 0; }, 4000);
    // The window may have no panel, and a panel may have no counter for an item; the loop passes
    // over both.
    IResourcePanel* window = GamePopupManager::instance().resourcePanel().panel();
    for (const Ref<InventoryItem>& item : reward.outputDisplay())
        for (const IResourcePanel* panel : {window, layer.getPanelByItem(item->item())})
            if (const IPanelItem* counter = panel ? panel->getPanelItemByDesc(item->item()) : nullptr)
                EXPECT_FALSE(counter->getLock()) << item->name();
}

void PlayerDriver::rest() {
    settle();
    // A window that is still loading is waited for, and then gets two frames; the second settle
    // takes in whatever those frames set going.
    waitUntil([] { return !topWindow() || topWindow()->loaded().isReady(); });
    frames(2);
    settle();
}

void PlayerDriver::resizeScreen(int width, int height) {
    Scheduler::instance().runTurn([=] { stage().setViewport(width, height); });
    wait(GLANCE_MS);
}

} // namespace velmora::test
