#pragma once

#include "features/home/ui/destinations.h"
#include "features/home/ui/town_buttons.h"

namespace velmora {

/// A landscape with buildings and drifting clouds, which covers the screen in any shape.
class TownClip : public GuiClipNestedContainer {
public:
    Children<GuiAnimation> cloud{this, "cloud"};
    void setNode(const Node& node) override;

    /// Sends each building to its destination.
    virtual void connect(DestinationButtons& buttons) = 0;
    /// Puts the clouds where they are after that many seconds.
    void setTime(double seconds);

protected:
    /// Over all buildings, for their names and padlocks.
    Ref<Sprite> _labels = make<Sprite>();

private:
    void coverScreen();

    std::vector<double> _cloudStart;
};

/// A row of round buttons in a bottom corner of the UI area.
class CornerMenu : public Sprite {
public:
    enum class Side { Left, Right };

    /// The first destination is nearest the corner. Each has its clip "menu_button_<name>" in the popup
    /// theme.
    CornerMenu(Side side, DestinationButtons& buttons, std::vector<Destination> destinations);

private:
    void place();

    Side _side;
};

/// Those of the destinations that exist, for a menu that shows no locked buttons.
std::vector<Destination> existing(std::vector<Destination> destinations);

} // namespace velmora
