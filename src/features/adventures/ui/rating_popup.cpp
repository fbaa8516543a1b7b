/*
 * Shows an adventure's rating: a short top list, and a meter of prizes by place from which the
 * player takes the earned ones one at a time. Once the asset is loaded, the popup builds both
 * parts and hands the adventure model to the meter. The meter makes a tile per reward, sets the
 * bar from the best place and picks the prize to offer. A tap on its button sends the request, and
 * the completion starts the flight of the items and picks again from the model's taken places.
 */
#include "features/adventures/ui/rating_popup.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "controls/layout.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/model/adventures_service.h"
#include "features/adventures/ui/adventure_clips.h"
#include "features/ratings/model/ratings.h"
#include "features/ratings/ui/user_rating_content.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"
#include "game/server/command.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_executor.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"
#include "game/ui/widgets/tabs.h"

namespace velmora {

namespace {

/// The label of a fixed key that every adventure shares.
constexpr const char* TAKE_KEY = "ADVENTURE_HARVEST_UI_RATING_GET_BUTTON";
constexpr const char* PRIZE_TEXT_KEY = "ADVENTURE_HARVEST_UI_RATING_PRIZE_TEXT";

// A best place of 0 means that the player has none yet; it is ruled out first, since 0 would pass
// the comparison with any positive place. A prize's place is the worst one that still wins it, so
// a best place of 7 earns the prizes for 10 and 50 but not the one for 1.
bool earned(const AdventureRewardData& reward, int bestPlace) {
    return bestPlace != 0 && bestPlace <= reward.place;
}

} // namespace

// Each prize gets an equal share of the bar, however far apart the places are. The places must
// rise, because the search stops at the first one that is not smaller than the best place. With
// prizes for 1, 10 and 50, a best place of 10 gives 2/3 and one of 50 gives 1/3.
double ratingMeterFill(const std::vector<int>& places, int bestPlace) {
    const size_t n = places.size();
    if (n == 0 || bestPlace == 0)
        return 0;
    for (size_t i = 0; i < n; ++i) {
        if (places[i] < bestPlace)
            continue;
        // The way covered from this prize's place to the next better one: 0 at places[i], nearing
        // 1 just short of places[i - 1]. With prizes for 1, 10 and 50 and a best place of 4, it is
        // (4 - 10) / (1 - 10) = 2/3, and the bar gets (2/3 + 1 + 1) / 3 = 8/9. The divisor is not
        // zero, as the loop has already passed places[i - 1] for being smaller than the best
        // place.
        const double f = i == 0 ? 1.0 : double(bestPlace - places[i]) / (places[i - 1] - places[i]);
        const auto after = static_cast<double>(n - i - 1);
        return (f + after + 1) / static_cast<double>(n);
    }
    // Below every prize: the bar rises towards the last one as far as the step before it would.
    const int last = places[n - 1];
    // A lone prize has no step before it, so its distance from 0 is used as the step.
    const int before = n > 1 ? places[n - 2] : 0;
    // With prizes for 1, 10 and 50 the last step is 40, so a best place of 60 gives (50 + 40 - 60)
    // / 40 = 3/4 of the lowest share, a quarter of the bar. Past place 90 the result is negative,
    // and showFill draws that as an empty bar.
    const double f = double(last + (last - before) - bestPlace) / (last - before);
    return f / static_cast<double>(n);
}

/// One row of the top: the place, the name and the points.
class RatingSmallRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<ClipLabel> tf_name{this, "tf_name"};
    Child<ClipLabel> tf_value{this, "tf_value"};
    OptionalChild<GuiClipScale9Image> bg_self{this, "bg_self"};
};

class RatingSmallListItemRenderer : public ListItemRenderer<Ref<RatingValueObject>> {
public:
    explicit RatingSmallListItemRenderer(Ref<RsxGameAsset> asset)
        : _clip(asset->create<RatingSmallRowClip>("rating_small_row")) {
        addChild(_clip->graphics());
    }

private:
    void commitData() override {
        const RatingValueObject& row = *data();
        setName(concat("rating_row_", row.place));
        // A row without a place shows a dash, and one without a user a question mark, so the
        // player's own row can be drawn before he is rated.
        _clip->tf_place->setText(row.place > 0 ? NumberUtils::numberToString(row.place) : "-");
        _clip->tf_name->setText(row.user ? row.user->nickname() : "?");
        _clip->tf_value->setText(NumberUtils::numberToString(row.ratingValue));
        if (_clip->bg_self)
            _clip->bg_self->graphics()->setVisible(row.user && row.user->id() == GameModel::player().id());
    }

