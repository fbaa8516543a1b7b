#pragma once

// The battlefield of a war of a kind: the clan's fortifications and the enemy's on two pages, and the windows
// of one fortification, where the player attacks a slot or looks over his own defenders.

#include "features/clan/ui/clan_popup_base.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {
class ClanScreenChatMenu;
class ClanWarScreenClip;
} // namespace velmora

namespace velmora::clan_war {

class ClanScreenLogMenu;

/// Why the player cannot attack that slot of the enemy's map in the war under way now; empty when he can.
std::string attackRefusal(const ClanWarType& type, const ClanWarSlot& slot);

/// The backdrop of the war's windows, the other way round behind the clan's own page.
PopupBgData clanWarBackground(const ClanWarType& type, bool mirror = false);
/// The field out of focus, behind the windows that open over any of the war's screens: a picture of the popup
/// theme, as the field itself is.
inline constexpr const char* CLAN_WAR_BACKDROP = "clan_war_back_picture";

/// A fortification of either side in the war under way: the enemy's opens its attack window
/// (`ClanWarAttackPopup`), the clan's own its defence window (`ClanWarDefensePopup`).
class ClanWarFortificationPopupMediator : public ClanPopupMediatorBase {
public:
    ClanWarFortificationPopupMediator(const ClanWarType& type, const ClanWarFortificationId* id, bool enemy);
    Ref<PopupBase> createPopup() override;

    const ClanWarType& type;
    const ClanWarFortificationDescription& fortification;
    const bool enemy;

    ClanWarModel& model() const;
    ClanWarMap& map() const;
    std::vector<ClanWarSlot*> slots() const;
    bool tierLocked() const;
    /// What the slots have given, with the fortification's bonus once all have fallen.
    int pointsFarmed() const;
    /// The player's tries, or why a player who is no champion of the war has none.
    std::string triesText() const;
    /// Why the slot cannot be attacked now; empty when it can.
    std::string attackRefusal(const ClanWarSlot& slot) const;
    bool canTakeEmptySlots() const;

    /// Gathers one team for each defending team of the slot and attacks with them.
    void action_attack(ClanWarSlot& slot);
    void action_takeEmptySlots();
};

/// The two pages of the war under way. It closes itself when it is shown after the war's end.
class ClanWarScreen : public AsyncPopupBase {
public:
    static constexpr const char* WINDOW_NAME = "clanWarScreen";
    /// Also the map of this server's war, and loaded ahead while a start screen is read.
    static constexpr const char* ASSET = "clan_war_map.rsx";
    static constexpr int SCREENSTATE_DEFEND = 0;
    static constexpr int SCREENSTATE_ATTACK = 1;

    explicit ClanWarScreen(const ClanWarType& type);
    ~ClanWarScreen() override;

    const ClanWarType& type;

    /// 0 is the clan's own page, 1 the enemy's; no duration takes the usual page turn.
    void setState(int state, double animationDuration = std::nan(""));
    /// A side's champions and the others opened here stand on the war's field, not on the clan's town.
    Texture* backdrop() const override;
    bool hidesStage() const override;
    void dispose() override;

private:
    /// Asks other heavy screens to let their assets go.
    void load() override;
    void onAssetLoaded() override;
    /// The clip's pages, its sides' members and buildings, and the page turns.
    void connectClip();
    /// The sides in the header and their maps, which follow the war, and the war's end.
    void followWar();
    /// The chat and the log.
    void addMenus();
    void onUnload() override;
    /// Drops the subscriptions and the parts that the assets built.
    void release();
    /// A screen shown again after the war's end closes.
    void onActivate() override;
    /// Each side's points in the header.
    void showScore();
    /// The buildings of both maps; the enemy's follow the war.
    void showMaps();
    void checkWarEnd();
    void openMembers(bool ours);
    void selectBuilding(const ClanWarFortificationDescription& fortification, bool enemy);
    /// The bar to the other page shows; the chat and the log open over the backdrop of the page that is
    /// shown, the log on its side's tab.
    void followPage(int state);

    Ref<ClanWarScreenClip> _clip;
    Ref<ClanScreenChatMenu> _chatMenu;
    Ref<ClanScreenLogMenu> _logMenu;
};

} // namespace velmora::clan_war
