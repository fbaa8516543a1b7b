/*
 * Fills the tree popup's offer tiles and progress bar, and keeps the picture of the tree in step
 * with its level. A tile redraws itself when its action or multiplier changes and passes clicks on
 * through `signal_decorate`. The bar measures its artwork once in `setNode`, then works out the
 * fill from those measures. The tree controller replaces its button when new experience leads to
 * another asset level, tells listeners through `buttonChange`, and picks random landing points on
 * the tree.
 */
#include "features/new_year/ui/tree_clips.h"

#include "base/formatters.h"
#include "base/numbers.h"
#include "base/translate.h"
#include "features/home/ui/town_buttons.h"
#include "features/new_year/model/new_year_data.h"
#include "features/new_year/model/new_year_lib.h"
#include "game/assets/rsx_game_asset.h"
#include "game/data/data_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

/// The first item of a list, so many times over.
Ref<InventoryItem> firstTimes(const ResourceListData& list, int multiplier) {
    // Null when the list has no first item. An amount of 5 with a multiplier of 10 gives 50.
    const Ref<InventoryItem> first = list.outputDisplayFirst();
    return first ? make<InventoryItem>(first->item(), first->amount() * multiplier) : nullptr;
}

} // namespace

void NYTreeDecorateRendederClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    btn_decorate->signal_click.add(this, [this] {
        // The action is read at the click, so this one handler serves whatever `setData` stored
        // last, and a tile without an action dispatches nothing.
        if (_action)
            signal_decorate.dispatch(*_action, _multiplier, *btn_decorate->icon_currency->graphics());
    });
}

void NYTreeDecorateRendederClip::setData(const NY2018TreeDecorateAction* action) {
    _action = action;
    update();
}

void NYTreeDecorateRendederClip::setMultiplier(int multiplier) {
    if (std::exchange(_multiplier, multiplier) != multiplier)
        update();
}

std::string NYTreeDecorateRendederClip::titleLabel() const {
    const Ref<InventoryItem> item = _action ? firstTimes(_action->reward, _multiplier) : nullptr;
    return Translate::translateArgs("UI_DIALOG_NY_TREE_UPGRADE_REWARD",
                                    NumberUtils::numberToString(item ? item->amount() : 0));
}

void NYTreeDecorateRendederClip::update() {
    // A tile without an action is hidden and keeps its old contents until `setData` brings
    // another.
    graphics()->setVisible(_action != nullptr);
    if (!_action)
        return;
    // `titleLabel` is virtual: the fireworks tile shares this whole update and changes only its
    // title.
    tf_title->setText(titleLabel());
    if (const Ref<InventoryItem> price = firstTimes(_action->cost, _multiplier))
        btn_decorate->setCost(*price);
    reward->setData(firstTimes(_action->reward, _multiplier));
}

std::string NYFireworksRendederClip::titleLabel() const {
    return Translate::translate("UI_FIREWORKS_LAUNCH_POPUP_TF_HEADER");
}

void NYTreeUpgradeProgressBarClip::setNode(const Node& node) {
    GuiClipNestedContainer::setNode(node);
    // Both measures must be taken before the first `update`, which overwrites the fill's height
    // and position.
    _fullHeight = std::round(fill->graphics()->height());
    _topMargin = fill->graphics()->y() - bg->graphics()->y();
    update();
}

void NYTreeUpgradeProgressBarClip::setValue(double value) {
    // The value starts as NaN, which differs from everything, so the first call always gets
    // through.
    if (std::exchange(_value, value) != value)
        update();
}

void NYTreeUpgradeProgressBarClip::setMinValue(int value) {
    if (std::exchange(_minValue, value) != value)
        update();
}

void NYTreeUpgradeProgressBarClip::setMaxValue(int value) {
    if (std::exchange(_maxValue, value) != value)
        update();
}

