/*
 * Shows the news feed in a web view and gives its page functions for data, settings, events and
 * links. The way in has two gates: navigate checks the team level and whether the mechanic is
 * enabled, and the executor checks that the feed is available and its template supported before it
 * opens the window. The page's functions read and write the shared news model, so this class adds
 * no state of its own.
 */
#include "features/news_feed/ui/news_feed_popup.h"

#include "base/scheduler.h"
#include "base/translate.h"
#include "features/news_feed/model/news_feed.h"
#include "game/core/error_reports.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup_list.h"

namespace velmora {
namespace {

// The page decides how many arguments it passes; a missing one reads as an empty text.
std::string argument(const std::vector<Json>& arguments, size_t index) {
    return index < arguments.size() ? arguments[index].asString() : std::string();
}

/// The page is not ours: it may name a window that does not exist, or one that needs more than its key, such
/// as a hero's. Either is refused with a report, and the game goes on.
void followLink(const std::string& key, const PopupStashEventParams& source) {
    if (!view().navigator->hasExecutor(key))
        return reportError("NewsFeedPopup:: no window", {}, key);
    view().navigator->navigateFromData(key, source);
}

} // namespace

NewsFeedPopup::NewsFeedPopup() : WebViewPopup(core().newsFeed->templateUrl()) {}

void NewsFeedPopup::showOffMessage() {
    PopupList::instance().message(Translate::translate("NEWSFEED_OFF_DESC"),
                                  Translate::translate("NEWSFEED_OFF_TITLE"),
                                  Translate::translate("NEWSFEED_OFF_BACK"));
}

void NewsFeedPopup::navigate(const PopupStashEventParams& source) {
    using M = MechanicStorage;
    if (!gameNavigator().mechanicHelper.checkTeamLevel(M::NEWS_FEED))
        return;
    if (GameNavigator::isMechanicEnabled(M::NEWS_FEED))
        PopupList::instance().dialog_news_feed(source);
    else
        showOffMessage();
}

NavigateExecutor NewsFeedPopup::getExecutor() {
    return [](const Navigation& request) {
        if (!core().newsFeed->available())
            showOffMessage();
        else if (!refuseUnsupported(core().newsFeed->templateUrl()))
            openPopup<NewsFeedPopup>(request.source);
    };
}

void NewsFeedPopup::addCallbacks() {
    WebViewPopup::addCallbacks();
    addCallback("navigateTo", [this](const std::vector<Json>& arguments) {
        const std::string key = argument(arguments, 0);
        // The key and the source are copied before the popup closes. The posted step captures
        // these copies and not the popup, so it does not depend on the popup still existing.
        const PopupStashEventParams source = stashParams();
        close();
        Scheduler::instance().post({nullptr, [key, source] { followLink(key, source); }});
        return Json();
    });
    // This is more than a read: getState marks the current posts as seen, saves that, and uses up
    // the first-show flag.
    addCallback("getSystemSettings", [](const std::vector<Json>&) { return core().newsFeed->getState(); });
    addCallback("loadSettings", [](const std::vector<Json>&) { return core().newsFeed->getSettings(); });
    addCallback("saveSettings", [](const std::vector<Json>& arguments) {
        // A call without arguments clears the stored settings, since null replaces them.
        core().newsFeed->saveSettings(arguments.empty() ? Json(nullptr) : arguments.front());
        return Json();
    });
    addCallback("logEvent", [this](const std::vector<Json>& arguments) {
        // The first argument names the event; the second is optional data that goes along with it.
        Stash::click(argument(arguments, 0), stashParams(), arguments.size() > 1 ? arguments[1] : Json());
        return Json();
    });
}

} // namespace velmora
