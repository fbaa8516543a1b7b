#pragma once

#include "clip/gui/gui_elements.h"
#include "features/heroes/model/hero_list_value_object.h"
#include "game/tutorial/actions.h"
#include "game/tutorial/ringed_button.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_layout.h"
#include "game/ui/widgets/clip_progress_bar.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>

namespace velmora {

/// Lists every playable hero, owned or not, and leads from each to its window.
class HeroListPopupMediator : public PopupMediator {
public:
    using Tiles = std::vector<Ref<PlayerHeroListValueObject>>;

    static constexpr std::string_view TAB_ALL = "all";
    static constexpr std::string_view TAB_FRONT = "front";
    static constexpr std::string_view TAB_MID = "mid";
    static constexpr std::string_view TAB_BACK = "back";
    /// After the first, a tab's index is the `battleOrderIndex` of its heroes.
    static constexpr std::array<std::string_view, 4> TABS{TAB_ALL, TAB_FRONT, TAB_MID, TAB_BACK};

    /// `data` has been replaced.
    Signal<> signal_updateData;

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    std::string title() const;
    /// Those that can be summoned, the owned by power, the rest by their soul stones.
    const Tiles& data() const { return _data; }

    virtual void action_select(const Ref<PlayerHeroListValueObject>& tile);
    void action_tabSelect(int index);
    /// Shares the gear at hand out among the tiles, in their order: a piece shows its plus on as many heroes
    /// as there are pieces, and those that can put it on now come before those whose level is short.
    void shareOutGear();

protected:
    void construct() override;
    virtual std::vector<const HeroDescription*> getHeroesList() const;

private:
    void disposeTiles();

    Tiles _data;
};

/// The frame of the lists of heroes and of titans: the theme's clip "dialog_hero_list".
class HeroListDialogClip : public PopupClipBase {
public:
    HeroListDialogClip();

    Child<GameScrolledListClip> list_clip{this, "list_clip"};
    /// Its bottom edge is where the list ends while there are links.
    Child<GuiClipLayoutContainer> layout_list{this, "layout_list"};
    Child<ClipLayout> link_panel{this, "link_panel", ClipLayout::horizontalCentered(10)};

    void setNode(const Node& node) override;
    /// Shortens the list to make room for the community's links.
    void showLinkPanel();
};

Ref<HeroListDialogClip> create_dialog_hero_list();

/// A card's face, which the tour rings by the card's portrait.
class UnitCardButton : public CutePanelClipButton, public TutorialRingedButton {};

/// One unit of such a list: a `<unit_list_tile>`.
class HeroListDialogItemClip : public GuiClipNestedContainer {
public:
    HeroListDialogItemClip();

    Child<UnitCardButton> bg_button{this, "bg_button"};
    Child<HeroPortrait> portrait{this, "portrait"};
    /// The red dot.
    Child<ClipSpriteUntouchable> NewIcon_inst0{this, "NewIcon_inst0"};
    Child<ClipLabel> tf_hero_name{this, "tf_hero_name", make<ClipLabel>(true)};
    Child<ClipLayout> layout_name{this, "layout_name", ClipLayout::horizontalMiddleCentered(6, tf_hero_name)};
    Child<ClipLabel> tf_desc_label{this, "tf_desc_label"};
    Child<GuiClipLayoutContainer> gear_list_layout_container{this, "gear_list_layout_container"};
    Child<ClipProgressBar> fragmentsProgressbar{this, "fragmentsProgressbar"};
    Child<ClipLabel> tf_fragment_label{this, "tf_fragment_label", make<ClipLabel>(true)};
    Child<ClipLabel> tf_fragment_count{this, "tf_fragment_count", make<ClipLabel>(true)};
    Child<ClipLayout> layout_fragment_count{
        this, "layout_fragment_count",
        ClipLayout::horizontalMiddleCentered(4, tf_fragment_label, tf_fragment_count)};
    Child<ClipSpriteUntouchable> sun_glow{this, "sun_glow"};
    Child<ClipButtonLabeledGlow> button_summon{this, "button_summon"};

    void setNode(const Node& node) override;
    /// Shows a unit that is not owned as greyed with its progress, or as ready to be summoned.
    void updateFragmentCount(bool owned, int fragments, int fragmentsNeeded);
};

Ref<HeroListDialogItemClip> create_dialog_hero_list_item();

/// Puts `clip` on `tile`. Tapping it or its summon button selects it.
Ref<HeroListDialogItemClip> createUnitTile(ItemRenderer& tile, Ref<HeroListDialogItemClip> clip);

/// Lets the tutorial open `unit` from its tile, or summon it with the tile's button.
TutorialActionsHolder unitTileActions(ItemRenderer& tile, const HeroListDialogItemClip& clip,
                                      TutorialNode open, TutorialNode summon, const UnitDescription* unit);

/// Scrolls to the tile of the unit that the tutorial points at and holds the list still there. Without
/// such a tile the player may scroll to look for it.
template <class Tiles>
void holdTutorialTile(List& list, const Tiles& tiles, const TutorialTarget& target) {
    constexpr double SCROLL_SECONDS = 0.5;
    const auto tile =
        std::ranges::find_if(tiles, [&](const auto& each) { return each->unit() == target.unit(); });
    const bool isListed = tile != tiles.end();
    if (isListed)
        list.scrollToDisplayIndex(static_cast<int>(tile - tiles.begin()), SCROLL_SECONDS);
    list.setScrollPolicy(ScrollPolicy::Off, isListed ? ScrollPolicy::Off : ScrollPolicy::Auto);
}

} // namespace velmora
