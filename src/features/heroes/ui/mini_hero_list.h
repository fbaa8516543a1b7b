#pragma once

#include "controls/list.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class HeroPortrait;
class PlayerHeroListValueObject;

/// One portrait of such a strip.
class HeroPopupMiniHeroListItemClip : public ClipButton {
public:
    HeroPopupMiniHeroListItemClip();

    Child<HeroPortrait> portrait{this, "portrait"};
    Child<ClipSprite> glow_select{this, "glow_select"};
    Child<ClipSprite> hero_notify{this, "hero_notify"};
};

Ref<HeroPopupMiniHeroListItemClip> create_hero_popup_mini_item();

/// The strip of portraits by which a window switches heroes. Listen to `signal_change`.
///
/// `<mini_hero_strip>` has the centred row that it goes into, and its two buttons.
class HeroPopupMiniHeroList : public List {
public:
    using Hero = Ref<PlayerHeroListValueObject>;

    /// With `useHeroNotify`, heroes that can be improved carry a red dot.
    HeroPopupMiniHeroList(LayoutGroup* parentLayout, ClipButton* left, ClipButton* right,
                          bool useHeroNotify = false, int itemCount = 9);

    /// Also puts the list into its row, between the buttons if there are more heroes than fit.
    void setHeroes(std::vector<Hero> heroes);
    /// Null when none is.
    PlayerHeroListValueObject* selectedHero() const;
    /// Selects the hero at that position and brings it into view.
    void showSelected(int index);
    void scrollLeft() { scrollByPages(-1); }
    void scrollRight() { scrollByPages(1); }

protected:
    void construct() override;
    void refreshExternalScrollElements() override;

private:
    void scrollByPages(int pages);

    WeakRef<LayoutGroup> _parentLayout;
    Ref<ClipButton> _left;
    Ref<ClipButton> _right;
    bool _useHeroNotify;
    int _itemCount;
};

} // namespace velmora
