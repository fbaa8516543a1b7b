#include "features/clan_war/ui/war/rewards.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_widgets.h"
#include "game/core/game_core.h"
#include "game/data/inventory.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/widgets/popup_clip_base.h"

#include <algorithm>

namespace velmora::clan_war {

namespace {

using Translate::translate;
using Translate::translateArgs;

} // namespace

ClanWarRewardPopupMediator::ClanWarRewardPopupMediator(const ClanWarType& type)
    : ClanPopupMediatorBase(GameModel::player()), type(type) {}

ClanWarTourneyDayInfo& ClanWarRewardPopupMediator::dayInfo() const {
    return core().clanWar->getModel(type).getTourneyDayInfo();
}

std::vector<ClanWarDailyRewardDescription> ClanWarRewardPopupMediator::days() const {
    const ClanWarLib* lib = core().clanWar->getModel(type).lib;
    std::vector<ClanWarDailyRewardDescription> days = lib ? lib->getDailyRewards() : decltype(days){};
    std::ranges::sort(days, {}, &ClanWarDailyRewardDescription::day);
    const size_t total = static_cast<size_t>(std::max(0, dayInfo().totalDays()));
    if (days.size() > total)
        days.resize(total);
    return days;
}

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

class ClanWarRewardPopupClip : public PopupClipBase {
public:
    Child<ClanWarRewardFlagClip> flag_row{this, "flag_row"};
    Children<ClanWarRewardRowClip> row{this, "row"};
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
        for (const Ref<ClanWarRewardRowClip>& row : clip->row)
            row->graphics()->setVisible(false);
        clip->flag_row->graphics()->setVisible(false);
        clip->tf_timeout->setVisible(false);
        mediator->dayInfo().ready().isReady(this, [this] { show(); });
    }

    void show() {
        const ClanWarTourneyDayInfo& info = *core().clanWar->getModel(mediator->type).tourneyDayInfo;
        // The days are listed while a tourney runs.
        const bool running = info.noTournament();
        clip->tf_timeout->setVisible(!running);
        const std::vector<ClanWarDailyRewardDescription> days = running ? mediator->days() : decltype(days){};
        showFlag(running);
        const ClanWarLib& lib = *core().clanWar->getModel(mediator->type).lib;
        const Ref<InventoryItem> base = lib.baseReward.outputDisplayFirst();
        clip->row.showFirst(days.size(), [&](ClanWarRewardRowClip& row, size_t index) {
            if (!base)
                return;
            const int day = days[index].day;
            const int rate = mediator->rateOf(day);
            const bool today = info.day() == day;
            const char* label = today && info.isFinals()  ? "UI_GLOBAL_CLAN_WAR_REWARDS_FINAL_TODAY"
                                : day == info.totalDays() ? "UI_GLOBAL_CLAN_WAR_REWARDS_FINAL"
                                : today                   ? "UI_GLOBAL_CLAN_WAR_REWARDS_TODAY"
                                                          : "UI_GLOBAL_CLAN_WAR_REWARDS_DAY";
            row.tf_day->setText(translateArgs(label, day));
            const auto amount = [&](int times) {
                return concat(
                    NumberUtils::numberToString(static_cast<int64_t>(times) * rate * base->amount()), " ",
                    base->name());
            };
            row.tf_win->setText(
                translateArgs("UI_GLOBAL_CLAN_WAR_REWARDS_WIN", amount(days[index].winReward)));
            row.tf_lose->setText(
                translateArgs("UI_GLOBAL_CLAN_WAR_REWARDS_LOSE", amount(days[index].loseReward)));
            row.tf_building->setText(
                translateArgs("UI_GLOBAL_CLAN_WAR_REWARDS_BUILDING", amount(lib.buildingRate)));
        });
        foldHiddenBands();
    }

    /// The frame has room for the flag, six days and the timeout; what is hidden gives its room back.
    void foldHiddenBands() {
        std::vector<DisplayObject*> parts{clip->flag_row->graphics()};
        for (const Ref<ClanWarRewardRowClip>& row : clip->row)
            parts.push_back(row->graphics());
        parts.push_back(clip->tf_timeout->graphics());
        std::vector<DisplayObject*> band;
        for (DisplayObject* part : parts) {
            if (!part->visible()) {
                band.push_back(part);
                continue;
            }
            if (!band.empty())
                foldAway(*clip, std::exchange(band, {}));
        }
        if (!band.empty())
            foldAway(*clip, band);
    }

    void showFlag(bool running) {
        const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
        const bool shown = running && clan && clan->icon().cup == 0;
        clip->flag_row->graphics()->setVisible(shown);
        if (!shown)
            return;
        ClanIconValueObject victors = clan->icon();
        victors.borderId = CLAN_WAR_WIN_BORDER_ID;
        clip->flag_row->flag->setFlag(victors, 56);
        clip->flag_row->tf_flag->setText(
            translate(concat("UI_", mediator->type.upperAlias(), "REWARD_FLAG_FOR_WIN")));
    }
};

} // namespace

Ref<PopupBase> ClanWarRewardPopupMediator::createPopup() {
    return make<ClanWarRewardPopup>(this);
}

} // namespace velmora::clan_war
