#include "features/web/ui/web_view_popup.h"

#include "base/global.h"
#include "base/logger.h"
#include "base/strings.h"
#include "base/translate.h"
#include "display/stage.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_loader.h"
#include "game/ui/game_view.h"
#include "game/ui/images/spinner.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/screen_data.h"
#include "game/ui/shell/error_controller.h"
#include "game/ui/shell/lock_screen.h"
#include "platform/application.h"
#include "platform/device_services.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora {
namespace {

constexpr Logger logger("features.web::WebViewPopup");

std::string sourceOf(const Navigation& request) {
    if (const auto* text = request.dataAs<std::string>())
        return *text;
    if (const auto* json = request.dataAs<Json>())
        return json->asString();
    return {};
}

bool isAddress(const std::string& source) {
    return source.find('?') != std::string::npos;
}

/// Pages opened in the browser for want of a web view. The player hears of one once its launch is decided:
/// that it has opened there, or, from the game's general answer to a failed link, that it cannot open.
class BrowserNews : public Object {
public:
    BrowserNews() {
        Application::instance().signal_urlLaunched.add(this, [this](const std::string& url) {
            if (take(url))
                PopupList::instance().message(Translate::translate("UI_WEBVIEW_OPENED_OUTSIDE"));
        });
        Application::instance().signal_urlFailed.add(this, [this](const std::string& url) { take(url); });
    }

    void open(const std::string& url) {
        _awaited.push_back(url);
        if (!Application::instance().openUrl(url))
            take(url);
    }

private:
    bool take(const std::string& url) {
        const auto found = std::ranges::find(_awaited, url);
        if (found == _awaited.end())
            return false;
        _awaited.erase(found);
        return true;
    }

    std::vector<std::string> _awaited;
};

} // namespace

WebViewPopup::WebViewPopup(std::string source) : _source(std::move(source)) {}

bool WebViewPopup::refuseUnsupported(const std::string& source) {
    const WebViewService& views = *Platform::instance().webViews;
    // Until the engine has been tried, the window opens and asks once its spinner is in sight.
    if (!views.answersAtOnce() || views.isSupported())
        return false;
    const std::string lower = toLower(source);
    if (lower.starts_with("https://") || lower.starts_with("http://"))
        global<BrowserNews>().open(source);
    else
        PopupList::instance().message(Translate::translate("UI_WEBVIEW_UNSUPPORTED"));
    return true;
}

NavigateExecutor WebViewPopup::getExecutor() {
    return [](const Navigation& request) {
        const std::string source = sourceOf(request);
        if (!refuseUnsupported(source))
            openPopup<WebViewPopup>(request.source, source);
    };
}

void WebViewPopup::load() {
    const FullScreenPopupParams screen = takeFullScreen();
    onScreenResize();

    _spinner = SpinnerSprite::create();
    addChild(_spinner->graphics());
    _spinner->graphics()->setPosition(screen.baseWidth / 2.0, screen.baseHeight / 2.0);
    _spinner->play();

    Stage* shownOn = stage();
    if (Platform::instance().webViews->answersAtOnce() || !shownOn)
        return openPage(screen);
    // The first page starts the web engine, which holds the game for a moment: the spinner is drawn first.
    _waitingOn = shownOn;
    shownOn->signal_beforeRender.add(this, [this, screen] {
        if (++_framesBeforeEngine < 2)
            return;
        stopWaiting();
        // Asking starts the engine; the answer is then known.
        if (!Platform::instance().webViews->isSupported() && refuseUnsupported(_source))
            return onBackAction();
        openPage(screen);
    });
}

void WebViewPopup::stopWaiting() {
    if (Stage* stage = std::exchange(_waitingOn, nullptr))
        stage->signal_beforeRender.removeAll(this);
}

