#include "features/inventory/ui/multi_reward_popup.h"

#include "base/collections.h"
#include "controls/layout.h"
#include "game/assets/popup_theme.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/reward_animations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace velmora {

namespace {

constexpr int ROW_DELAY_MS = 1000;
constexpr int ANIMATION_STEP_MS = 500;
constexpr size_t ROWS_AT_ONCE = 2;
constexpr double SCROLL_SECONDS = 0.25;
constexpr double SCROLL_SECONDS_PER_ROW = 0.1;
/// A row is the theme's "renderer_multi_reward", or the theme's "renderer_raid_reward" of the same height;
/// the list keeps this gap between rows and this padding round them, and its area as much again.
constexpr double ROW_HEIGHT = 112;
constexpr double ROW_GAP = 6;
constexpr double LIST_PADDING = 4;
constexpr double AREA_PADDING = 4;
/// Between a row's caption and its first tile.
constexpr double CAPTION_GAP = 16;

/// What the window asks of every row: the tiles that its items fly from.
class MultiRewardRowRenderer : public ListItemRenderer<Ref<RewardValueObject>> {
public:
    virtual RewardList& itemList() const = 0;
};

/// A caption, and a tile for each item of one reward that passes the filter.
template <class Clip>
class RewardRow : public MultiRewardRowRenderer {
public:
    RewardRow(Ref<Clip> made, Ref<RewardValueObjectList> list, Ref<IItemFilter> filter)
        : clip(std::move(made)), _list(std::move(list)), _filter(std::move(filter)) {
        clip->tf_empty->setText(Translate::translate("UI_MULTIFARM_EMPTY"));
        addChild(clip->graphics());
    }

    RewardList& itemList() const override { return *clip->layout_item_list; }

protected:
    void commitData() override {
        const InventoryItemList items =
            FakeRewardForOutput(_filter).withReward(data()->reward()).outputDisplay();
        empty = items.empty();
        clip->tf_empty->setVisible(empty);
        clip->layout_item_list->setItems(items);
        // The caption's lines stand level with the tiles, at the row's middle, however many they are.
        ClipLabel& caption = *clip->tf_caption;
        caption.setWidth(items.empty() ? caption.assetWidth() : captionWidth());
        caption.setText(_list->caption(*data()));
        caption.validate();
        caption.setY((ROW_HEIGHT - caption.textSize().y) / 2);
    }

    const Ref<Clip> clip;
    /// Whether the reward shows no tile.
    bool empty = true;

private:
    /// The tiles stand in the middle of their box, so the caption has the row up to the first of them, and
    /// never less than its layout gives it.
    double captionWidth() const {
        const ClipLabel& caption = *clip->tf_caption;
        RewardList& tiles = *clip->layout_item_list;
        tiles.validate();
        const double spare = std::max(0.0, tiles.horizontal().viewSize() - tiles.horizontal().contentSize());
        return std::max(caption.assetWidth(), tiles.x() + spare / 2 - CAPTION_GAP - caption.x());
    }

    Ref<RewardValueObjectList> _list;
    Ref<IItemFilter> _filter;
};

class MultiRewardRenderer : public RewardRow<MultiRewardRendererClip> {
public:
    MultiRewardRenderer(Ref<RewardValueObjectList> list, Ref<IItemFilter> filter)
        : RewardRow(create_renderer_multi_reward(), std::move(list), std::move(filter)) {}
};

/// What one letter gave, under the letter's title.
class MailRewardRenderer : public MultiRewardRenderer {
public:
    using MultiRewardRenderer::MultiRewardRenderer;
};

/// One run of a raid under its number, or the raid's own extra reward under a gift, lit up when it brings
/// something.
class RaidRewardRenderer : public RewardRow<MultiRewardListRaidClip> {
public:
    RaidRewardRenderer(Ref<RewardValueObjectList> list, Ref<IItemFilter> filter)
        : RewardRow(create_renderer_raid_reward(), std::move(list), std::move(filter)) {}

private:
    void commitData() override {
        RewardRow::commitData();
        const bool extra = data()->number() == RewardValueObject::EXTRA;
        clip->tf_number->setText(std::to_string(data()->number()));
        clip->tf_number->setVisible(!extra);
        clip->bonus_icon->graphics()->setVisible(extra);
        clip->bonus_glow->graphics()->setVisible(extra && !empty);
    }
};

bool isWhollyInView(const DisplayObject& row, const List& list) {
    const Rect bounds = row.getBounds(&list);
    return bounds.y > -1 && bounds.bottom() < list.actualHeight() + 1;
}

} // namespace

