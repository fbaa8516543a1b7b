/*
 * Shows the loading screen and prepares its pictures for a later start. The view builds its clip
 * when the packaged art is loaded, chooses a logo and a background, fits them to the screen and
 * eases the bar towards the progress it was given; its completeAnimation latch opens when the bar
 * is full. StartPreloaderController works for the next run: it downloads replacement pictures and
 * stores their paths under a key shared by all users, which choosePictures reads back.
 */
#include "app/preloader.h"

#include "base/progress.h"
#include "base/translate.h"
#include "features/clan_war/ui/preloader_message.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/loading/ident_replacement.h"
#include "game/config/config_manager.h"
#include "game/config/lib.h"
#include "game/config/locale.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/server/account/account_manager.h"
#include "game/server/account/accounts_model.h"
#include "game/server/stash.h"
#include "game/ui/screen_data.h"
#include "game/ui/shell/packaged_clips.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

/// Drawn at the design size; `fit` moves its parts for any other.
class PreloaderClip : public GuiClipNestedContainer {
public:
    Child<GuiClipLayoutContainer> bg{this, "bg"};
    Child<GuiClipLayoutContainer> logo{this, "logo"};
    Child<ClipProgressBar> progress{this, "progress"};
    Child<SpecialClipLabel> tf_progress_message{this, "tf_progress_message"};
    Child<SpecialClipLabel> tf_user_id{this, "tf_user_id", make<SpecialClipLabel>(false, true)};

    // The base class comes first, since it creates the parts that are measured here. The size of
    // bg becomes the room from which the first fit counts its shifts.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        _barWidth = progress->graphics()->width();
        _room = {0, 0, bg->graphics()->width(), bg->graphics()->height()};
    }

    /// Keeps the parts at their distances from the edges of the room that there is now.
    void fit(const Rect& room) {
        // Shifts are counted from the room of the last call, so repeated calls do not add up. From
        // a room of 0 to 1000 across to one of -50 to 1050, left is -50 and right is 50: the bar
        // moves 50 to the left and grows by 100, the message stays centred, and the logo and user
        // id move 50 to the right.
        const double left = room.x - _room.x;
        const double right = room.right() - _room.right();
        const double down = room.bottom() - _room.bottom();
        const auto move = [down](DisplayObject* part, double across) {
            part->setPosition(part->position() + Point{across, down});
        };
        move(progress->graphics(), left);
        move(tf_progress_message, (left + right) / 2);
        move(tf_user_id, right);
        move(logo->graphics(), right);
        _barWidth += right - left;
        progress->setMaxWidth(toInt32(_barWidth));
        _room = room;
    }

private:
    Rect _room;
    double _barWidth = 0;
};

namespace {

constexpr const char* STORED_PATHS = "preloaderUrl";
constexpr bool ALL_USERS = true;
constexpr double SMALLEST_STEP = 0.001;
constexpr double PACKAGED_SHIFT_RATIO = 0.33;

/// Null unless the path leads to a picture on the device.
Ref<ImageFile> findPicture(const std::string& path) {
    // Null results from an empty path, from a file that is missing and from one that is not a
    // picture. The missing kind has to be tested for itself, because it would otherwise pass as an
    // image.
    const Ref<AssetFile> file = path.empty() ? nullptr : AssetFile::fromFile(path);
    return as<MissingImageFile>(file) ? nullptr : as<ImageFile>(file);
}

std::string packagedLogo(std::string_view localeId) {
    return concat("preloader/logo_", localeId, ".png");
}

} // namespace

MobilePreloaderView::MobilePreloaderView(Ref<IProgressData> progress)
    : _progress(std::move(progress)), _creationTime(Scheduler::instance().now()) {}

void MobilePreloaderView::construct() {
    _art = make<PackagedClips>("preloader/preloader.rsx");
    // The build waits for the art, so the clip does not exist before this latch opens.
    _art->load().isReady(this, &MobilePreloaderView::build);
    _winnerBanner = make<ClanWarPreloaderMessage>();
}

