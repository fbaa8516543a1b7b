#pragma once

#include "game/ui/view_services.h"

namespace velmora {

class GuiClipNestedContainer;
struct NYFireworksLaunchPersonVO;

/// Tells the town of fireworks that another player of the server has launched: a short banner at the top,
/// one launch at a time, naming the launcher as far as they let themselves be named.
class NYFireworksBannerController : public ViewController {
public:
    static constexpr double SHOW_SECONDS = 4;

    /// What the banner says of a launch.
    static std::string bannerText(const NYFireworksLaunchPersonVO& launch);

private:
    void init() override;
    /// Shows the next launch, while the player is in the town and no banner is up.
    void showNext();
    void hide();

    Ref<GuiClipNestedContainer> _banner;
};

} // namespace velmora
