/*
 * Drives four New Year windows: buying gifts, showing what they held, sending gifts to the clan
 * and confirming that they were sent. The shared base NewYearGiftWindow loads the clip, spreads it
 * over the screen and places it again on a resize. A purchase goes through the adventure service's
 * runAction. The player's own gifts answer through the payload's rewardTakeSignal, which opens the
 * reward window, where the same gift can be bought again; clan gifts wait for the run's completion
 * and open the confirmation. Clips exist only after onAssetLoaded, so activation, resizing and
 * disposal check for them where they use them.
 */
#include "features/adventures/ui/new_year_gifts.h"

#include "base/logger.h"
#include "controls/layout.h"
#include "display/tween.h"
#include "features/adventures/model/action_services.h"
#include "features/adventures/model/adventure_utils.h"
#include "features/adventures/model/adventures_manager.h"
#include "features/adventures/ui/adventure_clips.h"
#include "features/adventures/ui/new_year_layout.h"
#include "features/chests/ui/chest_clips.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/clan/ui/clan_flag.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/skins/model/player_skins.h"
#include "features/skins/model/skin_description.h"
#include "game/offers/offer_manager.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/player_inventory.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_executor.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/popup_resource_list.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/cost_button.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

namespace {

constexpr double CLAN_ICON_SIZE = 72;

// For windows that were opened on an adventure known to have the gift: a missing one is an error
// here, whereas hasGifts just answers false. Callers use the result without a null check.
AdventureAction* giftOf(const AdventureModel& model, const std::string& key) {
    AdventureAction* action = model.getAction(GiftKey::getActionid(key));
    ensure(action, concat("the adventure has no gift ", key));
    return action;
}

/// Whether the adventure sells all these gifts; another kind of adventure has none of them.
bool hasGifts(const AdventureModel& model, std::initializer_list<const std::string*> keys) {
    return std::ranges::all_of(
        keys, [&](const std::string* key) { return model.getAction(GiftKey::getActionid(*key)) != nullptr; });
}

// Valid for gift actions alone, because the cast isn't checked. The reference points into the
// action's description, so a changed price has to go into a new item.
const ResourceListData& costOf(const AdventureAction& gift) {
    return static_cast<const AdventureActionDescGift&>(*gift.desc).cost;
}

/// The panels of these gifts' prices, with their "+".
void setPricePanels(std::initializer_list<const AdventureAction*> gifts,
                    const PopupStashEventParams& source) {
    // Takes the first item of each price; a gift with an empty cost adds no panel.
    const auto group = make<ResourcePanelValueObjectGroup>(GameModel::player());
    for (const AdventureAction* gift : gifts)
        if (const Ref<InventoryItem> price = costOf(*gift).outputDisplayFirst())
            group->require_item(price->item(), true);
    GamePopupManager::instance().resourcePanel().setResourcePanelList(group, source);
}

} // namespace

/// An item that the gifts may hold, marked when the player owns that skin already.
class NewYeartInventoryItemRendererWithSelection : public InventoryItemRenderer {
public:
    Child<ClipSprite> selected{this, "selected"};

    void setData(const Ref<InventoryItem>& item) override {
        // The base goes first, because update reads the item back through item().
        InventoryItemRenderer::setData(item);
        update();
    }
    // Apart from setData, so that the mark can be refreshed after a purchase while the tile keeps
    // its item.
    void update() {
        // Items that aren't skins, and empty tiles, are never marked.
        const auto* skin = item() ? item()->item()->as<SkinDescription>() : nullptr;
        selected->graphics()->setVisible(skin && owns(*skin));
    }

private:
    // A skin counts as owned when the inventory holds a fragment of it or when its hero has it at
    // level 1 or more. A hero the player doesn't have gives null and so no skin level.
    static bool owns(const SkinDescription& skin) {
        const Player& player = GameModel::player();
        if (player.inventory->getFragmentCount(&skin) > 0)
            return true;
        const PlayerHeroEntry* hero = player.heroes->getById(skin.heroId);
        return hero && hero->skinData().getSkinLevelByID(skin.id) > 0;
    }
};