void NYTreeUpgradeProgressBarClip::update() {
    DisplayObject* bar = fill->graphics();
    bar->setVisible(!std::isnan(_value) && _value != 0);
    // An empty range would divide by zero below, so the fill keeps its last size.
    if (!bar->visible() || _maxValue == _minValue)
        return;
    const double share = std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0, 1.0);
    const double height = std::round(_fullHeight * share);
    bar->setHeight(height);
    // The fill is hung from the bottom. With a background at 0 of height 208, a margin of 4 and a
    // height of 50, it starts at 154 and ends at 204.
    const DisplayObject* back = bg->graphics();
    bar->setY(back->y() + back->height() - _topMargin - height);
}

NYTreeButtonController::NYTreeButtonController(RsxGameAsset& asset, std::string clipName, Sprite& container)
    : _asset(&asset), _prefix(std::move(clipName)), _container(&container) {
    _asset->addUsage(this);
    GameModel::player().ny->signal_treeExpChange.add(this, &NYTreeButtonController::build);
    build();
}

void NYTreeButtonController::build() {
    const int level =
        DataStorage::rule().ny2018TreeRule->getAssetLevelByLevel(GameModel::player().ny->treeLevel());
    // Experience that stays within one asset level leaves the button alone, and `buttonChange`
    // silent.
    if (level == _assetLevel || !_container)
        return;
    _assetLevel = level;
    if (_button) {
        _button->graphics()->removeFromParent();
        _button->dispose();
    }
    _button = _asset->create<HomeScreenBuildingButton>(_prefix + std::to_string(level));
    if (_button->labelBackground)
        _button->labelBackground->graphics()->setVisible(false);
    _container->addChild(_button->graphics());
    _hits.clear();
    _weights.clear();
    if (Sprite* areas = _button->hit ? _button->hit->container() : nullptr) {
        double total = 0;
        // Areas are numbered from 1 without gaps: the first missing number ends the search.
        for (int n = 1; const DisplayObject* area = areas->getChildByName(concat("hit_", n)); ++n) {
            const Rect bounds = area->getBounds(areas);
            _hits.push_back(bounds);
            total += bounds.width * bounds.height;
            _weights.push_back(total);
        }
    }
    // Sent last, so that listeners find the new button and its areas in place. The call from the
    // constructor reaches nobody, as no one can have subscribed yet.
    buttonChange.dispatch();
}

Point NYTreeButtonController::getRandomPositionOnHitForSize(double width, double height) const {
    // A tree without areas takes its toys in its middle.
    if (_hits.empty()) {
        const DisplayObject* space = _button && _button->hit ? _button->hit->graphics() : nullptr;
        const Rect tree = space ? _button->graphics()->getBounds(space) : Rect{};
        return {tree.x + tree.width / 2, tree.y + tree.height / 2};
    }
    // Sizes 30, 10 and 60 give the sums 30, 40 and 100. A draw of 35 finds 40, the second area,
    // which is thus hit one time in ten.
    const double r = randomUnit() * _weights.back();
    const size_t n =
        std::min<size_t>(std::ranges::lower_bound(_weights, r) - _weights.begin(), _hits.size() - 1);
    const Rect& area = _hits[n];
    // An area too small for the size gives its middle line.
    const auto along = [](double from, double length, double margin) {
        // From 10 with length 100 and margin 8 the result lies between 18 and 102; with length 12
        // it is 16.
        return 2 * margin >= length ? from + length / 2
                                    : from + margin + randomUnit() * (length - 2 * margin);
    };
    return {along(area.x, area.width, width), along(area.y, area.height, height)};
}

void NYTreeButtonController::dispose() {
    // The signal belongs to the player's data, so the handler has to be taken off here; the
    // asset's usage is given back to match the constructor.
    GameModel::player().ny->signal_treeExpChange.removeAll(this);
    _asset->dropUsage(this);
    if (_button)
        _button->dispose();
    buttonChange.clear();
    Object::dispose();
}

} // namespace velmora