Ref<MultiRewardRendererClip> create_renderer_multi_reward() {
    return popupTheme().create<MultiRewardRendererClip>("renderer_multi_reward");
}

Ref<MultiRewardListRaidClip> create_renderer_raid_reward() {
    return popupTheme().create<MultiRewardListRaidClip>("renderer_raid_reward");
}

MultiRewardGroupedPopupClip::MultiRewardGroupedPopupClip() = default;

Ref<MultiRewardGroupedPopupClip> create_popup_multi_reward() {
    return popupTheme().create<MultiRewardGroupedPopupClip>("dialog_multi_reward");
}

void MultiRewardGroupedPopupClip::setItemLookingFor(InventoryItemValueObject* item) {
    if (item)
        item_to_look_for->setData(item);
    tf_looking_for->setText(Translate::translate("UI_POPUP_RAID_LOOKING_FOR"));
    tf_looking_for->setVisible(item);
    item_to_look_for->graphics()->setVisible(item);
    item_to_look_for->setEnabled(false);
    looking_for_panel->graphics()->setVisible(item);
}

void MultiRewardGroupedPopupClip::fitRows(size_t count) {
    const double edges = 2 * (LIST_PADDING + AREA_PADDING);
    const double full = rows->list_container->layoutGroup()->actualHeight() + 2 * AREA_PADDING + _cut;
    // The area holds whole rows only, so that a list scrolled to its last row starts with a whole one.
    const auto fit =
        static_cast<size_t>(std::max(1.0, std::floor((full - edges + ROW_GAP) / (ROW_HEIGHT + ROW_GAP))));
    const double shown = static_cast<double>(std::clamp<size_t>(count, 1, fit));
    const double wanted = shown * (ROW_HEIGHT + ROW_GAP) - ROW_GAP + edges;
    const double cut = std::max(0.0, full - wanted);
    const double change = cut - std::exchange(_cut, cut);
    if (change == 0)
        return;
    Sprite& parts = *container();
    DisplayObject& frame = *dialog_frame->graphics();
    // The looking-for panel stands beside the list, at the window's middle; what lies below follows its foot.
    const std::array<DisplayObject*, 3> beside{looking_for_panel->graphics(), tf_looking_for->graphics(),
                                               item_to_look_for->graphics()};
    for (DisplayObject* part : beside)
        part->setY(part->y() - change / 2);
    const double foot = rows->graphics()->getBounds(&parts).bottom();
    for (const Ref<DisplayObject>& part : parts.children())
        if (part != &frame && std::ranges::find(beside, part.get()) == beside.end() &&
            part->getBounds(&parts).y >= foot - 1)
            part->setY(part->y() - change);
    rows->setHeight(full - cut);
    frame.setHeight(frame.height() - change);
}

MultiRewardGroupedPopup::MultiRewardGroupedPopup(Ref<RewardValueObjectList> vo,
                                                 Ref<InventoryItemValueObject> itemToLookFor,
                                                 Ref<IItemFilter> filter)
    : ThemePopup(nullptr, create_popup_multi_reward),
      _vo(std::move(vo)),
      _itemToLookFor(std::move(itemToLookFor)),
      _filter(std::move(filter)),
      _dispenser(make<TimerQueueDispenser<Row>>(ROW_DELAY_MS)) {
    _dispenser->signal_onElement.add(this, &MultiRewardGroupedPopup::showRow);
}

void MultiRewardGroupedPopup::setReward(Ref<RewardValueObjectList> vo) {
    if (clip)
        for (const Row& row : rows())
            _rewardAnimations->unlock(row->reward());
    _vo = std::move(vo);
    if (clip)
        reveal();
}

