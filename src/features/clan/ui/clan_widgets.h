#pragma once

#include "clip/gui/gui_clip.h"
#include "controls/list.h"
#include "features/clan/model/clan_value_object.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class ClanCommandList;
class ClanIconClip;
class ClipLabel;
class RsxGameAsset;

ClanCommandList& clanCommands();
/// Where a player goes who has just joined or founded a clan: `launchAfterJoin` when there is one, else the
/// clan's town with every window closed.
void goOnAfterJoining(const Delegate<>& launchAfterJoin);

/// A place in a layout that shows a clan's flag, or its square icon, at a height.
class ClanFlagHolder : public GuiClipContainer {
public:
    void setFlag(const ClanIconValueObject& icon, double height);
    void setIcon(const ClanIconValueObject& icon, double height);

private:
    void show(const ClanIconValueObject& icon, double height, bool square);

    Ref<ClanIconClip> _flag;
    bool _square = false;
};

/// A member as a list row shows it.
class ClanMemberListValueObject : public Object {
public:
    explicit ClanMemberListValueObject(Ref<ClanMemberValueObject> member) : member(std::move(member)) {}

    /// The most active first: by the total, then by the day's figure, then by name.
    static bool sort_byActivity(const Ref<ClanMemberListValueObject>& a,
                                const Ref<ClanMemberListValueObject>& b);

    void toggleActivityToShow(bool shown) { activityShown = shown; }

    const Ref<ClanMemberValueObject> member;
    bool activityShown = false;
};

/// One clan in the search's list, with its two choices.
class ClanListEntryClip : public GuiClipNestedContainer {
public:
    Child<ClanFlagHolder> flag{this, "flag"};
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_members{this, "tf_members"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipLabel> tf_reason{this, "tf_reason"};
    Child<ClipButtonLabeled> button_profile{this, "button_profile"};
    Child<ClipButtonLabeled> button_join{this, "button_join"};

    ClanListEntryClip();
    ~ClanListEntryClip() override;

    void setData(const ClanValueObject& clan);
};

class ClanListEntryRenderer : public ListItemRenderer<Ref<ClanValueObject>> {
public:
    static constexpr std::string_view EVENT_JOIN = "ClanListEntry.EVENT_JOIN";
    static constexpr std::string_view EVENT_PROFILE = "ClanListEntry.EVENT_PROFILE";

    explicit ClanListEntryRenderer(RsxGameAsset* asset);

private:
    void commitData() override;

    Ref<ClanListEntryClip> _clip;
};

/// A member's row: name, level, role, activity and whether they are online, or else when they were last seen.
class ClanMemberRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_level{this, "tf_level"};
    Child<ClipLabel> tf_role{this, "tf_role"};
    Child<ClipLabel> tf_activity{this, "tf_activity"};
    /// Only where the record says when the member was last in the game: a clan's public record does not.
    OptionalChild<ClipLabel> tf_online{this, "tf_online"};
    OptionalChild<ClipLabel> tf_last_seen{this, "tf_last_seen"};
    /// Only where the player may change the member's place in the clan.
    OptionalChild<ClipButtonLabeled> button_role{this, "button_role"};
    OptionalChild<ClipButtonLabeled> button_dismiss{this, "button_dismiss"};
    OptionalChild<ClipButtonLabeled> button_bar{this, "button_bar"};

    ClanMemberRowClip();
    ~ClanMemberRowClip() override;

    void setData(const ClanMemberListValueObject& entry);
};

} // namespace velmora
