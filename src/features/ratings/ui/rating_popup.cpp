#include "features/ratings/ui/rating_popup.h"

#include "base/collections.h"
#include "base/formatters.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "display/tween.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_flag.h"
#include "features/ratings/model/ratings.h"
#include "game/core/game_core.h"
#include "game/data/mechanic_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/ui/images/spinner.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"
#include "game/ui/widgets/touch_controllers.h"

#include <cctype>
#include <map>
#include <memory>

namespace velmora {

using Translate::translate;

namespace {

using Row = Ref<RatingValueObject>;

constexpr double FADE_SECONDS = 0.3;
/// Nearly as wide as the portrait that a player's row shows in its place.
constexpr double CLAN_ICON_SIZE = 60;

const std::vector<const RatingType*>& defaultTypes() {
    static const std::vector<const RatingType*> types = {
        RatingType::POWER, RatingType::TITAN_POWER,  RatingType::ARENA,        RatingType::GRAND,
        RatingType::CLAN,  RatingType::CLAN_DUNGEON, RatingType::DUNGEON_FLOOR};
    return types;
}

/// The kind's text under the prefix, as "UI_DIALOG_RATING_TAB_TITANPOWER".
std::string kindKey(std::string key, const RatingType& type) {
    for (const char c : type.alias)
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

std::string tabLabel(const RatingType& type) {
    return translate(kindKey("UI_DIALOG_RATING_TAB_", type));
}

/// What the rows' values measure; empty for a kind whose tab says it already.
std::string valueCaption(const RatingType& type) {
    const std::string key = kindKey("RATING_VALUE_", type);
    return Translate::has(key) ? translate(key) : std::string();
}

std::string titleOf(const RatingType& type) {
    return translate(type.object == RatingObject::CLAN ? "UI_DIALOG_RATING_TITLE_CLAN"
                                                       : "UI_DIALOG_RATING_TITLE");
}

/// One row: the place, who holds it and the value.
class UserRatingListItemRendererClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<GuiClipContainer> clan_icon{this, "clan_icon"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_value{this, "tf_value"};

    void commitData(const RatingValueObject& row) {
        tf_place->setText(row.place > 0 ? NumberUtils::numberToString(row.place) : "-");
        portrait->graphics()->setVisible(!row.clan);
        clan_icon->graphics()->setVisible(row.clan != nullptr);
        if (row.clan)
            showIconWithFrame(*clan_icon, row.clan->icon(), CLAN_ICON_SIZE);
        else
            portrait->setData(row.user.get());
        tf_name->setText(row.clan ? row.clan->title() : row.user ? row.user->nickname() : "?");
        tf_value->setText(NumberUtils::numberToString(row.ratingValue));
    }
};

/// A row of the top. A tap on a clan's row is its page's to answer.
class UserRatingListItemRenderer : public ListItemRenderer<Row> {
public:
    UserRatingListItemRenderer() : _clip(popupTheme().create<UserRatingListItemRendererClip>("rating_row")) {
        addChild(_clip->graphics());
        TouchClickController::attachTo(*this).onClick.add(this, [this] {
            if (data()->clan)
                dispatchDataEvent(EVENT_SELECT);
        });
    }

private:
    void commitData() override {
        setName(concat("rating_row_", data()->place));
        _clip->commitData(*data());
    }

    Ref<UserRatingListItemRendererClip> _clip;
};

/// How far the player moved since the last look: an arrow up or down with the number, nothing for none.
class RatingPopupPlayerDeltaClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> arrow_up{this, "arrow_up"};
    Child<ClipSprite> arrow_down{this, "arrow_down"};
    Child<ClipLabel> tf_delta{this, "tf_delta"};

    void commitData(int delta) {
        graphics()->setVisible(delta != 0);
        arrow_up->graphics()->setVisible(delta > 0);
        arrow_down->graphics()->setVisible(delta < 0);
        // Widened first: the server's figure may be the lowest int, which has no opposite.
        tf_delta->setText(NumberUtils::numberToString(std::abs(static_cast<int64_t>(delta))));
    }
};

/// A side tab of the window, or a tab in a container's row: the kind's name over its page.
class RatingTabData : public ITabData {
public:
    explicit RatingTabData(const RatingType& type) : _type(&type) {}

