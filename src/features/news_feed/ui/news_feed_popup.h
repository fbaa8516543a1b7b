#pragma once

#include "features/web/ui/web_view_popup.h"

namespace velmora {

/// The news posts in a page of the web view; the page reads its data and keeps its settings through the
/// functions added here.
class NewsFeedPopup : public WebViewPopup {
public:
    static constexpr const char* WINDOW_NAME = "newsFeed";

    NewsFeedPopup();

    /// The window, or the message that the news feed is off when the rules do not offer it.
    static NavigateExecutor getExecutor();
    static void showOffMessage();
    /// The way from the town: past the mode's team level, the feed, or the message while it is switched off.
    static void navigate(const PopupStashEventParams& source);

protected:
    std::optional<std::string> getWindowName() const override { return WINDOW_NAME; }
    void addCallbacks() override;
};

} // namespace velmora
