#pragma once

// The presentation of the clan war's three stages: the plan, the war, the rewards. Champions see what is
// theirs to do; the others see how the war goes, and those without a clan are shown the way to one.

#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"
#include "game/ui/shell/startup_dialogs.h"

namespace velmora::clan_war {

struct ClanWarPresentationData {
    bool isChampion = false;
    bool isStage2 = false;
};

class ClanWarStagesPresentationPopupMediator : public PopupMediator {
public:
    static constexpr const char* WINDOW_NAME = "clanWarPresentation";
    static constexpr const char* SHOWN = "clanWarPresentation";

    /// The key's data is a `ClanWarPresentationData`.
    static void navigate(const Navigation& request);
    static bool getIsShown();
    static void setIsShown();

    explicit ClanWarStagesPresentationPopupMediator(ClanWarPresentationData data);
    Ref<PopupBase> createPopup() override;

    const ClanWarPresentationData data;
    /// The window's name for statistics, by the player's part.
    std::string statisticsName() const;
    void action_go();
};

/// The presentation's start-up dialogs: a champion before the war, a champion with tries during it, and
/// everybody who is no champion. They choose once the war's data of the login is in, or its load has failed.
class StartupDialogController_GvgPresentationBase : public IStartupDialogController {
public:
    IExpectant ready() override;
};

class StartupDialogController_GvgPresentationPlan : public StartupDialogController_GvgPresentationBase {
public:
    static constexpr const char* ALIAS = "gvgPresentationPlan";
    explicit StartupDialogController_GvgPresentationPlan(const Json&) {}
    bool isReadyToShow() override;
    void showDialog() override;
};

class StartupDialogController_GvgPresentationAttack : public StartupDialogController_GvgPresentationBase {
public:
    static constexpr const char* ALIAS = "gvgPresentationAttack";
    explicit StartupDialogController_GvgPresentationAttack(const Json&) {}
    bool isReadyToShow() override;
    void showDialog() override;
};

class StartupDialogController_GvgPresentation : public StartupDialogController_GvgPresentationBase {
public:
    static constexpr const char* ALIAS = "gvgPresentation";
    explicit StartupDialogController_GvgPresentation(const Json&) {}
    bool isReadyToShow() override;
    void showDialog() override;
};

} // namespace velmora::clan_war
