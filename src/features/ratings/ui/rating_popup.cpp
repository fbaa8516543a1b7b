/*
 * Builds the ratings window: a column of side tabs, one for each rating kind, and the page that
 * the selected tab shows. RatingPopup::load() asks a RatingContentFactory for a page per kind and
 * hands tab and page to the TabsClip, whose selection then drives title and content. The kind
 * travels inside the tab's data() as a std::any, and a page learns what to show from it in show().
 * Because kinds may share a page, a page's state belongs to the last tab shown and not to one
 * rating. A container's page repeats the pattern one level down, with its own tabs and a nested
 * factory.
 */
#include "features/ratings/ui/rating_popup.h"

#include "base/collections.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/ratings/model/ratings.h"
#include "features/ratings/ui/user_rating_content.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"
#include "game/ui/widgets/touch_controllers.h"

#include <map>
#include <memory>

namespace velmora {

using Translate::translate;

namespace {

using Row = Ref<RatingValueObject>;

const std::vector<const RatingType*>& defaultTypes() {
    // Filled at the first call and not at program start, because the kinds are statics defined
    // elsewhere and a list at namespace scope could copy their pointers before they are set.
    static const std::vector<const RatingType*> types = {
        RatingType::POWER, RatingType::TITAN_POWER,  RatingType::ARENA,        RatingType::GRAND,
        RatingType::CLAN,  RatingType::CLAN_DUNGEON, RatingType::DUNGEON_FLOOR};
    return types;
}

std::string tabLabel(const RatingType& type) {
    return translate(ratingKindKey("UI_DIALOG_RATING_TAB_", type));
}

// Containers share the general title with the user kinds.
std::string titleOf(const RatingType& type) {
    return translate(type.object == RatingObject::CLAN ? "UI_DIALOG_RATING_TITLE_CLAN"
                                                       : "UI_DIALOG_RATING_TITLE");
}

/// A side tab of the window, or a tab in a container's row: the kind's name over its page.
class RatingTabData : public ITabData {
public:
    explicit RatingTabData(const RatingType& type) : _type(&type) {}

    std::string label() const override { return tabLabel(*_type); }
    // The std::any must hold exactly a const RatingType*, as the readers cast to that type and
    // std::any_cast throws on any other, even on a pointer without the const.
    std::any data() const override { return _type; }

private:
    const RatingType* _type;
};

} // namespace

/// A clan rating's page, on which the rows of the player's own clan lead to its window.
class ClanRatingTabContent : public UserRatingTabContent {
public:
    explicit ClanRatingTabContent(PopupStashEventParams source) : _source(std::move(source)) {}

    void setNode(const Node& node) override {
        UserRatingTabContent::setNode(node);
        // The row's clan needs no null check here, since the rows send EVENT_SELECT only when they
        // have one.
        list_clip->list->onItemEvent<Row>(ItemRenderer::EVENT_SELECT, this,
                                          [this](Row row) { openIfOwn(*row->clan); });
        // The own row stands outside the list and sends no item event, so it gets a click handler
        // of its own. While the rating loads shownSelf() is null and a tap does nothing.
        TouchClickController::attachTo(*item_self->graphics()).onClick.add(this, [this] {
            if (const RatingValueObject* self = shownSelf(); self && self->clan)
                openIfOwn(*self->clan);
        });
    }

private:
    // The player's clan is read at the tap, so joining or leaving one while the window is open
    // counts. Without a clan, or on another clan's row, nothing opens.
    void openIfOwn(const ClanUserInfoValueObject& clan) const {
        const ClanPrivateInfoValueObject* own = GameModel::player().clan->clan();
        if (own && own->id() == clan.id())
            gameNavigator().mechanicHelper.clan(_source);
    }

    PopupStashEventParams _source;
};

/// Makes each kind's page once: the kinds of one object share a page, which shows whichever its tab last
/// showed, unless a kind has a page of its own. The pages of a container's kinds are smaller, to leave room
/// for the row of their tabs.
class RatingContentFactory {
public:
    /// Clicks in the pages count for the source.
    RatingContentFactory(bool nested, PopupStashEventParams source)
        : _nested(nested), _source(std::move(source)) {}

    Ref<ITabContent> getContent(const RatingType& type);

private:
    Ref<UserRatingTabContent> userPage() const {
        return popupTheme().create<UserRatingTabContent>(_nested ? "user_rating_subtab" : "user_rating_tab");
    }

    bool _nested;
    PopupStashEventParams _source;
    // Pages shared by object; _byType holds those of the kinds that must not share.
    std::map<RatingObject, Ref<ITabContent>> _byObject;
    std::map<const RatingType*, Ref<ITabContent>> _byType;
};

/// A rating that only groups others: a row of their tabs over the page of the selected one.
class MultiRatingTabContent : public TabContentClip {
public:
    explicit MultiRatingTabContent(PopupStashEventParams source) : _source(std::move(source)) {}

    Child<TabsClip> tabs{this, "tabs"};

    void setNode(const Node& node) override {
        TabContentClip::setNode(node);
        tabs->tabFactory = [] { return popupTheme().create<PopupSideTab>("rating_sub_tab"); };
        tabs->setTabsLayout(Layout::horizontal(6).aligned(HAlign::Center, VAlign::Middle));
    }

    // Showing the same kind again keeps its tabs and their selection.
    void show(ITabData& tab) override {
        const auto* type = std::any_cast<const RatingType*>(tab.data());
        // Containers share this page too, so a different kind here means that the row of tabs must
        // be rebuilt.
        if (type == _shown)
            return;
        _shown = type;
        tabs->clear();
        // Made at the first show and then kept, so a second container reuses the pages of the
        // first. Creating it lazily also means that building a container's page builds no further
        // pages.
        if (!_factory)
            _factory = std::make_unique<RatingContentFactory>(true, _source);
        for (const RatingType* subtype : type->subtypes)
            tabs->addTab(make<RatingTabData>(*subtype), _factory->getContent(*subtype));
    }
    void destroy() override { tabs->destroy(); }

