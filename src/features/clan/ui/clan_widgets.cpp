/*
 * Fills clan list rows, member rows and flag holders from their value objects, and decides where a
 * player goes after joining a clan. A list entry's renderer builds its clip once and ties the two
 * buttons to data events; on each commit it hands the row's clan to the clip, which sets the flag,
 * the labels and the join button. A flag holder keeps its clip between calls and replaces it only
 * when the shape changes.
 */
#include "features/clan/ui/clan_widgets.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "features/clan/ui/clan_flag.h"
#include "features/home/ui/home_screen.h"
#include "game/assets/rsx_game_asset.h"
#include "game/core/game_core.h"
#include "game/server/command_manager.h"
#include "game/server/stash.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/text/clip_label.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

/// In whole hours up to a day, then in whole days; empty while nothing is known.
std::string lastSeen(int64_t lastTimeOnline) {
    // Without this exit a time of 0 would count as an absence as long as the server clock's whole
    // value.
    if (lastTimeOnline <= 0)
        return {};
    // A time slightly ahead of the server's clock becomes 0 and reads as seen recently, not as a
    // negative number.
    const int64_t away = std::max<int64_t>(0, serverNow() - lastTimeOnline);
    if (away < GameTimer::HOUR)
        return translate("UI_CLAN_INFO_LAST_SEEN_RECENTLY");
    // The division drops the remainder: 90 minutes away gives 1 hour, and 47 hours falls through
    // to give 1 day.
    if (away < GameTimer::ONE_DAY)
        return translateArgs("UI_CLAN_INFO_LAST_SEEN_HOURS", away / GameTimer::HOUR);
    return translateArgs("UI_CLAN_INFO_LAST_SEEN_DAYS", away / GameTimer::ONE_DAY);
}

} // namespace

ClanCommandList& clanCommands() {
    return *core().commandManager->clan;
}

void goOnAfterJoining(const Delegate<>& launchAfterJoin) {
    // Here the open windows are left as they are, so a callback that needs them closed has to
    // close them itself.
    if (launchAfterJoin)
        return launchAfterJoin();
    GamePopupManager::closeAll();
    HomeScreen::toClanScreen({});
}

void ClanFlagHolder::setFlag(const ClanIconValueObject& icon, double height) {
    show(icon, height, false);
}

void ClanFlagHolder::setIcon(const ClanIconValueObject& icon, double height) {
    show(icon, height, true);
}

// The clip is made once and drawn again for each flag.
void ClanFlagHolder::show(const ClanIconValueObject& icon, double height, bool square) {
    // `_square` starts as false, so the null test is what builds the clip for a first flag. On a
    // change of shape the old graphics leave the container, or both would be shown.
    if (!_flag || _square != square) {
        if (_flag)
            _flag->graphics()->removeFromParent();
        _flag = square ? createIconClip() : createFlagClip();
        _square = square;
        container()->addChild(_flag->graphics());
    }
    square ? _flag->setupSquare(icon) : _flag->setupFlag(icon);
    // Measured unscaled, so that a flag shown again keeps its height.
    _flag->graphics()->setScale(1);
    // A clip 128 high shown at 64 gets a scale of 0.5. One that measures 0 keeps the scale of 1,
    // which avoids a division by zero.
    const double natural = _flag->graphics()->height();
    if (natural > 0)
        _flag->graphics()->setScale(height / natural);
}

// Each key counts only when the one before is equal: with totals of 500 and 500, a day's 30 goes
// before 20. Two entries equal in all three give false both ways, as a sort's comparison must.
bool ClanMemberListValueObject::sort_byActivity(const Ref<ClanMemberListValueObject>& a,
                                                const Ref<ClanMemberListValueObject>& b) {
    const ClanMemberValueObject& x = *a->member;
    const ClanMemberValueObject& y = *b->member;
    if (x.activitySum() != y.activitySum())
        return x.activitySum() > y.activitySum();
    if (x.todayActivity() != y.todayActivity())
        return x.todayActivity() > y.todayActivity();
    return x.nickname() < y.nickname();
}

ClanListEntryClip::ClanListEntryClip() = default;
ClanListEntryClip::~ClanListEntryClip() = default;

void ClanListEntryClip::setData(const ClanValueObject& clan) {
    flag->setIcon(clan.icon(), 64);
    tf_title->setText(clan.title());
    tf_members->setText(
        translateArgs("UI_CLAN_LIST_ENTRY_MEMBERS", clan.membersCount(), clan.maxMembersCount()));
    tf_level->setText(translateArgs("UI_CLAN_LIST_ENTRY_LEVEL", clan.minLevel()));
    // Written in both cases because the clip serves one clan after another: a reason left alone
    // would stay from the clan before.
    tf_reason->setText(clan.isInBlackList() ? translate("UI_CLAN_LIST_IN_BLACK_LIST") : "");
    button_join->graphics()->setVisible(clan.playerCanJoin());
}

ClanListEntryRenderer::ClanListEntryRenderer(RsxGameAsset* asset)
    : _clip(asset->create<ClanListEntryClip>("clan_list_entry")) {
    // The handlers capture the renderer and no clan, so they need no new wiring when the row is
    // given other data.
    _clip->button_profile->initialize(translate("UI_CLAN_LIST_PROFILE"),
                                      {this, [this] { dispatchDataEvent(EVENT_PROFILE); }});
    _clip->button_join->initialize(translate("UI_CLAN_LIST_JOIN"),
                                   {this, [this] { dispatchDataEvent(EVENT_JOIN); }});
    addChild(_clip->graphics());
}

void ClanListEntryRenderer::commitData() {
    _clip->setData(*data());
}

ClanMemberRowClip::ClanMemberRowClip() = default;
ClanMemberRowClip::~ClanMemberRowClip() = default;

void ClanMemberRowClip::setData(const ClanMemberListValueObject& entry) {
    const ClanMemberValueObject& member = *entry.member;
    tf_name->setText(member.nickname());
    tf_level->setText(translateArgs("UI_CLAN_MEMBER_LEVEL", member.level()));
    tf_role->setText(member.clanRoleString());
    tf_activity->setText(
        entry.activityShown
            ? translateArgs("UI_CLAN_MEMBER_ACTIVITY", NumberUtils::numberToString(member.activitySum()))
            : "");
    // This test answers for `tf_last_seen` too, so a layout that has one label must have the
    // other.
    if (!tf_online)
        return;
    // Online stands out in green; a time last seen is a plain label.
    tf_online->graphics()->setVisible(member.online());
    tf_online->setText(translate("UI_CLAN_INFO_ONLINE"));
    tf_last_seen->graphics()->setVisible(!member.online());
    // An offline member with no known time gets an empty label, as `lastSeen` returns nothing for
    // it.
    tf_last_seen->setText(member.online() ? "" : lastSeen(member.lastTimeOnline()));
}

} // namespace velmora