/// What every New Year gift window shares around its content.
/// The title ribbon stands at the content's top; kept this far down, it stays clear of the first row of the
/// resource panels, which a reward of many kinds spreads across the screen while it flies.
constexpr double TITLE_TOP = 52;

// Holds the parts that the four windows have in common; each subclass adds its own content, which
// layOut takes as an argument.
class NewYearGiftWindowClip : public PopupClipBase {
public:
    Child<ClipSprite> decorationTop{this, "decorationTop"};
    Child<ClipSprite> background{this, "background"};
    Child<ClipSprite> toys_decoration{this, "toys_decoration"};

    void layOut(DisplayObject& content) {
        layOutNewYearWindow(*this, _layout, *background, content, {decorationTop->graphics()},
                            {toys_decoration->graphics()}, TITLE_TOP);
    }

private:
    // Kept between calls, because layOut runs again on every resize with the same places.
    LayoutPlaces _layout;
};

NewYearGiftWindow::NewYearGiftWindow(Ref<AdventureModel> model) : AdventureWindow(std::move(model)) {}

AdventureAction* NewYearGiftWindow::gift(const std::string& key) const {
    return giftOf(*_model, key);
}

// The clip type must derive from NewYearGiftWindowClip and have a content child. The template is
// defined in this source file, so it can be used by the windows here and not from elsewhere.
template <class Clip>
Ref<Clip> NewYearGiftWindow::setupWindow(std::string_view clipName) {
    Ref<Clip> clip = setupClip<Clip>(clipName);
    // Both fields must be set before placeOnScreen, which dereferences them.
    _frame = clip;
    _content = clip->content->graphics();
    placeOnScreen();
    return clip;
}

void NewYearGiftWindow::placeOnScreen() {
    takeFullScreen();
    _frame->layOut(*_content);
}

void NewYearGiftWindow::onScreenResize() {
    AdventureWindow::onScreenResize();
    // A resize may come before the assets have loaded, when there is no frame to place.
    if (_frame)
        placeOnScreen();
}

// The Children members are lists whose length depends on the clip, so the code that fills them
// checks their size instead of counting on a fixed number.
class NewYearGiftContentClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Children<ClipLabel> tf_reward_desc{this, "tf_reward_desc"};
    Child<ClipLabel> tf_gift_one{this, "tf_gift_one"};
    Child<ClipLabel> tf_gift_ten{this, "tf_gift_ten"};
    Child<CostButton> button_buy_one{this, "button_buy_one"};
    Child<CostButton> button_buy_ten{this, "button_buy_ten"};
    Children<NewYeartInventoryItemRendererWithSelection> item_icon{this, "item_icon"};
    Children<NewYeartInventoryItemRendererWithSelection> item_skin{this, "item_skin"};
    Children<InventoryItemRenderer> item_toy{this, "item_toy"};
};

class NewYearGiftClip : public NewYearGiftWindowClip {
public:
    Child<NewYearGiftContentClip> content{this, "content"};
};

namespace {

/// The n-th tile shows the n-th reward's first item, without its counter, as far as both go.
template <class Tile>
void fillRewards(const std::vector<Ref<Tile>>& tiles, const std::vector<RewardData>& rewards) {
    // With six tiles and four rewards the last two tiles stay untouched; with more rewards than
    // tiles the surplus isn't shown.
    for (size_t n = 0; n < tiles.size() && n < rewards.size(); ++n) {
        tiles[n]->setData(rewards[n].outputDisplayFirst());
        if (tiles[n]->item_counter)
            tiles[n]->item_counter->graphics()->setVisible(false);
    }
}

} // namespace

NewYearGiftPopup::NewYearGiftPopup(Ref<AdventureModel> model) : NewYearGiftWindow(std::move(model)) {}

