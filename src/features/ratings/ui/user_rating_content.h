#pragma once

#include "controls/list.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"

namespace velmora {

class RatingModel;
class RatingType;
struct RatingValueObject;
class SpinnerSprite;

/// The kind's text under the prefix, as "UI_DIALOG_RATING_TAB_TITANPOWER".
std::string ratingKindKey(std::string key, const RatingType& type);

/// One row: the place, who holds it and the value.
class UserRatingListItemRendererClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<GuiClipContainer> clan_icon{this, "clan_icon"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_value{this, "tf_value"};

    void commitData(const RatingValueObject& row);
};

/// How far the player moved since the last look: an arrow up or down with the number, nothing for none.
class RatingPopupPlayerDeltaClip : public GuiClipNestedContainer {
public:
    Child<ClipSprite> arrow_up{this, "arrow_up"};
    Child<ClipSprite> arrow_down{this, "arrow_down"};
    Child<ClipLabel> tf_delta{this, "tf_delta"};

    void commitData(int delta);
};

/// A rating's page: the own row with the change of place, the top, and the empty text. A window of its own
/// may show its rows in a smaller kind of its own.
class UserRatingTabContent : public TabContentClip {
public:
    /// Off, a player who has no place has no own row either, and the top takes its room.
    bool showsSelfWhenNotPlaced = true;

    Child<UserRatingListItemRendererClip> item_self{this, "item_self"};
    Child<RatingPopupPlayerDeltaClip> delta{this, "delta"};
    Child<GameScrolledListClip> list_clip{this, "list_clip"};
    Child<ClipLabel> tf_empty{this, "tf_empty"};
    Child<ClipLabel> tf_value_caption{this, "tf_value_caption"};

    UserRatingTabContent();
    ~UserRatingTabContent() override;

    void setNode(const Node& node) override;
    void show(ITabData& tab) override;
    void hide() override { stopFollowing(); }
    void destroy() override { hide(); }

    /// Shows the rating, with a spinner until it has loaded.
    void setRatingType(const RatingType* type);
    /// The own row as the page shows it; null while it waits.
    const RatingValueObject* shownSelf() const;

protected:
    /// The rows of the top.
    virtual List::RendererFactory itemRendererFactory() const;

private:
    void onReady();
    void update();
    void onUpdate(RatingModel&) { update(); }
    std::vector<DisplayObject*> parts();
    void setOpacity(double alpha);
    void setShown(bool shown);
    void stopFollowing();
    void removeSpinner();

    Ref<RatingModel> _model;
    Ref<SpinnerSprite> _spinner;
    double _captionY = 0;
    double _listY = 0;
    double _listHeight = 0;
};

} // namespace velmora
