/*
 * Shows a single letter with its reward, and in a second popup the items gained from several
 * letters. load fills the clip, then moves the text into a scroller and adds the optional rows
 * beneath it. The button leads to collect, which sends the command; the answer comes back through
 * onCollected, or a refusal resets the button. The command held in _command doubles as the state:
 * while it is set, pressing the button closes the popup.
 */
#include "features/mail/ui/letter_popup.h"

#include "controls/layout.h"
#include "features/community/ui/link_panel.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/mail/model/mail_commands.h"
#include "features/mail/ui/mail_popup.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/server/command_manager.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/resource_panel.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/hero_portrait.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

using Translate::translate;

// The number of reward tiles is fixed by the clip and not by the reward, so code that goes through
// items has to stop at the smaller of the two counts.
class PlayerMailEntryPopupClip : public PopupClipBase {
public:
    Child<ClipSpriteUntouchable> gradient_top{this, "gradient_top"};
    Child<ClipSpriteUntouchable> gradient_bottom{this, "gradient_bottom"};
    Child<ClipLayout> list_container{this, "list_container", ClipLayout::vertical(4)};
    Child<GuiClipLayoutContainer> scroll_slider_container{this, "scroll_slider_container"};
    Child<SpecialClipLabel> tf_body{this, "tf_body", make<SpecialClipLabel>()};
    Child<ClipLabel> tf_label_reward{this, "tf_label_reward"};
    Children<RewardItemClip> reward_tiles{this, "reward_tiles"};
    Child<ClipButtonLabeled> button_farm_all{this, "button_farm_all"};
};

Ref<PlayerMailEntryPopupClip> create_dialog_mail_entry() {
    return popupTheme().create<PlayerMailEntryPopupClip>("dialog_mail_message");
}

namespace {

constexpr int GAP = 8;
// Replaces GAP between the rows of a letter that shows a promotion.
constexpr int PROMOTION_GAP = 15;
constexpr int PORTRAIT_GAP = 20;
constexpr int LINK_GAP = 10;

// The filter only decides what is displayed; the reward itself is left as it is. load and
// onCollected both use this function, so that tiles and animations leave out the same kinds of
// items.
InventoryItemList shownItems(const RewardData& reward, const IItemFilter& filter) {
    InventoryItemList shown;
    for (const Ref<InventoryItem>& item : reward.outputDisplay())
        if (filter.isCompatible(item->item()))
            shown.push_back(item);
    return shown;
}

/// The hero as it is now, in a colour that the letter names, without gear.
Ref<HeroPortrait> portraitOf(const PlayerHeroEntry& hero, int color) {
    // Building a record, and not passing the hero's own entry, is what allows a colour other than
    // the present one. The two portraits of a promotion thus differ in colour alone.
    const Json record = Json::object({{"id", hero.id()},
                                      {"level", hero.levelNumber()},
                                      {"star", hero.starCount()},
                                      {"color", color},
                                      {"slots", Json::object()}});
    auto portrait = make<HeroPortrait>();
    portrait->setData(UnitUtils::createEntryValueObjectFromRawData(record));
    return portrait;
}

} // namespace

PlayerMailEntryPopup::PlayerMailEntryPopup(Ref<PlayerMailEntryValueObject> row, Ref<IItemFilter> rewardFilter)
    : ClipBasedPopup(nullptr, "mail_message"), _row(std::move(row)), _rewardFilter(std::move(rewardFilter)) {}