NavigateExecutor NewYearGiftPopup::getExecutor() {
    return [](const Navigation& request) {
        const auto* model = request.dataAs<Ref<AdventureModel>>();
        // The adventure in the request is optional; without it the active one is taken. The
        // request is refused when there is none or when one of the three gifts is missing.
        AdventureModel* shown = model ? model->get() : adventures().model->getActive();
        if (!shown || !hasGifts(*shown, {&GiftKey::NORMAL, &GiftKey::NORMAL_MULTIPLY, &GiftKey::STARMONEY}))
            return request.refuse("an adventure that sells gifts");
        openPopup<NewYearGiftPopup>(request.source, Ref<AdventureModel>(shown));
    };
}

void NewYearGiftPopup::onAssetLoaded() {
    _clip = setupWindow<NewYearGiftClip>("dialog_open_gift");
    NewYearGiftContentClip& content = *_clip->content;
    setBuyOne();
    // This button sells the STARMONEY gift for good, unlike the first button, whose gift setBuyOne
    // chooses anew.
    content.button_buy_ten->setCost(*costOf(*gift(GiftKey::STARMONEY)).outputDisplayFirst());
    content.button_buy_ten->signal_click.add(this, [this] { buy(GiftKey::STARMONEY); });
    content.tf_header->setText(text("_UI_CHANGE_COINS_TITLE"));
    const char* descriptions[] = {"_UI_CHANGE_COINS_GET_1", "_UI_CHANGE_COINS_GET_2",
                                  "_UI_CHANGE_COINS_GET_3", "_UI_CHANGE_COINS_OTHER"};
    for (size_t n = 0; n < content.tf_reward_desc.size() && n < std::size(descriptions); ++n)
        content.tf_reward_desc[n]->setText(text(descriptions[n]));
    content.tf_gift_ten->setText(text("_UI_CHANGE_COINS_10_BUTTON"));
    const AdventureDesc& desc = *_model->desc;
    fillRewards(content.item_icon, desc.getDisplayRewardList(AdventureDisplayRewardType::MAIN));
    fillRewards(content.item_skin, desc.getDisplayRewardList(AdventureDisplayRewardType::SECONDARY));
    fillRewards(content.item_toy, desc.getDisplayRewardList(AdventureDisplayRewardType::OTHER));
    closeWhenTheRunEnds();
}

// Offers the batch when the player can pay for it and the single gift otherwise. If the batch cost
// 100 and the single gift 10, a player with 250 would see the batch, still see it at 150, and get
// the single gift at 50. The single gift also stays on offer when even that is too dear.
void NewYearGiftPopup::setBuyOne() {
    NewYearGiftContentClip& content = *_clip->content;
    // This method runs again after purchases and on activation; without the removal one click
    // would buy once for each earlier call.
    content.button_buy_one->signal_click.removeAll(this);
    const AdventureAction* batch = gift(GiftKey::NORMAL_MULTIPLY);
    // An empty insufficient cost means that nothing is lacking for the batch.
    const bool single = !GameModel::player().getInsufficientCost(costOf(*batch)).isEmpty();
    const std::string key = single ? GiftKey::NORMAL : GiftKey::NORMAL_MULTIPLY;
    content.button_buy_one->setCost(*costOf(*gift(key)).outputDisplayFirst());
    // Takes a copy of the key, since the local string is gone when the click comes.
    content.button_buy_one->signal_click.add(this, [this, key] { buy(key); });
    content.tf_gift_one->setText(text(single ? "_UI_CHANGE_COINS_1_BUTTON" : "_UI_CHANGE_COINS_10_BUTTON"));
}

void NewYearGiftPopup::updateOwnedMarks() {
    for (const auto* row : {&_clip->content->item_icon, &_clip->content->item_skin})
        for (const Ref<NewYeartInventoryItemRendererWithSelection>& tile : *row)
            tile->update();
}

// Sets the price panels even before the assets are there. After that it brings the first button
// and the skin marks up to date, since a purchase in the reward window may have changed the
// balance and the skins owned.
void NewYearGiftPopup::onActivate() {
    setPricePanels({gift(GiftKey::NORMAL), gift(GiftKey::STARMONEY)}, stashParams());
    if (!_clip)
        return;
    setBuyOne();
    updateOwnedMarks();
}

