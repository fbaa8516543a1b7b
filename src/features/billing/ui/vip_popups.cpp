/*
 * Shows a player what VIP levels bring: one window after a level-up, another to browse the levels.
 * The handler hears the level signal, waits for the start-up dialogs, then makes a mediator whose
 * window opens in its turn or is kept back while a hold is on. The windows draw from their
 * mediators, which hold the benefits of one level at a time. When browsing, an arrow changes the
 * mediator's selection, and the mediator's signal makes the window redraw. The handler has to be
 * built before anyone asks for its instance.
 */
#include "features/billing/ui/vip_popups.h"

#include "base/formatters.h"
#include "base/global.h"
#include "features/billing/ui/bank_popup.h"
#include "features/billing/ui/vip_badge.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/player/game_model.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/shell/startup_dialogs.h"

namespace velmora {

using Translate::translate;

namespace {

// No line break follows the last benefit, so the text height that fitBenefits measures has no
// blank line at its end. An empty list gives an empty string.
std::string benefitLines(const std::vector<VipBenefitValueObject>& benefits) {
    std::vector<std::string> lines;
    for (const VipBenefitValueObject& benefit : benefits)
        lines.push_back("• " + benefit.text);
    return join(lines, "\n");
}

class VipLevelUpPopupClip : public PopupClipBase {
public:
    // Has to stay above layout_level, whose initializer takes it: members are built in the order
    // of their declaration.
    Child<BillingVipLevelBlock> vip_level{this, "vip_level"};
    /// Centres the badge, whose room holds two digits, on the digits it shows.
    Child<ClipLayout> layout_level{this, "layout_level", ClipLayout::horizontalMiddleCentered(0, vip_level)};
    Child<ClipLabel> benefit_list{this, "benefit_list"};
    Child<ClipButtonLabeled> button_close{this, "button_close"};
};

class VipLevelUpPopup : public ThemePopup<VipLevelUpPopupClip, VipLevelUpPopupMediator>, public IEscClosable {
public:
    explicit VipLevelUpPopup(VipLevelUpPopupMediator* owner)
        : ThemePopup(owner, "popup_vip_level_up", "vip_level_up") {}

private:
    void build() override {
        clip->setTitle(translate("UI_POPUP_VIP_LEVEL_HEADER"));
        clip->vip_level->setVip(mediator->vipLevel());
        fitBenefits(benefitLines(mediator->benefitDataProvider()));
        clip->button_close->initialize(translate("UI_POPUP_VIP_LEVEL_OK"), {mediator, &PopupMediator::close});
    }

