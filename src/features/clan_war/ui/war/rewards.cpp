/*
 * Shows what each day of a war's tourney pays, with a flag row on top for a clan whose cup is 0.
 * The popup waits for the day info, then show() chooses between the timeout text and the list, and
 * turns the mediator's days() into rows. A renderer draws each row and asks the mediator's
 * rateOf() for the day's multiplier. Mediator, popup and rows all look up the same model by the
 * war's type, so the figures come from one source.
 */
#include "features/clan_war/ui/war/rewards.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_widgets.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/inventory.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/widgets/popup_clip_base.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>

namespace velmora::clan_war {

namespace {

using Translate::translate;
using Translate::translateArgs;

} // namespace

// The type is kept as a reference, so the object passed in must outlive the mediator.
ClanWarRewardPopupMediator::ClanWarRewardPopupMediator(const ClanWarType& type)
    : ClanPopupMediatorBase(GameModel::player()), type(type) {}

ClanWarTourneyDayInfo& ClanWarRewardPopupMediator::dayInfo() const {
    return core().clanWar->getModel(type).getTourneyDayInfo();
}

// Works on its own list, sorted before it is cut, so that the cut drops the latest days: with
// rewards for days 1 to 7 and a total of 5, days 1 to 5 stay. Fewer rewards than days are left as
// they are, and without a lib the result is empty.
std::vector<ClanWarDailyRewardDescription> ClanWarRewardPopupMediator::days() const {
    const ClanWarLib* lib = core().clanWar->getModel(type).lib;
    std::vector<ClanWarDailyRewardDescription> days = lib ? lib->getDailyRewards() : decltype(days){};
    std::ranges::sort(days, {}, &ClanWarDailyRewardDescription::day);
    // A negative total becomes 0 first; cast directly, it would turn into a huge size and nothing
    // would be cut.
    const size_t total = static_cast<size_t>(std::max(0, dayInfo().totalDays()));
    if (days.size() > total)
        days.resize(total);
    return days;
}

// With 5 days and a finalRate of 3, day 5 gives 3 and day 4 gives 1. If day 4 is today and
// isFinals() holds, day 4 gives 3 too, and day 5 keeps its 3. The lib must be there; without one
// days() is empty, so no row asks.
int ClanWarRewardPopupMediator::rateOf(int day) const {
    const ClanWarTourneyDayInfo& info = *core().clanWar->getModel(type).tourneyDayInfo;
    const bool finalToday = info.day() == day && info.isFinals();
    return finalToday || day == info.totalDays() ? core().clanWar->getModel(type).lib->finalRate : 1;
}

namespace {

class ClanWarRewardRowClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_day{this, "tf_day"};
    Child<ClipLabel> tf_win{this, "tf_win"};
    Child<ClipLabel> tf_lose{this, "tf_lose"};
    Child<ClipLabel> tf_building{this, "tf_building"};
};

/// The flag with the victor's border, which a clan without a cup wins with the tourney.
class ClanWarRewardFlagClip : public GuiClipNestedContainer {
public:
    Child<ClanFlagHolder> flag{this, "flag"};
    Child<ClipLabel> tf_flag{this, "tf_flag"};
};

/// A day of the tourney with what its war pays, or, without a day, the flag row.
struct ClanWarRewardRow {
    std::optional<ClanWarDailyRewardDescription> day;
};

/// Draws both clips once and shows the one that its row needs.
class ClanWarRewardItemRenderer : public ListItemRenderer<ClanWarRewardRow> {
public:
    explicit ClanWarRewardItemRenderer(ClanWarRewardPopupMediator& mediator) : _mediator(&mediator) {
        addChild(_dayClip->graphics());
        addChild(_flagClip->graphics());
        _flagClip->graphics()->setName("flag_row");
    }

private:
    // Sets the visibility of both clips each time, so a renderer that is handed a row of the other
    // kind switches over fully.
    void commitData() override {
        _dayClip->graphics()->setVisible(data().day.has_value());
        _flagClip->graphics()->setVisible(!data().day);
        // The mediator is held weakly and may be gone by now. The texts then stay as they were.
        if (!_mediator)
            return;
        if (data().day)
            showDay(*data().day);
        else
            showFlag();
        setSize(UNSET, UNSET);
    }