    Ref<RatingSmallRowClip> _clip;
};

/// The top of a rating in small rows, under the player's own row and the change of his place.
class RatingSmallTabContent : public UserRatingTabContent {
public:
    explicit RatingSmallTabContent(Ref<RsxGameAsset> asset) : _asset(std::move(asset)) {}

    void setNode(const Node& node) override {
        UserRatingTabContent::setNode(node);
        if (list_clip->bottom_line)
            list_clip->bottom_line->graphics()->setVisible(false);
        list_clip->list->setLayout(Layout::vertical(2).padded({.top = 6, .bottom = 6, .left = 6}));
    }

protected:
    List::RendererFactory itemRendererFactory() const override {
        // The factory holds its own reference to the asset rather than a pointer to this content,
        // so it does not depend on the content's lifetime.
        return [asset = _asset] { return make<RatingSmallListItemRenderer>(asset); };
    }

private:
    Ref<RsxGameAsset> _asset;
};

/// The place of a prize on the meter.
class RatingMaterPrizePlacePanel : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_place{this, "tf_place"};

    void setup(const AdventureRewardData& reward, size_t index) {
        // The best place wins the first prize; each later one goes down to its place.
        tf_place->setText(index == 0 ? std::to_string(reward.place) : concat("≤", reward.place));
    }
};

/// One item of a prize, lit while it is the next to take and marked once taken.
class RatingMeterPrizeItem : public GuiClipNestedContainer {
public:
    Child<InventoryItemRenderer> item{this, "item"};
    Child<GuiClipScale9Image> glow{this, "glow"};
    Child<ClipSprite> check{this, "check"};

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        // The glow lies over the tile, whose tooltip must still answer a touch.
        glow->graphics()->setTouchable(false);
    }
    void setup(const Ref<InventoryItem>& shown) { item->setData(shown); }
    void setCanBeFarmed(bool can) { glow->graphics()->setVisible(can); }
    void setIsFarmed(bool farmed) { check->graphics()->setVisible(farmed); }
};

class AdventureRatingPrizeItem : public GuiClipNestedContainer {
public:
    Child<RatingMaterPrizePlacePanel> place{this, "place"};
    Child<RatingMeterPrizeItem> item_1{this, "item_1"};
    Child<RatingMeterPrizeItem> item_2{this, "item_2"};
    Child<ClipLayout> size_marker{this, "size_marker", ClipLayout::none()};

    // Points into the rewards of the adventure's description, not to a copy, so that list must
    // stay in place for as long as the tile is used.
    const AdventureRewardData* data = nullptr;

    void setup(const AdventureRewardData& reward, size_t index) {
        data = &reward;
        place->setup(reward, index);
        // The first item goes to item_2 and the second, if there is one, to item_1, which is
        // hidden otherwise. Items after the second are not shown. The flight in onTaken uses the
        // same pairing, so change both together.
        const InventoryItemList items = reward.rewardData.outputDisplay();
        if (!items.empty())
            item_2->setup(items[0]);
        item_1->graphics()->setVisible(items.size() > 1);
        if (items.size() > 1)
            item_1->setup(items[1]);
        // Both marks start off. The meter's choose() later clears the glow itself but only ever
        // sets the check, so the unchecked state has to come from here.
        setCanBeFarmed(false);
        setIsFarmed(false);
    }
    void setCanBeFarmed(bool can) {
        item_1->setCanBeFarmed(can);
        item_2->setCanBeFarmed(can);
    }
    void setIsFarmed(bool farmed) {
        item_1->setIsFarmed(farmed);
        item_2->setIsFarmed(farmed);
    }
};

