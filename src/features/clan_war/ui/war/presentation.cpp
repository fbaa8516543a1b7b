#include "features/clan_war/ui/war/presentation.h"

#include "base/strings.h"
#include "base/translate.h"
#include "clip/gui/gui_elements.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "game/config/settings.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/widgets/popup_clip_base.h"

namespace velmora::clan_war {

namespace {

using Translate::translate;

bool inClan() {
    return GameModel::player().clan->clan() != nullptr;
}

PlayerClanWarData& localWar() {
    return *GameModel::player().clan->clanWarData;
}

bool isChampion() {
    return localWar().property_playerIsWarrior().value();
}

void present(ClanWarPresentationData data) {
    view().navigator->navigateTo(ClanWarStagesPresentationPopupMediator::WINDOW_NAME,
                                 Stash::click("clanWarPresentation", {}), data);
}

} // namespace

void ClanWarStagesPresentationPopupMediator::navigate(const Navigation& request) {
    const auto* data = request.dataAs<ClanWarPresentationData>();
    make<ClanWarStagesPresentationPopupMediator>(data ? *data : ClanWarPresentationData{})
        ->open(request.source);
}

bool ClanWarStagesPresentationPopupMediator::getIsShown() {
    return core().settings->local().get(SHOWN).asBool();
}

void ClanWarStagesPresentationPopupMediator::setIsShown() {
    core().settings->local().setValue(SHOWN, true);
}

ClanWarStagesPresentationPopupMediator::ClanWarStagesPresentationPopupMediator(ClanWarPresentationData data)
    : data(data) {}

std::string ClanWarStagesPresentationPopupMediator::statisticsName() const {
    if (data.isChampion)
        return concat("guild_war_presentation_window_champion_", data.isStage2 ? 2 : 1);
    return concat("guild_war_presentation_window_not_champion_", inClan() ? 1 : 2);
}

void ClanWarStagesPresentationPopupMediator::action_go() {
    const bool clan = inClan();
    if (!clan)
        gameNavigator().mechanicHelper.checkIfInClanAndSearchForClanIfNot(stashClick("clan_search"));
    else
        view().navigator->navigateTo("clanWarsSelectPopup", stashClick("clan_war"));
    stashClick(concat(statisticsName(), "_button_go"));
    close();
}

namespace {

class ClanWarStageClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf{this, "tf"};
    Child<ClipSprite> icon_check{this, "icon_check"};
    Child<GuiClipScale9Image> selection{this, "selection"};
};

class ClanWarStagesPresentationPopupClip : public PopupClipBase {
public:
    Children<ClanWarStageClip> stage{this, "stage"};
    Child<ClipLabel> tf{this, "tf"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

class ClanWarStagesPresentationPopup
    : public AssetPopup<ClanWarStagesPresentationPopupClip, ClanWarStagesPresentationPopupMediator> {
public:
    explicit ClanWarStagesPresentationPopup(ClanWarStagesPresentationPopupMediator* owner)
        : AssetPopup(owner, "dialog_clan_war_presentation.rsx", "dialog_clan_war_presentation",
                     owner->statisticsName()) {}

private:
    void build() override {
        const ClanWarPresentationData& data = mediator->data;
        clip->setTitle(translate("UI_CLAN_PRESENTATION_WINDOW_TITLE"));
        // The reminder has a band of its own, which closes when it is not for this player today.
        clip->tf->setText(translate("UI_CLAN_PRESENTATION_WINDOW_TOMORROW"));
        if (!data.isChampion || data.isStage2)
            foldAway(*clip, {clip->tf->graphics()});
        const char* who = data.isChampion ? "CHAMPION" : "NOT_CHAMPION";
        const size_t current = data.isStage2 ? 1 : 0;
        for (size_t index = 0; index < clip->stage.size(); ++index) {
            ClanWarStageClip& stage = *clip->stage[index];
            stage.tf->setText(translate(concat("UI_CLAN_PRESENTATION_WINDOW_", who, "_", index + 1)));
            stage.selection->graphics()->setVisible(index == current);
            stage.icon_check->graphics()->setVisible(index < current);
        }
        clip->button_ok->initialize(
            translate(concat("UI_CLAN_PRESENTATION_WINDOW_", who, "_BUTTON_", data.isStage2 ? 2 : 1)),
            {mediator, &ClanWarStagesPresentationPopupMediator::action_go});
        if (data.isChampion && data.isStage2)
            ClanWarStagesPresentationPopupMediator::setIsShown();
    }
};

} // namespace

Ref<PopupBase> ClanWarStagesPresentationPopupMediator::createPopup() {
    return make<ClanWarStagesPresentationPopup>(this);
}

bool StartupDialogController_GvgPresentationPlan::isReadyToShow() {
    return !ClanWarStagesPresentationPopupMediator::getIsShown() && inClan() && isChampion() &&
           !localWar().hasActiveWar();
}

void StartupDialogController_GvgPresentationPlan::showDialog() {
    present({true, false});
}

bool StartupDialogController_GvgPresentationAttack::isReadyToShow() {
    return !ClanWarStagesPresentationPopupMediator::getIsShown() && inClan() && isChampion() &&
           localWar().hasActiveWar() && localWar().property_redMarkerClanTries().value() > 0;
}

void StartupDialogController_GvgPresentationAttack::showDialog() {
    present({true, true});
}

bool StartupDialogController_GvgPresentation::isReadyToShow() {
    return !ClanWarStagesPresentationPopupMediator::getIsShown() && !isChampion();
}

void StartupDialogController_GvgPresentation::showDialog() {
    present({false, inClan()});
}

} // namespace velmora::clan_war
