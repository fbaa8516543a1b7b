/*
 * Builds three tower windows and the mediators that feed them: the payout of a won battle, the
 * list of everything the climb has paid, and the rules with their tiers of points. Each mediator
 * reads the model and creates its popup, and the popup fills its clip in build() from the
 * mediator's getters. The battle window also runs on a signal: the star animator reports star
 * after star, and the shown totals grow with them. The rules mediator settles the player's reward
 * in its constructor, before the popup exists.
 */
#include "features/tower/ui/reward_windows.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "features/battles/model/battle_statistics.h"
#include "features/campaign/ui/mission_reward.h"
#include "features/quests/ui/daily_bonus_list.h"
#include "features/tower/model/player_tower.h"
#include "features/tower/model/tower_commands.h"
#include "game/assets/game_sounds.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/player/game_model.h"
#include "game/ui/lists/rules_and_lists.h"
#include "game/ui/popups/popup.h"

namespace velmora {

using Translate::translate;

namespace {

// Gives 0 both for a battle without a reward and for static data without the skull coin, so the
// caller needs no check of its own.
int skullsOf(const std::optional<RewardData>& reward) {
    const CoinDescription* skull = DataStorage::coin().getByIdent(CoinDescription::SKULL);
    return reward && skull ? reward->inventoryCollection.getItemCount(skull) : 0;
}

class TowerRewardClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_label_total{this, "tf_label_total"};
    Child<ClipLabel> tf_points_total{this, "tf_points_total"};
    Child<ClipLabel> tf_skulls_total{this, "tf_skulls_total"};
    Children<GuiAnimation> star_animation{this, "star_animation"};
    Children<ClipLabel> tf_star_points{this, "tf_star_points"};
    Children<ClipLabel> tf_star_skulls{this, "tf_star_skulls"};
    Child<ClipButtonLabeled> button_stats{this, "button_stats"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

/// The stars of the victory land one by one, each with its share of the points and skulls, which add up.
class TowerRewardPopup : public ThemePopup<TowerRewardClip, TowerRewardPopupMediator> {
public:
    explicit TowerRewardPopup(TowerRewardPopupMediator* owner)
        : ThemePopup(owner, "dialog_tower_reward", std::string(TowerWindowKeys::VICTORY)) {}

private:
    // The last three calls depend on their order: the totals are reset, then the star handler is
    // added, and only then is the animator started. A star reported before the handler is there
    // would be lost.
    void build() override {
        clip->tf_header->setText(translate("UI_DIALOG_TOWER_REWARD_TITLE"));
        clip->tf_label_total->setText(translate("UI_DIALOG_TOWER_REWARD_TOTAL"));
        clip->button_stats->initialize(translate("UI_DIALOG_MISSION_REWARD_STATS"),
                                       {mediator, &TowerRewardPopupMediator::action_showStats});
        clip->button_ok->initialize(translate("UI_DIALOG_TOWER_REWARD_OK"), {this, &PopupBase::close});
        // The loop counts the animations but indexes both label lists with the same number, so the
        // layout must hold at least one points label and one skulls label for each star.
        for (size_t n = 0; n < clip->star_animation.size(); ++n) {
            clip->star_animation[n]->graphics()->setVisible(false);
            clip->star_animation[n]->stop();
            clip->tf_star_points[n]->setVisible(false);
            clip->tf_star_skulls[n]->setVisible(false);
        }
        // With no stars to wait for, 0 already counts as the last star, and the final totals
        // appear at once.
        showTotals(0);
        mediator->signal_starAnimation().add(this, &TowerRewardPopup::showStar);
        mediator->action_animateStars();
    }

    void showStar(int n) {
        // Stars count from 1 and the lists from 0. A star number of 0 would wrap round to the
        // largest size_t and fail the bound check below, so it could not reach a wrong element.
        const size_t index = static_cast<size_t>(n - 1);
        if (index < clip->star_animation.size()) {
            clip->star_animation[index]->graphics()->setVisible(true);
            clip->star_animation[index]->playOnce();
            clip->tf_star_points[index]->setText(
                Translate::translateArgs("UI_DIALOG_TOWER_REWARD_POINTS", mediator->reward_pointsBase()));
            clip->tf_star_skulls[index]->setText(
                Translate::translateArgs("UI_DIALOG_TOWER_REWARD_SKULLS", mediator->reward_skullsBase()));
            clip->tf_star_points[index]->setVisible(true);
            clip->tf_star_skulls[index]->setVisible(true);
        }
        // Stands outside the bound check, so the totals still reach their final value when the
        // battle has more stars than the clip has animations.
        showTotals(n);
    }

    /// The last star shows the totals as the server gave them.
    void showTotals(int stars) {
        // The base share is a whole-number division, so adding shares can fall short. With 100
        // points for 3 stars the share is 33: the label reads 33, then 66, then 100 from the total
        // instead of 99.
        const bool last = stars >= mediator->reward_starCount();
        const int points = last ? mediator->reward_pointsTotal() : mediator->reward_pointsBase() * stars;
        const int skulls = last ? mediator->reward_skullsTotal() : mediator->reward_skullsBase() * stars;
        clip->tf_points_total->setText(Translate::translateArgs("UI_DIALOG_TOWER_REWARD_POINTS", points));
        clip->tf_skulls_total->setText(Translate::translateArgs("UI_DIALOG_TOWER_REWARD_SKULLS", skulls));
    }
};

/// One item in the list of everything paid out.
class TowerRewardItemRenderer : public ListItemRenderer<Ref<InventoryItem>> {
public:
    TowerRewardItemRenderer() : _tile(popupTheme().create<RewardItemClip>("inventory_tile")) {
        addChild(_tile->graphics());
    }

    // The renderer made the tile itself, so it disposes it too, before the base class takes down
    // the rest.
    void dispose() override {
        _tile->dispose();
        ListItemRenderer::dispose();
    }

private:
    void commitData() override { _tile->setData(data()); }

    Ref<RewardItemClip> _tile;
};

// Borrows the daily bonus window's clip and list, and changes the title, the caption, the
// gradients and the tile renderer to suit the tower.
class TowerCompleteRewardPopup : public ThemePopup<DailyBonusPopupClip, TowerCompleteRewardPopupMediator>,
                                 public IEscClosable {
public:
    explicit TowerCompleteRewardPopup(TowerCompleteRewardPopupMediator* owner)
        : ThemePopup(owner, create_dialog_daily_bonus, "tower_complete_reward") {}

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_TOWER_COMPLETE_TITLE"));
        clip->tf_caption->setText(translate("UI_DIALOG_TOWER_COMPLETE_REWARD_TITLE"));
        clip->gradient_top->graphics()->setVisible(false);
        clip->gradient_bottom->graphics()->setVisible(false);
        auto* bar = clip->scroll_slider_container->container()->add<GameScrollBar>();
        // The bar takes the height of the slot that the layout keeps for it, and is then handed to
        // the list, which scrolls with it.
        bar->setHeight(clip->scroll_slider_container->graphics()->height());
        _list = make<DailyBonusPopupList>(bar);
        // A row of rewards that is not full stands in the middle, as in the other reward windows.
        constexpr double GAP = DailyBonusPopupList::GAP;
        _list->setLayout(Layout::tiledRows(GAP)
                             .aligned(HAlign::Center)
                             .padded({.top = GAP, .bottom = GAP})
                             .withShortLineCentred());
        // The list takes the container's place and size here. fitList() later compares the tiles
        // with this view size, so it has to be set first.
        _list->matchContainer(clip->list_container->container());
        _list->setItemRenderer<TowerRewardItemRenderer>();
        _list->setItems(mediator->rewardsList());
        // Nothing to scroll: the tiles take the bar's room too, and stand in the middle of the area.
        showBarWhileScrollable(*_list, *bar);
        // Comes last, because it measures the list with its layout, size, renderer and items in
        // place.
        fitList();
    }

    /// The list is as tall as its rows of tiles, up to the room that the layout gives it; what it does not
    /// need goes out of the window.
    void fitList() {
        // Brings the pending layout up to date, since the sizes read next depend on how the tiles
        // fall into rows.
        _list->validate();
        // A view of 400 with 250 of tiles leaves 150 to cut from the window. With 500 of tiles the
        // spare is -100, the window keeps its height and the list scrolls.
        const double spare = _list->vertical().viewSize() - _list->vertical().contentSize();
        if (spare < 0)
            return;
        shortenAcross(*clip, *clip->list_container->graphics(), spare);
        // Reads the container's height again after the cut, so the list and its container end at
        // the same edge.
        _list->setHeight(clip->list_container->graphics()->height());
    }

    Ref<DailyBonusPopupList> _list;
};

class TowerRulesContentClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_rules{this, "tf_rules"};
    Child<ClipLabel> tf_label_place{this, "tf_label_place"};
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<RulesRewardItems> reward_block{this, "reward_block"};
    Child<ClipLabel> tf_reward_list_caption{this, "tf_reward_list_caption"};
};

class TowerRulesPopupClip : public PopupClipBase {
public:
    Child<GameScrolledContainerClip> list_clip{this, "list_clip"};
};

// One scrolling column: first the rules text with the player's own points and reward, then a row
// for each tier.
class TowerRulesPopup : public ThemePopup<TowerRulesPopupClip, TowerRulesPopupMediator>, public IEscClosable {
public:
    explicit TowerRulesPopup(TowerRulesPopupMediator* owner)
        : ThemePopup(owner, "dialog_tower_rules", "tower_rules") {}

