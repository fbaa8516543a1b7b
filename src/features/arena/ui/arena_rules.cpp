/*
 * Shows the rules windows of both arenas: the player's place and reward, the rules text and a
 * table of rewards by place. The value object picks the place that decides the daily reward and
 * sorts the table when it is constructed. ArenaRulesPopup::load then builds the window and leaves
 * the varying parts to virtual methods, so GrandRulesPopup replaces the text and the table without
 * repeating the layout. Its table relies on the sorted order to join neighbouring rows.
 */
#include "features/arena/ui/arena_rules.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "game/assets/popup_theme.h"
#include "game/data/data_storage.h"
#include "game/data/inventory.h"
#include "game/data/item_storages.h"
#include "game/ui/lists/rules_and_lists.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_popup_clip.h"

#include <algorithm>

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

/// What the rules texts say of the number of enemies offered at a time.
constexpr int RULES_ARGUMENT = 10;

// Zero and negative places mean that the player has none yet.
std::string placeOrQuestion(int place) {
    return place > 0 ? NumberUtils::numberToString(place) : "?";
}

class ArenaRulesContentClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_label_place{this, "tf_label_place"};
    Child<ClipLabel> tf_place{this, "tf_place"};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Child<RulesRewardItems> reward_block{this, "reward_block"};
    Child<ClipLabel> tf_reward_list_caption{this, "tf_reward_list_caption"};
    Child<SpecialClipLabel> tf_rules{this, "tf_rules", make<SpecialClipLabel>()};
    // Declared last because it takes the members above, which are initialised in order of
    // declaration. The arguments set the order on screen, with the rules text first.
    Child<ClipLayout> layout{this, "layout",
                             ClipLayout::verticalCenter(12, tf_rules, tf_label_place, tf_place,
                                                        tf_label_reward, reward_block,
                                                        tf_reward_list_caption)};
};

} // namespace

class ArenaRulesPopupClip : public ScrolledPopupClip {
public:
    Child<ArenaRulesContentClip> scroll_content{this, "scroll_content"};
};

Ref<ArenaRulesPopupClip> create_dialog_arena_rules() {
    return popupTheme().create<ArenaRulesPopupClip>("dialog_arena_rules");
}

ArenaRulesPopupValueObject::ArenaRulesPopupValueObject(int arenaPlace, int grandPlace)
    : _arenaPlace(arenaPlace),
      _grandPlace(grandPlace),
      _rewardsByPlace(DataStorage::arena().getRewardList()) {
    // The better, that is the lower, of two real places counts: arena 120 and grand 45 give 45.
    // With only one real place that one is used, so arena 120 and grand 0 give 120, not 0.
    const int rewardPlace = arenaPlace > 0 && grandPlace > 0 ? std::min(arenaPlace, grandPlace)
                            : grandPlace > 0                 ? grandPlace
                                                             : arenaPlace;
    _myReward = DataStorage::arena().getRewardByPlace(rewardPlace).arenaDailyReward.outputDisplay();
    // Ascending by first place, with equal rows keeping their order. Both tables are drawn in this
    // order.
    std::ranges::stable_sort(_rewardsByPlace, {}, &ArenaRewardDescription::placeFrom);
}

std::string ArenaRulesPopupValueObject::arenaPlace() const {
    return placeOrQuestion(_arenaPlace);
}

std::string ArenaRulesPopupValueObject::grandPlace() const {
    return placeOrQuestion(_grandPlace);
}

// Names the grand place when that is what earns the reward: arena 120 and grand 45 give the grand
// label with 45. Equal places keep the plain label.
std::string ArenaRulesPopupValueObject::getArenaRewardLabel() const {
    if (_grandPlace > 0 && (_arenaPlace <= 0 || _grandPlace < _arenaPlace))
        return translateArgs("UI_POPUP_ARENA_LABEL_REWARD_GRAND_PLACE", _grandPlace);
    return translate("UI_POPUP_ARENA_LABEL_REWARD");
}

// The mirror of getArenaRewardLabel: arena 45 and grand 120 give the arena label with 45, and
// equal places again the plain one.
std::string ArenaRulesPopupValueObject::getGrandRewardLabel() const {
    if (_grandPlace <= 0 || (_arenaPlace > 0 && _arenaPlace < _grandPlace))
        return translateArgs("UI_POPUP_ARENA_LABEL_REWARD_ARENA_PLACE", _arenaPlace);
    return translate("UI_POPUP_ARENA_LABEL_REWARD");
}

