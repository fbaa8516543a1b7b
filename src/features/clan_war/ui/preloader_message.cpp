/*
 * Shows a small banner with a winning clan's flag, title and server in the corner of the UI area.
 * The controller decides for each user whether it may appear and stores the answer in the local
 * settings, which the banner reads when it is constructed. From there the banner moves through a
 * chain of waits: the winner's record, the asset storage, the images, the fonts, and last the
 * static config for its texts. Each step starts the next, so show() can count on the winner being
 * set, and dispose() has to take back whichever waits may still be pending.
 */
#include "features/clan_war/ui/preloader_message.h"

#include "base/strings.h"
#include "base/translate.h"
#include "features/clan/ui/clan_flag.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "game/assets/asset_storage.h"
#include "game/assets/font_storage.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/loading/requestable_asset.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/assets/typed_assets.h"
#include "game/config/config_manager.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/requirements/requirements.h"
#include "game/server/command_manager.h"
#include "game/ui/screen_data.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

namespace {

// Used both to write the setting and to read it; the two must agree, or the banner would look in
// another place than the controller wrote to.
constexpr bool ALL_USERS = true;
constexpr double FLAG_SCALE = 0.6;
/// From the corner of the UI area, in interface units.
constexpr double MARGIN = 12;

} // namespace

// The setting.

void ClanWarPreloaderMessageController::onUser(const UserId&) {
    // Drops a wait left over from an earlier user, so that it cannot fire for this one.
    stopWaiting();
    const Requirements* requirements = clan_war::warRequirements(clan_war::ClanWarType::GLOBAL);
    if (requirements && core().requirements->isMet(*requirements))
        return write(true);
    // Written before the wait begins, so that a true left by an earlier run does not stand while
    // the requirements are unmet or absent.
    write(false);
    if (!requirements)
        return;
    _met = core().requirements->subscrube(*requirements);
    _waiting = true;
    _met.isReady(this, &ClanWarPreloaderMessageController::onMet);
}

void ClanWarPreloaderMessageController::write(bool show) {
    core().settings->local().setValue(CLAN_WAR_MESSAGE_SHOW, show, ALL_USERS);
}

void ClanWarPreloaderMessageController::stopWaiting() {
    // A last argument of false takes the callback off again, as in the banner's dispose(). The
    // flag guards _met, which holds no subscription until onUser() has made one.
    if (_waiting && !_met.isDestroyed())
        _met.isReady(this, &ClanWarPreloaderMessageController::onMet, false);
    _waiting = false;
}

// The record.

std::optional<ClanWarWinnerData> ClanWarWinnerData::parse(const Json& record) {
    // Anything but an object yields no winner, and onWinner() then goes on waiting for another
    // record.
    if (!record.isObject())
        return {};
    ClanWarWinnerData winner;
    winner.icon = ClanIconValueObject::fromRawData(record["icon"]);
    // The id may arrive as text or as a number: "17" and 17 both end up as the text 17.
    winner.serverId =
        record["serverId"].isString() ? record["serverId"].asString() : toText(record["serverId"].asInt());
    winner.title = record["title"].asString();
    if (const Json& border = record["border"]; border.isObject())
        // The image is named, and found through the asset index like any other.
        winner.border = ClanBorderDescription{border["id"].asInt(), ImageData::data(border["icon"])};
    return winner;
}

/// Hands the value of the extra data on to whoever listens.
class RPCClanWarWinnerExecutor : public Object {
public:
    Signal<const Json&> signal;

    void run(AnyCommand, const Json& data) { signal.dispatch(data); }
};

class ClanWarPreloaderMessageClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_clan_name{this, "tf_clan_name"};
    Child<ClipLabel> tf_server{this, "tf_server"};
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<GuiClipLayoutContainer> layout_banner{this, "layout_banner"};
};

// The banner.

ClanWarPreloaderMessage::~ClanWarPreloaderMessage() = default;

void ClanWarPreloaderMessage::construct() {
    Sprite::construct();
    // With no stored value the default is false. Nothing is registered then and _executor stays
    // null, which dispose() takes as the sign that no wait was started.
    if (!core()
             .settings->local()
             .get(ClanWarPreloaderMessageController::CLAN_WAR_MESSAGE_SHOW, false, ALL_USERS)
             .asBool())
        return;
    _executor = make<RPCClanWarWinnerExecutor>();
    // Connected before the executor is registered, so that no record can come in unheard.
    _executor->signal.add(this, &ClanWarPreloaderMessage::onWinner);
    core().commandManager->registerExecutor(EXTRA_KEY, {_executor.get(), &RPCClanWarWinnerExecutor::run});
}

