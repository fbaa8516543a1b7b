#include "features/ratings/ui/rating_popup.h"

#include "features/clan/model/clan_records.h"
#include "features/ratings/model/ratings.h"
#include "game/core/game_core.h"
#include "game/player/user_info.h"
#include "game/ui/images/spinner.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"

#include <cctype>

namespace velmora {

using Translate::translate;

namespace {

using Row = Ref<RatingValueObject>;

const std::vector<const RatingType*>& defaultTypes() {
    static const std::vector<const RatingType*> types = {
        RatingType::POWER, RatingType::TITAN_POWER,  RatingType::ARENA,        RatingType::GRAND,
        RatingType::CLAN,  RatingType::CLAN_DUNGEON, RatingType::DUNGEON_FLOOR};
    return types;
}

std::string tabLabel(const RatingType& type) {
    std::string key = "UI_DIALOG_RATING_TAB_";
    for (const char c : type.alias)
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return translate(key);
}

std::string titleOf(const RatingType& type) {
    return translate(type.object == RatingObject::CLAN ? "UI_DIALOG_RATING_TITLE_CLAN"
                                                       : "UI_DIALOG_RATING_TITLE");
}

/// One row: the place, who holds it and the value.
class RatingRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipSprite> clan_icon{this, "clan_icon"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_value{this, "tf_value"};

    void show(const RatingValueObject& row) {
        tf_place->setText(row.place > 0 ? NumberUtils::numberToString(row.place) : "-");
        portrait->graphics()->setVisible(!row.clan);
        clan_icon->graphics()->setVisible(row.clan != nullptr);
        if (!row.clan)
            portrait->setData(row.user.get());
        tf_name->setText(row.clan ? row.clan->title() : row.user ? row.user->nickname() : "?");
        tf_value->setText(NumberUtils::numberToString(row.ratingValue));
    }
};

class RatingRowRenderer : public ListItemRenderer<Row> {
public:
    RatingRowRenderer() : _clip(popupTheme().create<RatingRowClip>("rating_row")) {
        addChild(_clip->graphics());
    }

private:
    void commitData() override {
        setName(concat("rating_row_", data()->place));
        _clip->show(*data());
    }

    Ref<RatingRowClip> _clip;
};

} // namespace

/// A rating's page: the own row with the change of place, the top, and the empty text.
class RatingTabContent : public TabContentClip {
public:
    Child<RatingRowClip> item_self{this, "item_self"};
    Child<ClipSprite> arrow_up{this, "arrow_up"};
    Child<ClipSprite> arrow_down{this, "arrow_down"};
    Child<ClipLabel> tf_delta{this, "tf_delta"};
    Child<GameScrolledListClip> list_clip{this, "list_clip"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};

    void setNode(const Node& node) override {
        TabContentClip::setNode(node);
        GameScrolledList& list = *list_clip->list;
        list.setLayout(Layout::vertical(4).padded({.top = 10, .bottom = 10, .left = 20}));
        list.setItemRenderer<RatingRowRenderer>();
        tf_empty->setText(translate("RATING_EMPTY_FIELD"));
        tf_empty->setVisible(false);
    }

    void show(ITabData& tab) override { setRatingType(std::any_cast<const RatingType*>(tab.data())); }
    void hide() override { stopFollowing(); }
    void destroy() override { hide(); }

    void setRatingType(const RatingType* type) {
        stopFollowing();
        _model = &core().ratings->getRating(type);
        setShown(true);
        if (_model->ready().isReady())
            return update();
        setShown(false);
        _spinner = SpinnerSprite::create();
        _spinner->graphics()->setPosition(graphics()->width() / 2, graphics()->height() / 2);
        container()->addChild(_spinner->graphics());
        _spinner->play();
        _model->ready().isReady(this, &RatingTabContent::onReady);
    }

private:
    void onReady() {
        removeSpinner();
        setShown(true);
        update();
    }

    void update() {
        _model->updateSignal.remove({this, &RatingTabContent::onUpdate});
        _model->updateSignal.add({this, &RatingTabContent::onUpdate});
        const RatingValueObject* self = _model->self().get();
        item_self->graphics()->setVisible(self != nullptr);
        if (self)
            item_self->show(*self);
        const int delta = _model->playerPlaceDelta();
        arrow_up->graphics()->setVisible(delta > 0);
        arrow_down->graphics()->setVisible(delta < 0);
        tf_delta->setVisible(delta != 0);
        tf_delta->setText(NumberUtils::numberToString(std::abs(delta)));
        list_clip->list->setItems(_model->getList());
        tf_empty->setVisible(_model->getList().empty());
    }

    void onUpdate(RatingModel&) { update(); }

    /// Its parts stay hidden while the spinner turns.
    void setShown(bool shown) {
        for (DisplayObject* part : {item_self->graphics(), list_clip->graphics()})
            part->setVisible(shown);
        if (!shown) {
            for (ClipSprite* arrow : {arrow_up.get(), arrow_down.get()})
                arrow->graphics()->setVisible(false);
            tf_delta->setVisible(false);
            tf_empty->setVisible(false);
        }
    }

    void stopFollowing() {
        if (_model) {
            _model->updateSignal.removeAll(this);
            _model->ready().isReady(this, &RatingTabContent::onReady, false);
        }
        removeSpinner();
    }

    void removeSpinner() {
        if (!_spinner)
            return;
        _spinner->graphics()->removeFromParent();
        _spinner->dispose();
        _spinner = nullptr;
    }

    Ref<RatingModel> _model;
    Ref<SpinnerSprite> _spinner;
};

UserRatingTabContent::UserRatingTabContent()
    : _content(popupTheme().create<RatingTabContent>("user_rating_tab")) {}

DisplayObject* UserRatingTabContent::graphics() const {
    return _content->graphics();
}

void UserRatingTabContent::setRatingType(const RatingType* type) {
    _content->setRatingType(type);
}

void UserRatingTabContent::destroy() {
    _content->destroy();
}

class RatingPopupClip : public PopupClipBase {
public:
    Child<TabsClip> tabs{this, "tabs"};
};

RatingPopup::RatingPopup(const RatingType* requested, std::vector<const RatingType*> types)
    : ClipBasedPopup(nullptr, WINDOW_NAME),
      _requested(requested),
      _types(types.empty() ? defaultTypes() : std::move(types)) {}

RatingTabContent& RatingPopup::contentFor(const RatingType& type) {
    Ref<RatingTabContent>& content = type.object == RatingObject::CLAN ? _clans : _users;
    if (!content)
        content = popupTheme().create<RatingTabContent>(
            type.object == RatingObject::CLAN ? "clan_rating_tab" : "user_rating_tab");
    return *content;
}

void RatingPopup::load() {
    _clip = setupClip<RatingPopupClip>("dialog_rating");
    TabsClip& tabs = *_clip->tabs;
    tabs.setTabsLayout(Layout::vertical(2));
    const ITabData* requested = nullptr;
    for (const RatingType* type : _types) {
        auto tab = make<DefaultTabData>(tabLabel(*type), type);
        tabs.addTab(tab, Ref<ITabContent>(&contentFor(*type)));
        if (type == _requested)
            requested = tab.get();
    }
    if (requested)
        tabs.selectTab(requested);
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

void RatingPopup::dispose() {
    if (_clip)
        _clip->tabs->destroy();
    ClipBasedPopup::dispose();
}

} // namespace velmora