// Waits for one gift at a time: a click on the other button moves the subscription to that gift.
// The handler is added before the run, so that an answer given during runAction isn't missed.
void NewYearGiftPopup::buy(const std::string& key) {
    forgetAwaited();
    _awaited = gift(key);
    _awaited->payloadAs<AdventureActionPayloadGift>()->rewardTakeSignal.add(this,
                                                                            &NewYearGiftPopup::onRewards);
    adventures().service->runAction(*_awaited);
}

// The price has been paid by now, so the first button may have to fall back to the single gift.
void NewYearGiftPopup::onRewards(const std::vector<RewardData>& rewards, AdventureAction& action) {
    setBuyOne();
    // Must come before the reward window opens. That window can buy the same gift again through
    // the same signal, and a handler left here would open a second reward window for it.
    forgetAwaited();
    view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR_GIFT_REWARD, stashClick("buy"),
                                 NewYearGiftRewards{_model, rewards, &action});
}

// Does nothing when no gift is awaited, so buy and dispose can call it at any time.
void NewYearGiftPopup::forgetAwaited() {
    if (auto* payload = _awaited ? _awaited->payloadAs<AdventureActionPayloadGift>() : nullptr)
        payload->rewardTakeSignal.removeAll(this);
    _awaited = nullptr;
}

void NewYearGiftPopup::dispose() {
    // Without loaded assets there are no buttons to disconnect, but the rest of the disposal still
    // runs.
    if (_clip) {
        _clip->content->button_buy_one->signal_click.removeAll(this);
        _clip->content->button_buy_ten->signal_click.removeAll(this);
    }
    forgetAwaited();
    NewYearGiftWindow::dispose();
}

// Holds two ways to show the result, reward_item for one gift and multi_reward_list for several;
// onAssetLoaded makes just one of them visible.
class NewYearGiftRewardContentClip : public GuiClipNestedContainer {
public:
    class RewardList : public GuiClipNestedContainer {
    public:
        Children<ChestRewardPopupRenderer> items{this, "items"};
    };

    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_gift_ten{this, "tf_gift_ten"};
    Child<CostButton> button_ok{this, "button_ok"};
    Child<ChestRewardPopupRenderer> reward_item{this, "reward_item"};
    Child<RewardList> multi_reward_list{this, "multi_reward_list"};
    Child<GuiAnimation> animation{this, "animation"};
};

class NewYearGiftRewardClip : public NewYearGiftWindowClip {
public:
    Child<NewYearGiftRewardContentClip> content{this, "content"};
};

// The base is initialized before _data, so it copies the model while data is still whole; only
// then is data moved from.
NewYearGiftRewardPopup::NewYearGiftRewardPopup(NewYearGiftRewards data)
    : NewYearGiftWindow(data.model), _data(std::move(data)) {}

// Defined here, where the clip class is complete, so that the window's references to it can be
// released.
NewYearGiftRewardPopup::~NewYearGiftRewardPopup() = default;

NavigateExecutor NewYearGiftRewardPopup::getExecutor() {
    return popupExecutorOf<NewYearGiftRewardPopup, NewYearGiftRewards>("the gifts opened");
}

