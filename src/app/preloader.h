#pragma once

#include "base/expectant.h"
#include "base/scheduler.h"
#include "display/sprite.h"
#include "game/server/account/session_data.h"

namespace velmora {

class AssetLoader;
class ClanWarPreloaderMessage;
class IProgressData;
class Image;
class ImageFile;
class PackagedClips;
class PreloaderClip;

/// The first screen: a picture, the logo, and a bar with tips that eases towards the start-up's progress.
class MobilePreloaderView : public Sprite {
public:
    explicit MobilePreloaderView(Ref<IProgressData> progress);

    /// Ready once the bar has run full.
    IExpectant completeAnimation() const { return _completeAnimation; }

    void dispose() override;

protected:
    void construct() override;

private:
    /// The tips that are shown until the bar reaches `progress`.
    struct TextDataDto {
        double progress;
        int updateDelay;
        std::vector<std::string> texts;
    };

    void choosePictures();
    void build();
    void layOut();
    void ease();
    void showTip();

    Ref<IProgressData> _progress;
    Ref<PackagedClips> _art;
    Ref<AssetLoader> _loader;
    Ref<ImageFile> _backgroundFile;
    Ref<ImageFile> _logoFile;
    Ref<PreloaderClip> _clip;
    Ref<Image> _background;
    Ref<Image> _logo;
    Ref<ClanWarPreloaderMessage> _winnerBanner;
    /// The share of a background's excess width that is cut off at the left.
    double _shiftRatio = 0.5;
    std::vector<TextDataDto> _rows;
    int _row = -1;
    Timer _tipTimer;
    Expectant _completeAnimation;
    int64_t _creationTime;
};

/// Downloads the season's background and logo after every login, for the next start to show.
class StartPreloaderController : public SessionDataItem {
public:
    void onUser(const UserId& uid) override;

private:
    void onLogo(const std::string& target);
    void onBackground(const std::string& target);
    void download(const char* picture, const std::string& fileName);

    Json _paths = Json::object();
    Ref<AssetLoader> _loader;
};

} // namespace velmora
