#include "features/home/ui/clan_screen.h"

#include "features/chat/ui/chat_markers.h"
#include "features/chat/ui/chat_popup.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/ui/clan_war_widgets.h"
#include "features/raids/model/raids_manager.h"
#include "game/assets/popup_theme.h"
#include "game/data/mechanic_storage.h"
#include "game/markers/red_markers.h"
#include "game/offers/hooks.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/screen_data.h"

namespace velmora {

namespace {

/// To the raid whose stage is open now; locked between raids.
Route raidRoute() {
    const RaidId* open = RaidsUtils::getActive();
    const MechanicDescription* raid = MechanicStorage::RAID;
    return {open && view().navigator->hasExecutor(std::string("raidBossAttack")), raid ? raid->teamLevel : 0,
            [open](const PopupStashEventParams& source) {
                view().navigator->navigateTo("raidBossAttack", source, open);
            }};
}

/// The titans' list, which opens with the titans: their stones are first won in the dungeon and sold by the
/// soul merchant, and the tour leads there once the dungeon opens.
Route titanHallRoute() {
    Route route = Route::toKey("titanList");
    const MechanicDescription* dungeon = MechanicStorage::CLAN_DUNGEON;
    route.teamLevel = dungeon ? dungeon->teamLevel : 0;
    return route;
}

} // namespace

ClanCityClip::ClanCityClip() = default;

void ClanCityClip::connect(DestinationButtons& buttons) {
    using Node = TutorialNodes;
    const RedMarkerGlobalMediator& markers = RedMarkerGlobalMediator::instance();
    auto add = [&](HomeScreenBuildingButton* building, Destination destination) {
        buttons.add(*building, std::move(destination), *_labels);
    };

    add(button_dungeon, {"dungeon", Route::toMechanic(MechanicStorage::CLAN_DUNGEON), Node::CLAN_DUNGEON});
    add(button_summoncircle, {"summoning_circle", Route::toKey("summoningCirclePopUp"),
                              Node::CLAN_SUMMONING_CIRCLE, &markers.summnonKeys});
    add(button_blacksmith, {"forge", Route::toMechanic(MechanicStorage::ENCHANT), Node::RUNE_HEROES});
    add(button_titanhall, {"titans", titanHallRoute(), Node::TITAN_LIST, &markers.titan});
    add(button_titanSoulShop, {"titan_soul_shop", Route::toShop("titanSoulShop"), Node::TITAN_SOUL_SHOP});
    add(button_raid, {"raid", raidRoute()});

    offerHooks().registerClanCityClip(this);
}

ClanScreen::ClanScreen() : AsyncPopupBase("clan_screen.rsx", nullptr, true, "clan_screen") {
    GameModel::player().clan->signal_clanUpdate.add(this, &ClanScreen::onClanUpdate);
}

// A player who leaves or disbands the clan goes back to the home town; without a clan every building here
// would only lead to the clan search.
void ClanScreen::onClanUpdate() {
    if (!GameModel::player().clan->clan())
        close();
}

TutorialActionsHolder ClanScreen::registerTutorial(const TutorialTarget&) {
    TutorialActionsHolder holder = TutorialActionsHolder::create(this);
    if (_city)
        _buttons->offerTo(holder.addCloseButton(_close));
    return holder;
}

void ClanScreen::onScreenResize() {
    if (!_city)
        return AsyncPopupBase::onScreenResize();
    // The town and the menus place themselves on the screen.
    setScale(1);
    setPosition(0, 0);
    const UiScreenArea& area = screenData().uiArea();
    _close->graphics()->setPosition(area.left + area.width - _close->graphics()->width() - 12, area.top + 10);
}

Texture* ClanScreen::backdrop() const {
    return backdropFrom(asset(), "clan_city_bg");
}

// Once built: the town's sky and land are opaque, and the town covers the screen again on every resize.
bool ClanScreen::hidesStage() const {
    return _city && drawsAsItIs(*this, *_city->graphics());
}

void ClanScreen::dispose() {
    GameModel::player().clan->signal_clanUpdate.removeAll(this);
    if (_buttons)
        _buttons->dispose();
    if (_chatMarker)
        _chatMarker->dispose();
    if (_warMarker)
        _warMarker->dispose();
    AsyncPopupBase::dispose();
}

void ClanScreen::onAssetLoaded() {
    _buttons = make<DestinationButtons>(stashParams());
    _city = asset()->create<ClanCityClip>("clan_city");
    _city->connect(*_buttons);
    addChild(_city->graphics());
    addMenus();
    signal_enterFrame.add(this, &ClanScreen::moveClouds);
    onScreenResize();
}

void ClanScreen::addMenus() {
    _chatMarker = make<ChatNotifyIconController>();
    _warMarker = make<ClanWarButtonMarker>();
    Route chat = Route::toKey(ChatPopup::WINDOW_NAME);
    chat.open = [](const PopupStashEventParams& source) {
        view().navigator->navigateTo(ChatPopup::WINDOW_NAME, source, ChatPopupData{chat_type::CLAN, {}});
    };
    add<CornerMenu>(CornerMenu::Side::Left, *_buttons,
                    existing({{"chat", std::move(chat), {}, &_chatMarker->state()}}));
    add<CornerMenu>(
        CornerMenu::Side::Right, *_buttons,
        existing({{"clan_info", Route::toMechanic(MechanicStorage::CLAN)},
                  {"clan_war", Route::toMechanic(MechanicStorage::CLAN_PVP), {}, &_warMarker->state}}));

    _close = popupTheme().create<ClipButton>("town_close_button");
    _close->graphics()->setName("button_close");
    _close->signal_click.add(this, &ClanScreen::close);
    addChild(_close->graphics());
}

void ClanScreen::moveClouds(double seconds) {
    _city->setTime(_time += seconds);
}

} // namespace velmora