/// The prizes by place on a bar that rises to the best place, and the button that takes the next one.
class AdventureRatingMeterComponent : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> rating_bg{this, "rating_bg"};
    Child<ClipSprite> meter_bar{this, "meter_bar"};
    Child<ClipButtonLabeledGlow> button_take{this, "button_take"};
    Child<ClipLabel> tf_reward_info_text{this, "tf_reward_info_text"};
    Child<ClipLayout> layout_container{this, "layout_container", ClipLayout::none()};

    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        button_take->initialize(Translate::translate(TAKE_KEY), {this, &AdventureRatingMeterComponent::take});
        button_take->setGlow(true);
        tf_reward_info_text->setText(Translate::translate(PRIZE_TEXT_KEY));
    }

    // Called once: it appends to the prize list and the container, so another call would add a
    // second set of tiles. The tiles must exist before choose(), which walks over them.
    void setup(Ref<AdventureModel> model, RsxGameAsset& asset) {
        _data = std::move(model);
        const std::vector<AdventureRewardData>& rewards = _data->desc->rewards;
        const double height = layout_container->height();
        std::vector<int> places;
        for (size_t i = 0; i < rewards.size(); ++i) {
            const auto prize = asset.create<AdventureRatingPrizeItem>("prize_item");
            prize->setup(rewards[i], i);
            // Tiles stand at equal steps from the top, in the order of the rewards: with three of
            // them and a height of 300, at 0, 100 and 200. This matches the bar, whose fill for
            // prize i's own place leaves i / n of its height empty above it.
            prize->graphics()->setY(static_cast<double>(i) * height / static_cast<double>(rewards.size()));
            layout_container->addChild(prize->graphics());
            _prizes.push_back(prize);
            places.push_back(rewards[i].place);
        }
        showFill(ratingMeterFill(places, _data->bestPlace()));
        choose();
    }
    void deactivate() {
        _animations->complete();
        _animations->clearPanels();
    }
    void dispose() override {
        button_take->signal_click.removeAll(this);
        _animations->dispose();
        GuiClipNestedContainer::dispose();
    }

private:
    void showFill(double fraction) {
        Sprite* bar = meter_bar->graphics();
        const Rect box = bar->bounds();
        // Both ends of the clamp are used. A best place that wins the first prize yields (n + 1) /
        // n, 4/3 with three prizes, and a place far below the last prize yields a negative number.
        const double shown = std::clamp(fraction, 0.0, 1.0);
        bar->setVisible(shown > 0);
        // The bar is cut from above, so it grows upwards from its foot. A quarter of a bar 200
        // high leaves the strip from 150 down to 200.
        bar->setClipRect(Rect{0, (1 - shown) * box.height, box.width, shown * box.height});
    }

    /// The next prize is the earned one with the largest place that is not taken yet.
    void choose() {
        // The last match in the loop wins, so the largest place is found only while the rewards
        // are sorted by rising place. With prizes for 1, 10 and 50 and a best place of 7, the
        // offer is 50, then 10, then nothing, at which point the prize text replaces the button.
        _candidate = nullptr;
        for (const Ref<AdventureRatingPrizeItem>& prize : _prizes) {
            prize->setCanBeFarmed(false);
            if (!earned(*prize->data, _data->bestPlace()))
                continue;
            if (velmora::contains(_data->farmedReward(), prize->data->place))
                prize->setIsFarmed(true);
            else
                _candidate = prize;
        }
        if (_candidate)
            _candidate->setCanBeFarmed(true);
        button_take->graphics()->setVisible(_candidate != nullptr);
        button_take->setEnabled(_candidate != nullptr);
        tf_reward_info_text->setVisible(_candidate == nullptr);
    }

    void take() {
        if (!_candidate)
            return;
        // Kept apart from _candidate, which the next choose() changes; the reply has to animate
        // the prize that was asked for.
        const Ref<AdventureRatingPrizeItem> prize = _candidate;
        const Ref<RPCCommandBase> farm = adventures().service->farmReward(_data->id(), prize->data->place);
        // Disabled until the reply, so that a second tap does not ask for the same prize again. It
        // is choose() that enables it once more, if another prize is left.
        button_take->setEnabled(false);
        _animations->showPanels(prize->data->rewardData);
        farm->signal_complete.addOnce(this, [this, prize](AnyCommand) { onTaken(*prize); });
    }

    void onTaken(AdventureRatingPrizeItem& prize) {
        const RewardData& reward = prize.data->rewardData;
        _animations->showAndLockPanels(reward);
        const InventoryItemList items = reward.outputDisplay();
        if (!items.empty())
            _animations->animItem(*prize.item_2->graphics(), *items[0], reward);
        if (items.size() > 1)
            _animations->animItem(*prize.item_1->graphics(), *items[1], reward);
        // Goes by the model's list of taken places, so the check mark and the next offer appear
        // only if the place just taken is in that list by now.
        choose();
    }

    Ref<AdventureModel> _data;
    std::vector<Ref<AdventureRatingPrizeItem>> _prizes;
    Ref<AdventureRatingPrizeItem> _candidate;
    Ref<RewardAnimations> _animations = make<RewardAnimations>();
};