    // The reward blocks inside the rows and the content are disposed by hand, ahead of the base
    // class, which is why build() keeps references to both.
    void dispose() override {
        for (const Ref<ArenaRulesPlaceRewardClip>& row : _rows)
            row->reward_items->dispose();
        // The window can go before build() has run. _content is then still null, and the empty
        // _rows makes the loop above do nothing.
        if (_content)
            _content->reward_block->dispose();
        ThemePopup::dispose();
    }

private:
    void build() override {
        clip->setTitle(translate("UI_POPUP_TOWER_RULES_TITLE"));
        GameScrollContainer& scroll = *clip->list_clip->scrollContainer;
        scroll.setLayout(Layout::vertical(10).aligned(HAlign::Center).padded({.top = 12, .bottom = 12}));

        _content = popupTheme().create<TowerRulesContentClip>("tower_rules_content");
        _content->tf_rules->setText(translate("UI_POPUP_TOWER_RULES_LIST"));
        _content->tf_label_place->setText(translate("UI_POPUP_TOWER_RULES_POINTS_LABEL"));
        _content->tf_place->setText(NumberUtils::numberToString(mediator->myPoints()));
        _content->tf_label_reward->setText(translate("UI_POPUP_TOWER_LABEL_REWARD"));
        _content->tf_reward_list_caption->setText(translate("UI_POPUP_TOWER_REWARD_LIST_CAPTION"));
        // Tests whether a tier was reached, not whether it pays: a reached tier with an empty item
        // list still shows its block.
        if (const auto& reward = mediator->myReward())
            _content->reward_block->show(*reward);
        else
            leaveOutTheReward();
        scroll.viewPort().addChild(_content->graphics());

        // The rows follow the order of the static list, the same order that the mediator's search
        // for the player's tier relies on.
        for (const TowerRewardDescription& tier : mediator->rewardsByPlace()) {
            const auto row = create_renderer_arena_rules();
            row->tf_place->setText(Translate::translateArgs("UI_POPUP_TOWER_RULES_PLACE", tier.pointsEarned));
            row->reward_items->show(tier.reward.outputDisplay());
            scroll.viewPort().addChild(row->graphics());
            _rows.push_back(row);
        }
    }