void MultiRewardGroupedPopup::dispose() {
    _dispenser->dispose();
    _animationTimer.stop();
    ThemePopup::dispose();
}

void MultiRewardGroupedPopup::build() {
    clip->setTitle(Translate::translate("UI_MULTIFARM_TITLE"));
    clip->setItemLookingFor(_itemToLookFor);
    clip->button_raid->graphics()->setVisible(false);
    clip->button_farm->signal_click.add(this, [this] { isAnimationCompleted() ? close() : showAll(); });
    list().setLayout(Layout::vertical(6).aligned(HAlign::Center).padded(4));
    _rewardAnimations = make<RewardAnimations>();
    _rewardAnimations->setFilter(_filter);
    onUpdate();
    reveal();
}

void MultiRewardGroupedPopup::onActivate() {
    if (clip)
        for (const Row& row : rows())
            _rewardAnimations->showPanels(row->reward());
}

void MultiRewardGroupedPopup::onDeactivate() {
    if (!clip)
        return;
    _animationTimer.stop();
    showAll();
    list().scrollToDisplayIndex(_shownRows->length() - 1);
}

void MultiRewardGroupedPopup::reveal() {
    _dispenser->reset();
    clearList();
    if (as<RaidRewardValueObjectList>(_vo.get()))
        list().setItemRenderer<RaidRewardRenderer>(_vo, _filter);
    else if (as<MailRewardValueObjectList>(_vo.get()))
        list().setItemRenderer<MailRewardRenderer>(_vo, _filter);
    else
        list().setItemRenderer<MultiRewardRenderer>(_vo, _filter);
    list().setDataProvider(_shownRows);
    // Every row is known from the start, though they come one by one.
    clip->fitRows(rows().size());
    setSize(clip->dialog_frame->graphics()->width(), clip->dialog_frame->graphics()->height());
    _rewardAnimations->showAndLockPanels(
        mapped(rows(), [](const Row& row) -> const RewardData* { return &row->reward(); }));
    if (rows().size() <= ROWS_AT_ONCE)
        showAll();
    else
        _dispenser->add(rows());
    _firstNotAnimated = 0;
    _animationTimer.startRepeating(ANIMATION_STEP_MS, {this, &MultiRewardGroupedPopup::animateNextRow});
}

void MultiRewardGroupedPopup::showRow(const Row& row) {
    _shownRows->addItem(row);
    list().scrollToDisplayIndex(_shownRows->length() - 1, SCROLL_SECONDS);
    updateButton();
}

void MultiRewardGroupedPopup::showAll() {
    _dispenser->reset();
    const int total = static_cast<int>(rows().size());
    const int waiting = total - _shownRows->length();
    while (_shownRows->length() < total)
        _shownRows->addItem(rows()[_shownRows->length()]);
    updateButton();
    if (waiting > 0)
        list().scrollToDisplayIndex(total - 1, SCROLL_SECONDS + (waiting - 1) * SCROLL_SECONDS_PER_ROW);
}

void MultiRewardGroupedPopup::updateButton() {
    clip->button_farm->setLabel(
        Translate::translate(isAnimationCompleted() ? "UI_COMMON_OK" : "UI_MULTIFARM_SHOW_ALL"));
}

void MultiRewardGroupedPopup::animateNextRow() {
    list().validate();
    for (int index = _firstNotAnimated; index < list().length(); ++index) {
        const auto* renderer = as<MultiRewardRowRenderer>(list().rendererAt(index));
        if (!renderer || !isWhollyInView(*renderer, list()))
            continue;
        for (; _firstNotAnimated < index; ++_firstNotAnimated)
            _rewardAnimations->unlock(rows()[_firstNotAnimated]->reward());
        _rewardAnimations->animList(renderer->itemList(), rows()[index]->reward());
        ++_firstNotAnimated;
        break;
    }
    if (_firstNotAnimated >= static_cast<int>(rows().size()))
        _animationTimer.stop();
}

} // namespace velmora
