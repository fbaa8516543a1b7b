#include "features/home/ui/town.h"

#include "game/assets/popup_theme.h"
#include "game/ui/screen_data.h"

#include <cmath>

namespace velmora {

namespace {

// A town is drawn this far beyond the design size, which is enough for 4:3 and for 21:9; its sky goes on
// higher, for taller screens.
constexpr double EXTRA_SIDE = 190;
constexpr double EXTRA_TOP = 150;
constexpr double EXTRA_BOTTOM = 70;

constexpr double CLOUD_MARGIN = EXTRA_SIDE + 140;
constexpr double MENU_MARGIN = 12;

} // namespace

void TownClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    for (const Ref<GuiAnimation>& each : cloud)
        _cloudStart.push_back(each->graphics()->x());
    _labels->setTouchable(false);
    container()->addChild(_labels);
    coverScreen();
    screenData().resize.add(this, &TownClip::coverScreen);
}

void TownClip::setTime(double seconds) {
    for (size_t i = 0; i < cloud.size(); ++i) {
        DisplayObject& view = *cloud[i]->graphics();
        // The larger ones are nearer, so they pass sooner.
        double travelled = _cloudStart[i] + CLOUD_MARGIN + seconds * 9 * view.scale();
        view.setX(std::fmod(travelled, ScreenData::baseWidth + 2 * CLOUD_MARGIN) - CLOUD_MARGIN);
    }
}

void TownClip::coverScreen() {
    const ScreenArea& area = screenData().appArea();
    // A screen taller than the town would crop its sides, and the buildings there with them: it keeps the
    // town's width, and the town stands on the bottom edge with the sky going on above it.
    const double fillHeight = std::min(area.height / (ScreenData::baseHeight + EXTRA_TOP + EXTRA_BOTTOM),
                                       1.0 * area.width / ScreenData::baseWidth);
    double scale = std::max({1.0, area.width / (ScreenData::baseWidth + 2 * EXTRA_SIDE), fillHeight});
    double spareHeight = area.height - ScreenData::baseHeight * scale;
    graphics()->setScale(scale);
    graphics()->setPosition(
        (area.width - ScreenData::baseWidth * scale) / 2,
        std::max(spareHeight * EXTRA_TOP / (EXTRA_TOP + EXTRA_BOTTOM), spareHeight - EXTRA_BOTTOM * scale));
}

CornerMenu::CornerMenu(Side side, DestinationButtons& buttons, std::vector<Destination> destinations)
    : _side(side) {
    Sprite* labels = add<Sprite>();
    labels->setTouchable(false);
    double used = 0;
    for (Destination& destination : destinations) {
        auto button = popupTheme().create<HomeScreenGuiClipButton>("menu_button_" + destination.name);
        DisplayObject& view = *button->graphics();
        Rect box = button->icon->graphics()->bounds();
        view.setName("btn_" + destination.name);
        view.setPosition(side == Side::Left ? used : -used - box.width, -box.height);
        used += box.width;
        addChildAt(&view, 0);
        buttons.add(*button, std::move(destination), *labels);
    }
    place();
    screenData().resize.add(this, &CornerMenu::place);
}

void CornerMenu::place() {
    const UiScreenArea& area = screenData().uiArea();
    setPosition(area.left + (_side == Side::Left ? MENU_MARGIN : area.width - MENU_MARGIN),
                area.top + area.height - 4);
}

std::vector<Destination> existing(std::vector<Destination> destinations) {
    std::erase_if(destinations, [](const Destination& each) { return !each.route.exists; });
    return destinations;
}

} // namespace velmora
