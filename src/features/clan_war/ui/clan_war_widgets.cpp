/*
 * Supplies the shared logic behind the war windows: text and number helpers, red-dot controllers,
 * the clan banner, the attack block, the defence-team panel and the hold on the map asset. The dot
 * controllers keep no state of their own beyond the war type: their constructors name the signals
 * to watch, and `icon()` reads the models anew when asked. The clips work the other way round,
 * being filled from outside through their setters and arranging their own children. Listeners and
 * asset usage taken here are tied to an owner, so the objects with a `dispose()` have to be
 * disposed of to give them back.
 */
#include "features/clan_war/ui/clan_war_widgets.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/ui/war/war_map.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/screen_data.h"
#include "game/ui/text/markup.h"
#include "game/ui/view_services.h"

namespace velmora {

namespace {

using Translate::translate;

} // namespace

// Follows the player's clan link without a null check, so the player model must be in place before
// a caller, the dot controllers' constructors included, comes here.
PlayerClanWarData& clanWarData() {
    return *GameModel::player().clan->clanWarData;
}

std::string clanWarTimeLeft(int64_t targetTime) {
    return TimeFormatter::toTypicalTime(secondsUntil(targetTime));
}

std::string clanWarClock(int64_t targetTime) {
    return TimeFormatter::toMS2(secondsUntil(targetTime));
}

double clanWarBalance(int ours, int theirs) {
    const int total = ours + theirs;
    // The lead is scaled by the total: 30 against 10 gives 50 + 50 * 20 / 40 = 75, and 0 against
    // 10 gives 0. The literal 50.0 keeps the division out of integers, and the test for zero keeps
    // it from dividing by nothing.
    return total == 0 ? 50 : 50 + 50.0 * (ours - theirs) / total;
}

std::string clanWarTriesText(int mine, int clan) {
    return Translate::translateArgs("UI_CLAN_WAR_ATTACK_BLOCK_TF_TRIES", mine, clan);
}

void fillScreen(DisplayObject& background) {
    FullScreenPopupParams().cover(background);
    // Held weakly: the listener goes with the background.
    screenData().resize.add(&background, [&background] { FullScreenPopupParams().cover(background); });
}

ClanWarTriesIconController::ClanWarTriesIconController() {
    watch(clanWarData().property_redMarkerClanTries().signal_update);
}

NotifyIcon ClanWarTriesIconController::icon() const {
    return clanWarData().property_redMarkerClanTries().value() > 0 ? NotifyIcon::NEW_ICON
                                                                   : NotifyIcon::EMPTY_ICON;
}

ClanWarDefenceTeamsIconController::ClanWarDefenceTeamsIconController() {
    // Two signals, because `icon()` depends on both the saved teams and the clan membership.
    watch(GameModel::player().heroes->teamData->updateTeam, GameModel::player().clan->signal_clanUpdate);
}

NotifyIcon ClanWarDefenceTeamsIconController::icon() const {
    Player& player = GameModel::player();
    const PlayerTeamData& teams = *player.heroes->teamData;
    // One empty team is enough for the dot; both must be filled to clear it.
    const bool missing =
        teams.getClanWarTeam(true, false).empty() || teams.getClanWarTeam(true, true).empty();
    return player.clan->clan() && missing ? NotifyIcon::NEW_ICON : NotifyIcon::EMPTY_ICON;
}

ClanWarChampionsIconController::ClanWarChampionsIconController() {
    const PlayerClanWarData& war = clanWarData();
    watch(war.property_playerPermission_defenseManagement().signal_update,
          war.signal_setDefenseAvaliableUpdate);
}

NotifyIcon ClanWarChampionsIconController::icon() const {
    const PlayerClanWarData& war = clanWarData();
    // The permission is tested first, so the marker state is read only for a player who may name
    // champions.
    return war.mayNameChampions() && war.redMarkerState_canAssignMoreChampions() ? NotifyIcon::NEW_ICON
                                                                                 : NotifyIcon::EMPTY_ICON;
}

namespace {

// Looks the model up by type on each call, so the controllers below store just the type and not
// the brief info.
const clan_war::ClanWarBriefInfo& briefInfo(const clan_war::ClanWarType& type) {
    return *core().clanWar->getModel(type).briefInfo;
}

} // namespace

// The type is kept by reference, here and in the defender controller below, so it must outlive the
// controller; a temporary would leave `_type` dangling.
ClanWarHaveTriesNotifyIconController::ClanWarHaveTriesNotifyIconController(const clan_war::ClanWarType& type)
    : _type(type) {
    watch(briefInfo(type).myTriesUpdate, briefInfo(type).arePointsMaxChange);
}

NotifyIcon ClanWarHaveTriesNotifyIconController::icon() const {
    const clan_war::ClanWarBriefInfo& brief = briefInfo(_type);
    return brief.myTries() > 0 && !brief.arePointsMax() && brief.clanWarEnable() ? NotifyIcon::NEW_ICON
                                                                                 : NotifyIcon::EMPTY_ICON;
}

ClanWarSetDefenderTeamsNotifyIconController::ClanWarSetDefenderTeamsNotifyIconController(
    const clan_war::ClanWarType& type)
    : _type(type) {
    watch(briefInfo(type).defendersSettedChange);
}

NotifyIcon ClanWarSetDefenderTeamsNotifyIconController::icon() const {
    const clan_war::ClanWarBriefInfo& brief = briefInfo(_type);
    return brief.clanWarEnable() && !brief.defendersSetted() ? NotifyIcon::NEW_ICON : NotifyIcon::EMPTY_ICON;
}

// `state` is declared before `_notify` in the class and is therefore already built when the marker
// owner receives it. Swapping the two members would hand over an object not yet constructed.
ClanWarButtonMarker::ClanWarButtonMarker() : _notify(make<NotifyIconComponent>(make<RedMarkerOwner>(state))) {
    _notify->addController(make<ClanWarTriesIconController>())
        .addController(make<ClanWarHaveTriesNotifyIconController>(clan_war::ClanWarType::GLOBAL));
}

void ClanWarButtonMarker::dispose() {
    _notify->dispose();
    Object::dispose();
}

ClanWarFlagRenderer::ClanWarFlagRenderer(bool right, bool buttonListIgnoreInLayout)
    : _right(right), _buttonListIgnoreInLayout(buttonListIgnoreInLayout) {}

ClanWarFlagRenderer::~ClanWarFlagRenderer() = default;

void ClanWarFlagRenderer::setData(const ClanWarParticipantValueObject& side) {
    setData(side.info(), side.pointsEarned());
}

void ClanWarFlagRenderer::setData(const ClanBasicInfoValueObject& clan, int pointsEarned) {
    // The name is fitted to its text each time, though a fill under a window stopped it sizing itself: held
    // to its field's width, it would push the members button off its place beside the name.
    tf_name->setAutoSize(true);
    // Escaped because the title is a clan's own text: characters that look like markup must show
    // as written.
    tf_name->setText(escapeMarkup(clan.title()));
    // A title of twenty wide letters ran past the banner and pushed the members button off it.
    tf_name->fitWidthNoSmallerThan(SMALLEST_NAME_SIZE, tf_name->assetWidth());
    clan_icon->setFlag(clan.icon(), 72);
    tf_points->setText(toText(pointsEarned));
    tf_server->setText(Translate::translateArgs("UI_DIALOG_SERVER_SELECT_SERVER_NAME", clan.serverId()));
    // The server stands under the name and leans the same way, so that the banner reads as one.
    tf_server->setTextAlign(_right ? TextAlign::Left : TextAlign::Right);
    DisplayObject* points = tf_points.get();
    DisplayObject* icon = icon_VP->graphics();
    // The icon faces the banner's inner side on neither account of the title: on the right it
    // comes before the points, whereas the title row there puts the button after the name.
    layOut(*layout_points, 6, _right ? std::vector{icon, points} : std::vector{points, icon});
    // Drops a listener left by an earlier fill off the stage, so that repeated fills leave at most
    // one waiting and a fill on the stage leaves none.
    layout_title->signal_addedToStage.removeAll(this);
    if (layout_title->stage())
        return layOutTitle();
    // A banner refilled while its screen is off the display list (under a window) keeps its title as it
    // stands, since emptied then it would lose the name and the members button for good, and lays it out
    // as it is shown again: a card that turned to the war under the start screen showed the asset's order.
    tf_name->setAutoSize(false);
    // Runs once: it removes itself, turns automatic sizing back on and fits the name again before
    // the row is measured out.
    layout_title->signal_addedToStage.add(this, [this] {
        layout_title->signal_addedToStage.removeAll(this);
        tf_name->setAutoSize(true);
        tf_name->fitWidthNoSmallerThan(SMALLEST_NAME_SIZE, tf_name->assetWidth());
        layOutTitle();
    });
}

void ClanWarFlagRenderer::layOutTitle() {
    DisplayObject* name = tf_name.get();
    DisplayObject* button = button_list->graphics();
    std::vector<DisplayObject*> parts = _right ? std::vector{name, button} : std::vector{button, name};
    // `layOut` empties the row before filling it, so a button struck out here is not put back into
    // the row.
    if (_buttonListIgnoreInLayout)
        std::erase(parts, button);
    layOut(*layout_title, 16, parts);
}

void ClanWarFlagRenderer::layOut(ClipLayout& layout, int gap,
                                 const std::vector<DisplayObject*>& parts) const {
    // Emptied first so that the children's order comes from `parts` alone, whatever order the
    // asset or an earlier fill left.
    layout.removeChildren();
    layout.setLayout(Layout::horizontal(gap).aligned(_right ? HAlign::Left : HAlign::Right, VAlign::Middle));
    for (DisplayObject* part : parts)
        layout.addChild(part);
}

ClanWarStartScreenAttackBlockClip::ClanWarStartScreenAttackBlockClip() = default;
ClanWarStartScreenAttackBlockClip::~ClanWarStartScreenAttackBlockClip() = default;

void ClanWarStartScreenAttackBlockClip::isPlayerWarrior(bool warrior) {
    _warrior = warrior;
    showTriesLine();
}

void ClanWarStartScreenAttackBlockClip::showTries(std::string text) {
    _tries = std::move(text);
    showTriesLine();
}

// Both setters end here, so they may be called in either order. Tries given to a non-warrior are
// stored and appear once the flag turns true; the flag starts false.
void ClanWarStartScreenAttackBlockClip::showTriesLine() {
    tf_tries->setText(_warrior ? _tries : translate("UI_CLAN_WAR_ATTACK_BLOCK_NOT_WARRIOR"));
}

ClanWarDefenderTeamClip::ClanWarDefenderTeamClip() = default;
ClanWarDefenderTeamClip::~ClanWarDefenderTeamClip() = default;

void ClanWarDefenderTeamClip::setNode(const Node& node) {
    // The base call comes first, since it binds the children that the lines below use.
    GuiClipNestedContainer::setNode(node);
    button_gather->setLabel(translate("UI_CLAN_WAR_START_VIEW_GATHER"));
    team->setReversed(true);
    if (team_second)
        team_second->setReversed(true);
}

void ClanWarDefenderTeamClip::setUnitTeams(const UnitValueObjects& first, const UnitValueObjects& second) {
    fillRow(*team, empty, first);
    if (team_second)
        fillRow(*team_second, empty_second, second);
}

void ClanWarDefenderTeamClip::fillRow(MiniHeroTeamRenderer& row, const std::vector<Ref<ClipSprite>>& places,
                                      const UnitValueObjects& units) {
    row.setUnitTeam(units);
    // Capped at the number of places, because the unsigned subtraction below would wrap round if
    // there were more units than places.
    const size_t shown = std::min(units.size(), places.size());
    // With 5 places and 3 units, places 0 and 1 stay visible and 2 to 4 are hidden, matching a
    // reversed row that fills from its end. With no units all the places show. Null entries are
    // skipped.
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i])
            places[i]->graphics()->setVisible(i < places.size() - shown);
}