    void showDay(const ClanWarDailyRewardDescription& day) {
        const ClanWarModel& model = core().clanWar->getModel(_mediator->type);
        const ClanWarTourneyDayInfo& info = *model.tourneyDayInfo;
        const ClanWarLib& lib = *model.lib;
        const bool today = info.day() == day.day;
        const int rate = _mediator->rateOf(day.day);
        // The order of the tests matters, since a day can meet several of them. The last day, when
        // it is today but isFinals() is false, reads as the final and not as today, which agrees
        // with the rate that rateOf() gives it.
        const char* label = today && info.isFinals()      ? "UI_GLOBAL_CLAN_WAR_REWARDS_FINAL_TODAY"
                            : day.day == info.totalDays() ? "UI_GLOBAL_CLAN_WAR_REWARDS_FINAL"
                            : today                       ? "UI_GLOBAL_CLAN_WAR_REWARDS_TODAY"
                                                          : "UI_GLOBAL_CLAN_WAR_REWARDS_DAY";
        _dayClip->graphics()->setName(concat("day_row", day.day));
        _dayClip->tf_day->setText(translateArgs(label, day.day));
        // Just the first item of the base reward is shown; the three amounts of the row are
        // multiples of it.
        const Ref<InventoryItem> base = lib.baseReward.outputDisplayFirst();
        // With a winReward of 2, a rate of 3 and a base amount of 50 the text shows 2 * 3 * 50 =
        // 300 and the item's name. The cast comes first, so that the product is not worked out in
        // int. Without a base item the text is empty.
        const auto amount = [&](const char* key, int times) {
            if (!base)
                return std::string();
            return translateArgs(
                key, concat(NumberUtils::numberToString(static_cast<int64_t>(times) * rate * base->amount()),
                            " ", base->name()));
        };
        _dayClip->tf_win->setText(amount("UI_GLOBAL_CLAN_WAR_REWARDS_WIN", day.winReward));
        _dayClip->tf_lose->setText(amount("UI_GLOBAL_CLAN_WAR_REWARDS_LOSE", day.loseReward));
        // buildingRate stands in for the day's own multiplier, so it is the same on all days, but
        // the final's rate still applies to it.
        _dayClip->tf_building->setText(amount("UI_GLOBAL_CLAN_WAR_REWARDS_BUILDING", lib.buildingRate));
    }

    void showFlag() {
        const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
        // The clan is looked up anew here, as it may have changed since show() added the row.
        if (!clan)
            return;
        // A copy, so that the victor's border appears in this row and the clan's own icon keeps
        // the border it has.
        ClanIconValueObject victors = clan->icon();
        victors.borderId = CLAN_WAR_WIN_BORDER_ID;
        _flagClip->flag->setFlag(victors, 56);
        _flagClip->tf_flag->setText(
            translate(concat("UI_", _mediator->type.upperAlias(), "REWARD_FLAG_FOR_WIN")));
    }

    WeakRef<ClanWarRewardPopupMediator> _mediator;
    Ref<ClanWarRewardRowClip> _dayClip = popupTheme().create<ClanWarRewardRowClip>("clan_war_reward_day_row");
    Ref<ClanWarRewardFlagClip> _flagClip =
        popupTheme().create<ClanWarRewardFlagClip>("clan_war_reward_flag_row");
};

class ClanWarRewardPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> list{this, "list"};
    Child<ClipLabel> tf_timeout{this, "tf_timeout"};
};

/// Its file is named after its war: "global_clan_war_daily_reward.rsx".
class ClanWarRewardPopup : public AssetPopup<ClanWarRewardPopupClip, ClanWarRewardPopupMediator> {
public:
    explicit ClanWarRewardPopup(ClanWarRewardPopupMediator* owner)
        : AssetPopup(owner, concat(owner->type.alias(), "_clan_war_daily_reward.rsx"),
                     "popup_clan_war_rewards", owner->type.addPrefix("clanWarRewards")) {}

private:
    void build() override {
        clip->setTitle(translate("UI_GLOBAL_CLAN_WAR_REWARDS_TITLE"));
        clip->tf_timeout->setText(translate("UI_GLOBAL_CLAN_WAR_TIMEOUT"));
        // Hidden until show() knows which of the two views applies; the day info may arrive later
        // than the window.
        clip->tf_timeout->setVisible(false);
        GameScrolledList& list = *clip->list->list;
        // The rows stand in the list's middle, so that a tourney whose days all show keeps no empty bar track
        // at their right.
        list.setLayout(Layout::vertical(4).aligned(HAlign::Center));
        list.setItemRendererFactory(
            [owner = mediator.get()] { return make<ClanWarRewardItemRenderer>(*owner); });
        mediator->dayInfo().ready().isReady(this, [this] { show(); });
    }

    void show() {
        const ClanWarTourneyDayInfo& info = *core().clanWar->getModel(mediator->type).tourneyDayInfo;
        // The days are listed while a tourney runs.
        const bool running = info.noTournament();
        clip->tf_timeout->setVisible(!running);
        clip->list->graphics()->setVisible(running);
        // The list gets no items in this case, and the timeout text stands alone.
        if (!running)
            return;
        std::vector<ClanWarRewardRow> rows;
        const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
        // An empty day is what makes a row the flag row. It is added before the days and so stands
        // first: a tourney of 5 days gives 6 rows with it and 5 without.
        if (clan && clan->icon().cup == 0)
            rows.push_back({});
        for (const ClanWarDailyRewardDescription& day : mediator->days())
            rows.push_back({day});
        list().setItems(std::move(rows));
    }

    GameScrolledList& list() const { return *clip->list->list; }
};

} // namespace

Ref<PopupBase> ClanWarRewardPopupMediator::createPopup() {
    return make<ClanWarRewardPopup>(this);
}

} // namespace velmora::clan_war
