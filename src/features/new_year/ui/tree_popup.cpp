/*
 * Runs the window of the clan's tree from the way in to its disposal. The static navigate checks
 * level and clan, and the window then waits for its assets before onAssetLoaded fills the clip and
 * subscribes to the tree's progress and the player's coins. A purchase goes from a renderer's
 * signal through onDecorate to a server command and on to the drop animation. Changes of the tree
 * come back through signal_treeExpChange, which redraws the progress and, at a new level, the
 * gift. Until the assets are there _clip is null, so onActivate, onScreenResize and dispose check
 * it first.
 */
#include "features/new_year/ui/tree_popup.h"

#include <algorithm>

#include "base/numbers.h"
#include "features/clan/model/own_clan.h"
#include "features/clan/model/player_clan.h"
#include "features/new_year/model/new_year_commands.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/model/new_year_lib.h"
#include "features/new_year/ui/fireworks_popup.h"
#include "features/new_year/ui/gift_box_view.h"
#include "features/new_year/ui/gift_info_popup.h"
#include "features/new_year/ui/ny_popup_base.h"
#include "features/new_year/ui/tree_clips.h"
#include "features/new_year/ui/tree_drop_animation.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/data/data_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player_inventory.h"
#include "game/server/command.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/popups/message_popups.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/tooltips/tooltip.h"

