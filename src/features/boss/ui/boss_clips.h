#pragma once

#include "game/ui/tiles/hero_portrait.h"

namespace velmora {

class BossDescription;

/// A boss's picture with its level on a plate.
class BossMapScreenBossClipBase : public GuiClipNestedContainer {
public:
    BossMapScreenBossClipBase();

    Child<HeroPortraitBase> portrait{this, "portrait"};
    Child<ClipLabel> tf_level{this, "tf_level"};

    void setData(const BossDescription& boss, const std::string& levelText);
};

} // namespace velmora