void NewYearGiftRewardPopup::onAssetLoaded() {
    _clip = setupWindow<NewYearGiftRewardClip>("dialog_gift_chest");
    NewYearGiftRewardContentClip& content = *_clip->content;
    content.button_ok->signal_click.add(this, &NewYearGiftRewardPopup::buyAgain);
    content.tf_header->setText(Translate::translate("ADVENTURE_NEW_YEAR_UI_GET_GIFT_TITLE"));
    content.tf_gift_ten->setText(Translate::translate("UI_POPUP_CHEST_REWARD_MORE"));
    content.button_ok->setCost(*costOf(*_data.gift).outputDisplayFirst());
    // Buying again stays hidden until startRewardAnimation, so the player can't start another
    // purchase while the gifts are still fading in.
    content.button_ok->graphics()->setVisible(false);
    content.tf_gift_ten->setVisible(false);
    // Exactly one reward uses the large tile. Ten use the list, filled up to the shorter of both
    // lengths, and so does an empty result, which fills no tile.
    const bool single = _data.rewards.size() == 1;
    content.multi_reward_list->graphics()->setVisible(!single);
    content.reward_item->graphics()->setVisible(single);
    DisplayObject* shown = single ? content.reward_item->graphics() : content.multi_reward_list->graphics();
    if (single)
        content.reward_item->setData(_data.rewards.front().outputDisplayFirst());
    else
        for (size_t n = 0; n < content.multi_reward_list->items.size() && n < _data.rewards.size(); ++n)
            content.multi_reward_list->items[n]->setData(_data.rewards[n].outputDisplayFirst());
    shown->setAlpha(0);
    // The content waits FADE_DELAY, appears over FADE_SECONDS and then sends its icons flying
    // through startRewardAnimation.
    _fade = make<Tween>(shown, FADE_SECONDS);
    _fade->fadeTo(1)->delay(FADE_DELAY)->onComplete(this, &NewYearGiftRewardPopup::startRewardAnimation);
    content.animation->playOnce();
    _rewardAnimations = make<RewardAnimations>();
    setPanel();
    // Started after _rewardAnimations exists, because the end of the fade uses it.
    animationClock().add(_fade);
    closeWhenTheRunEnds();
}

// Shows the price of the gift just opened, which is also what buying again costs.
void NewYearGiftRewardPopup::setPanel() {
    setPricePanels({_data.gift.get()}, stashParams());
}

void NewYearGiftRewardPopup::startRewardAnimation() {
    // From here on onActivate no longer locks the panels or restarts the fade, so the icons fly
    // once.
    _started = true;
    NewYearGiftRewardContentClip& content = *_clip->content;
    content.button_ok->graphics()->setVisible(true);
    content.tf_gift_ten->setVisible(true);
    const auto fly = [this](ChestRewardPopupRenderer& tile, const RewardData& reward) {
        // A reward without a first item has no icon to send.
        if (const Ref<InventoryItem> item = reward.outputDisplayFirst())
            _rewardAnimations->animItem(*tile.item_icon->graphics(), *item, reward);
    };
    if (_data.rewards.size() == 1)
        return fly(*content.reward_item, _data.rewards.front());
    for (size_t n = 0; n < content.multi_reward_list->items.size() && n < _data.rewards.size(); ++n)
        fly(*content.multi_reward_list->items[n], _data.rewards[n]);
}

// The panels are set on each activation, as other windows replace them. Before the icons have
// flown it also locks the amounts and resumes a fade that onDeactivate stopped.
void NewYearGiftRewardPopup::onActivate() {
    setPanel();
    if (!_clip)
        return;
    if (!_started) {
        // The panels hold the new amounts back until the icons arrive.
        _rewardAnimations->showAndLockPanels(_data.rewards);
        if (!_fade->isRunning())
            animationClock().add(_fade);
    }
}

void NewYearGiftRewardPopup::onDeactivate() {
    if (!_clip)
        return;
    // The flight is brought to its end and the panels are cleared, so that they don't go on
    // holding amounts back under another window.
    _rewardAnimations->complete();
    _rewardAnimations->clearPanels();
    // A fade stopped before its end leaves _started false, so the next activation picks it up
    // again.
    _fade->stop();
}

void NewYearGiftRewardPopup::buyAgain() {
    auto* payload = _data.gift->payloadAs<AdventureActionPayloadGift>();
    // Subscribes before runAction, as an answer may arrive during that call. The handler removes
    // itself first, so that the next window's purchase of the same gift doesn't reach this one.
    payload->rewardTakeSignal.add(
        this, [this](const std::vector<RewardData>& rewards, AdventureAction& action) {
            _data.gift->payloadAs<AdventureActionPayloadGift>()->rewardTakeSignal.removeAll(this);
            // Carries the same model on, with the new rewards and the action that gave them, so
            // the next window can offer the gift once more.
            const NewYearGiftRewards next{_data.model, rewards, &action};
            // Closing before the navigation keeps a row of repeated purchases from piling up
            // reward windows.
            close();
            view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR_GIFT_REWARD, stashClick("buy_again"),
                                         next);
        });
    adventures().service->runAction(*_data.gift);
}

