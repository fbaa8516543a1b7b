#pragma once

// The overlay tutorials of full-screen windows: a layer over the window that explains it the first time it
// opens, page by page, and that an info button brings back.

#include "clip/gui/gui_clip.h"
#include "features/clan_war/ui/clan_war_clips.h"
#include "game/server/stash_params.h"
#include "game/ui/popups/popup_background.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace velmora {

class GuiClipLayoutContainer;
class Quad;
class Sprite;
class RsxGameAsset;
class ScrollContainer;
class ToggleGroup;
class Tween;

/// A kind of overlay tutorial, whose entry names the player setting that says it was seen.
struct OverlayTutorType {
    static const OverlayTutorType START_SCREEN, PLAN_SCREEN, ATTACK_SCREEN, ZEPPELIN_POPUP,
        ARENA_LEAGUE_POPUP;

    /// The one kind of that entry, made on first use.
    static const OverlayTutorType& valueOf(std::string_view entry);
    /// Every kind made so far, the constants first.
    static std::vector<const OverlayTutorType*> getItems();

    bool operator==(const OverlayTutorType& other) const { return this == &other; }

    std::string_view entry;
};

inline constexpr OverlayTutorType OverlayTutorType::START_SCREEN{"clanWarStartScreen"};
inline constexpr OverlayTutorType OverlayTutorType::PLAN_SCREEN{"clanWarPlanScreen"};
inline constexpr OverlayTutorType OverlayTutorType::ATTACK_SCREEN{"clanWarAttackScreen"};
inline constexpr OverlayTutorType OverlayTutorType::ZEPPELIN_POPUP{"zeppelinPopup"};
inline constexpr OverlayTutorType OverlayTutorType::ARENA_LEAGUE_POPUP{"arenaMainPopup"};

/// The war map, as its tutorial drives it.
class IClanWarScreen {
public:
    virtual ~IClanWarScreen() = default;
    /// Scrolls to a page, 0 the own map and 1 the enemy's; an unset time is the screen's own.
    virtual void setState(int state, double animationDuration = std::nan("")) = 0;
};

/// The defence plan, as its tutorial drives it.
class IClanWarPlanScreen {
public:
    virtual ~IClanWarPlanScreen() = default;
    /// Centres the map.
    virtual void setInitialPosition() = 0;
    /// The hint at the screen's foot, which the tutorial's page dots would stand over.
    virtual void setHintShown(bool shown) = 0;
};

/// The base of every overlay tutorial. Made for the first time, it marks its kind seen at once, so that
/// leaving before OK does not show it again. A paged one scrolls its pages in a container made by
/// `createScroll`, under every child but the first, with one radio button a page in `layout_tabs`.
class OverlayTutorClip : public GuiClipNestedContainer {
public:
    /// Every war screen's tutorial is made from it, and its host waits for it with its own asset.
    static constexpr const char* ASSET = "clan_war_tutor.rsx";
    static constexpr double FADE_SECONDS = 1;

    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<ClipButton> button_info{this, "button_info"};
    Child<ClipSprite> bg{this, "bg"};
    Child<GuiClipLayoutContainer> layout_tabs{this, "layout_tabs"};

    ~OverlayTutorClip() override;

    void setNode(const Node& node) override;
    void dispose() override;

    /// One radio button a page, from the asset's "dialog_radio_button", the first selected.
    void createToggle(RsxGameAsset& asset);
    /// The host's statistics; a tutorial seen for the first time records its opening now.
    void setStashParams(const PopupStashEventParams& context);

    /// The page in place; 0 for a tutorial of one page.
    int pageIndex() const;
    int pageCount() const { return static_cast<int>(_pages.size()); }
    bool overlayVisible() const { return _overlayVisible; }

protected:
    /// Either statistic may be empty for none.
    OverlayTutorClip(const OverlayTutorType& type, std::string statOpen, std::string statClose);

    /// Lays the pages side by side in a row that scrolls a page at a time: a row of the base screen, or one
    /// of the whole application area, whose panels may then follow the screen's edges past the base screen.
    void createScroll(std::vector<DisplayObject*> pages, bool overApplicationArea = false);
    /// Keeps the pages' panels with the screen's parts that they frame; again after a resize.
    virtual void placePanels(const FullScreenPopupParams&) {}
    virtual void changeVisibility(bool showOverlay);
    virtual void onScrollComplete();
    /// A fade from transparent in `FADE_SECONDS`, after the delay.
    Tween* fadeIn(DisplayObject* target, double delay);
    /// Keeps the OK button transparent and disabled until its fade starts after the delay.
    void fadeInOk(double delay);

    const OverlayTutorType& _tutorType;
    const std::string _statOpen;
    const std::string _statClose;
    /// The seen flag as it was when the clip was made.
    const bool _tutorShown;
    Ref<ScrollContainer> _scrollContainer;
    /// The pages side by side, a screen's width apart.
    Ref<Sprite> _pageStrip;
    Ref<ToggleGroup> _toggle;
    PopupStashEventParams _stashParams;

private:
    /// Lays the darkness, the buttons and the row of pages out along the screen's edges, from where the
    /// layout puts them.
    void place();
    /// Fits the row of pages, and the page in view, to the area that it scrolls over.
    void placeScroll(const FullScreenPopupParams& screen);
    void onOk();
    void onInfo();
    void onTabSelected();
    void onScrollStart();
    void record(const std::string& statistic);

