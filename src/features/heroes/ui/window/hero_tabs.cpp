// The pages of the hero window. Their order, and when each is offered, is the mediator's.

#include "features/artifacts/ui/hero_artifacts_tab.h"
#include "features/heroes/ui/window/hero_popup_mediator.h"
#include "features/heroes/ui/window/skills_tab.h"
#include "features/heroes/ui/window/stats_tab.h"
#include "features/runes/ui/hero_rune_tab.h"
#include "features/skins/ui/hero_skins_tab.h"
#include "features/titan_gifts/ui/hero_element_tab.h"

namespace velmora {

namespace {

// A tab can be shown only through a row here: the row ties its id to an icon picture and to the
// function that builds the page.
constexpr HeroTabKind TABS[] = {
    {HeroPopupMediator::TAB_SKILLS, "tab_icon_skills", &createSkillsTab},

    {HeroPopupMediator::TAB_SKINS, "tab_icon_skins", &createSkinsTab},

    {HeroPopupMediator::TAB_STATS, "tab_icon_stats", &createStatsTab},

    {HeroPopupMediator::TAB_ARTIFACTS, "tab_icon_artifacts", &createArtifactsTab},

    {HeroPopupMediator::TAB_RUNE, "tab_icon_runes", &createRunesTab},

    {HeroPopupMediator::TAB_ELEMENTS, "tab_icon_elements", &createElementsTab},
};

} // namespace

// Ids are compared by content, and the result points into the static table, so it stays valid and
// must not be freed.
const HeroTabKind* findHeroTab(std::string_view id) {
    for (const HeroTabKind& tab : TABS)
        if (tab.id == id)
            return &tab;
    // TAB_PORTRAIT and TAB_GEAR have no row and end here.
    return nullptr;
}

} // namespace velmora