// A range of one place is written as a single number: 1 and 1 give "1", while 11 and 20 give
// "11-20".
std::string ArenaRulesPopup::rangeText(int placeFrom, int placeTo) {
    using NumberUtils::numberToString;
    return translateArgs("UI_POPUP_ARENA_RULES_PLACE",
                         placeFrom == placeTo
                             ? numberToString(placeFrom)
                             : concat(numberToString(placeFrom), "-", numberToString(placeTo)));
}

std::string ArenaRulesPopup::rulesText() const {
    return translateArgs("UI_POPUP_ARENA_RULES_LIST", RULES_ARGUMENT);
}

void ArenaRulesPopup::load() {
    const auto clip = create_dialog_arena_rules();
    showClip(*clip);
    clip->setTitle(translate("UI_DIALOG_ARENA_RULES"));
    GameScrollContainer* scroller =
        clip->addScroller(Layout::vertical(8).aligned(HAlign::Center).padded({.top = 16, .bottom = 16}));

    ArenaRulesContentClip& content = *clip->scroll_content;
    content.tf_label_place->setText(translate("UI_POPUP_ARENA_RULES_PLACE_LABEL"));
    content.tf_place->setText(placeText());
    content.tf_label_reward->setText(rewardLabel());
    content.tf_reward_list_caption->setText(translate("UI_POPUP_ARENA_REWARD_LIST_CAPTION"));
    content.tf_rules->setText(rulesText());
    // The heights are released once the text is set, so that a long translation is not held to a
    // fixed height.
    content.tf_rules->setHeight(UNSET);
    content.layout->setHeight(UNSET);
    content.reward_block->show(_vo.myReward());
    // The layout goes into the scroller before the reward rows, which therefore follow below it in
    // the vertical list.
    scroller->viewPort().addChild(content.layout);
    setupRewards(scroller->viewPort());
}

// One line per reward row, without joining equal neighbours; the grand arena overrides this to do
// so.
void ArenaRulesPopup::setupRewards(Sprite& scrollContainer) {
    for (const ArenaRewardDescription& row : _vo.rewardsByPlace()) {
        const auto clip = create_renderer_arena_rules();
        clip->tf_place->setText(rangeText(row.placeFrom, row.placeTo));
        clip->reward_items->show(row.arenaDailyReward.outputDisplay());
        scrollContainer.addChild(clip->graphics());
    }
}

std::string GrandRulesPopup::rulesText() const {
    return translateArgs("UI_DIALOG_GRAND_ARENA_RULES", RULES_ARGUMENT);
}

// Joins neighbouring rows with the same hourly reward. Rows 1-1 with 50, 2-2 with 40, 3-5 with 40
// and 6-10 with 30 become three lines: "1", "2-5" and "6-10". An empty table adds nothing.
void GrandRulesPopup::setupRewards(Sprite& scrollContainer) {
    const std::vector<ArenaRewardDescription>& rows = _vo.rewardsByPlace();
    for (size_t first = 0; first < rows.size();) {
        size_t last = first;
        // The bound is tested before the next row is read, so the last group ends at the end of
        // the table.
        while (last + 1 < rows.size() && rows[last + 1].grandHourlyReward == rows[first].grandHourlyReward)
            ++last;
        createRewardEntryClip(scrollContainer, rows[first], rows[last]);
        first = last + 1;
    }
}

// The first row gives the start of the range and the amount, the last row only its end. For a
// group of one, both are the same row.
void GrandRulesPopup::createRewardEntryClip(Sprite& parent, const ArenaRewardDescription& firstRow,
                                            const ArenaRewardDescription& lastRow) {
    const auto reward =
        make<InventoryItem>(DataStorage::coin().getByIdent("grand_arena"), firstRow.grandHourlyReward);
    const auto clip = create_grand_arena_rules();
    setupRewardEntryClip(*clip, firstRow.placeFrom, lastRow.placeTo, reward);
    parent.addChild(clip->graphics());
}

void GrandRulesPopup::setupRewardEntryClip(ArenaRulesPlaceRewardClip& row, int placeFrom, int placeTo,
                                           const Ref<InventoryItem>& reward) {
    row.tf_place->setText(rangeText(placeFrom, placeTo));
    row.reward_items->show({reward});
    // Comes after show, which fills the tiles; the amount text of the first tile is then replaced.
    setupRewardItem(*row.reward_items->reward_item[0], *reward);
}

void GrandRulesPopup::setupRewardItem(QuestRewardItemRenderer& item, const InventoryItem& reward) {
    item.setAmountText(translateArgs("UI_DIALOG_GRAND_PLACEMENT_REWARD", reward.amount()));
}

} // namespace velmora