void PlayerMailEntryPopup::load() {
    _clip = create_dialog_mail_entry();
    showClip(*_clip);
    _clip->setTitle(translate("UI_DIALOG_MAIL_TITLE"));
    _clip->tf_label_reward->setText(translate("UI_DIALOG_MAIL_ENTRY_REWARD"));
    _clip->tf_body->setText(concat(_row->title, "\n\n", _row->text));
    _clip->button_farm_all->initialize(translate("UI_DIALOG_MAIL_ENTRY_FARM"),
                                       {this, &PlayerMailEntryPopup::collect});

    // A reward whose items are all filtered out is displayed like no reward at all. The button
    // then reads OK, but pressing it still goes through collect and sends the command.
    const InventoryItemList shown =
        _row->reward() ? shownItems(*_row->reward(), *_rewardFilter) : InventoryItemList{};
    if (shown.empty()) {
        _clip->tf_label_reward->setVisible(false);
        _clip->button_farm_all->setLabel(translate("UI_COMMON_OK"));
    }
    showTiles(shown);

    auto* bar = _clip->scroll_slider_container->container()->add<GameScrollBar>();
    bar->setHeight(_clip->scroll_slider_container->graphics()->height());
    auto* scroller = _clip->list_container->add<GameScrollContainer>(bar, _clip->gradient_top->graphics(),
                                                                     _clip->gradient_bottom->graphics());
    scroller->setLayout(Layout::vertical(GAP).aligned(HAlign::Center).padded({.top = 12, .bottom = 12}));
    scroller->setSize(_clip->list_container->width(), _clip->list_container->height());
    showBarWhileScrollable(*scroller, *bar);
    // The fixed height is dropped so that a long text can extend past the visible area and be
    // scrolled. The viewport stacks its children in the order they are added: text, link row,
    // promotion row.
    _clip->tf_body->setHeight(UNSET);
    scroller->viewPort().addChild(_clip->tf_body->graphics());
    addLinkRow(scroller->viewPort());
    if (_row->mail()->type() == MailType::PROMOTE_GIFT) {
        scroller->setLayout(
            Layout::vertical(PROMOTION_GAP).aligned(HAlign::Center).padded({.top = 12, .bottom = 12}));
        addPromotionRow(scroller->viewPort());
    }
}

// A reward with more items than tiles shows the first ones. The shown tiles stay centred under the text.
void PlayerMailEntryPopup::showTiles(const InventoryItemList& shown) {
    const auto& tiles = _clip->reward_tiles;
    if (tiles.empty())
        return;
    const size_t count = std::min(shown.size(), tiles.size());
    // The spacing is taken from the first two tiles, which assumes that the clip places them
    // evenly; a single tile needs none.
    const double step = tiles.size() > 1 ? tiles[1]->graphics()->x() - tiles[0]->graphics()->x() : 0;
    // Half of the unused width goes to the left. With five tiles 60 apart, the first at 100, and
    // three items, this gives 100 + 60 * 2 / 2 = 160, so the tiles land at 160, 220 and 280 around
    // the same middle as before. It is computed before the loop moves any tile, and a second call
    // on the same clip would start from the moved ones.
    const double left = tiles[0]->graphics()->x() + step * static_cast<double>(tiles.size() - count) / 2;
    for (size_t tile = 0; tile < tiles.size(); ++tile) {
        tiles[tile]->graphics()->setVisible(tile < count);
        if (tile >= count)
            continue;
        tiles[tile]->setData(shown[tile]);
        tiles[tile]->graphics()->setX(left + step * static_cast<double>(tile));
    }
}

// An arena letter offers the arena's page; any other offers the first page that it brought, if it is open.
void PlayerMailEntryPopup::addLinkRow(Sprite& content) {
    // An arena letter does not look at its own links, even if its page turns out to be
    // unavailable.
    const PlayerMailEntry& letter = *_row->mail();
    const CommunityPage* page = nullptr;
    if (letter.type() == MailType::ARENA)
        page = CommunityPage::ARENA_SECRETS_PAGE;
    else if (!letter.links().empty())
        page = CommunityPage::valueOf(letter.links().front());
    // The row is added only after this test, since an empty one would still take up a gap in the
    // column.
    if (!page || !core().community->getAvailable(page))
        return;
    auto* row = content.add<LayoutGroup>();
    row->setLayout(Layout::horizontal(LINK_GAP).aligned(VAlign::Middle));
    // Kept in a member because the controller has to outlive this call.
    _links = make<LinkPanelController>(*row);
    _links->setStashParams(stashParams());
    _links->setPage(page);
}