    std::string label() const override { return tabLabel(*_type); }
    std::any data() const override { return _type; }

private:
    const RatingType* _type;
};

} // namespace

/// A rating's page: the own row with the change of place, the top, and the empty text.
class UserRatingTabContent : public TabContentClip {
public:
    /// Off, a player who has no place has no own row either, and the top takes its room.
    bool showsSelfWhenNotPlaced = true;

    Child<UserRatingListItemRendererClip> item_self{this, "item_self"};
    Child<RatingPopupPlayerDeltaClip> delta{this, "delta"};
    Child<GameScrolledListClip> list_clip{this, "list_clip"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Child<ClipLabel> tf_value_caption{this, "tf_value_caption"};

    void setNode(const Node& node) override {
        TabContentClip::setNode(node);
        GameScrolledList& list = *list_clip->list;
        list.setLayout(Layout::vertical(4).padded({.top = 10, .bottom = 10, .left = 20}));
        list.setItemRenderer<UserRatingListItemRenderer>();
        tf_empty->setText(translate("RATING_EMPTY_FIELD"));
        tf_empty->setVisible(false);
        _captionY = tf_value_caption->graphics()->y();
        _listY = list_clip->graphics()->y();
        _listHeight = list_clip->graphics()->height();
    }

    void show(ITabData& tab) override { setRatingType(std::any_cast<const RatingType*>(tab.data())); }
    /// The own row as the page shows it; null while it waits.
    const RatingValueObject* shownSelf() const {
        return _model && _model->ready().isReady() ? _model->self().get() : nullptr;
    }
    void hide() override { stopFollowing(); }
    void destroy() override { hide(); }

    void setRatingType(const RatingType* type) {
        stopFollowing();
        _model = &core().ratings->getRating(type);
        setOpacity(1);
        setShown(true);
        if (_model->ready().isReady())
            return update();
        setShown(false);
        setOpacity(0);
        _spinner = SpinnerSprite::create();
        _spinner->graphics()->setPosition(graphics()->width() / 2, graphics()->height() / 2);
        container()->addChild(_spinner->graphics());
        _spinner->play();
        _model->ready().isReady(this, &UserRatingTabContent::onReady);
    }

private:
    /// The page fades in as the spinner fades out, and the spinner goes once it is out of sight.
    void onReady() {
        setShown(true);
        update();
        for (DisplayObject* part : parts())
            tween(part, FADE_SECONDS)->fadeTo(1);
        tween(_spinner->graphics(), FADE_SECONDS)->fadeTo(0)->onComplete(this, [this] { removeSpinner(); });
    }

    void update() {
        _model->updateSignal.remove({this, &UserRatingTabContent::onUpdate});
        _model->updateSignal.add({this, &UserRatingTabContent::onUpdate});
        const RatingValueObject* self = _model->self().get();
        // A clan's rating has no row of his own for a player without a clan.
        const bool hidesSelf =
            self && ((self->place == 0 && !showsSelfWhenNotPlaced) || (!self->clan && !self->user));
        item_self->graphics()->setVisible(self != nullptr && !hidesSelf);
        if (self)
            item_self->commitData(*self);
        // Without the own row the caption moves up into its room, and without a caption the list does too.
        const double top = hidesSelf ? item_self->graphics()->y() : _captionY;
        const std::string caption = valueCaption(*_model->type);
        tf_value_caption->setText(caption);
        tf_value_caption->graphics()->setY(top);
        tf_value_caption->setVisible(!caption.empty());
        const double listY = caption.empty() ? top : top + _listY - _captionY;
        list_clip->graphics()->setY(listY);
        // The frame grows with the list, so that no row shows below it.
        list_clip->setHeight(_listHeight + _listY - listY);
        delta->commitData(_model->playerPlaceDelta());
        list_clip->list->setItems(_model->getList());
        tf_empty->setVisible(_model->getList().empty());
    }

    void onUpdate(RatingModel&) { update(); }

    /// What the page shows of a rating, and fades in when it arrives.
    std::vector<DisplayObject*> parts() {
        return {item_self->graphics(), delta->graphics(), list_clip->graphics(), tf_empty->graphics(),
                tf_value_caption->graphics()};
    }

    /// Stops any fade.
    void setOpacity(double alpha) {
        for (DisplayObject* part : parts()) {
            animationClock().removeTweens(part);
            part->setAlpha(alpha);
        }
    }

    /// Its parts stay hidden while the spinner turns.
    void setShown(bool shown) {
        for (DisplayObject* part : {item_self->graphics(), list_clip->graphics()})
            part->setVisible(shown);
        if (!shown) {
            delta->graphics()->setVisible(false);
            tf_empty->setVisible(false);
            tf_value_caption->setVisible(false);
        }
    }

    void stopFollowing() {
        if (_model) {
            _model->updateSignal.removeAll(this);
            _model->ready().isReady(this, &UserRatingTabContent::onReady, false);
            for (DisplayObject* part : parts())
                animationClock().removeTweens(part);
        }
        removeSpinner();
    }

    void removeSpinner() {
        if (!_spinner)
            return;
        animationClock().removeTweens(_spinner->graphics());
        _spinner->graphics()->removeFromParent();
        _spinner->dispose();
        _spinner = nullptr;
    }

    Ref<RatingModel> _model;
    Ref<SpinnerSprite> _spinner;
    double _captionY = 0;
    double _listY = 0;
    double _listHeight = 0;
};

/// A clan rating's page, on which the rows of the player's own clan lead to its window.
class ClanRatingTabContent : public UserRatingTabContent {
public:
    explicit ClanRatingTabContent(PopupStashEventParams source) : _source(std::move(source)) {}

