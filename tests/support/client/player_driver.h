#pragma once

#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_manager.h"
#include "support/client/client_fixture.h"
#include "support/display/stage_fixture.h"

namespace velmora {
class RewardData;
}

namespace velmora::test {

/// Plays the running client as a player does, by the names that elements have in their clips.
///
/// A path is one name, or several with slashes between: "slot$2/button_buy". Any depth may lie between them,
/// and "row#1" is the second element of that name. Only what is shown is found, in the top window first.
/// Whatever cannot be found or reached throws, saying why.
class PlayerDriver : public TestClient, public StageDriver {
public:
    using StageDriver::tap;
    using TestClient::wait;

    /// Null when nothing of that name is shown.
    static DisplayObject* find(std::string_view path);
    static bool isShown(std::string_view path) { return find(path) != nullptr; }
    static DisplayObject& element(std::string_view path);
    /// The clip class behind an element, or the element itself: `bound<ClipButton>("button_ok").isEnabled()`.
    template <class T>
    static T& bound(std::string_view path) {
        DisplayObject& object = element(path);
        T* companion = as<T>(object.companion());
        return companion ? *companion : dynamic_cast<T&>(object);
    }
    /// What a label, or the first label inside an element, reads without its markup.
    static std::string text(std::string_view path);
    /// What every label of the top window reads, or of the stage when no window is open.
    static std::vector<std::string> texts();
    static bool showsText(std::string_view part);
    /// Whether a picture of the texture is on the stage, as a window's backdrop is.
    static bool showsTexture(const Texture* texture);
    /// Expects the element to reach from the screen's left edge to its right, to a unit.
    static void expectAcrossTheScreen(std::string_view path);

    /// The window that the player sees; null when there is none, or it is not a `T`.
    template <class T = PopupBase>
    static T* topWindow() {
        return as<T>(GamePopupManager::instance().topMostPopup());
    }
    /// Its name in the statistics; empty when no window is open.
    static std::string topWindowName();

    // These wait for their element to come within reach, and afterwards for the client to come to rest.
    // `tap(&element(path))` does neither.

    void tap(std::string_view path);
    void tapText(std::string_view wholeText);
    void type(std::string_view path, const std::string& typed);
    void pressBack();
    /// Taps the overlay in a corner of the screen.
    void tapBesideWindow();
    /// Taps a button of the town's side bar ("offer_<id>", "bundle_<id>"), from behind its more button if
    /// need be.
    void tapOnSideBar(const std::string& button);
    /// Buys with the button a moment before a sale ends: the request `call` is lost on its way and goes again
    /// once the phone has slept a minute, past the sale's end.
    void buyAsTheSaleEnds(const std::string& call, std::string_view button);
    /// Buys with the button a moment before a sale ends, and the phone sleeps at once for a minute, past the
    /// end, before the purchase has left.
    void buyAsThePhoneSleepsPastTheSaleEnd(std::string_view button);
    /// Taps the element twice with no frame between, as a game that stutters lets two taps land before the
    /// first request has left; then lets the client come to rest.
    void tapTwiceInOneFrame(std::string_view path);
    /// Taps the element and presses the back key with no frame between, as a player closes its window before
    /// the request that the tap sent has left and locked the screen; then lets the client come to rest.
    void tapAndCloseInOneFrame(std::string_view path);

    /// Lets time pass until no request is on its way and the top window is loaded and laid out.
    void rest();
    /// In pixels.
    void resizeScreen(int width, int height);
    /// Lets the reward's icons fly and land, then expects no counter of its items to hold anything back.
    void expectCountersFreeOnceLanded(const RewardData& reward);

private:
    void tapWhenReachable(std::string_view description, const std::function<DisplayObject*()>& lookUp);
};

class GameTest : public testing::Test, public PlayerDriver, public Object {};

/// What the player reads of a purchase that the server charged at another price than the one he clicked.
std::string priceChangedNotice(std::string_view charged, std::string_view clicked);
/// What the player reads of a purchase at a sale's price that the sale's end overtook before it was sent.
inline constexpr std::string_view SALE_ENDED_UNSENT =
    "The offer ended before your purchase reached it. Nothing was bought.";

/// The object and everything inside it that is shown, parents first.
std::vector<DisplayObject*> shownObjects(DisplayObject& root);
/// The first part of a text that a player should never read, or nothing: a translation key ("UI_…",
/// "ARENA_LEAGUE_…"), a placeholder that nothing filled ("%param1%", "%duration%", "{color}", "{0}", "%s"),
/// or a plural mark.
std::string unfilledPartOf(const std::string& words);
/// The names on the way to an object, for messages.
std::string pathOf(const DisplayObject& object);
/// Expects each part where it stood before, to a unit, and with `sizes` of the size it had: a window that
/// follows a resize puts its parts as it does when it opens on the resized screen.
void expectSamePlaces(const std::vector<Rect>& now, const std::vector<Rect>& before, bool sizes = false);

} // namespace velmora::test
