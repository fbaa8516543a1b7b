#include "controls/layout.h"
#include "game/core/game_core.h"
#include "game/core/resource_manager.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/ui/popups/account_dialogs.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/rules_popup.h"
#include "game/ui/resources/player_resource_panel.h"
#include "game/ui/widgets/tabs.h"
#include "support/client/gallery.h"

namespace velmora::test {
namespace {

const PopupList& popups = PopupList::instance();

GALLERY(popups, message) {
    popups.message("Your heroes are resting. Come back when they have caught their breath.", "A short break");
}

GALLERY(popups, untitled_message) {
    popups.dialog_no_titans();
}

GALLERY(popups, prompt) {
    popups.prompt("Do you really want to leave the clan?", "Leaving", "Leave", "Stay");
}

GALLERY(popups, error) {
    popups.error("The server could not be reached.", "", true);
}

/// The way a player meets it: a price in arena coins that he cannot pay.
GALLERY(popups, not_enough_resource) {
    ResourceListData cost;
    cost.addInventoryItem(DataStorage::coin().getByIdent("arena"), 99999);
    core().resources->checkCost(cost);
}

GALLERY(popups, new_user) {
    AskUseNewUserDialog::create({}, {})->open();
}

GALLERY(popups, sync_user) {
    const UserDto user(Json::object({{"name", "Brannoc"}, {"level", 42}, {"serverId", 3}}));
    AskUseSyncUserDialog::create(&user, {}, {})->open();
}

GALLERY(popups, rules) {
    std::string text;
    for (int round = 1; round <= 7; ++round)
        text += ColorUtils::colored(concat("Round ", round), 0xFFCF84) +
                "\nEach side sends a team of five. The side whose heroes still stand when the time is up "
                "takes the point.\n\n";
    openPopup<RulesPopup>({}, RulesPopupData{text});
}

GALLERY(popups, preloader) {
    network().inject("dialog_rules", Fault::DropRequest);
    waitsForLoading = false;
    openPopup<RulesPopup>({}, RulesPopupData{});
}

/// The parts that have no window of their own here: tabs, and resource panels of both kinds. The tabs and the
/// side panels stand in two columns in the middle of the rules window's area.
GALLERY(popups, tabs_and_panels) {
    // Blank lines hold the window open to a height that the taller column fills.
    const auto window = openPopup<RulesPopup>({}, RulesPopupData{std::string(12, '\n')});
    rest();
    const Rect area = element("list_container").getBounds(window.get());

    auto tabs = make<LayoutGroup>();
    tabs->setLayout(Layout::vertical(4));
    for (const int index : {0, 1, 2}) {
        const auto tab = create_side_dialog_tab();
        tab->setLabel(std::array{"Town", "Arena", "Clan"}[index]);
        tab->setSelected(index == 0);
        tab->setNewIcon(index == 2);
        tabs->addChild(tab->graphics());
    }
    tabs->validate();

    const PseudoResourceStorage& pseudo = DataStorage::pseudo();
    auto side = make<PlayerResourcePanel>();
    side->setLayout(Layout::vertical(8));
    for (const auto* item : {pseudo.COIN, pseudo.CLAN_ACTIVITY, pseudo.XP})
        side->addPanelItem(item);

    constexpr double gap = 48;
    const double left = area.x + (area.width - tabs->width() - gap - side->width()) / 2;
    tabs->setPosition(left, area.y + (area.height - tabs->height()) / 2);
    side->setPosition(left + tabs->width() + gap, area.y + (area.height - side->height()) / 2);
    window->addChild(tabs);
    window->addChild(side);

    // One panel: a window as tall as this one leaves room for no more beside its close button.
    const auto group = make<ResourcePanelValueObjectGroup>(player());
    group->require_item(pseudo.GOLD_RAID_TICKET);
    GamePopupManager::instance().resourcePanel().setResourcePanelList(group, {});
    rest();
    press(centerOf(&element("icon_marker")));
}

} // namespace
} // namespace velmora::test