void ClanWarPreloaderMessage::onWinner(const Json& record) {
    // The first record counts.
    std::optional<ClanWarWinnerData> winner = ClanWarWinnerData::parse(record);
    if (!winner || _winner)
        return;
    // Stored before the wait starts, because show() reads it without a check at the end of the
    // chain.
    _winner = std::move(winner);
    AssetStorage::rsx().initialized().isReady(this, &ClanWarPreloaderMessage::loadAssets);
}

void ClanWarPreloaderMessage::loadAssets() {
    RsxGameAsset* message = AssetStorage::rsx().getByName(ASSET);
    RsxClanIconsAsset* icons = AssetStorage::rsx().clan_icons();
    // Without both assets there is no banner; the chain simply ends here.
    if (!message || !icons)
        return;
    // Grouped so that a single callback answers for the flag's images and the banner's own clip
    // together.
    _assets = make<GroupRequestableAsset>();
    _assets->addAsset(Ref<RequestableAsset>(icons));
    _assets->addAsset(Ref<RequestableAsset>(message));
    AssetStorage::instance().globalLoader->requestAssetWithCallback(
        *_assets, {this, &ClanWarPreloaderMessage::onAssets});
}

void ClanWarPreloaderMessage::onAssets(RequestableAsset&) {
    AssetStorage::font().preInit().isReady(this, &ClanWarPreloaderMessage::show);
}

void ClanWarPreloaderMessage::show() {
    // Keeps a second call from building a second clip, and a late one from building anything after
    // disposal.
    if (_clip || isDisposed())
        return;
    _clip = AssetStorage::rsx().getByName(ASSET)->create<ClanWarPreloaderMessageClip>(CLIP);
    addChild(_clip->graphics());
    _flag = createFlagClip();
    _flag->graphics()->setScale(FLAG_SCALE);
    _clip->layout_banner->container()->addChild(_flag->graphics());
    _flag->setupFlag(_winner->icon);
    // Points into _winner, which this object keeps; null stands for a clan without a border.
    _flag->setupBorderWithDiscription(_winner->border ? &*_winner->border : nullptr);
    // Plain text: the title is the clan's own choice.
    _clip->tf_clan_name->setText(_winner->title);
    // The flag and the clan's name show at once, while the translated texts follow when the static
    // config is ready.
    core().config->staticReady().isReady(this, &ClanWarPreloaderMessage::setTexts);
    screenData().resize.add(this, &ClanWarPreloaderMessage::place);
    place();
}

void ClanWarPreloaderMessage::setTexts() {
    _clip->tf_server->setText(
        Translate::translateArgs("UI_DIALOG_SERVER_SELECT_SERVER_NAME", _winner->serverId));
    _clip->tf_title->setText(Translate::translate("UI_HEROCODES_OFFER_UNKNOWN"));
    _clip->tf_message->setText(Translate::translate("UI_PRELOADER_TOURNAMENT_WINNER_LABEL"));
}

void ClanWarPreloaderMessage::place() {
    const UiScreenArea& ui = screenData().uiArea();
    _clip->graphics()->setScale(ui.scale);
    // The margin grows with the interface: at scale 1.5 and dx 20 the banner sits at x = 20 + 12 *
    // 1.5 = 38.
    _clip->graphics()->setPosition(ui.dx + MARGIN * ui.scale, ui.dy + MARGIN * ui.scale);
}

void ClanWarPreloaderMessage::dispose() {
    if (isDisposed())
        return;
    // The waits below are started only after the executor has been made, so without one there is
    // nothing to take back.
    if (_executor) {
        _executor->signal.removeAll(this);
        AssetStorage::rsx().initialized().isReady(this, &ClanWarPreloaderMessage::loadAssets, false);
        // Set only once loadAssets() has made its request; before that there is no callback to
        // cancel.
        if (_assets)
            AssetStorage::instance().globalLoader->cancelCallback({this, &ClanWarPreloaderMessage::onAssets});
        AssetStorage::font().preInit().isReady(this, &ClanWarPreloaderMessage::show, false);
        core().config->staticReady().isReady(this, &ClanWarPreloaderMessage::setTexts, false);
    }
    screenData().resize.removeAll(this);
    if (_flag)
        _flag->dispose();
    if (_clip)
        _clip->dispose();
    Sprite::dispose();
}

} // namespace velmora
