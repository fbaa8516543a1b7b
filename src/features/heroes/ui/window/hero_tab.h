#pragma once

#include "clip/gui/gui_clip.h"

namespace velmora {

class HeroPopupMediator;
class RsxGameAsset;
class TutorialActionsHolder;

/// One page of the hero window. Its clip is a `<hero_page>` of the asset "dialog_hero".
///
/// It is built once with the window, and is on the stage only while its tab is selected.
class HeroPopupTab : public GuiClipNestedContainer {
public:
    /// Runs once, after binding: the place to wire buttons and subscribe. Overrides call the base first.
    virtual void setMediator(HeroPopupMediator& owner) { mediator = &owner; }
    /// Shows `mediator->hero()`. Runs when the tab is selected, and while it is, after a change of hero, a
    /// promotion or an evolution.
    virtual void update() = 0;
    virtual void addTutorialActions(TutorialActionsHolder&) {}

protected:
    Ref<HeroPopupMediator> mediator;
};

/// What the window needs to know of one tab.
struct HeroTabKind {
    std::string_view id;
    /// A picture of "dialog_hero".
    std::string_view icon;
    Ref<HeroPopupTab> (*createPage)(RsxGameAsset& asset);
};

/// Null for an id without a page. The table is in hero_tabs.cpp.
const HeroTabKind* findHeroTab(std::string_view id);

} // namespace velmora