// The fade stops first, because its end would call into the reward animations. Both are null when
// the assets never loaded, while the gift comes with the constructor's data.
void NewYearGiftRewardPopup::dispose() {
    if (_fade)
        _fade->stop();
    if (_rewardAnimations)
        _rewardAnimations->dispose();
    if (auto* payload = _data.gift->payloadAs<AdventureActionPayloadGift>())
        payload->rewardTakeSignal.removeAll(this);
    NewYearGiftWindow::dispose();
}

/// A member who receives the clan gift.
class NewYearClanMemberListItemRendererClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_nickname{this, "tf_nickname"};
};

// One row of the receivers' list; each row creates its own clip from the window's asset and shows
// the nickname of the member it is given.
class NewYearClanMemberListItemRenderer : public ListItemRenderer<Ref<ClanMemberValueObject>> {
public:
    explicit NewYearClanMemberListItemRenderer(Ref<RsxGameAsset> asset)
        : _clip(asset->create<NewYearClanMemberListItemRendererClip>("clan_nickname_renderer")) {
        addChild(_clip->graphics());
    }

private:
    void commitData() override { _clip->tf_nickname->setText(data()->nickname()); }

    Ref<NewYearClanMemberListItemRendererClip> _clip;
};

class NewYearGuildContentClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_gift_message{this, "tf_gift_message"};
    Child<ClipLabel> tf_gift_message2{this, "tf_gift_message2"};
    Child<ClipLabel> tf_gift_count{this, "tf_gift_count"};
    Child<CostButton> button_buy_one{this, "button_buy_one"};
    Child<CostButton> button_buy_ten{this, "button_buy_ten"};
    /// The place of the clan's framed icon, which comes from the clans' own asset.
    Child<GuiClipContainer> clan_icon{this, "clan_icon"};
    Child<GameScrolledListClip> list_clip{this, "list_clip"};
};

class NewYearGuildClip : public NewYearGiftWindowClip {
public:
    Child<NewYearGuildContentClip> content{this, "content"};
};

NewYearGuildPopup::NewYearGuildPopup(Ref<AdventureModel> model) : NewYearGiftWindow(std::move(model)) {}

// Unlike the gift window, this one needs an adventure in the request and doesn't fall back to the
// active one. The adventure must sell both clan gifts.
NavigateExecutor NewYearGuildPopup::getExecutor() {
    return [](const Navigation& request) {
        const auto* model = request.required<Ref<AdventureModel>>("its adventure");
        if (model && !hasGifts(**model, {&GiftKey::CLAN, &GiftKey::CLAN_STARMONEY}))
            return request.refuse("an adventure that sells gifts to the clan");
        if (model)
            openPopup<NewYearGuildPopup>(request.source, *model);
    };
}