void MobilePreloaderView::choosePictures() {
    // Read for all users, because the pictures are chosen without regard to who logs in. The logo
    // falls back from the stored path to the packaged one of the locale, then to that of the
    // default locale.
    const Json stored = core().settings->local().get(STORED_PATHS, {}, ALL_USERS);
    _logoFile = findPicture(stored["logo"].asString());
    if (!_logoFile)
        _logoFile = findPicture(packagedLogo(core().config->locale().localeId()));
    if (!_logoFile)
        _logoFile = findPicture(packagedLogo(Locale::defaultLocaleId));

    _backgroundFile = findPicture(stored["bg"].asString());
    if (!_backgroundFile) {
        _backgroundFile = findPicture("preloader/preloader.jpg");
        // Goes with the packaged picture: when it is wider than the screen, about a third of the
        // excess is cut off on the left. A stored background keeps the ratio the view had before.
        _shiftRatio = PACKAGED_SHIFT_RATIO;
    }
}

void MobilePreloaderView::build() {
    _clip = _art->asset().create<PreloaderClip>("loader_clip");
    _clip->progress->setValue(0);
    addChild(_clip->graphics());
    addChild(_winnerBanner);

    // The bar does not wait for the pictures, so one that cannot be read does not stop the start.
    choosePictures();
    _loader = make<AssetLoader>();
    // Without a file the image stays empty, and layOut passes over it. The callback lays out again
    // because the size is known only with the texture. It may also come before _background or
    // _logo is assigned, which is why layOut tests those pointers too.
    const auto show = [this](ImageFile* file, Image* image) {
        if (file)
            _loader->requestAssetWithCallback(*file, {this, [this, file, image] {
                                                          image->setTexture(file->getTexture(this));
                                                          layOut();
                                                      }});
        return image;
    };
    _background = show(_backgroundFile, _clip->bg->container()->add<Image>());
    _logo = show(_logoFile, _clip->logo->container()->add<Image>());

    const AuthData& credentials = core().account->model().authData();
    // The id appears when the account is known, which may be long after the bar has begun to move.
    credentials.isReady(this,
                        [this, &credentials] { _clip->tf_user_id->setText("id " + credentials.accountId); });

    // Percent becomes a fraction and seconds become milliseconds: a progress of 35 is kept as
    // 0.35, a delay of 2.5 as 2500.
    for (const Json& row : core().config->lib().getRuleOrDefault("preloaderTexts", {}).items())
        _rows.push_back({row["progress"].asNumber() / 100,
                         toInt32(row["updateDelaySeconds"].asNumber() * 1000), row["texts"].asStrings()});

    // Connected at the end of the build, because both handlers use the clip without testing for
    // it.
    screenData().resize.add(this, &MobilePreloaderView::layOut);
    signal_enterFrame.add(this, &MobilePreloaderView::ease);
    layOut();
}

void MobilePreloaderView::layOut() {
    const ScreenArea& app = screenData().appArea();
    const ScreenArea& ui = screenData().uiArea();
    const double height = _clip->bg->graphics()->height();
    // Everything is laid out in the clip's own units, with the height filling the screen. For an
    // app area of 1920 by 1080 and a clip 720 high, the scale is 1.5 and the width 1280.
    const double scale = app.height / height;
    const double width = app.width / scale;
    _clip->graphics()->setScale(scale);
    _clip->fit({ui.dx / scale, ui.dy / scale, ui.width / scale, ui.height / scale});

    if (_background && _background->texture()) {
        const Rect size = _background->localBounds();
        // The larger ratio makes the picture cover the whole area. In an area of 1280 by 720 a
        // picture of 1600 by 720 keeps scale 1, the spare width is -320, and a ratio of 0.33 puts
        // it at -105.6. The bounds are local, so an earlier scale does not count twice.
        _background->setScale(std::max(width / size.width, height / size.height));
        _background->setPosition((width - _background->width()) * _shiftRatio,
                                 (height - _background->height()) / 2);
    }
    if (_logo && _logo->texture()) {
        const Rect size = _logo->localBounds();
        const DisplayObject& place = *_clip->logo->graphics();
        // The smaller ratio keeps the whole logo inside its place: 600 by 150 in a place of 300 by
        // 100 is scaled by 0.5.
        _logo->setScale(std::min(place.width() / size.width, place.height() / size.height));
    }
}

