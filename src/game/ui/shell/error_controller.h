#pragma once

#include "base/json.h"
#include "base/scheduler.h"

#include <functional>

namespace velmora {

class AlertScreen;
class CriticalError;
struct Navigation;

/// Whether this is the first launch on the device, the first after an update, or just another.
class LoadingType {
public:
    /// Decided at the first call of a run.
    static const std::string& type();
    /// The next launch of another version follows an update that the server demanded.
    static void noteForcedUpdate();

    LoadingType();

private:
    std::string _type;
};

/// Answers the first uncaught `CriticalError` with the error, update or maintenance screen.
class ErrorController : public Object {
public:
    static constexpr const char* SUPPORT_LINK = "supportLink";
    /// The rule with the support desk's page.
    static constexpr const char* SUPPORT_URL = "supportUrl";

    static ErrorController& instance();
    /// Whether the rules give a support page for `callSupport` to open.
    static bool hasSupportPage();
    /// What the key `SUPPORT_LINK` does: `callSupport`.
    static std::function<void(const Navigation&)> getExecutor();

    /// Counts the launch and starts listening.
    void init();
    /// Takes the "supportLink" of a login's answer.
    void setSupportLink(const Json& data);
    /// The start is confirmed: the preloader has gone.
    void successLogin();

    /// Opens the support desk's page in the browser.
    void callSupport();
    /// Logs in again, or starts the client afresh when it never got going.
    void restartGame();

    /// What covers the game; null while all is well.
    AlertScreen* screen() const { return _screen; }

private:
    enum class Kind { Critical, Connect, Login };

    void onUncaughtError(const std::exception_ptr& error);
    void showError();
    Kind kindOf(bool isRpcError) const;
    Ref<AlertScreen> createErrorView(Kind kind, const CriticalError& error);
    void onRestarted();

    std::exception_ptr _error;
    Ref<AlertScreen> _screen;
    Json _supportToken;
    Json _supportTime;
    Timer _successTimer;
    bool _started = false;
};

} // namespace velmora