void WebViewPopup::openPage(const FullScreenPopupParams& screen) {
    const Ref<AssetFile> file = isAddress(_source)
                                    ? AssetFile::fromExternalUrl(_source)
                                    : Ref<AssetFile>(AssetStorage::instance().getAssetFile(_source));
    _file = dynamic_cast<RawDataFile*>(file.get());
    if (!_file) {
        // No page would ever come, and the spinner would turn until the player gave up.
        logger.error("No page file for ", _source);
        PopupList::instance().message(Translate::translate("UI_WEBVIEW_NO_PAGE"));
        close();
        return;
    }

    _bridge = make<WebViewBridge>(Platform::instance().webViews->create());
    placePage(screen);
    _bridge->signal_pageFinished.add(this, &WebViewPopup::pageFinishedHandler);
    _bridge->signal_backClicked.add(this, [this] { close(); });
    _bridge->signal_error.add(this, [](const std::string& error) { logger.warn("Page error: ", error); });
    addCallbacks();
    if ((_coveredOn = stage()))
        _coveredOn->signal_beforeRender.add(this, &WebViewPopup::followCovers);

    _file->addUsage(this);
    AssetStorage::instance().globalLoader->requestAssetWithCallback(*_file,
                                                                    {this, &WebViewPopup::onPageFile});
}

/// The page covers the base screen area, centred on the stage, and is laid out at the base screen's size in
/// page pixels, zoomed as the game's windows are.
void WebViewPopup::placePage(const FullScreenPopupParams& screen) {
    const ScreenData& data = screenData();
    const double width = screen.baseWidth / data.appScale(), height = screen.baseHeight / data.appScale();
    _bridge->setViewPort(std::round((data.stageWidth() - width) / 2),
                         std::round((data.stageHeight() - height) / 2), std::round(width), std::round(height),
                         1 / data.appScale());
}

void WebViewPopup::onScreenResize() {
    PopupBase::onScreenResize();
    if (_bridge)
        placePage(FullScreenPopupParams());
}

/// The page is a window of its own over the game's, so what the game raises over every window would stand
/// unseen behind it: the page steps aside while the lock message or the error screen is up.
void WebViewPopup::followCovers() {
    const bool covered = view().lockScreen->lockMessage->isLocked() || ErrorController::instance().screen();
    if (_bridge && std::exchange(_covered, covered) != covered)
        _bridge->setHidden(covered);
}

void WebViewPopup::stopFollowingCovers() {
    if (Stage* stage = std::exchange(_coveredOn, nullptr))
        stage->signal_beforeRender.removeAll(this);
}

void WebViewPopup::onPageFile() {
    if (_file && _bridge)
        _bridge->openData(_file->bytes(), _file->localPath());
}

void WebViewPopup::addCallbacks() {
    addCallback("navigateToURL", [](const std::vector<Json>& arguments) {
        Application::instance().openUrl(arguments.empty() ? std::string() : arguments.front().asString());
        return Json();
    });
    addCallback("closeView", [this](const std::vector<Json>&) {
        close();
        return Json();
    });
}

void WebViewPopup::addCallback(const std::string& name, WebViewBridge::AppFunction function, bool useSafe) {
    if (!useSafe) {
        _bridge->addCallback(name, std::move(function));
        return;
    }
    _bridge->addCallback(name, [function = std::move(function)](const std::vector<Json>& arguments) {
        try {
            const Json result = function(arguments);
            if (result.isAbsent())
                return Json();
            return Json::object({{"success", true}, {"data", result}});
        } catch (const std::exception& error) {
            return Json::object({{"success", false}, {"error", error.what()}});
        }
    });
}

void WebViewPopup::pageFinishedHandler() {
    if (_spinner) {
        _spinner->stop();
        removeChild(_spinner->graphics());
    }
}

void WebViewPopup::close() {
    stopWaiting();
    stopFollowingCovers();
    if (_file)
        AssetStorage::instance().globalLoader->cancelCallback({this, &WebViewPopup::onPageFile});
    if (_bridge)
        _bridge->closeWebView();
    PopupBase::close();
}

void WebViewPopup::dispose() {
    stopWaiting();
    stopFollowingCovers();
    if (_bridge) {
        _bridge->signal_pageFinished.removeAll(this);
        _bridge->signal_backClicked.removeAll(this);
        _bridge->signal_error.removeAll(this);
        _bridge->dispose();
        _bridge = nullptr;
    }
    if (_spinner)
        std::exchange(_spinner, nullptr)->dispose();
    if (_file)
        std::exchange(_file, nullptr)->dropUsage(this);
    PopupBase::dispose();
}

} // namespace velmora