    // A kind that is not among the tabs, such as the container itself, leaves the selection as it
    // was.
    void selectSubtype(const RatingType* type) {
        for (const Ref<ITabData>& tab : tabs->getTabs())
            if (std::any_cast<const RatingType*>(tab->data()) == type)
                tabs->selectTab(tab.get());
    }
    const RatingType* currentSubtype() const {
        return tabs->currentTab() ? std::any_cast<const RatingType*>(tabs->currentTab()->data()) : nullptr;
    }

private:
    PopupStashEventParams _source;
    const RatingType* _shown = nullptr;
    std::unique_ptr<RatingContentFactory> _factory;
};

Ref<ITabContent> RatingContentFactory::getContent(const RatingType& type) {
    if (&type == RatingType::ARENA_LEAGUE_GODS || &type == RatingType::ARENA_LEAGUE_CHAMPIONS) {
        // A reference into the map: the lookup adds an empty entry for a new kind, and assigning
        // to page below fills it.
        Ref<ITabContent>& page = _byType[&type];
        if (!page) {
            Ref<UserRatingTabContent> own = userPage();
            // The flag belongs to the page and not to the kind, so on a shared page it would also
            // hide the own row of other kinds. For ARENA_LEAGUE_GODS it is false: an own row with
            // place 0 disappears.
            own->showsSelfWhenNotPlaced = &type != RatingType::ARENA_LEAGUE_GODS;
            page = own;
        }
        return page;
    }
    Ref<ITabContent>& page = _byObject[type.object];
    if (!page) {
        switch (type.object) {
        case RatingObject::USER: page = userPage(); break;
        case RatingObject::CLAN:
            page = popupTheme().create<ClanRatingTabContent>(
                _nested ? "clan_rating_subtab" : "clan_rating_tab", _source);
            break;
        case RatingObject::CONTAINER:
            page = popupTheme().create<MultiRatingTabContent>("multi_rating_tab", _source);
            break;
        }
    }
    return page;
}

class RatingPopupClip : public PopupClipBase {
public:
    Child<TabsClip> tabs{this, "tabs"};
};

void RatingPopup::navigate(const PopupStashEventParams& source) {
    if (gameNavigator().mechanicHelper.checkTeamLevel(MechanicStorage::RATING))
        PopupList::instance().dialog_rating({}, {}, source);
}

// An empty list is replaced by the defaults, so there is at least one tab, which onTab() relies on
// when it reads the current one.
RatingPopup::RatingPopup(const RatingType* requested, std::vector<const RatingType*> types)
    : ClipBasedPopup(nullptr, WINDOW_NAME),
      _requested(requested),
      _types(types.empty() ? defaultTypes() : std::move(types)) {}

void RatingPopup::load() {
    _clip = setupClip<RatingPopupClip>("dialog_rating");
    TabsClip& tabs = *_clip->tabs;
    tabs.setTabsLayout(Layout::vertical(2));
    RatingContentFactory pages(false, stashParams());
    const ITabData* requested = nullptr;
    for (const RatingType* type : _types) {
        auto tab = make<RatingTabData>(*type);
        tabs.addTab(tab, pages.getContent(*type));
        // Matches the kind's own tab or the container that groups it; if several tabs match, the
        // last one wins. A null request matches no tab.
        if (type == _requested || velmora::contains(type->subtypes, _requested))
            requested = tab.get();
    }
    if (requested) {
        // The tab has to be selected before its subtype, because a container has no tabs to choose
        // from until show() has filled its row.
        tabs.selectTab(requested);
        if (auto* container = dynamic_cast<MultiRatingTabContent*>(tabs.getTabContent(requested)))
            container->selectSubtype(_requested);
    }
    // One rating alone stands in the middle, without the column of tabs.
    const bool single = _types.size() == 1;
    tabs.tab_layout_container->graphics()->setVisible(!single);
    // Half of the spare width goes to the left: a page 700 wide in tabs 900 wide stands at x =
    // 100.
    if (DisplayObject* page = tabs.tab_content_container->graphics(); single)
        page->setX((tabs.graphics()->width() - page->width()) / 2);
    tabs.selectedSignal.add(this, &RatingPopup::onTab);
    // The first selection was made before the signal was connected, so the current kind and the
    // title are set by hand once.
    onTab();
}

void RatingPopup::onTab() {
    _current = std::any_cast<const RatingType*>(_clip->tabs->currentTab()->data());
    _clip->setTitle(titleOf(*_current));
}

// The page's class tells whether the tab is a container, so the kind's object is not consulted.
const RatingType* RatingPopup::currentSubtype() const {
    const TabsClip& tabs = *_clip->tabs;
    const auto* container = dynamic_cast<const MultiRatingTabContent*>(tabs.getTabContent(tabs.currentTab()));
    return container ? container->currentSubtype() : nullptr;
}

void RatingPopup::dispose() {
    // The clip is null if the popup goes before load() has run.
    if (_clip)
        _clip->tabs->destroy();
    ClipBasedPopup::dispose();
}

// No tab calls show() on this page, so the kind is set directly, which also starts following its
// model.
Ref<TabContentClip> createUserRatingContent(const RatingType& type) {
    const auto page = popupTheme().create<UserRatingTabContent>("user_rating_tab");
    page->setRatingType(&type);
    return page;
}

} // namespace velmora
