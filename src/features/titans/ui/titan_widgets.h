#pragma once

#include "controls/list.h"
#include "features/titans/model/titan_list_value_object.h"

namespace velmora {

class HeroPopupMiniHeroListItemClip;

/// A titan of a row of portraits, in the theme's clip "hero_dialog_mini_hero". A tap selects it.
class TitanMiniListItem : public ListItemRenderer<Ref<PlayerTitanListValueObject>> {
private:
    void initialize() override;
    void commitData() override;
    void releaseData() override;
    void commitSelection() override;
    void updateNotify();

    Ref<HeroPopupMiniHeroListItemClip> _clip;
};

} // namespace velmora
