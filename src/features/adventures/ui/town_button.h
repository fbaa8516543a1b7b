#pragma once

#include "display/sprite.h"
#include "game/server/stash_params.h"

namespace velmora {

class AdventureModel;
class AdventureTownButtonClip;

/// The town's way into a running adventure, in the column at the left edge. It shows while an adventure is
/// active and the player meets its requirements, and opens the window that its data names.
class AdventureTownButton : public Sprite {
public:
    explicit AdventureTownButton(const PopupStashEventParams& source);

    void dispose() override;

private:
    void rebuild();
    void place();
    void open();
    void updateTime();
    AdventureModel* shownModel() const;

    PopupStashEventParams _source;
    Ref<AdventureTownButtonClip> _button;
    WeakRef<AdventureModel> _model;
};

} // namespace velmora