void NewYearGuildPopup::onAssetLoaded() {
    _clip = setupWindow<NewYearGuildClip>("dialog_guild_gift");
    NewYearGuildContentClip& content = *_clip->content;
    const ClanPrivateInfoValueObject* clan = GameModel::player().clan->clan();
    // The number of members who will receive a gift; it multiplies the prices and appears in the
    // text below.
    const int count = RPCCommandAdventureGiftSend::clanReceivers();
    for (const auto& [button, key] : {std::pair{content.button_buy_one.get(), &GiftKey::CLAN},
                                      std::pair{content.button_buy_ten.get(), &GiftKey::CLAN_STARMONEY}}) {
        // The description's own item stays as it is.
        const Ref<InventoryItem> each = costOf(*gift(*key)).outputDisplayFirst();
        // The price is per receiver: 5 for each of 29 members makes 145. A new item is built for
        // the button, as the one from the cost belongs to the description.
        button->setCost(InventoryItem(each->item(), each->amount() * count));
        // Alone in the clan there is nobody to give to.
        button->setEnabled(count > 0);
        // Captures the pointer to the GiftKey constant, not the loop's pair, which is gone by the
        // time of the click.
        button->signal_click.add(this, [this, key] { buy(*key); });
    }
    content.tf_header->setText(text("_UI_GUILD_TITLE"));
    content.tf_gift_message->setText(text("_UI_GUILD_DESC"));
    // Spells out the key that text() would build, because this translation also needs the number
    // as an argument.
    content.tf_gift_count->setText(Translate::translateArgs(
        concat("ADVENTURE_", _label, "_UI_GUILD_SEND_GIFTS"), {std::to_string(count)}));
    std::vector<Ref<ClanMemberValueObject>> others;
    // A player without a clan still gets the window, with a message in place of the title, no icon
    // and an empty list.
    if (clan) {
        content.tf_gift_message2->setText(clan->title());
        showIconWithFrame(*content.clan_icon, clan->icon(), CLAN_ICON_SIZE);
        // The player gives the gifts and so is left out of the list of receivers.
        for (const Ref<ClanMemberValueObject>& member : clan->members())
            if (member->id() != GameModel::player().id())
                others.push_back(member);
    } else {
        content.tf_gift_message2->setText(text("_UI_GUILD_NO_CLAN"));
        content.clan_icon->graphics()->setVisible(false);
    }
    GameScrolledList& list = *content.list_clip->list;
    list.setItemRenderer<NewYearClanMemberListItemRenderer>(Ref<RsxGameAsset>(asset()));
    list.setLayout(Layout::vertical(2).padded({.top = 4, .bottom = 4, .left = 8}));
    list.setItems(others);
    closeWhenTheRunEnds();
}

void NewYearGuildPopup::onActivate() {
    setPricePanels({gift(GiftKey::CLAN), gift(GiftKey::CLAN_STARMONEY)}, stashParams());
}

// Clan gifts bring the buyer no rewards to show, so this waits for the run to complete instead of
// listening to rewardTakeSignal. The confirmation opens on completion, not on the click.
void NewYearGuildPopup::buy(const std::string& key) {
    const AdventureActionRun run = adventures().service->runAction(*gift(key));
    run.complete.isReady(this, [this] {
        view().navigator->navigateTo(AdventureWindowKeys::NEW_YEAR_GUILD_REWARD, stashClick("sent"), _model);
    });
}

void NewYearGuildPopup::dispose() {
    // Without loaded assets there are no buttons to disconnect.
    if (_clip)
        for (CostButton* button :
             {_clip->content->button_buy_one.get(), _clip->content->button_buy_ten.get()})
            button->signal_click.removeAll(this);
    NewYearGiftWindow::dispose();
}

class NewYearGuildRewardContentClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipLabel> tf_gift_ten{this, "tf_gift_ten"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

class NewYearGuildRewardClip : public NewYearGiftWindowClip {
public:
    Child<NewYearGuildRewardContentClip> content{this, "content"};
};

NewYearGuildRewardPopup::NewYearGuildRewardPopup(Ref<AdventureModel> model)
    : NewYearGiftWindow(std::move(model)) {}

NavigateExecutor NewYearGuildRewardPopup::getExecutor() {
    return popupExecutorOf<NewYearGuildRewardPopup, Ref<AdventureModel>>("its adventure");
}

// Takes no result from the purchase: the count is asked again from clanReceivers, so the text
// gives the number of receivers at the time this window loads.
void NewYearGuildRewardPopup::onAssetLoaded() {
    _clip = setupWindow<NewYearGuildRewardClip>("dialog_guild_gift_send");
    NewYearGuildRewardContentClip& content = *_clip->content;
    const std::string prefix = concat("ADVENTURE_", _label);
    content.tf_header->setText(text("_UI_GIFTS_SENT_TITLE"));
    // The only button closes the window; nothing more is sent from here.
    content.button_ok->initialize(text("_UI_GUILD_SEND_BUTTON"), {this, &NewYearGuildRewardPopup::close});
    content.tf_gift_ten->setText(Translate::translateArgs(
        prefix + "_UI_GIFTS_SENT_RESULT", {std::to_string(RPCCommandAdventureGiftSend::clanReceivers())}));
    closeWhenTheRunEnds();
}

} // namespace velmora
