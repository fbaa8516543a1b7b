/*
 * Lays the fixed interface over the home town: the player panel with its VIP button, the resource
 * bar, two corner menus, the offer side bar and a few side buttons. The menu entries are
 * destinations and go through the same DestinationButtons as the buildings, while the panel, the
 * VIP button and the resource panels are handled here and offered to the tutorial by offerTo.
 * Clicks made here carry the source given to the constructor. The panel and the VIP button are
 * placed again on every screen resize.
 */
#include "features/home/ui/gui_layer.h"

#include "features/ads/ui/ad_windows.h"
#include "features/adventures/ui/town_button.h"
#include "features/clan/model/player_clan.h"
#include "features/home/ui/town.h"
#include "features/inventory/ui/inventory_markers.h"
#include "features/offers/ui/side_bar.h"
#include "features/profile/ui/player_summary.h"
#include "features/quests/ui/quest_events.h"
#include "features/rate_us/ui/rate_us_side_button.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/mechanic_storage.h"
#include "game/markers/red_markers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/screen_data.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

/// The titans stand in the clan's town, so what they wait for marks the clan's button only for a member: for
/// anyone else the button leads to the clan search, where nothing of it can be done.
class ClanButtonMarker : public Object {
public:
    RedMarkerState state;

private:
    // The signals tell only of later changes, so the first value is worked out by hand at the end.
    void construct() override {
        RedMarkerGlobalMediator::instance().titan.signal_update.add(this, &ClanButtonMarker::update);
        GameModel::player().clan->signal_clanUpdate.add(this, &ClanButtonMarker::update);
        update();
    }

    void update() {
        // Needs both: with the titan marker on but no clan the state is off, and joining a clan
        // turns it on without any change among the titans.
        state.setValue(RedMarkerGlobalMediator::instance().titan.value() && GameModel::player().clan->clan());
    }
};

// The menus come first, so the player panel and the resources are added above them. place moves
// the panel and the VIP button, so it can run only after addPlayerPanel has made them.
GUILayer::GUILayer(DestinationButtons& buttons, const PopupStashEventParams& source)
    : _player(GameModel::player()), _source(source) {
    addMenus(buttons);
    addPlayerPanel();
    addResources();
    place();
    screenData().resize.add(this, &GUILayer::place);
}

// Reads the panels out of _resources, so it can be called only once the layer is built. The menu
// buttons are left out because DestinationButtons offers them itself.
void GUILayer::offerTo(TutorialActionsHolder& holder) const {
    const PseudoResourceStorage& pseudo = DataStorage::pseudo();
    const PopupResourceList::Panels& panels = _resources->getPanels();
    holder.addButton(TutorialNodes::PROFILE, _playerPanel)
        .addButton(TutorialNodes::VIP, _vipButton)
        .addButton(TutorialNodes::BILLING, panels.at(pseudo.STARMONEY))
        .addButton(TutorialNodes::ALCHEMY, panels.at(pseudo.COIN))
        .addButton(TutorialNodes::REFILL_ENERGY, panels.at(pseudo.STAMINA));
}

void GUILayer::addPlayerPanel() {
    _playerPanel = popupTheme().create<PlayerSummaryClip>("home_player_panel");
    _playerPanel->graphics()->setName("btn_profile");
    _playerPanel->signal_click.add(
        this, [this] { view().navigator->navigateTo("profile", Stash::click("profile", _source)); });
    addChild(_playerPanel->graphics());
    // A button of its own, added after the panel and so lying over it: a click on the plate opens
    // the bank and not the profile.
    _vipButton = popupTheme().create<ClipButton>("home_vip_button");
    _vipButton->graphics()->setName("btn_vip");
    _vipButton->signal_click.add(this,
                                 [this] { PopupList::instance().dialog_bank(Stash::click("vip", _source)); });
    addChild(_vipButton->graphics());
}

// The group is told which resources it must show before the list receives it.
void GUILayer::addResources() {
    auto group = make<ResourcePanelValueObjectGroup>(_player);
    group->stashSource = _source;
    group->require_starmoney();
    group->require_gold();
    group->require_stamina();
    _resources = add<PopupResourceList>();
    _resources->setResourceList(group);
}

void GUILayer::addMenus(DestinationButtons& buttons) {
    using Node = TutorialNodes;
    const RedMarkerGlobalMediator& markers = RedMarkerGlobalMediator::instance();
    // Both markers must exist before the lists below, which take the addresses of their states,
    // and they are kept as members so that those addresses stay valid.
    _clanMarker = make<ClanButtonMarker>();
    _eventsMarker = make<EventsButtonMarker>(_player);
    std::vector<Destination> main = {
        {"heroes", Route::toKey("heroes"), Node::HEROES, &markers.hero},
        {"inventory", Route::toKey("inventory"), Node::INVENTORY, &inventoryMarkers().button},
        {"clan", Route::toClan(), Node::GUILD, &_clanMarker->state},
        {"quests", Route::toKey("quests"), Node::QUESTS, &markers.quest},
    };
    // Only this list is passed through existing; the main menu's four entries are handed over as
    // they are.
    std::vector<Destination> minor = existing({
        {"settings", Route::toKey("settings")},
        {"chat", Route::toKey("chats")},
        {"mail", Route::toKey("mail"), Node::MAIL, &markers.mail},
        {"news", Route::toMechanic(MechanicStorage::NEWS_FEED)},
        {"friends", Route::toKey("friends"), Node::FRIENDS, &markers.friends},
        {"daily_quests", Route::toKey("quests_daily"), Node::DAILY_QUESTS, &markers.dailyQuest},
        {"daily_bonus", Route::toKey("daily_bonus"), Node::DAILY_BONUSES, &_eventsMarker->state},
    });
    add<CornerMenu>(CornerMenu::Side::Right, buttons, std::move(main));
    add<CornerMenu>(CornerMenu::Side::Left, buttons, std::move(minor));
    // The side bar gets a function and not a list of rectangles, so each call measures the buttons
    // as they stand then. The captured Ref keeps the DestinationButtons alive for as long as the
    // side bar holds the function.
    _sideBar = add<OfferSideBar>(_source, [town = Ref<DestinationButtons>(&buttons)](
                                              const DisplayObject& space) { return town->bounds(space); });
    add<RateUsSideButton>(_source);
    add<VideoGiftTownButton>(_source);
    add<AdventureTownButton>(_source);
}

bool GUILayer::foldSideBar() {
    return _sideBar->fold();
}

// Positions are counted from the usable area's corner, not the screen's. With the area at 0, 0 and
// a panel 300 wide, the panel stands at 10, 6 and the VIP button at 10 + 300 - 78 = 232, 25.
void GUILayer::place() {
    const UiScreenArea& area = screenData().uiArea();
    _playerPanel->graphics()->setPosition(area.left + 10, area.top + 6);
    // The plate lies at the panel's right end.
    _vipButton->graphics()->setPosition(area.left + 10 + _playerPanel->graphics()->width() - 78,
                                        area.top + 6 + 19);
}

} // namespace velmora
