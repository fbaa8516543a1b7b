#pragma once

#include "display/sprite.h"
#include "game/server/stash_params.h"

namespace velmora {

class RateUsSideButtonClip;

/// The town's entry of the side-bar flows, shown while the rate-us model asks for it. A press asks for the
/// prompt as a trigger does, under the name "sidebar".
class RateUsSideButton : public Sprite {
public:
    explicit RateUsSideButton(const PopupStashEventParams& source);

    void dispose() override;

private:
    void update();
    void place();
    void press();

    PopupStashEventParams _source;
    Ref<RateUsSideButtonClip> _button;
};

} // namespace velmora