    /// The panel has room for the top level's many lines: a low level's few take only the height they need,
    /// and the window and its button come up with them.
    void fitBenefits(const std::string& lines) {
        ClipLabel& list = *clip->benefit_list;
        list.setText(lines);
        // The new lines are set and validated before textSize is read below, since the spare
        // height is worked out from them.
        list.validate();
        const double room = list.assetHeight();
        const double spare = room - list.textSize().y;
        if (spare <= 0)
            return;
        // Across the field as drawn, which the panel's backdrop spans: both lose what the lines leave.
        list.setHeight(room);
        shortenAcross(*clip, *list.graphics(), spare);
    }
};

} // namespace

// Stands outside the unnamed namespaces because the header declares it as the result of
// create_dialog_vip_benefit.
class VipBenefitPopupClip : public PopupClipBase {
public:
    Child<BillingVipLevelBlock> vip_level{this, "vip_level"};
    /// Centres the badge between the arrows on the digits it shows.
    Child<ClipLayout> layout_level{this, "layout_level", ClipLayout::horizontalMiddleCentered(0, vip_level)};
    Child<ClipButton> button_prev{this, "button_prev"};
    Child<ClipButton> button_next{this, "button_next"};
    Child<ClipLabel> tf_benefits{this, "tf_benefits"};
    Child<ClipLabel> tf_target{this, "tf_target"};
    Child<ClipButtonLabeled> button_to_store{this, "button_to_store"};
};

Ref<VipBenefitPopupClip> create_dialog_vip_benefit() {
    return popupTheme().create<VipBenefitPopupClip>("dialog_vip_benefit");
}

namespace {

class VipBenefitPopup : public ThemePopup<VipBenefitPopupClip, VipBenefitPopupMediator>, public IEscClosable {
public:
    explicit VipBenefitPopup(VipBenefitPopupMediator* owner)
        : ThemePopup(owner, create_dialog_vip_benefit, "vip_benefits") {}

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_VIP_BENEFITS_HEADER"));
        clip->button_prev->signal_click.add(mediator, &VipBenefitPopupMediator::action_prev);
        clip->button_next->signal_click.add(mediator, &VipBenefitPopupMediator::action_next);
        clip->button_to_store->initialize(translate("UI_DIALOG_VIP_TO_STORE"),
                                          {mediator, &VipBenefitPopupMediator::action_toStore});
        mediator->signal_updateSelectedVip.add(this, &VipBenefitPopup::update);
        // This signal follows the player's points, so points gained while the window is open bring
        // the target line up to date.
        mediator->signal_updateVip().add(this, &VipBenefitPopup::update);
        // The mediator made its first selection in its constructor, before this window could
        // listen, so the first drawing needs a call of its own.
        update();
    }

    // Serves both signals and the first drawing, so it sets everything that depends on the
    // selection or the points and keeps nothing from the call before.
    void update() {
        clip->vip_level->setVip(mediator->selectedVipLevel());
        clip->button_prev->graphics()->setVisible(mediator->hasPrevVipLevel());
        clip->button_next->graphics()->setVisible(mediator->hasNextVipLevel());
        clip->tf_benefits->setText(benefitLines(mediator->benefitDataProvider()));
        // A player of level 3 with 450 points who looks at level 5, priced at 1000, is told 550
        // points to level 5. At the top level the target equals the player's own points, so the
        // difference is 0 and the "reached" text shows.
        const int needed = mediator->targetLevelVipPoints() - mediator->playerVipPoints();
        clip->tf_target->setText(needed > 0 ? Translate::translateArgs("UI_DIALOG_VIP_BENEFITS_TARGET",
                                                                       NumberUtils::numberToString(needed),
                                                                       mediator->targetLevel())
                                            : translate("UI_DIALOG_VIP_BENEFITS_REACHED"));
    }
};

} // namespace

// Needs a living handler, as the reference is followed without a check. The global is weak, so the
// handler's owner decides how long it lives.
VipLevelUpPopupHandler& VipLevelUpPopupHandler::instance() {
    return *global<WeakRef<VipLevelUpPopupHandler>>().get();
}

// The handler built last is the one that instance() returns.
VipLevelUpPopupHandler::VipLevelUpPopupHandler(Player& player) : _player(player) {
    global<WeakRef<VipLevelUpPopupHandler>>() = this;
    _player.signal_update.vip_level.add(this, &VipLevelUpPopupHandler::onVipLevel);
}

void VipLevelUpPopupHandler::onVipLevel() {
    // One waiting call: the changes before the start-up dialogs end make one window.
    view().startupDialogs->completed().isReady(this, &VipLevelUpPopupHandler::announce);
}

// The level is read here and not when the signal came: a rise from 2 to 3 and then to 4 during the
// start-up dialogs announces 4. During a hold a newer window replaces the one already waiting, so
// a single one comes out at the end.
void VipLevelUpPopupHandler::announce() {
    const auto window = make<VipLevelUpPopupMediator>(_player, _player.vipLevel()->level);
    if (_held)
        _waiting = window;
    else
        window->openDelayed();
}

// The hold is lifted and _waiting emptied before the window opens, so a second release finds
// nothing to open. With no window waiting, this just ends the hold.
void VipLevelUpPopupHandler::release() {
    _held = false;
    if (const Ref<PopupMediator> waiting = std::exchange(_waiting, nullptr))
        waiting->open();
}

