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

#include <map>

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
    const double height = view->textSize().y;
    view->setScale(0);

    // A tall figure, such as a raid's boss, has its head near the top of the screen: its texts start low
    // enough to rise below the clock and the boss's bar.
    const double headroom = -HeroView::hpTextSpawnPosition.y * over.position.scale;
    const Point start{over.position.x + randomBetween(-8, 8),
                      std::max(over.position.y - headroom, ceiling() + RISE + height)};
    _floaters.push_back({view, &over, start, -over.direction() * randomBetween(8, 24), height});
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
    // The newest text over a figure rises freely; each older one keeps above the one after it, at the size
    // that one is drawn at now, as a text pops up larger than it rests.
    std::map<const HeroView*, double> roofs;
    for (auto floater = _floaters.rbegin(); floater != _floaters.rend(); ++floater) {
        floater->age += seconds;
        const double way = floater->age / LIFETIME;
        const double scale = 1 + 0.5 * std::max(0.0, 1 - floater->age / POP_TIME);
        const double half = floater->height * scale / 2 + GAP / 2;
        Point at = floater->start + Point{floater->drift * way, -RISE * way - floater->lift};
        if (const auto roof = roofs.find(floater->owner); roof != roofs.end() && at.y + half > roof->second) {
            floater->lift += at.y + half - roof->second;
            at.y = roof->second - half;
        }
        roofs[floater->owner] = at.y - half;
        // One pushed too high by the texts under it fades, as one pushed up against the top does, rather
        // than pile up there.
        if (floater->start.y - at.y + half > HIGHEST || at.y < top + floater->height)
            floater->age = std::max(floater->age, LIFETIME - FADE_TIME / 2);
        floater->view->setPosition(at.x, std::max(at.y, top + floater->height));
        floater->view->setScale(scale);
        floater->view->setAlpha((LIFETIME - floater->age) / FADE_TIME);
    }
    std::erase_if(_floaters, [](const Floater& floater) {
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
