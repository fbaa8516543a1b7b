#include "features/ratings/ui/user_rating_content.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "display/tween.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/ui/clan_flag.h"
#include "features/ratings/model/ratings.h"
#include "game/core/game_core.h"
#include "game/player/user_info.h"
#include "game/ui/images/spinner.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/touch_controllers.h"

#include <cstdlib>

namespace velmora {

using Translate::translate;

namespace {

using Row = Ref<RatingValueObject>;

constexpr double FADE_SECONDS = 0.3;
/// Nearly as wide as the portrait that a player's row shows in its place.
constexpr double CLAN_ICON_SIZE = 60;

/// What the rows' values measure; empty for a kind whose tab says it already.
std::string valueCaption(const RatingType& type) {
    const std::string key = ratingKindKey("RATING_VALUE_", type);
    return Translate::has(key) ? translate(key) : std::string();
}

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

} // namespace

std::string ratingKindKey(std::string key, const RatingType& type) {
    return key + toUpper(type.alias);
}

void UserRatingListItemRendererClip::commitData(const RatingValueObject& row) {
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

void RatingPopupPlayerDeltaClip::commitData(int delta) {
    graphics()->setVisible(delta != 0);
    arrow_up->graphics()->setVisible(delta > 0);
    arrow_down->graphics()->setVisible(delta < 0);
    // Widened first: the server's figure may be the lowest int, which has no opposite.
    tf_delta->setText(NumberUtils::numberToString(std::abs(static_cast<int64_t>(delta))));
}

UserRatingTabContent::UserRatingTabContent() = default;
UserRatingTabContent::~UserRatingTabContent() = default;

void UserRatingTabContent::setNode(const Node& node) {
    TabContentClip::setNode(node);
    GameScrolledList& list = *list_clip->list;
    list.setLayout(Layout::vertical(4).padded({.top = 10, .bottom = 10, .left = 20}));
    list.setItemRendererFactory(itemRendererFactory());
    tf_empty->setText(translate("RATING_EMPTY_FIELD"));
    tf_empty->setVisible(false);
    _captionY = tf_value_caption->graphics()->y();
    _listY = list_clip->graphics()->y();
    _listHeight = list_clip->graphics()->height();
}

List::RendererFactory UserRatingTabContent::itemRendererFactory() const {
    return [] { return make<UserRatingListItemRenderer>(); };
}

void UserRatingTabContent::show(ITabData& tab) {
    setRatingType(std::any_cast<const RatingType*>(tab.data()));
}

const RatingValueObject* UserRatingTabContent::shownSelf() const {
    return _model && _model->ready().isReady() ? _model->self().get() : nullptr;
}

void UserRatingTabContent::setRatingType(const RatingType* type) {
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

/// The page fades in as the spinner fades out, and the spinner goes once it is out of sight.
void UserRatingTabContent::onReady() {
    setShown(true);
    update();
    for (DisplayObject* part : parts())
        tween(part, FADE_SECONDS)->fadeTo(1);
    tween(_spinner->graphics(), FADE_SECONDS)->fadeTo(0)->onComplete(this, [this] { removeSpinner(); });
}

void UserRatingTabContent::update() {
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

/// What the page shows of a rating, and fades in when it arrives.
std::vector<DisplayObject*> UserRatingTabContent::parts() {
    return {item_self->graphics(), delta->graphics(), list_clip->graphics(), tf_empty->graphics(),
            tf_value_caption->graphics()};
}

/// Stops any fade.
void UserRatingTabContent::setOpacity(double alpha) {
    for (DisplayObject* part : parts()) {
        animationClock().removeTweens(part);
        part->setAlpha(alpha);
    }
}

/// Its parts stay hidden while the spinner turns.
void UserRatingTabContent::setShown(bool shown) {
    for (DisplayObject* part : {item_self->graphics(), list_clip->graphics()})
        part->setVisible(shown);
    if (!shown) {
        delta->graphics()->setVisible(false);
        tf_empty->setVisible(false);
        tf_value_caption->setVisible(false);
    }
}

void UserRatingTabContent::stopFollowing() {
    if (_model) {
        _model->updateSignal.removeAll(this);
        _model->ready().isReady(this, &UserRatingTabContent::onReady, false);
        for (DisplayObject* part : parts())
            animationClock().removeTweens(part);
    }
    removeSpinner();
}

void UserRatingTabContent::removeSpinner() {
    if (!_spinner)
        return;
    animationClock().removeTweens(_spinner->graphics());
    _spinner->graphics()->removeFromParent();
    _spinner->dispose();
    _spinner = nullptr;
}

} // namespace velmora