// A letter about a hero that the player no longer has shows no promotion.
void PlayerMailEntryPopup::addPromotionRow(Sprite& content) {
    // Level and stars come from the hero today, while both colours come from the letter, so an old
    // letter still shows the step that it tells of.
    const Json& params = _row->mail()->params();
    const PlayerHeroEntry* hero = GameModel::player().heroes->getById(params["hero"].asInt());
    if (!hero)
        return;
    auto* row = content.add<LayoutGroup>();
    row->setLayout(Layout::horizontal(PORTRAIT_GAP).aligned(VAlign::Middle));
    row->addChild(portraitOf(*hero, params["fromColor"].asInt()));
    row->addChild(popupTheme().create<ClipSprite>("arrow_promote")->graphics());
    row->addChild(portraitOf(*hero, params["toColor"].asInt()));
}

// The first press sends the command and a second one closes. A letter without a reward closes at
// once, as there is nothing to animate; its command has been sent by then, so the letter is
// collected all the same.
void PlayerMailEntryPopup::collect() {
    if (_command)
        return close();
    _clip->button_farm_all->setLabel(translate("UI_COMMON_OK"));
    _command = core().commandManager->mail->mailFarm(_row->mail());
    if (!_row->reward())
        return close();
    _command->onComplete(this, &PlayerMailEntryPopup::onCollected);
    // A letter that the server keeps, as one whose reward the player has no room for, may be collected again.
    _command->onRefused(this, [this] {
        // Clearing the command makes the next press send a new one instead of closing the popup.
        _command = nullptr;
        _clip->button_farm_all->setLabel(translate("UI_DIALOG_MAIL_ENTRY_FARM"));
    });
}

// Animates what the answer gave, which need not equal what the letter announced. Nothing is played
// for an answer without a reward or after the popup was deactivated.
void PlayerMailEntryPopup::onCollected(CommandMailFarm& command) {
    if (!command.reward() || !_active)
        return;
    const RewardData& reward = *command.reward();
    const InventoryItemList shown = shownItems(reward, *_rewardFilter);
    _rewardAnimations = make<RewardAnimations>();
    _rewardAnimations->setFilter(_rewardFilter);
    _rewardAnimations->showAndLockPanels(reward);
    // Item and tile are paired by position, as in showTiles: five items over three tiles play
    // three animations, for the first three items.
    for (size_t tile = 0; tile < std::min(shown.size(), _clip->reward_tiles.size()); ++tile)
        _rewardAnimations->animItem(*_clip->reward_tiles[tile]->graphics(), *shown[tile], reward);
}

// The flag keeps a late answer from starting animations. Those already running are completed and
// their panels cleared, so that neither stays behind the popup.
void PlayerMailEntryPopup::onDeactivate() {
    _active = false;
    if (_rewardAnimations) {
        _rewardAnimations->complete();
        _rewardAnimations->clearPanels();
    }
}

// The command may still be waiting for its answer, so the popup takes itself off the completion
// signal before it is torn down.
void PlayerMailEntryPopup::dispose() {
    if (_command)
        _command->signal_complete.removeAll(this);
    if (_rewardAnimations)
        _rewardAnimations->dispose();
    ClipBasedPopup::dispose();
}

class PlayerMailMultifarmPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_message{this, "tf_message"};
    Child<RewardList> item_list{this, "item_list"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

Ref<PlayerMailMultifarmPopupClip> create_popup_mail_multifarm() {
    return popupTheme().create<PlayerMailMultifarmPopupClip>("popup_mail_farm_multi");
}

// Hands over the function that creates the clip, not a clip; the contents are therefore set in
// build and not here.
PlayerMailMultifarmPopup::PlayerMailMultifarmPopup(InventoryItemList items)
    : ThemePopup(nullptr, create_popup_mail_multifarm), _items(std::move(items)) {}

// Only reports items that were handed in: it sends no command, and its button does nothing but
// close.
void PlayerMailMultifarmPopup::build() {
    clip->setTitle(translate("UI_MULTIFARM_TITLE"));
    clip->tf_message->setText(translate("UI_MAIL_MULTIFARM_MESSAGE"));
    clip->item_list->setItems(_items);
    clip->button_ok->initialize(translate("UI_COMMON_OK"), {this, &PopupBase::close});
}

} // namespace velmora
