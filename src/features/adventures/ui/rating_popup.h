#pragma once

#include "features/adventures/ui/adventure_keys.h"
#include "features/adventures/ui/adventure_window.h"

namespace velmora {

class AdventureRatingClip;
class AdventureRatingMeterComponent;
class RatingSmallTabContent;

/// The adventure's rating: the top, the player's best place, and the meter of prizes by place, which are
/// taken one at a time.
class AdventureRatingPopup : public AdventureWindow, public IEscClosable {
public:
    explicit AdventureRatingPopup(Ref<AdventureModel> model);
    ~AdventureRatingPopup() override;

    /// Takes the `AdventureModel`.
    static NavigateExecutor getExecutor();

    void dispose() override;

protected:
    void onAssetLoaded() override;
    void onDeactivate() override;

private:
    void onRules();

    Ref<AdventureRatingClip> _clip;
    Ref<RatingSmallTabContent> _list;
    Ref<AdventureRatingMeterComponent> _meter;
};

/// Where the meter's bar reaches for these prize places, smallest first, and the best place: from 0, empty,
/// to 1, full. No place, or no prizes, leaves it empty.
double ratingMeterFill(const std::vector<int>& places, int bestPlace);

} // namespace velmora