// Takes the usage before asking for the load, then listens for memory pressure. A name that the
// storage does not know leaves `_asset` null, and the hold then does nothing.
ClanWarMapAssetHold::ClanWarMapAssetHold()
    : _asset(AssetStorage::rsx().getByName(clan_war::ClanWarScreen::ASSET)) {
    if (_asset) {
        _asset->addUsage(this);
        AssetStorage::instance().globalLoader->requestAssetWithCallback(
            *_asset, {this, &ClanWarMapAssetHold::onLoaded});
    }
    view().memory->outOfMemory.add(this, [this](const Object*) { release(); });
}

ClanWarMapAssetHold::~ClanWarMapAssetHold() = default;

void ClanWarMapAssetHold::dispose() {
    // The listener and the pending callback go before the release; a load finishing afterwards
    // would otherwise call `onLoaded` and take the usage again for a disposed object.
    view().memory->outOfMemory.removeAll(this);
    AssetStorage::instance().globalLoader->cancelCallback({this, &ClanWarMapAssetHold::onLoaded});
    release();
}

void ClanWarMapAssetHold::onLoaded(RequestableAsset&) {
    // Needs no null check, as the callback is requested only when the asset was found. It renews a
    // usage that memory pressure may have dropped while the load was under way.
    _asset->addUsage(this);
}

// Reached both from the memory signal and from `dispose()`, so it can run more than once in the
// object's life. It keeps `_asset` itself, which `onLoaded` needs to take hold again.
void ClanWarMapAssetHold::release() {
    if (_asset)
        _asset->dropUsage(this);
}

} // namespace velmora
