/*
 * Shows queued fireworks launches over the town, one banner after another. The queue lives in
 * NewYearData; showNext takes from it when a launch arrives, at each tick of the one-second timer
 * and when a banner has gone. A set _banner means that one is on screen, and holds the next one
 * back.
 */
#include "features/new_year/ui/fireworks_banner.h"

#include "base/game_timer.h"
#include "base/translate.h"
#include "display/tween.h"
#include "features/home/ui/home_screen.h"
#include "features/new_year/model/new_year_data.h"
#include "game/assets/popup_theme.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game.h"
#include "game/ui/screen_data.h"
#include "game/ui/screens/screen_manager.h"
#include "game/ui/text/clip_label.h"

namespace velmora {

namespace {

constexpr double FADE_SECONDS = 0.4;
constexpr double TOP = 96;

class NYFireworksBannerClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_text{this, "tf_text"};
};

} // namespace

// A hidden name or clan comes as an empty string, so the two checks choose among four phrases.
std::string NYFireworksBannerController::bannerText(const NYFireworksLaunchPersonVO& launch) {
    const std::string name = launch.name();
    const std::string clan = launch.clanTitle();
    if (!name.empty() && !clan.empty())
        return Translate::translateArgs("UI_NY_FIREWORKS_BANNER_NAME_CLAN", name, clan);
    if (!name.empty())
        return Translate::translateArgs("UI_NY_FIREWORKS_BANNER_NAME", name);
    if (!clan.empty())
        return Translate::translateArgs("UI_NY_FIREWORKS_BANNER_CLAN", clan);
    return Translate::translate("UI_NY_FIREWORKS_BANNER_ANONYMOUS");
}

void NYFireworksBannerController::init() {
    GameModel::player().ny->signal_fireworks_lanched.add(this, &NYFireworksBannerController::showNext);
    // A launch that came while a window was open waits for the town.
    GameTimer::instance().oneSecTimer.add(this, &NYFireworksBannerController::showNext);
}

// The town and the banner are checked before the queue is touched, because getNextFirework removes
// what it returns; a launch that cannot be shown yet stays queued.
void NYFireworksBannerController::showNext() {
    Game* game = Game::current();
    auto* town = game && game->screen ? dynamic_cast<HomeScreen*>(game->screen->currentScreen()) : nullptr;
    // The town is there once its cover has gone.
    if (_banner || !town || !town->scene())
        return;
    NewYearData& ny = *GameModel::player().ny;
    const std::optional<NYFireworksLaunchPersonVO> launch = ny.getNextFirework();
    // Out of the season there is nothing to celebrate.
    if (!launch || !ny.offer())
        return;
    auto banner = popupTheme().create<NYFireworksBannerClip>("ny_fireworks_banner");
    banner->tf_text->setText(bannerText(*launch));
    DisplayObject* view = banner->graphics();
    view->setName("ny_fireworks_banner");
    // Taps go through the banner to the town below.
    view->setTouchable(false);
    const ScreenArea& area = screenData().appArea();
    view->setPosition(area.dx + (area.width - view->width()) / 2, area.dy + TOP);
    view->setAlpha(0);
    // On the town itself, under whatever window opens over it.
    town->addChild(view);
    _banner = banner;
    tween(view, FADE_SECONDS)->fadeTo(1);
    // Starts to fade at 4 - 0.4 = 3.6 seconds and ends at 4, so SHOW_SECONDS includes both fades.
    tween(view, FADE_SECONDS)->delay(SHOW_SECONDS - FADE_SECONDS)->fadeTo(0)->onComplete(this, [this] {
        hide();
    });
}

void NYFireworksBannerController::hide() {
    if (_banner) {
        _banner->graphics()->removeFromParent();
        _banner->dispose();
    }
    // Cleared before showNext, which returns at once while _banner is set.
    _banner = nullptr;
    showNext();
}

} // namespace velmora
