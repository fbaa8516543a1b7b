#pragma once

#include "support/client/player_driver.h"

#include <set>
#include <utility>

namespace velmora::test {

/// Shows one window to the veteran, looks it over, takes its picture and closes it. It fails on content that
/// the code misses, a logged error, a label that shows a key or an unfilled placeholder, a text that does not
/// fit or runs past its backdrop, a button off the screen, a close button under a resource panel, a row of
/// rewards that cuts its tiles, a list that cuts its rows across or is a few pixels short of them, a picture
/// at another shape than its own, or a leak.
class Gallery : public GameTest {
protected:
    enum class Shape { Wide, Tall };
    /// When the client starts: before `show`, or at its first `arrange`, on a veteran registered as it
    /// arranges him, so that the client starts once and not twice.
    enum class Start { BeforeShow, AtArrange };

    /// Opens the window, as a rule in one line. With no window open, the whole screen is the exhibit.
    virtual void show() = 0;
    void exhibit(const std::string& name, Shape shape, Start start = Start::BeforeShow);

    /// Changes the player in the sandbox, and starts the client again; or, before the client has started,
    /// starts it on the player so changed.
    void arrange(const sandbox::Registry::Hook& change) override;
    /// Labels of that name may be cut short, as a player's long name is.
    void allowTruncation(std::string labelName) { _mayBeCut.insert(std::move(labelName)); }

    /// How long animations get to play before the picture.
    int64_t showTimeMs = 1000;
    /// Off for an exhibit that is the wait itself.
    bool waitsForLoading = true;

private:
    void prepareClient();
    /// The screen of the exhibit's shape, in window pixels.
    std::pair<int, int> screenSize() const;
    /// VELMORA_PHONE=1 draws the 16:9 exhibits at 19.5:9 (2340 x 1080) instead, for a look at today's phones.
    /// A third shape in every run would cost half as much time again.
    bool onPhone() const;
    /// A client that started again behind the gallery's back draws at the size it starts at.
    void checkScreenSize();
    void checkLabels(DisplayObject& root) const;
    void checkButtons(DisplayObject& root) const;
    void checkRewardRows(DisplayObject& root) const;
    void checkListWidths(DisplayObject& root) const;
    void checkNearlyFittingLists(DisplayObject& root) const;
    void checkClosing(PopupBase& window);

    Shape _shape = Shape::Wide;
    bool _awaitsArrange = false;
    std::set<std::string> _mayBeCut;
};

/// For `arrange`: every player, character and clan of the server named at the longest that the rules allow,
/// in capitals, for the windows that list other players or clans.
void longestNames(sandbox::Call& call);

} // namespace velmora::test

/// Enters a window, at 16:9 and at 4:3. Its pictures are build/screens/<feature>_<window>[_4x3].png.
///
///     GALLERY(shops, soul_shop) { gameNavigator().navigateToShop(std::string(ShopType::SOUL_SHOP)); }
#define GALLERY(feature, window) GALLERY_OF(::velmora::test::Gallery, feature, window, BeforeShow)

/// The same, for a window shown to a veteran whom `show` first arranges: the client starts only then, so
/// neither the change nor what comes before it may read the client, only the sandbox and the device.
///
///     ARRANGED_GALLERY(billing, vip_level_up_to_1) {
///         arrange([](sandbox::Call& call) { call.player.set("vipPoints", 10); });
///         make<VipLevelUpPopupMediator>(GameModel::player(), 1)->open();
///     }
#define ARRANGED_GALLERY(feature, window) GALLERY_OF(::velmora::test::Gallery, feature, window, AtArrange)

/// An exhibit of a fixture of the feature's own, which derives from `Gallery`; `start` is a `Gallery::Start`.
#define GALLERY_OF(fixture, feature, window, start)                                                          \
    class feature##_##window : public fixture {                                                              \
        void show() override;                                                                                \
    };                                                                                                       \
    TEST_F(feature##_##window, Wide) {                                                                       \
        exhibit(#feature "_" #window, Shape::Wide, Start::start);                                            \
    }                                                                                                        \
    TEST_F(feature##_##window, Tall) {                                                                       \
        exhibit(#feature "_" #window "_4x3", Shape::Tall, Start::start);                                     \
    }                                                                                                        \
    void feature##_##window::show()