class AdventureRatingClip : public PopupClipBase {
public:
    Child<GuiClipLayoutContainer> tab_content_container{this, "tab_content_container"};
    Child<GuiClipLayoutContainer> marker_main_layout{this, "marker_main_layout"};
    Child<ClipLabel> title{this, "title", make<ClipLabel>(true)};
    Child<ClipButtonLabeled> button_rules{this, "button_rules"};
    Child<GuiClipScale9Image> dialog_frame{this, "dialog_frame"};
    Child<ClipLabel> tf_record_label_text{this, "tf_record_label_text"};
    Child<ClipLabel> tf_record_label{this, "tf_record_label"};
    // Built from the title, so it must be declared after it: members are initialised in the order
    // of their declaration.
    Child<ClipLayout> title_layout{this, "title_layout", ClipLayout::horizontalCentered(0, title)};
    Child<ClipLayout> window_placer{this, "window_placer", ClipLayout::none()};
    OptionalChildren<ClipSprite> decor{this, "decor"};

    void setNode(const Node& node) override {
        PopupClipBase::setNode(node);
        dialog_frame->graphics()->setTouchable(false);
        for (const Ref<ClipSprite>& sprite : decor)
            sprite->graphics()->setTouchable(false);
    }
};

AdventureRatingPopup::AdventureRatingPopup(Ref<AdventureModel> model) : AdventureWindow(std::move(model)) {
    _showPreloader = true;
}

// Defaulted here because the header only forward-declares the clip, list and meter types that the
// popup holds.
AdventureRatingPopup::~AdventureRatingPopup() = default;

NavigateExecutor AdventureRatingPopup::getExecutor() {
    return popupExecutorOf<AdventureRatingPopup, Ref<AdventureModel>>("its adventure");
}

void AdventureRatingPopup::onAssetLoaded() {
    _clip = setupClip<AdventureRatingClip>("dialog_adventure_rating");
    _list = asset()->create<RatingSmallTabContent>("user_rating_content", asset());
    _clip->tab_content_container->container()->addChild(_list->graphics());
    _list->setRatingType(RatingType::ADVENTURE);
    _meter = asset()->create<AdventureRatingMeterComponent>("rating_meter");
    _clip->marker_main_layout->container()->addChild(_meter->graphics());
    _clip->title->setText(text("_UI_RATING_TITLE"));
    _clip->button_rules->initialize(text("_UI_RATING_RULES_BUTTON"), {this, &AdventureRatingPopup::onRules});
    _clip->tf_record_label_text->setText(text("_UI_RATING_RECORD"));
    // A question mark stands for a player who has no place yet.
    _clip->tf_record_label->setText(_model->bestPlace() > 0 ? std::to_string(_model->bestPlace()) : "?");
    _meter->setup(_model, *asset());
    centerPopupBy(_clip->window_placer.get());
    // The prizes shown are the run's: once it has ended the next one's place is asked for, and what was
    // earned and left comes by letter.
    closeWhenTheRunEnds();
}

// The rules window accepts exactly two strings, in this order: the name of the asset to draw from
// and the translation key. The key goes untranslated, as that window translates it.
void AdventureRatingPopup::onRules() {
    view().navigator->navigateTo(
        AdventureWindowKeys::RULES, stashClick("rules"),
        std::vector<std::string>{_model->desc->asset, concat("ADVENTURE_", _label, "_UI_RATING_RULES_TEXT")});
}

void AdventureRatingPopup::onDeactivate() {
    // The popup can be deactivated before its asset has loaded, when there is no meter yet.
    if (_meter)
        _meter->deactivate();
}

void AdventureRatingPopup::dispose() {
    // The list and meter are made together with the clip, so the clip alone tells whether there is
    // anything to take down. The parts go before the base class disposes of the window.
    if (_clip) {
        _meter->dispose();
        _list->destroy();
        _clip->button_rules->signal_click.removeAll(this);
    }
    AdventureWindow::dispose();
}

} // namespace velmora
