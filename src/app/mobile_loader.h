#pragma once

#include "base/progress.h"
#include "base/scheduler.h"
#include "display/sprite.h"

namespace velmora {

class AssetLoader;
class MobilePreloaderView;
class MobileRegistrationController;

/// The root of all that is shown. It conducts the start-up behind the preloader, as a graph of latches.
class MobileLoader : public Sprite {
public:
    /// Starts finding the account and loading the content; the rest follows by itself. It must be on the
    /// stage.
    void start();

    /// Exists from `start` on.
    MobileRegistrationController& registration() const { return *_registration; }
    /// Null once it has gone.
    MobilePreloaderView* preloader() const { return _preloader; }

private:
    void onIndexReady();
    void loadMandatoryAssets();
    void login();
    void onLibReady();
    void onAssetsReady();
    void run();
    void hidePreloader();

    void sendLoadingStat(const char* action) const;
    void sendLoadingStatWhen(const IExpectant& latch, const char* action);

    Ref<MobileRegistrationController> _registration;
    Ref<MobilePreloaderView> _preloader;
    Ref<AssetLoader> _assets;
    Ref<ProgressPack> _progress = make<ProgressPack>();
    /// What screens announce while they build.
    Ref<ProgressPack> _guiProgress = make<ProgressPack>();
    Timer _statTimer;
    int64_t _startTime = 0;
};

} // namespace velmora