    /// Without a tier reached, the list's caption moves up into the reward's room, which leaves no hole.
    void leaveOutTheReward() {
        ClipLabel& caption = *_content->tf_reward_list_caption;
        // The label's height is read while the label still holds its place; the label itself is
        // taken out on the next line.
        caption.setY(_content->tf_label_reward->y());
        _content->tf_label_reward->removeFromParent();
        // Takes the block off the display and no more: dispose() still reaches it through
        // _content.
        _content->reward_block->graphics()->removeFromParent();
    }

    // Null until build() has run.
    Ref<TowerRulesContentClip> _content;
    std::vector<Ref<ArenaRulesPlaceRewardClip>> _rows;
};

} // namespace

// Takes the result that the command already holds and otherwise wraps its battle result, so
// _result is set either way. The animator reads the star count from _result, which therefore has
// to stay declared before _stars in the class.
TowerRewardPopupMediator::TowerRewardPopupMediator(Player& player, const CommandTowerEndBattle& end)
    : PopupMediator(player),
      _result(end.commandResult() ? Ref<TowerBattleResultValueObject>(end.commandResult())
                                  : make<TowerBattleResultValueObject>(end.battleResult())),
      _pointsTotal(end.towerPoint()),
      _skullsTotal(skullsOf(end.reward())),
      _stars(make<RewardPopupStarAnimator>(STAR_INTERVAL_MS, _result->stars)) {}