namespace velmora {

namespace {

constexpr const char* TREE_ASSET = "new_year_2018_button.rsx";
constexpr const char* TREE_COIN = "ny_tree_coin";
constexpr double PANEL_RIGHT_GAP = 15;
constexpr double PANEL_TOP = 13;
constexpr double GIFT_SCALE = 0.4;

// Needs the rule data loaded and its tree rule set. The reference leads into the shared storage,
// which is why the window can hand out pointers to the rule's actions.
const NY2018TreeRule& treeRule() {
    return *DataStorage::rule().ny2018TreeRule;
}

NewYearData& newYear() {
    return *GameModel::player().ny;
}

const CoinDescription* treeCoin() {
    return DataStorage::coin().getByIdent(TREE_COIN);
}

// A player without a clan gives an empty title, so the header can still be put together.
std::string playerClanTitle() {
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    return clan ? clan->title() : std::string();
}

/// Moves the object so that its bounds' top left corner is at that point of its parent.
void placeBounds(DisplayObject& object, double left, double top) {
    // An object's origin need not be the corner of its bounds, so the object is shifted by the gap
    // between the two: with x at 40, bounds starting at 30 and a wanted left of 0, x becomes 10.
    const Rect bounds = object.bounds();
    object.setPosition(object.x() + left - bounds.x, object.y() + top - bounds.y);
}

} // namespace

// The drop controller is made here and not in onAssetLoaded, because dispose calls it without a
// check, even when the window goes before its assets arrive.
NYTreeUpgradePopup::NYTreeUpgradePopup()
    : AsyncClipBasedPopup(nullptr, newYearAsset("dialog_ny_tree_upgrade.rsx")),
      _drops(make<NYTreeUpgradePopupDropAnimationController>()) {
    setBgData(newYearBackdrop("ny_dialog_bg"));
    // onAssetLoaded dereferences this asset to build the tree's button, so it has to be loaded
    // along with the window's own.
    addRequiredAsset(newYearAsset(TREE_ASSET));
}

NYTreeUpgradePopup::~NYTreeUpgradePopup() = default;

NavigateExecutor NYTreeUpgradePopup::getExecutor() {
    return [](const Navigation& request) { openPopup<NYTreeUpgradePopup>(request.source); };
}

// Too low a level ends the call here. A clan's member goes on to the window, anyone else gets a
// prompt whose button leads to a clan. The continuation starts over with an empty source and so
// passes through the same checks again.
void NYTreeUpgradePopup::navigate(const PopupStashEventParams& source) {
    const MechanicNavigator& mechanics = gameNavigator().mechanicHelper;
    // The tree comes with the season's gifts, whatever level the tree itself opens at.
    if (!mechanics.checkTeamLevel(MechanicStorage::NY2018_GIFTS))
        return;
    // A player who joins a clan on the way comes back here as its member.
    const Delegate<> again{nullptr, [] { navigate({}); }};
    if (mechanics.isInClan()) {
        if (mechanics.checkIfInClanAndSearchForClanIfNot(source, again))
            view().navigator->navigateTo(WINDOW_NAME, source);
        return;
    }
    const Ref<MessageWideButtonPopup> prompt = openPopup<MessageWideButtonPopup>(
        {}, Translate::translate("UI_DIALOG_NY_WELCOME_NAVIGATE_TREE_DESC"),
        Translate::translate("UI_DIALOG_NY_WELCOME_NAVIGATE_TREE_TITLE"), true,
        Translate::translate("UI_DIALOG_NY_WELCOME_NAVIGATE_TREE_BUTTON"));
    // The click comes after this call has returned, so the handler holds copies of the source and
    // the continuation. If the check passes at once, the handler has to run the continuation
    // itself.
    prompt->signal_ok.add(nullptr, [source, again] {
        if (gameNavigator().mechanicHelper.checkIfInClanAndSearchForClanIfNot(source, again))
            again();
    });
}

int NYTreeUpgradePopup::nyTreeDisplayedLevel() const {
    // The server counts the levels as the rule numbers them, from 1, and so do the gifts that name the level
    // they were sent for; a tree of no level yet reads as the first, as the rule's lookup takes it.
    return std::max(newYear().treeLevel(), 1);
}

double NYTreeUpgradePopup::treeExpPercent() const {
    return newYear().treeExpPercent();
}

// Scaling by 100 before rounding keeps two decimals: 33.333 becomes 3333.3, then 3333, then 33.33.
std::string NYTreeUpgradePopup::treeExpPercentText() const {
    return numberText(roundHalfUp(treeExpPercent() * 100) / 100) + "%";
}

// Picks the largest step that the coins cover and rounds down to a whole number of such steps,
// with 1000 as the cap. At a price of 2, 730 coins fall short of 2000 but pass 200, and 730 / 200
// gives 3 hundreds, so 300; 37 coins give 3 fives, so 15.
int NYTreeUpgradePopup::decorateMultiplierNYTreeCoin() const {
    const std::vector<NY2018TreeDecorateAction>& actions = treeRule().decorateActions;
    const Ref<InventoryItem> price = actions.empty() ? nullptr : actions[0].cost.outputDisplayFirst();
    const int64_t cost = price ? price->amount() : 0;
    // Without an offer or a price there is nothing to divide by.
    if (cost <= 0)
        return 1;
    const int64_t coins = GameModel::player().inventory->getItemCount(treeCoin());
    if (coins >= 1000 * cost)
        return 1000;
    // The coins are below 1000 prices here, so the result is at most 900 and the narrowing to int
    // loses nothing.
    if (coins >= 100 * cost)
        return static_cast<int>(coins / (100 * cost) * 100);
    if (coins >= 5 * cost)
        return static_cast<int>(coins / (5 * cost) * 5);
    // Also the answer for a player who can't pay for a single toy, so a result of 1 doesn't mean
    // that it is affordable; canDecorateNYTree tells that.
    return 1;
}

// Looks one level above the one the data holds, not the displayed one, and takes the first of that
// level's gifts. A level unknown to the rule or without gifts gives null, which updateGift
// handles.
const NYGiftDescription* NYTreeUpgradePopup::currentGift() const {
    const NY2018TreeLevel* level = treeRule().getLevelById(newYear().treeLevel() + 1);
    if (!level || level->giftIds.empty())
        return nullptr;
    return DataStorage::nyGifts().getNYGifyById(level->giftIds.front());
}

Ref<CommandNYTreeDecorate> NYTreeUpgradePopup::action_decorateNYTree(const NY2018TreeDecorateAction* action,
                                                                     int multiplier) {
    if (!action)
        return nullptr;
    return sendCommand<CommandNYTreeDecorate>(*action, multiplier, true);
}

bool NYTreeUpgradePopup::canDecorateNYTree(const NY2018TreeDecorateAction* action, int multiplier) const {
    if (!action)
        return false;
    // The multiplying is done on a local price, since the action belongs to the rule and serves
    // later purchases too.
    ResourceListData price = action->cost;
    price.multiply(multiplier);
    return GameModel::player().canSpend(price);
}

void NYTreeUpgradePopup::applyCommandTreeUpdate(CommandNYTreeDecorate& command) {
    command.applyTreeUpdate(GameModel::player());
}

void NYTreeUpgradePopup::action_fireworks() {
    openPopup<NYFireworksLaunchPopup>(stashClick("fireworks"));
}

void NYTreeUpgradePopup::action_showNYGifts() {
    gameNavigator().navigateToMechanic(MechanicStorage::NY2018_GIFTS, stashClick("gifts"));
}

void NYTreeUpgradePopup::action_showNYGiftInfo(const NYGiftDescription& gift) {
    make<NYGiftInfoPopupMediator>(GameModel::player(), gift)->open(stashParams());
}

Ref<ResourcePanelValueObjectGroup> NYTreeUpgradePopup::resourcePanelList() {
    auto group = make<ResourcePanelValueObjectGroup>(GameModel::player());
    group->require_starmoney(true);
    group->require_item(treeCoin(), true);
    group->require_item(DataStorage::coin().getByIdent("ny_gift_coin"), false);
    return group;
}

Texture* NYTreeUpgradePopup::backdrop() const {
    return backdropFrom(newYearAsset("ny_dialog_bg.rsx"), "ny_dialog_back_picture");
}

// The order matters: the coin proxy is set before _clip, so a non-null _clip tells dispose that
// the subscriptions and the proxy exist. The clip in turn has to be set before place,
// setPanelOffsets and the update methods, which use it unchecked.
void NYTreeUpgradePopup::onAssetLoaded() {
    NewYearData& ny = newYear();
    ny.signal_treeExpChange.add(this, &NYTreeUpgradePopup::onTreeExpChange);
    _coins = GameModel::player().inventory->getItemCounterProxy(treeCoin());
    _coins->signal_update.add(this, &NYTreeUpgradePopup::onCoinsChange);
    _nyTreeLevel = ny.treeLevel();

    _clip = setupClip<NYTreeUpgradePopupClip>("ny_tree_upgrade_popup_gui");
    place();
    setPanelOffsets();
    NYTreeUpgradePopupClip& ui = *_clip;
    ui.tf_header->setText(Translate::translateArgs("UI_DIALOG_NY_TREE_UPGRADE_SERVER", playerClanTitle()));
    // A clan's title may be long enough to reach the ribbon's ends.
    ui.tf_header->adjustSizeToFitWidth();
    TooltipHelper::setTooltip(ui.gift_container->graphics(),
                              TooltipVO::text(Translate::translate("UI_DIALOG_NY_TREE_UPGRADE_DESC2")));
    ui.btn_close->signal_click.add(this, &NYTreeUpgradePopup::close);
    ui.tf_toys_left->setText(Translate::translate("UI_DIALOG_NY_TREE_UPGRADE_TOYS"));

    const std::vector<NY2018TreeDecorateAction>& actions = treeRule().decorateActions;
    // An offer that the rule lacks reaches its renderer as null instead of being read past the end
    // of the list.
    const auto actionAt = [&](size_t n) { return n < actions.size() ? &actions[n] : nullptr; };
    ui.decorate_renderer_1->setData(actionAt(0));
    // The multiplier is worked out from the first offer's price and the tree's coin, so it goes to
    // the first renderer alone.
    ui.decorate_renderer_1->setMultiplier(decorateMultiplierNYTreeCoin());
    ui.decorate_renderer_2->setData(actionAt(1));
    ui.decorate_renderer_3->setData(actionAt(2));
    ui.decorate_renderer_1->signal_decorate.add(this, &NYTreeUpgradePopup::onDecorate);
    ui.decorate_renderer_2->signal_decorate.add(this, &NYTreeUpgradePopup::onDecorate);
    // The third renderer opens the fireworks window and bypasses onDecorate, so its click sends no
    // decorate command and drops no toys from here.
    ui.decorate_renderer_3->signal_decorate.add(this, [this] { action_fireworks(); });

    ui.tf_desc->setText(Translate::translate("UI_DIALOG_NY_TREE_UPGRADE_DESC") + " " +
                        Translate::translate("UI_DIALOG_NY_TREE_UPGRADE_DESC2"));
    ui.btn_send->initialize(Translate::translate("UI_DIALOG_NY_TREE_UPGRADE_SEND_GIFTS"),
                            {this, &NYTreeUpgradePopup::action_showNYGifts});
    updateProgress();
    updateGift();

    _tree = make<NYTreeButtonController>(*newYearAsset(TREE_ASSET), "button_new_year",
                                         *ui.tree_container->container());
    // The animation gets the filled clip and the tree's button, so both have to exist by now.
    _drops->init(*this, ui, *_tree);
    addChild(_drops->graphics());
    signal_enterFrame.add(this, [this](double seconds) { _drops->advanceTime(seconds); });
    // Last: it may close the window at once.
    _closer = make<NYPopupCloseControler>(*this);
}

// Runs at loading and again at every resize, so each step has to give the right result from
// whatever state the last call left.
void NYTreeUpgradePopup::place() {
    const FullScreenPopupParams screen = takeFullScreen();
    NYTreeUpgradePopupClip& ui = *_clip;
    if (ui.decorationTop) {
        DisplayObject* top = ui.decorationTop->graphics();
        // The width read here already includes the current scale, so multiplying by that scale
        // makes the step repeatable: a strip 1000 wide at scale 1 on a screen of 1250 gets 1.25,
        // and a later screen of 1500 gives 1500 / 1250 * 1.25 = 1.5.
        top->setScaleX(screen.localAppWidth / top->width() * top->scaleX());
        placeBounds(*top, screen.left(), screen.top());
    }
    placeBounds(*ui.decorationTopLeft->graphics(), screen.left(), screen.top());
    DisplayObject* topRight = ui.decorationTopRigth->graphics();
    placeBounds(*topRight, screen.right() - topRight->width(), screen.top());
    DisplayObject* bottomLeft = ui.decoration_botom_1->graphics();
    placeBounds(*bottomLeft, screen.left(), screen.bottom() - bottomLeft->height());
    DisplayObject* bottomRight = ui.decoration_botom_2->graphics();
    placeBounds(*bottomRight, screen.right() - bottomRight->width(), screen.bottom() - bottomRight->height());
    DisplayObject* snow = ui.decoration_botom_3->graphics();
    // Stretched before it is placed, so that the bounds measured for the placing are the final
    // ones.
    snow->setWidth(screen.localAppWidth);
    placeBounds(*snow, screen.left(), screen.bottom() - snow->height());
    DisplayObject* close = ui.btn_close->graphics();
    // The button goes by uiRight and uiTop, 12 units in, while the decorations go right up to the
    // screen's own edges.
    placeBounds(*close, screen.uiRight() - close->width() - 12, screen.uiTop() + 12);
}

void NYTreeUpgradePopup::onScreenResize() {
    AsyncClipBasedPopup::onScreenResize();
    if (_clip)
        place();
}

// The panel belongs to the popup manager and not to this window, so the offsets are set anew on
// each activation. The right one leaves room for the close button: a button 60 wide gives 75.
void NYTreeUpgradePopup::setPanelOffsets() {
    if (PopupResourceList* panel = GamePopupManager::instance().resourcePanel().panel()) {
        panel->setRightOffset(_clip->btn_close->graphics()->width() + PANEL_RIGHT_GAP);
        panel->setTopOffset(PANEL_TOP);
    }
}

void NYTreeUpgradePopup::onActivate() {
    if (_clip)
        setPanelOffsets();
}

void NYTreeUpgradePopup::onDecorate(const NY2018TreeDecorateAction& action, int multiplier,
                                    DisplayObject& source) {
    // Unpaid, the command manager refuses it and offers the way to more; no toy flies then.
    const bool paid = canDecorateNYTree(&action, multiplier);
    // Whether it is paid had to be settled before this line: with coins for exactly one purchase,
    // asking after a command that spends them would give no, and no toys would fly.
    const Ref<CommandNYTreeDecorate> command = action_decorateNYTree(&action, multiplier);
    if (paid && command)
        _drops->animateDrop(action, multiplier, command, source);
}

// Most progress leaves the level as it is, and then the gift's view needn't be rebuilt. updateGift
// records the new level itself, so the next change is compared with it.
void NYTreeUpgradePopup::onTreeExpChange() {
    if (newYear().treeLevel() != _nyTreeLevel)
        updateGift();
    updateProgress();
}

// The offer follows the balance: at a price of 2, buying 300 toys out of 730 coins leaves 130, and
// the offer falls from 300 to 65.
void NYTreeUpgradePopup::onCoinsChange() {
    _clip->decorate_renderer_1->setMultiplier(decorateMultiplierNYTreeCoin());
}

void NYTreeUpgradePopup::updateProgress() {
    NYTreeUpgradePopupClip& ui = *_clip;
    ui.tf_level->setText(Translate::translateArgs("UI_DIALOG_NY_TREE_UPGRADE_LEVEL", nyTreeDisplayedLevel()));
    ui.tf_level_new->setText(
        Translate::translateArgs("UI_DIALOG_NY_TREE_UPGRADE_LEVEL", nyTreeDisplayedLevel() + 1));
    ui.progressbar_toys->setMinValue(0);
    ui.progressbar_toys->setMaxValue(100);
    ui.progressbar_toys->setValue(treeExpPercent());
    ui.tf_toys->setText(treeExpPercentText());
}

// Replaces the view as a whole, as each gift has its own clip in the asset. The old view is
// unsubscribed, taken off the stage and disposed of before its reference is overwritten.
void NYTreeUpgradePopup::updateGift() {
    if (_gift) {
        _gift->signal_click.removeAll(this);
        _gift->graphics()->removeFromParent();
        _gift->dispose();
    }
    const NYGiftDescription* gift = currentGift();
    // Without a next gift the first gift's picture stands in, so _gift is set either way; it just
    // gets no click handler below.
    _gift =
        asset()->create<UserNYGiftAnimationView>("user_" + (gift ? gift->asset() : std::string("gift_1")));
    _gift->graphics()->setScale(GIFT_SCALE);
    _gift->setGiftOpened(false);
    _clip->gift_container->container()->addChild(_gift->graphics());
    _nyTreeLevel = newYear().treeLevel();
    if (gift)
        _gift->signal_click.add(this, [this, gift] { action_showNYGiftInfo(*gift); });
}

// The drops go first: their disposal runs the animation to its end, and what that still does to
// the window needs the clip, the tree and the subscriptions in place.
void NYTreeUpgradePopup::dispose() {
    _drops->dispose();
    if (_clip) {
        TooltipHelper::removeTooltip(_clip->gift_container->graphics());
        newYear().signal_treeExpChange.removeAll(this);
        _coins->signal_update.removeAll(this);
        _coins->dispose();
        if (_tree)
            _tree->dispose();
        if (_gift)
            _gift->dispose();
    }
    if (_closer)
        _closer->dispose();
    AsyncClipBasedPopup::dispose();
}

} // namespace velmora
