#include "features/battles/ui/scene/battle_texts.h"

#include "base/numbers.h"
#include "display/text/bitmap_font.h"
#include "display/text/text_block.h"
#include "features/battles/ui/scene/battle_hud.h"
#include "features/battles/ui/scene/hero_view.h"
#include "game/assets/asset_storage.h"
#include "game/assets/battle_gui_asset.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/ui/screen_data.h"

#include <algorithm>
#include <ranges>
#include <span>

namespace velmora {
namespace {

constexpr double LIFETIME = 1.35;
constexpr double POP_TIME = 0.22;
constexpr double FADE_TIME = 0.35;
constexpr double RISE = 46;
/// How far above its start a text may be pushed by the texts under it.
constexpr double HIGHEST = 125;
/// Between two texts of a stack.
constexpr double GAP = 2;
constexpr int FONT_SIZE = 25;
/// The design's height of the clock and the boss's bar along the top of the screen.
constexpr double TOP_CLEARANCE = 64;
/// Less overlap than this is rounding, left by setting two texts edge to edge.
constexpr double TOUCH = 1e-6;

/// How far two boxes overlap across and upwards; not above 0 along an axis where they do not.
Point overlapOf(const Rect& a, const Rect& b) {
    return {std::min(a.right(), b.right()) - std::max(a.x, b.x),
            std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y)};
}

/// A space of the font at that size; a quarter of the size for a font without one.
double spaceOf(const BitmapFont& font, double size) {
    const Glyph* space = font.glyph(U' ');
    return space ? space->xAdvance * size / font.size() : size / 4;
}

} // namespace

void BattleTextAnimationController::show(const HeroView& over, std::string text, Color color, double size) {
    const BitmapTextFormat format{.font = AssetStorage::rsx().battle_interface()->fonts->forText(text),
                                  .size = FONT_SIZE * size,
                                  .color = color};
    BitmapText* view = container->add<BitmapText>(format, std::move(text));
    view->alignPivot();
    const Point atRest = view->textSize();
    const double space = spaceOf(*format.font, format.size);
    view->setScale(0);

    // A tall figure, such as a raid's boss, has its head near the top of the screen: its texts start low
    // enough to rise below the clock and the boss's bar.
    const double headroom = -HeroView::hpTextSpawnPosition.y * over.position.scale;
    const Point start{over.position.x + randomBetween(-8, 8),
                      std::max(over.position.y - headroom, ceiling() + RISE + atRest.y)};
    _floaters.push_back({view, &over, start, -over.direction() * randomBetween(8, 24), atRest, space});
}

double BattleTextAnimationController::ceiling() const {
    const ScreenArea& area = screenData().appArea();
    const double clearance = _bannerLeft > 0 ? IBattleHud::ULT_TITLE_BOTTOM : TOP_CLEARANCE;
    return container->globalToLocal({0, area.dy + clearance * area.scale}).y;
}

std::pair<double, double> BattleTextAnimationController::sides() const {
    const ScreenArea& area = screenData().appArea();
    return {container->globalToLocal({static_cast<double>(area.dx), 0}).x,
            container->globalToLocal({static_cast<double>(area.dx + area.width), 0}).x};
}

void BattleTextAnimationController::keepBelowBanner() {
    _bannerLeft = IBattleHud::ULT_TITLE_SECONDS;
}

void BattleTextAnimationController::advanceTime(double seconds, double realSeconds) {
    _bannerLeft -= realSeconds;
    // Measured each frame, since the camera moves and zooms under the texts.
    const double top = ceiling();
    const auto [left, right] = sides();
    std::vector<Placed> placed;
    placed.reserve(_floaters.size());
    // Newest first, so that of texts shown together over a figure the newest stands lowest.
    for (Floater& floater : std::views::reverse(_floaters)) {
        floater.age += seconds;
        // A text pops up larger than it rests, and is kept apart at the size it is drawn at now.
        const double scale = 1 + 0.5 * std::max(0.0, 1 - floater.age / POP_TIME);
        const Point size = floater.size * scale + Point{GAP, GAP};
        const double way = floater.age / LIFETIME;
        Point at = floater.start + Point{floater.drift * way + floater.shift, -RISE * way - floater.lift};
        at.x = std::max(left + size.x / 2, std::min(at.x, right - size.x / 2));
        placed.push_back(
            {&floater, {at.x - size.x / 2, at.y - size.y / 2, size.x, size.y}, scale, floater.space * scale});
    }
    // From the lowest up, each text keeps clear of those under it, whichever figure they are over: the newest
    // over a figure rises freely, and a figure's numbers that climb into its neighbour's push those up rather
    // than cover them.
    std::ranges::stable_sort(placed, std::greater{}, [](const Placed& text) { return text.box.bottom(); });
    for (auto text = placed.begin(); text != placed.end(); ++text) {
        const Point natural = text->box.topLeft();
        keepClear(*text, {placed.begin(), text}, left, right);
        text->floater->lift += natural.y - text->box.y;
        text->floater->shift += text->box.x - natural.x;
        place(*text, top);
    }
    std::erase_if(_floaters, [](const Floater& floater) {
        if (floater.age < LIFETIME)
            return false;
        floater.view->removeFromParent(true);
        return true;
    });
}

void BattleTextAnimationController::keepClear(Placed& text, std::span<const Placed> under, double left,
                                              double right) {
    bool steppedAside = false;
    for (auto below = under.begin(); below != under.end();) {
        const bool neighbours = text.floater->over != below->floater->over;
        // Texts over two figures keep a space across between them, so that two numbers never read as one.
        const Point overlap =
            overlapOf(text.box, below->box) + Point{neighbours ? std::max(text.space, below->space) : 0, 0};
        if (overlap.x <= TOUCH || overlap.y <= TOUCH) {
            ++below;
            continue;
        }
        // Less across than upwards, as the wide numbers over two figures of a row meet at their ends: a step
        // aside, once, and never off the screen, else a stack. Over one figure they only stack: two short
        // numbers side by side would read as one.
        const double aside =
            text.box.x + (text.box.center().x < below->box.center().x ? -overlap.x : overlap.x);
        if (neighbours && !steppedAside && overlap.x < overlap.y && aside >= left &&
            aside + text.box.width <= right) {
            text.box.x = aside;
            steppedAside = true;
        } else {
            text.box.y = below->box.y - text.box.height;
        }
        // The move may have brought it onto one that it cleared before.
        below = under.begin();
    }
}

void BattleTextAnimationController::place(const Placed& text, double top) {
    Floater& floater = *text.floater;
    const Point at = text.box.center();
    // One pushed too high by the texts under it fades, as one pushed up against the top does, rather than
    // pile up there.
    if (floater.start.y - text.box.y > HIGHEST || at.y < top + floater.size.y)
        floater.age = std::max(floater.age, LIFETIME - FADE_TIME / 2);
    floater.view->setPosition(at.x, std::max(at.y, top + floater.size.y));
    floater.view->setScale(text.scale);
    floater.view->setAlpha((LIFETIME - floater.age) / FADE_TIME);
}

void BattleTextAnimationController::dispose() {
    _floaters.clear();
    container->removeChildren(true);
}

} // namespace velmora