    std::vector<DisplayObject*> _pages;
    /// What makes each page as wide as the row.
    std::vector<Ref<Quad>> _extents;
    bool _overApplicationArea = false;
    /// Where the layout puts the buttons, the tabs and the pages.
    LayoutPlaces _layout;
    Ref<Tween> _okFade;
    bool _overlayVisible = true;
};

/// The start screen's one page, with a panel over its defence, attack and merchant.
class ClanWarStartScreenTutorContent : public GuiClipNestedContainer {
public:
    Child<ClanWarTutorPanel> defense_panel{this, "defense_panel"};
    Child<ClanWarTutorPanel> attack_panel{this, "attack_panel"};
    Child<ClanWarTutorPanel> merchant_panel{this, "merchant_panel"};

    ClanWarStartScreenTutorContent();
    ~ClanWarStartScreenTutorContent() override;

    void setNode(const Node& node) override;
};

class ClanWarStartScreenTutorClip : public OverlayTutorClip {
public:
    static constexpr const char* CLIP = "tutor_clan_war_start_view";

    Child<ClanWarStartScreenTutorContent> content{this, "content"};

    ClanWarStartScreenTutorClip();
    ~ClanWarStartScreenTutorClip() override;

    void setNode(const Node& node) override;

protected:
    void changeVisibility(bool showOverlay) override;
};

class ClanWarScreenTutorPage1 : public GuiClipNestedContainer {
public:
    Child<ClanWarTutorPanel> attack_buildings_panel{this, "attack_buildings_panel"};
    Child<ClipSprite> arrow_2{this, "arrow_2"};
    Child<ClanWarTutorPanel> score_panel{this, "score_panel"};

    ClanWarScreenTutorPage1();
    ~ClanWarScreenTutorPage1() override;
    void setNode(const Node& node) override;
};

class ClanWarScreenTutorPage2 : public GuiClipNestedContainer {
public:
    Child<ClanWarTutorPanel> bridge_panel{this, "bridge_panel"};

    ClanWarScreenTutorPage2();
    ~ClanWarScreenTutorPage2() override;
    void setNode(const Node& node) override;
};

class ClanWarPlanScreenTutorPage1 : public GuiClipNestedContainer {
public:
    Child<ClanWarTutorPanel> apply_panel{this, "apply_panel"};
    Child<ClanWarTutorPanel> championship_panel{this, "championship_panel"};

    ClanWarPlanScreenTutorPage1();
    ~ClanWarPlanScreenTutorPage1() override;
    void setNode(const Node& node) override;
};

class ClanWarPlanScreenTutorPage2 : public GuiClipNestedContainer {
public:
    Child<ClanWarTutorPanel> buildings_panel{this, "buildings_panel"};
    Child<ClipSprite> arrow_2{this, "arrow_2"};
    Child<ClanWarTutorPanel> teams_panel{this, "teams_panel"};

    ClanWarPlanScreenTutorPage2();
    ~ClanWarPlanScreenTutorPage2() override;
    void setNode(const Node& node) override;
};

/// A tutorial of two pages whose second page fades its panels in on the first arrival.
class PagedClanWarTutorClip : public OverlayTutorClip {
protected:
    using OverlayTutorClip::OverlayTutorClip;

    void changeVisibility(bool showOverlay) override;
    void onScrollComplete() override;
    /// Runs the page-2 fades the first time that page is in place.
    virtual void fadeInSecondPage() = 0;
    /// Shown, or brought back by the info button.
    virtual void onOverlayShown() {}
    void startPaging(DisplayObject* page1, DisplayObject* page2, bool overApplicationArea = false);

    bool _showAnim = false;
    /// Where the layout puts the panels that follow the screen's edges.
    LayoutPlaces _panels;
};

/// The war map's tutorial: the enemy's buildings and the score, then the bridge between the maps.
class ClanWarScreenTutorClip : public PagedClanWarTutorClip {
public:
    static constexpr const char* CLIP = "tutor_clan_war_view";

    Child<ClanWarScreenTutorPage1> page_1{this, "page_1"};
    Child<ClanWarScreenTutorPage2> page_2{this, "page_2"};

    ClanWarScreenTutorClip();
    ~ClanWarScreenTutorClip() override;

    void setNode(const Node& node) override;
    void setScreen(IClanWarScreen* screen) { _screen = screen; }

protected:
    void placePanels(const FullScreenPopupParams& screen) override;
    void fadeInSecondPage() override;
    void onOverlayShown() override;

private:
    IClanWarScreen* _screen = nullptr;
};

/// The plan's tutorial: applying and the champions, then the buildings and the teams.
class ClanWarPlanScreenTutorClip : public PagedClanWarTutorClip {
public:
    static constexpr const char* CLIP = "tutor_clan_war_plan_view";

    Child<ClanWarPlanScreenTutorPage1> page_1{this, "page_1"};
    Child<ClanWarPlanScreenTutorPage2> page_2{this, "page_2"};

    ClanWarPlanScreenTutorClip();
    ~ClanWarPlanScreenTutorClip() override;

    void setNode(const Node& node) override;
    void setScreen(IClanWarPlanScreen* screen);

protected:
    void placePanels(const FullScreenPopupParams& screen) override;
    void changeVisibility(bool showOverlay) override;
    void fadeInSecondPage() override;
    void onOverlayShown() override;

private:
    IClanWarPlanScreen* _screen = nullptr;
};

} // namespace velmora
