#pragma once

#include "base/object.h"
#include "game/data/reward.h"

namespace velmora {

class RateUsFeedbackPopupClip;

Ref<RateUsFeedbackPopupClip> create_dialog_rateus_feedback();

/// Turns the rate-us model's requests into windows: start, stars, then the store's page or the feedback
/// window; and the gift window for every reward.
class RateUsPopupController : public Object {
public:
    /// Where the store's page is on a desktop, unless the configuration's service "rateUsUrl" names another.
    static constexpr const char* DEFAULT_STORE_PAGE = "https://velmora.example.org/rate";

    RateUsPopupController();

private:
    void startRateUsChain(const std::string& text);
    void onStartConfirmed();
    void onStartRejected();
    void onStarsConfirmed(int index);
    void openFeedback(bool completes);
    void onFeedback(const std::string& text, bool completes);
    void endChain();
    void onReward(const RewardData& reward);

    /// From 0 for one star; kept from one chain to the next.
    int _starIndex = 0;
};

} // namespace velmora
