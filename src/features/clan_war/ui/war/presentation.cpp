/*
 * Decides at start-up whether to present the clan war's stages to the player, and builds the
 * window that does so. A controller that is ready calls present(), which sends a
 * ClanWarPresentationData through the navigator; navigate() reads it back and opens a mediator,
 * whose popup picks looks, texts and layout from those two flags. The button returns to the
 * mediator's action_go(). The controllers share one flag in the local settings, and building the
 * champion's second-stage window sets it, which silences every one of them.
 */
#include "features/clan_war/ui/war/presentation.h"

#include "base/strings.h"
#include "base/translate.h"
#include "clip/gui/gui_elements.h"
#include "controls/layout.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "features/clan_war/ui/clan_war_clips.h"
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

// Needs clanWarData to be set. isChampion() comes through here for a player without a clan as
// well.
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
    // A request without data still opens a window: the default has both flags false, which is the
    // view for a player who is no champion, with the first stage current.
    const auto* data = request.dataAs<ClanWarPresentationData>();
    make<ClanWarStagesPresentationPopupMediator>(data ? *data : ClanWarPresentationData{})
        ->open(request.source);
}

bool ClanWarStagesPresentationPopupMediator::getIsShown() {
    return core().settings->local().get(SHOWN).asBool();
}

// One flag serves all the variants. Once it is set, neither the champion's dialogs nor the one for
// the others is offered again from these settings.
void ClanWarStagesPresentationPopupMediator::setIsShown() {
    core().settings->local().setValue(SHOWN, true);
}

ClanWarStagesPresentationPopupMediator::ClanWarStagesPresentationPopupMediator(ClanWarPresentationData data)
    : data(data) {}

// A champion's name ends in the stage, so isStage2 gives
// "guild_war_presentation_window_champion_2". For the others the clan is looked up at each call
// instead of being read from data, and the numbers run against those of the button's text: here 1
// means in a clan and 2 without one, while the button's key uses 2 for a clan member.
std::string ClanWarStagesPresentationPopupMediator::statisticsName() const {
    if (data.isChampion)
        return concat("guild_war_presentation_window_champion_", data.isStage2 ? 2 : 1);
    return concat("guild_war_presentation_window_not_champion_", inClan() ? 1 : 2);
}

void ClanWarStagesPresentationPopupMediator::action_go() {
    // Read once, before any navigation, so that the branch rests on the state at the click.
    const bool clan = inClan();
    if (!clan)
        gameNavigator().mechanicHelper.checkIfInClanAndSearchForClanIfNot(stashClick("clan_search"));
    else
        view().navigator->navigateTo("clanWarsSelectPopup", stashClick("clan_war"));
    // This name is worked out after the navigation above. For a player who is no champion it
    // follows the clan membership of that moment.
    stashClick(concat(statisticsName(), "_button_go"));
    close();
}

namespace {

/// One look of a stage, with the mark of the current one.
class ClanWarStageStateClip : public GuiClipNestedContainer {
public:
    Child<GuiClipScale9Image> selection{this, "selection"};
};

class ClanWarStageClip : public GuiClipNestedContainer {
public:
    Child<ClanWarStageStateClip> champion_state{this, "champion_state"};
    Child<ClanWarStageStateClip> common_state{this, "common_state"};
    Child<ClipSprite> icon_check{this, "icon_check"};
    Child<ClipLabel> tf{this, "tf"};
    // Must stay declared after tf: members are initialized in the order of declaration, and this
    // initializer uses tf.
    Child<ClipLayout> layout_tf{this, "layout_tf", ClipLayout::verticalMiddleCenter(0, tf)};

    // A card starts without check and selection marks; arrange() later turns on the ones that
    // apply. The third stage gets neither, as it is never the current or a finished one here.
    void setNode(const Node& node) override {
        GuiClipNestedContainer::setNode(node);
        icon_check->graphics()->setVisible(false);
        for (ClanWarStageStateClip* state : {&*champion_state, &*common_state})
            state->selection->graphics()->setVisible(false);
    }

    void setChampionState(bool champion) {
        champion_state->graphics()->setVisible(champion);
        common_state->graphics()->setVisible(!champion);
    }

