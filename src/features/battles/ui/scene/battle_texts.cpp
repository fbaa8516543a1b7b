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

namespace velmora {
namespace {

constexpr double LIFETIME = 1.35;
constexpr double POP_TIME = 0.22;
constexpr double FADE_TIME = 0.35;
constexpr double RISE = 46;
/// How far above its start a text may be pushed by the newer ones under it.
constexpr double HIGHEST = 125;
/// Between two texts of a stack.
constexpr double GAP = 2;
constexpr int FONT_SIZE = 25;
/// The design's height of the clock and the boss's bar along the top of the screen.
constexpr double TOP_CLEARANCE = 64;

} // namespace

void BattleTextAnimationController::show(const HeroView& over, std::string text, Color color, double size) {
    const BitmapTextFormat format{.font = AssetStorage::rsx().battle_interface()->fonts->forText(text),
                                  .size = FONT_SIZE * size,
                                  .color = color};
    BitmapText* view = container->add<BitmapText>(format, std::move(text));
    view->alignPivot();
    const Point atRest = view->textSize();
    view->setScale(0);

    // A tall figure, such as a raid's boss, has its head near the top of the screen: its texts start low
    // enough to rise below the clock and the boss's bar.
    const double headroom = -HeroView::hpTextSpawnPosition.y * over.position.scale;
    const Point start{over.position.x + randomBetween(-8, 8),
                      std::max(over.position.y - headroom, ceiling() + RISE + atRest.y)};
    _floaters.push_back({view, start, -over.direction() * randomBetween(8, 24), atRest});
}

double BattleTextAnimationController::ceiling() const {
    const ScreenArea& area = screenData().appArea();
    const double clearance = _bannerLeft > 0 ? IBattleHud::ULT_TITLE_BOTTOM : TOP_CLEARANCE;
    return container->globalToLocal({0, area.dy + clearance * area.scale}).y;
}

void BattleTextAnimationController::keepBelowBanner() {
    _bannerLeft = IBattleHud::ULT_TITLE_SECONDS;
}

void BattleTextAnimationController::advanceTime(double seconds, double realSeconds) {
    _bannerLeft -= realSeconds;
    // Measured each frame, since the camera moves and zooms under the texts.
    const double top = ceiling();
    std::vector<Placed> placed;
    placed.reserve(_floaters.size());
    // Newest first, so that of texts shown together over a figure the newest stands lowest.
    for (Floater& floater : std::views::reverse(_floaters)) {
        floater.age += seconds;
        // A text pops up larger than it rests, and is kept apart at the size it is drawn at now.
        const double scale = 1 + 0.5 * std::max(0.0, 1 - floater.age / POP_TIME);
        const Point size = floater.size * scale + Point{GAP, GAP};
        const double way = floater.age / LIFETIME;
        const Point at = floater.start + Point{floater.drift * way, -RISE * way - floater.lift};
        placed.push_back({&floater, {at.x - size.x / 2, at.y - size.y / 2, size.x, size.y}, scale});
    }
    // From the lowest up, each text keeps above those under it that it would touch, whichever figure they
    // are over: the newest over a figure rises freely, and a figure's numbers that climb into its neighbour's
    // push those up, rather than cover them.
    std::ranges::stable_sort(placed, std::greater{}, [](const Placed& text) { return text.box.bottom(); });
    for (auto text = placed.begin(); text != placed.end(); ++text) {
        const double natural = text->box.y;
        for (bool moved = true; moved;) {
            moved = false;
            for (auto below = placed.begin(); below != text; ++below)
                if (const double above = below->box.y - text->box.height;
                    above < text->box.y && below->box.intersects(text->box)) {
                    text->box.y = above;
                    moved = true;
                }
        }
        text->floater->lift += natural - text->box.y;
        place(*text, top);
    }
    std::erase_if(_floaters, [](const Floater& floater) {
        if (floater.age < LIFETIME)
            return false;
        floater.view->removeFromParent(true);
        return true;
    });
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
