#pragma once

#include "base/signal.h"

namespace velmora {

class Player;

/// Whether one button of the home screen shows its red dot.
class RedMarkerState {
public:
    Signal<> signal_update;

    bool value() const { return _value; }
    void setValue(bool value);

private:
    bool _value = false;
};

/// Works out from the player model what wants the player's attention, and keeps that current.
class RedMarkerGlobalMediator : public Object {
public:
    static constexpr const char* OFFER_LAST_TIME_REVIEW = "offerLastTimeReview";
    static constexpr int64_t OFFER_REVIEW_DELAY_RESET = 86400000;

    RedMarkerState mail;
    RedMarkerState quest;
    RedMarkerState dailyQuest;
    RedMarkerState chest;
    RedMarkerState hero;
    RedMarkerState titan;
    RedMarkerState summnonKeys;
    // Buttons bind to these, and no rule lights them.
    RedMarkerState inventory;
    RedMarkerState friends;
    RedMarkerState skinCoinsDailyReward;

    RedMarkerGlobalMediator();

    static RedMarkerGlobalMediator& instance();

    /// The offer wall has said whether it has something to show, which then lights `mail`.
    void checkOfferAction(bool isAvailable);
    /// The player has seen the offer wall's action, which then rests for a day.
    void setOfferReviewed();

private:
    void construct() override;
    void onPlayerInit();
    /// Runs the rule now and whenever one of the signals fires.
    template <class... Signals>
    void follow(void (RedMarkerGlobalMediator::*rule)(), const Signals&... signals) {
        (signals.add(this, rule), ...);
        (this->*rule)();
    }

    void updateQuests();
    void updateHero();
    void updateTitan();
    void updateChest();
    void updateMail();
    void updateSummonKeys();

    Player& _player;
    bool _hasOfferAction = false;
};

} // namespace velmora