    // Marks both looks, although setChampionState() leaves just one of them visible. The two calls
    // can therefore come in either order.
    void setSelected() {
        for (ClanWarStageStateClip* state : {&*champion_state, &*common_state})
            state->selection->graphics()->setVisible(true);
    }
};

class ClanWarStagesPresentationPopupClip : public PopupClipBase {
public:
    Child<ClanWarRibbonHeader> header{this, "header"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
    Child<ClanWarStageClip> stage_1{this, "stage_1"};
    Child<ClanWarStageClip> stage_2{this, "stage_2"};
    Child<ClanWarStageClip> stage_3{this, "stage_3"};
    Child<GuiClipScale9Image> tf_bg{this, "tf_bg"};
    Child<ClipLabel> tf{this, "tf"};
    /// The note on its plate, which go into a row together.
    Child<ClipLayout> layout_note{this, "layout_note", ClipLayout::none(tf_bg, tf)};
    Child<GuiClipLayoutContainer> layout_active{this, "layout_active"};
    Child<GuiClipLayoutContainer> layout_inactive{this, "layout_inactive"};
};

class ClanWarStagesPresentationPopup
    : public AssetPopup<ClanWarStagesPresentationPopupClip, ClanWarStagesPresentationPopupMediator> {
public:
    // The statistics name is taken as the popup is made, so joining a clan while the window is
    // open does not change the name passed here.
    explicit ClanWarStagesPresentationPopup(ClanWarStagesPresentationPopupMediator* owner)
        : AssetPopup(owner, "dialog_clan_war_presentation.rsx", "dialog_clan_war_presentation",
                     owner->statisticsName()) {}

private:
    void build() override {
        const ClanWarPresentationData& data = mediator->data;
        clip->header->tf_header->setText(translate("UI_CLAN_PRESENTATION_WINDOW_TITLE"));
        clip->tf->setText(translate("UI_CLAN_PRESENTATION_WINDOW_TOMORROW"));
        // The note about tomorrow is for champions before the war. A player without a clan also
        // gets the first-stage layout, where the hidden note is still put into the row but takes
        // no part in the spacing.
        const bool tomorrow = data.isChampion && !data.isStage2;
        clip->layout_note->setVisible(tomorrow);
        // The third stage keeps the look that its clip is drawn with.
        clip->stage_1->setChampionState(data.isChampion);
        clip->stage_2->setChampionState(data.isChampion);
        // For a player who is no champion isStage2 tells whether there is a clan: with one the
        // second stage is current, without one the first.
        arrange(data.isStage2);
        const char* who = data.isChampion ? "CHAMPION" : "NOT_CHAMPION";
        ClanWarStageClip* stages[] = {&*clip->stage_1, &*clip->stage_2, &*clip->stage_3};
        for (size_t index = 0; index < std::size(stages); ++index)
            stages[index]->tf->setText(
                translate(concat("UI_CLAN_PRESENTATION_WINDOW_", who, "_", index + 1)));
        clip->button_ok->initialize(
            translate(concat("UI_CLAN_PRESENTATION_WINDOW_", who, "_BUTTON_", data.isStage2 ? 2 : 1)),
            {mediator, &ClanWarStagesPresentationPopupMediator::action_go});
        // Set as the window is built, not when its button is pressed, so closing it in another way
        // counts as well. The first-stage window and the one for the others leave the flag alone
        // and can come back at a later start.
        if (data.isChampion && data.isStage2)
            ClanWarStagesPresentationPopupMediator::setIsShown();
    }

    /// The current stage goes into the active row; the others, in order, into the inactive one.
    void arrange(bool stage2) {
        if (stage2) {
            clip->stage_1->icon_check->graphics()->setVisible(true);
            clip->stage_2->setSelected();
            fill(*clip->stage_2, {clip->stage_1->graphics(), clip->stage_3->graphics()});
        } else {
            clip->stage_1->setSelected();
            // The note comes straight after the second stage because fill() hangs it under the
            // card before it. It is passed a second time so that fill() can tell it from the
            // cards.
            DisplayObject* note = clip->layout_note->graphics();
            fill(*clip->stage_1, {clip->stage_2->graphics(), note, clip->stage_3->graphics()}, note);
        }
    }

    /// Spaces the cards of both rows evenly, the row gap of the layout included. The note hangs
    /// at the foot of the rows under the card before it, the cards keeping to the top; without it the cards
    /// stand in the rows' middle.
    void fill(ClanWarStageClip& current, std::initializer_list<DisplayObject*> others,
              DisplayObject* note = nullptr) {
        LayoutGroup& active = *clip->layout_active->layoutGroup();
        LayoutGroup& inactive = *clip->layout_inactive->layoutGroup();
        // Both rows give up their own layouts, since the positions below are set by hand and a
        // working layout would move the parts again.
        active.setLayout(Layout::none());
        inactive.setLayout(Layout::none());
        active.addChild(current.graphics());
        // Starts as the whole width of the row; each card then takes its own width away, and what
        // remains is shared out as gaps.
        double free = inactive.width();
        double cards = 0;
        for (DisplayObject* part : others) {
            inactive.addChild(part);
            if (part != note) {
                free -= part->width();
                ++cards;
            }
        }
        // The current card's selection mark reaches past its row as far as past any card.
        const double overhang = (current.graphics()->width() - active.width()) / 2;
        const double rowGap = inactive.x() - active.x() - active.width() - overhang;
        // Example: two cards of 200 in an inactive row of 500 leave 100 free. With a rowGap of 20
        // the gap is (100 + 20) / 2 = 60. The first card starts at 60 - 20 = 40 and the second at
        // 40 + 200 + 60 = 300, so it ends at 500, the row's right edge. At least one part must be
        // a card, or this divides by zero.
        const double gap = (free + rowGap) / cards;
        const double top = note ? 0 : (inactive.height() - current.graphics()->height()) / 2;
        placeAt(*current.graphics(), (active.width() - current.graphics()->width()) / 2, top);
        double left = gap - rowGap;
        const DisplayObject* before = nullptr;
        for (DisplayObject* part : others) {
            // The note moves neither left nor before, so the next card is spaced from the last
            // card. It can't be the first part, because before is still null then.
            if (part == note) {
                // Centred under the card: one at 40 that is 200 wide puts a note of 160 at 40 +
                // (200 - 160) / 2 = 60. The card has been placed by now, so its bounds are the
                // final ones.
                placeAt(*part, before->bounds().x + (before->width() - part->width()) / 2,
                        inactive.height() - part->height());
                continue;
            }
            placeAt(*part, left, top);
            left += part->width() + gap;
            before = part;
        }
    }

    /// Moves a part so that the corner of its bounds, which take in a card's selection mark, stands at the
    /// point.
    static void placeAt(DisplayObject& part, double x, double y) {
        // The bounds need not begin at the part's own position. With x() at 5 and bounds from -10,
        // a target of 40 gives 40 + 5 + 10 = 55, which brings the left edge of the bounds to 40.
        const Rect box = part.bounds();
        part.setPosition(x + part.x() - box.x, y + part.y() - box.y);
    }
};

} // namespace

Ref<PopupBase> ClanWarStagesPresentationPopupMediator::createPopup() {
    return make<ClanWarStagesPresentationPopup>(this);
}

IExpectant StartupDialogController_GvgPresentationBase::ready() {
    return core().clanWar->localWarLoaded();
}

// The three conditions exclude one another: this one wants a champion without an active war, the
// next a champion in an active war, the last no champion.
bool StartupDialogController_GvgPresentationPlan::isReadyToShow() {
    return !ClanWarStagesPresentationPopupMediator::getIsShown() && inClan() && isChampion() &&
           !localWar().hasActiveWar();
}

void StartupDialogController_GvgPresentationPlan::showDialog() {
    present({true, false});
}

// A champion whose count of tries is zero during the war gets no dialog from any of the three.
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

// The second flag carries clan membership here, not the war's stage. It selects the current card
// and the button's text.
void StartupDialogController_GvgPresentation::showDialog() {
    present({false, inClan()});
}

} // namespace velmora::clan_war