// The bar closes a tenth of the gap each frame, and follows at once when the progress falls back.
void MobilePreloaderView::ease() {
    ClipProgressBar& bar = *_clip->progress;
    // The progress may be no number, which counts as 0 here; otherwise the comparisons below would
    // fail and the bar would be set to it.
    const double target = std::isnan(_progress->progress()) ? 0 : _progress->progress();
    const double step = (target - bar.value()) / 10;
    // A gap of 0.01 or less is closed at once, as easing alone would not quite reach the target. A
    // negative step lands here too. The latch opens in this branch, at a target of exactly 1.
    if (step <= SMALLEST_STEP) {
        bar.setValue(target);
        if (target == 1)
            _completeAnimation.setReady();
        return;
    }
    bar.setValue(bar.value() + step);
    // A row's progress is where it ends, not where it starts. With rows at 0.3 and 1, the first
    // moving frame shows row 0, and row 1 follows when the bar has reached 0.3. A negative _row
    // means that no row has been shown yet. At most one row is passed in a frame.
    if (_row < 0 || (_row < std::ssize(_rows) && bar.value() >= _rows[_row].progress)) {
        ++_row;
        showTip();
    }
}

void MobilePreloaderView::showTip() {
    // Stopped first, so that the timer of the previous row cannot change the text of the new one.
    _tipTimer.stop();
    if (_row >= std::ssize(_rows) || _rows[_row].texts.empty())
        return _clip->tf_progress_message->setText({});
    const TextDataDto& row = _rows[_row];
    // With three texts a random 0.7 gives 2.1 and so index 2. The same text may come up twice
    // running.
    _clip->tf_progress_message->setText(
        Translate::translate(row.texts[toInt32(randomUnit() * row.texts.size())]));
    // A single text, or a row without a delay, stays until the next row. Otherwise the timer calls
    // this method again for the same row.
    if (row.texts.size() > 1 && row.updateDelay > 0)
        _tipTimer.start(row.updateDelay, {this, &MobilePreloaderView::showTip});
}

void MobilePreloaderView::dispose() {
    // A second call does nothing, so the time statistic is sent once.
    if (isDisposed())
        return;
    _tipTimer.stop();
    _winnerBanner->dispose();
    Sprite::dispose();
    // The files go after the display objects, whose images use their textures. Either may be null
    // if no picture was found.
    for (ImageFile* file : {_backgroundFile.get(), _logoFile.get()})
        if (file)
            file->dispose();
    _art->asset().dropData();
    Stash::sendClientStat("timeLog",
                          Json::object({{"type", "initializeTime"},
                                        {"param", "preloader_hide"},
                                        {"milliseconds", Scheduler::instance().now() - _creationTime}}));
}

void StartPreloaderController::onUser(const UserId&) {
    // The old paths are forgotten first, so a picture that is no longer replaced does not come
    // back at the next start. The subscriptions then store the current ones.
    core().settings->local().setValue(STORED_PATHS, nullptr, ALL_USERS);
    core().replacement->subscribe("logo.png", {this, &StartPreloaderController::onLogo});
    core().replacement->subscribe("preloader.jpg", {this, &StartPreloaderController::onBackground});
}

void StartPreloaderController::onLogo(const std::string& target) {
    const std::string localized = replaceAll(target, "{lang}", core().config->locale().localeId());
    // The logo depends on the language: "logo_{lang}.png" in the locale "de" becomes
    // "logo_de.png", or the name with the default locale if the storage does not know that file.
    const bool exists = AssetStorage::instance().findAssetFile(localized);
    download("logo", exists ? localized : replaceAll(target, "{lang}", Locale::defaultLocaleId));
}

void StartPreloaderController::onBackground(const std::string& target) {
    download("bg", target);
}

void StartPreloaderController::download(const char* picture, const std::string& fileName) {
    AssetFile* file = AssetStorage::instance().findAssetFile(fileName);
    if (file) {
        // A file that has lost its last user leaves the memory as soon as it has reached the cache.
        file->addUsage(this);
        file->dropUsage(this);
        if (!_loader)
            _loader = make<AssetLoader>();
        _loader->requestAsset(*file);
    }
    // The path is stored before the download has to be finished. If the file is not there at the
    // next start, findPicture gives null and the packaged picture is used. _paths holds both
    // entries, so storing one picture keeps the path of the other; an unknown file is stored as
    // null.
    _paths.set(picture, file ? Json(file->localPath()) : Json());
    core().settings->local().setValue(STORED_PATHS, _paths, ALL_USERS);
}

} // namespace velmora