void VipLevelUpPopupHandler::releaseQueued() {
    _held = false;
    if (const Ref<PopupMediator> waiting = std::exchange(_waiting, nullptr))
        waiting->openDelayed();
}

VipLevelUpPopupMediator::VipLevelUpPopupMediator(Player& owner, int vip)
    : PopupMediator(owner), _benefits(VipBenefitDataAggregator().getBenefitsByLevel(vip)) {}

Ref<PopupBase> VipLevelUpPopupMediator::createPopup() {
    return make<VipLevelUpPopup>(this);
}

int VipLevelUpPopupMediator::vipLevel() const {
    return player.vipLevel()->level;
}

// Opens on the level after the player's, which is the one to work towards, or on the player's own
// at the top. A player of level 0 therefore starts at level 1.
VipBenefitPopupMediator::VipBenefitPopupMediator(Player& owner) : PopupMediator(owner) {
    const VIPLevel* current = player.vipLevel();
    select(current->nextLevel ? current->nextLevel : current);
}

Ref<PopupBase> VipBenefitPopupMediator::createPopup() {
    return make<VipBenefitPopup>(this);
}

// Selection and benefits are both replaced before the signal goes out, because the window reads
// both while it is being dispatched. `level` must not be null.
void VipBenefitPopupMediator::select(const VIPLevel* level) {
    _selected = level;
    _benefits = VipBenefitDataAggregator().getBenefitsByLevel(level->level);
    signal_updateSelectedVip.dispatch();
}

int VipBenefitPopupMediator::selectedVipLevel() const {
    return _selected->level;
}

bool VipBenefitPopupMediator::hasNextVipLevel() const {
    return _selected->nextLevel != nullptr;
}

bool VipBenefitPopupMediator::hasPrevVipLevel() const {
    return _selected->level > 1;
}

// For a player of level 3, choosing 5 gives 5 and choosing 2 gives 4; at the top level the answer
// is the player's own. Adding 1 relies on levels numbered without gaps, since targetLevelVipPoints
// takes its points from nextLevel.
int VipBenefitPopupMediator::targetLevel() const {
    if (_selected->level > playerVipLevel())
        return _selected->level;
    return playerHasNextVipLevel() ? playerVipLevel() + 1 : playerVipLevel();
}

// Chooses by the same condition as targetLevel, so that the points and the level in the window's
// text belong together; change the two together.
int VipBenefitPopupMediator::targetLevelVipPoints() const {
    if (_selected->level > playerVipLevel())
        return _selected->exp;
    const VIPLevel* next = player.vipLevel()->nextLevel;
    return next ? next->exp : player.vipPoints();
}

int VipBenefitPopupMediator::playerVipPoints() const {
    return player.vipPoints();
}

int VipBenefitPopupMediator::playerVipLevel() const {
    return player.vipLevel()->level;
}

bool VipBenefitPopupMediator::playerHasNextVipLevel() const {
    return player.vipLevel()->nextLevel != nullptr;
}

Signal<>& VipBenefitPopupMediator::signal_updateVip() const {
    return player.signal_update.vip_points;
}

void VipBenefitPopupMediator::action_next() {
    if (_selected->nextLevel)
        select(_selected->nextLevel);
}

// Asks hasPrevVipLevel and not prevLevel, so a call at level 1 changes nothing, in step with the
// hidden arrow.
void VipBenefitPopupMediator::action_prev() {
    if (hasPrevVipLevel())
        select(_selected->prevLevel);
}

// The click is stashed while this window is still open, and the bank window receives it as the
// source it was opened from.
void VipBenefitPopupMediator::action_toStore() {
    const PopupStashEventParams source = stashClick("action_toStore");
    close();
    make<BillingPopupMediator>(GameModel::player())->open(source);
}

} // namespace velmora