// The executor captures nothing and takes the player when it runs. A request without the end
// command opens no window and plays no sound.
NavigateExecutor TowerRewardPopupMediator::getExecutor() {
    return [](const Navigation& request) {
        // What comes back points to a Ref, which is why the command is reached with two
        // dereferences.
        if (const auto* end = request.required<Ref<CommandTowerEndBattle>>("the battle's end")) {
            make<TowerRewardPopupMediator>(GameModel::player(), **end)->open(request.source);
            AssetStorage::sound().battleWin()->play();
        }
    };
}

Ref<PopupBase> TowerRewardPopupMediator::createPopup() {
    return make<TowerRewardPopup>(this);
}

Signal<int>& TowerRewardPopupMediator::signal_starAnimation() const {
    return _stars->signal_star;
}

// The popup calls this at the end of its build(), once its handler is on signal_starAnimation().
void TowerRewardPopupMediator::action_animateStars() {
    _stars->start();
}

void TowerRewardPopupMediator::action_showStats() {
    // The result may carry no battle data to show, and the button then does nothing.
    if (_result->result)
        PopupList::instance().dialog_battle_statistics(
            BattleStatisticsValueObject::create(*_result->result, _result->win));
}

void TowerRewardPopupMediator::dispose() {
    // The mediator made the animator, so it ends it together with itself.
    _stars->dispose();
    PopupMediator::dispose();
}

Ref<PopupBase> TowerCompleteRewardPopupMediator::createPopup() {
    return make<TowerCompleteRewardPopup>(this);
}

// Lays the rewards out flat without merging: rewards of two and three items give five entries, and
// an item paid twice appears twice.
InventoryItemList TowerCompleteRewardPopupMediator::rewardsList() const {
    InventoryItemList items;
    for (const RewardData& reward : player.tower->rewardsList())
        for (const Ref<InventoryItem>& item : reward.outputDisplay())
            items.push_back(item);
    return items;
}

// The first tier within the player's points wins, so the list has to run from the highest tier
// down. With tiers at 300, 200 and 100, a player with 250 fails the first and gets the second; in
// rising order the same player would stop at 100.
TowerRulesPopupMediator::TowerRulesPopupMediator(Player& player) : PopupMediator(player) {
    for (const TowerRewardDescription& tier : rewardsByPlace())
        if (tier.pointsEarned <= myPoints()) {
            _myReward = tier.reward.outputDisplay();
            break;
        }
}

Ref<PopupBase> TowerRulesPopupMediator::createPopup() {
    return make<TowerRulesPopup>(this);
}

// Hands out the static list itself, not a copy. The constructor already calls it, which works
// because it reads no field of this class.
const std::vector<TowerRewardDescription>& TowerRulesPopupMediator::rewardsByPlace() const {
    return DataStorage::tower().getRewardList();
}

// Read from the tower at each call, unlike the reward, which stays as the constructor found it.
int TowerRulesPopupMediator::myPoints() const {
    return player.tower->points().value();
}

} // namespace velmora
