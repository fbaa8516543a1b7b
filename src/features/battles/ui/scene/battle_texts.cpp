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

namespace velmora {
namespace {

constexpr double LIFETIME = 1.35;
constexpr double POP_TIME = 0.22;
constexpr double FADE_TIME = 0.35;
constexpr double RISE = 46;
constexpr double HIGHEST = 95;
constexpr int FONT_SIZE = 25;
/// The design's height of the clock and the boss's bar along the top of the screen.
constexpr double TOP_CLEARANCE = 64;

} // namespace

void BattleTextAnimationController::show(const HeroView& over, std::string text, Color color, double size) {
    const double lineHeight = FONT_SIZE * size * 0.9;
    double taken = lineHeight / 2;
    for (auto older = _floaters.rbegin(); older != _floaters.rend(); ++older) {
        if (older->owner != &over)
            continue;
        const double risen = RISE * older->age / LIFETIME;
        older->lift = std::max(older->lift, taken + older->height / 2 - risen);
        taken = risen + older->lift + older->height / 2;
        if (taken > HIGHEST)
            older->age = std::max(older->age, LIFETIME - FADE_TIME / 2);
    }
    const BitmapTextFormat format{.font = AssetStorage::rsx().battle_interface()->fonts->forText(text),
                                  .size = FONT_SIZE * size,
                                  .color = color};
    BitmapText* view = container->add<BitmapText>(format, std::move(text));
    view->alignPivot();
    view->setScale(0);

    // A tall figure, such as a raid's boss, has its head near the top of the screen: its texts start low
    // enough to rise below the clock and the boss's bar.
    const double height = -HeroView::hpTextSpawnPosition.y * over.position.scale;
    const Point start{over.position.x + randomBetween(-8, 8),
                      std::max(over.position.y - height, ceiling() + RISE + lineHeight)};
    _floaters.push_back({view, &over, start, -over.direction() * randomBetween(8, 24), lineHeight});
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
    std::erase_if(_floaters, [&](Floater& floater) {
        floater.age += seconds;
        const double way = floater.age / LIFETIME;
        const Point at = floater.start + Point{floater.drift * way, -RISE * way - floater.lift};
        // One pushed up against the top fades there, as one pushed too high does, rather than pile up.
        if (at.y < top + floater.height)
            floater.age = std::max(floater.age, LIFETIME - FADE_TIME / 2);
        floater.view->setPosition(at.x, std::max(at.y, top + floater.height));
        floater.view->setScale(1 + 0.5 * std::max(0.0, 1 - floater.age / POP_TIME));
        floater.view->setAlpha((LIFETIME - floater.age) / FADE_TIME);
        if (floater.age < LIFETIME)
            return false;
        floater.view->removeFromParent(true);
        return true;
    });
}

void BattleTextAnimationController::dispose() {
    _floaters.clear();
    container->removeChildren(true);
}

} // namespace velmora