    void setNode(const Node& node) override {
        UserRatingTabContent::setNode(node);
        list_clip->list->onItemEvent<Row>(ItemRenderer::EVENT_SELECT, this,
                                          [this](Row row) { openIfOwn(*row->clan); });
        TouchClickController::attachTo(*item_self->graphics()).onClick.add(this, [this] {
            if (const RatingValueObject* self = shownSelf(); self && self->clan)
                openIfOwn(*self->clan);
        });
    }

private:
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
        if (type == _shown)
            return;
        _shown = type;
        tabs->clear();
        if (!_factory)
            _factory = std::make_unique<RatingContentFactory>(true, _source);
        for (const RatingType* subtype : type->subtypes)
            tabs->addTab(make<RatingTabData>(*subtype), _factory->getContent(*subtype));
    }
    void destroy() override { tabs->destroy(); }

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
        Ref<ITabContent>& page = _byType[&type];
        if (!page) {
            Ref<UserRatingTabContent> own = userPage();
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
        if (type == _requested || velmora::contains(type->subtypes, _requested))
            requested = tab.get();
    }
    if (requested) {
        tabs.selectTab(requested);
        if (auto* container = dynamic_cast<MultiRatingTabContent*>(tabs.getTabContent(requested)))
            container->selectSubtype(_requested);
    }
    // One rating alone stands in the middle, without the column of tabs.
    const bool single = _types.size() == 1;
    tabs.tab_layout_container->graphics()->setVisible(!single);
    if (DisplayObject* page = tabs.tab_content_container->graphics(); single)
        page->setX((tabs.graphics()->width() - page->width()) / 2);
    tabs.selectedSignal.add(this, &RatingPopup::onTab);
    onTab();
}

void RatingPopup::onTab() {
    _current = std::any_cast<const RatingType*>(_clip->tabs->currentTab()->data());
    _clip->setTitle(titleOf(*_current));
}

const RatingType* RatingPopup::currentSubtype() const {
    const TabsClip& tabs = *_clip->tabs;
    const auto* container = dynamic_cast<const MultiRatingTabContent*>(tabs.getTabContent(tabs.currentTab()));
    return container ? container->currentSubtype() : nullptr;
}

void RatingPopup::dispose() {
    if (_clip)
        _clip->tabs->destroy();
    ClipBasedPopup::dispose();
}

Ref<TabContentClip> createUserRatingContent(const RatingType& type) {
    const auto page = popupTheme().create<UserRatingTabContent>("user_rating_tab");
    page->setRatingType(&type);
    return page;
}

} // namespace velmora
