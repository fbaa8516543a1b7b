#include "features/promo_codes/ui/promo_codes_popup.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "controls/layout.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "features/billing/ui/bundle_popups.h"
#include "features/community/ui/link_panel.h"
#include "features/promo_codes/model/promo_codes.h"
#include "game/core/game_core.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "game/offers/player_offers.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/server/stash.h"
#include "game/ui/game_view.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>
#include <cctype>

namespace velmora {

using Translate::translate;

class PromoCodesPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipInput> tf_input_name{this, "tf_input_name"};
    Child<ClipLabel> tf_valid_status{this, "tf_valid_status"};
    Child<ClipLabel> tf_label_name{this, "tf_label_name"};
    Child<ClipButtonLabeled> button_activate{this, "button_activate"};
    Child<ClipLayout> link_row{this, "link_row", ClipLayout::horizontalMiddleCentered(10)};
};

namespace {

constexpr int ANIMATION_DELAY_MS = 200;
constexpr double ENTRY_GAP = 10;
constexpr double LIST_PADDING = 16;
constexpr double DISABLED_ALPHA = 0.5;

bool isCodeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// What the field keeps of what is typed: the code's characters and hyphens.
bool isKept(char c) {
    return isCodeChar(c) || c == '-';
}

/// The same characters, as the field's restriction: a character that it does not keep never reaches the text,
/// where it might have joined the letter beside it into one symbol and taken the caret past that letter.
constexpr const char* KEPT_PATTERN = "0-9A-Za-z_\\-";

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

/// One entry of the result window: a clip, and the reward whose items fly from it.
class PromoCodesResultRenderer : public Object {
public:
    /// Clicks inside it count for the window's source.
    virtual Ref<IGuiClip> createClip(const PopupStashEventParams& source) = 0;
    virtual const RewardData* getRewardData() const { return nullptr; }
    /// Flies the reward's items from their tiles.
    virtual void animate(RewardAnimations&) const {}
};

class RewardEntryClip : public GuiClipNestedContainer {
public:
    Child<RewardList> rewards{this, "rewards"};
};

class PromoCodesResultRewardDataRenderer : public PromoCodesResultRenderer {
public:
    explicit PromoCodesResultRewardDataRenderer(RewardData reward) : _reward(std::move(reward)) {}

    Ref<IGuiClip> createClip(const PopupStashEventParams&) override {
        _clip = popupTheme().create<RewardEntryClip>("promo_result_reward");
        _clip->rewards->setItems(_reward.outputDisplay());
        return _clip;
    }
    const RewardData* getRewardData() const override { return &_reward; }
    void animate(RewardAnimations& animations) const override {
        animations.animList(*_clip->rewards, _reward);
    }

private:
    RewardData _reward;
    Ref<RewardEntryClip> _clip;
};

class CardClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_card{this, "tf_card"};
};

/// The personal merchant, or a bundle or an offer that the static data does not describe, in words.
class PromoCodesResultCardRenderer : public PromoCodesResultRenderer {
public:
    explicit PromoCodesResultCardRenderer(std::string text) : _text(std::move(text)) {}

    Ref<IGuiClip> createClip(const PopupStashEventParams&) override {
        auto clip = popupTheme().create<CardClip>("promo_result_card");
        clip->tf_card->setText(_text);
        return clip;
    }

private:
    std::string _text;
};

/// The personal merchant that the code brought to town.
class PromoCodesResultMerchantRenderer : public PromoCodesResultCardRenderer {
public:
    PromoCodesResultMerchantRenderer() : PromoCodesResultCardRenderer(translate("UI_HEROCODES_MERCHANT")) {}
};

/// The picture by which the town's side bar shows a bundle or an offer, with its label and the time left.
class SideIconClip : public GuiClipNestedContainer {
public:
    OptionalChild<ClipLabel> tf_time{this, "tf_time"};
    OptionalChild<ClipLabel> tf_single_line{this, "tf_single_line"};

    /// The time is asked for again every second, and is empty while it is not known.
    void show(const std::string& label, std::function<std::string()> timeLeft) {
        if (tf_single_line)
            tf_single_line->setText(label);
        _timeLeft = std::move(timeLeft);
        updateTime();
        GameTimer::instance().oneSecTimer.add(this, &SideIconClip::updateTime);
    }

    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        GuiClipNestedContainer::dispose();
    }

private:
    void updateTime() {
        if (tf_time)
            tf_time->setText(_timeLeft());
    }

    std::function<std::string()> _timeLeft;
};

/// A bundle or an offer: its side-bar picture, its title and words, and a button to its window.
class StoreCardClip : public GuiClipNestedContainer {
public:
    Child<GuiClipLayoutContainer> icon{this, "icon"};
    Child<ClipLabel> tf_title{this, "tf_title"};
    Child<ClipLabel> tf_desc{this, "tf_desc"};
    /// A bundle's card only.
    OptionalChild<RewardList> rewards{this, "rewards"};
    Child<ClipButtonLabeled> button_open{this, "button_open"};

    /// A picture that the theme lacks leaves the place empty.
    void setIcon(const std::string& clipName, const std::string& label,
                 std::function<std::string()> timeLeft) {
        if (clipName.empty() || !popupTheme().getClip(clipName))
            return;
        _sideIcon = popupTheme().create<SideIconClip>(clipName);
        _sideIcon->show(label, std::move(timeLeft));
        DisplayObject* picture = _sideIcon->graphics();
        picture->setTouchable(false);
        const double scale = std::min({1.0, icon->graphics()->width() / std::max(1.0, picture->width()),
                                       icon->graphics()->height() / std::max(1.0, picture->height())});
        picture->setScale(scale);
        picture->setPosition((icon->graphics()->width() - picture->width() * scale) / 2,
                             (icon->graphics()->height() - picture->height() * scale) / 2);
        icon->container()->addChild(picture);
    }

    void dispose() override {
        if (_sideIcon)
            _sideIcon->dispose();
        GuiClipNestedContainer::dispose();
    }

    /// Without a window to open, the card has no button.
    void setOpener(std::function<void()> open) {
        button_open->graphics()->setVisible(open != nullptr);
        if (open)
            button_open->initialize(translate("UI_HEROCODES_OPEN"), {this, std::move(open)});
    }

private:
    Ref<SideIconClip> _sideIcon;
};

/// A bundle that the code put on sale, as the bundle's own window and its side-bar button show it.
class PromoCodesResultBundleRenderer : public PromoCodesResultRenderer {
public:
    explicit PromoCodesResultBundleRenderer(BundleId id) : _id(id) {}

    Ref<IGuiClip> createClip(const PopupStashEventParams& source) override {
        const BundleDescription* desc = core().billing->bundle().lib().get(_id);
        if (!desc)
            return PromoCodesResultCardRenderer(Translate::translateArgs("UI_HEROCODES_BUNDLE", _id))
                .createClip(source);
        auto clip = popupTheme().create<StoreCardClip>("promo_result_bundle_card");
        clip->graphics()->setName(concat("bundle_card_", _id));
        clip->setIcon(desc->iconClip.value_or(""), BundlesUtils::sideBarLabel(*desc), [id = _id] {
            const BundleModel* bundle = onSale(id);
            return bundle ? TimeFormatter::toDHorHMS(bundle->secondsLeft()) : std::string();
        });
        clip->tf_title->setText(translate(desc->titleLocaleKey));
        clip->tf_desc->setText(translate(desc->descLocaleKey));
        clip->rewards->setItems(BundlesUtils::getRewardList(*desc));
        // The bundle's state comes with the same answer, so it is looked at when the button is tapped.
        clip->setOpener([id = _id, source] {
            if (BundleModel* bundle = onSale(id))
                BundleNavigation::navigateToBundle(bundle, source);
            else
                PopupList::instance().message(translate("UI_HEROCODES_NOT_ON_SALE"));
        });
        return clip;
    }

private:
    static BundleModel* onSale(BundleId id) {
        BundleModel* bundle = core().billing->bundle().model().byId(id);
        return bundle && bundle->available() ? bundle : nullptr;
    }

    BundleId _id;
};

/// An offer that the code started, as the town's side bar shows it; its button opens what the side bar's
/// does.
class PromoCodesResultOfferRenderer : public PromoCodesResultRenderer {
public:
    explicit PromoCodesResultOfferRenderer(OfferId id) : _id(id) {}

    Ref<IGuiClip> createClip(const PopupStashEventParams& source) override {
        const OfferLibItem* offer = core().events->specialOffer->lib().getById(_id);
        if (!offer || !offer->sideBarIcon().isObject())
            return PromoCodesResultCardRenderer(Translate::translateArgs("UI_HEROCODES_OFFER", _id))
                .createClip(source);
        auto clip = popupTheme().create<StoreCardClip>("promo_result_offer_card");
        clip->graphics()->setName(concat("offer_card_", _id));
        const Json icon = offer->sideBarIcon();
        clip->setIcon(icon["icon"].asString(), translate(icon["iconLabelLocaleId"].asString()), [id = _id] {
            const auto* running = dynamic_cast<const PlayerSpecialOfferWithTimer*>(
                GameModel::player().specialOffer->getSpecialOfferById(id));
            return running ? running->timerStringDHorHMS() : std::string();
        });
        clip->tf_title->setText(translate(offer->clientData()["locale"]["title"].asString()));
        clip->tf_desc->setText(translate("UI_HEROCODES_OFFER_STARTED"));
        const std::string key =
            icon["openWindow"].asString().empty() ? offer->redirectWindow() : icon["openWindow"].asString();
        // The entry comes with the same answer, so it is looked for when the button is tapped.
        if (!key.empty() && view().navigator->hasExecutor(key))
            clip->setOpener([id = _id, key, source] {
                if (PlayerSpecialOfferEntry* entry =
                        GameModel::player().specialOffer->getSpecialOfferById(id))
                    view().navigator->navigateFromData(key, Stash::click(concat("specialOffer:", id), source),
                                                       WeakRef<PlayerSpecialOfferEntry>(entry));
                else
                    PopupList::instance().message(translate("UI_HEROCODES_NOT_ON_SALE"));
            });
        else
            clip->setOpener(nullptr);
        return clip;
    }

private:
    OfferId _id;
};

using Renderers = std::vector<Ref<PromoCodesResultRenderer>>;

Renderers renderersOf(const Json& reward) {
    Renderers renderers;
    RewardData data(reward);
    if (!data.outputDisplay().empty())
        renderers.push_back(make<PromoCodesResultRewardDataRenderer>(std::move(data)));
    for (const std::string& bundle : reward["bundle"].keys())
        renderers.push_back(make<PromoCodesResultBundleRenderer>(Json(bundle).asInt()));
    if (reward.has("personalMerchant"))
        renderers.push_back(make<PromoCodesResultMerchantRenderer>());
    for (const std::string& offer : reward["offer"].keys())
        renderers.push_back(make<PromoCodesResultOfferRenderer>(Json(offer).asInt()));
    return renderers;
}

class PromoCodesResultPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_header{this, "tf_header"};
    Child<ClipSpriteUntouchable> gradient_top{this, "gradient_top"};
    Child<ClipSpriteUntouchable> gradient_bottom{this, "gradient_bottom"};
    Child<ClipLayout> list_container{this, "list_container", ClipLayout::vertical(4)};
    Child<GuiClipLayoutContainer> scroll_slider_container{this, "scroll_slider_container"};
    Child<ClipLabel> tf_defauilt{this, "tf_defauilt"};
    Child<ClipButtonLabeled> button_ok{this, "button_ok"};
};

/// What an accepted code brought, its items flying to the counters.
class PromoCodesResultDefaultPopup : public ClipBasedPopup, public IEscClosable {
public:
    PromoCodesResultDefaultPopup(Renderers renderers, std::string descriptionKey)
        : ClipBasedPopup(nullptr, "promo_code_result"),
          _renderers(std::move(renderers)),
          _descriptionKey(std::move(descriptionKey)) {}

protected:
    void load() override {
        _clip = setupClip<PromoCodesResultPopupClip>("popup_code_complete");
        _clip->tf_header->setText(translate("UI_HEROCODES_GIFT_SUCCESS"));
        _clip->button_ok->initialize(translate("UI_COMMON_OK"), {this, [this] { close(); }});
        auto* bar = _clip->scroll_slider_container->container()->add<GameScrollBar>();
        bar->setHeight(_clip->scroll_slider_container->graphics()->height());
        auto* scroller = _clip->list_container->add<GameScrollContainer>(bar, _clip->gradient_top->graphics(),
                                                                         _clip->gradient_bottom->graphics());
        scroller->setLayout(Layout::vertical(ENTRY_GAP).aligned(HAlign::Center, VAlign::Middle));
        _rewardAnimations = make<RewardAnimations>();
        int entries = 0;
        double entriesHeight = -ENTRY_GAP;
        for (const Ref<PromoCodesResultRenderer>& renderer : _renderers) {
            if (const RewardData* reward = renderer->getRewardData())
                _rewardAnimations->showAndLockPanels(*reward);
            if (const Ref<IGuiClip> clip = renderer->createClip(stashParams())) {
                scroller->viewPort().addChild(clip->graphics());
                entriesHeight += clip->graphics()->height() + ENTRY_GAP;
                ++entries;
            }
        }
        _clip->list_container->setVisible(entries > 0);
        _clip->tf_defauilt->setVisible(entries == 0);
        _clip->tf_defauilt->setText(
            translate(_descriptionKey.empty() ? "UI_HEROCODES_OFFER_UNKNOWN" : _descriptionKey));
        fitListTo(entries > 0 ? entriesHeight : _clip->tf_defauilt->assetHeight());
        bar->setHeight(_clip->scroll_slider_container->graphics()->height());
        scroller->setSize(_clip->list_container->width(), _clip->list_container->height());
        // Cards that fit the list, one or several, leave no empty track beside them.
        showBarWhileScrollable(*scroller, *bar);
        flyRewardsLater(ANIMATION_DELAY_MS, {this, &PromoCodesResultDefaultPopup::fly});
    }

private:
    /// The list is as tall as the cards of a bundle and an offer need; a few tiles, or the words alone,
    /// take the spare room out of the window, so that its OK button stays close to them.
    void fitListTo(double contentHeight) {
        const double spare = _clip->list_container->height() - contentHeight - 2 * LIST_PADDING;
        if (spare <= 0)
            return;
        shortenAcross(*_clip, *_clip->list_container->graphics(), spare);
        _clip->tf_defauilt->setY(_clip->tf_defauilt->y() - spare / 2);
        onScreenResize();
    }

    void fly() {
        for (const Ref<PromoCodesResultRenderer>& renderer : _renderers)
            renderer->animate(*_rewardAnimations);
    }

    Renderers _renderers;
    std::string _descriptionKey;
    Ref<PromoCodesResultPopupClip> _clip;
};

class PromoCodesResultDefaultController : public IHeroCodesResultController {
public:
    void processData(const Json& reward, const Json& clientData) override {
        openPopup<PromoCodesResultDefaultPopup>({}, renderersOf(reward),
                                                clientData["description"].asString());
    }
};

} // namespace

PromoCodesPopup::PromoCodesPopup() : ClipBasedPopup(nullptr, WINDOW_NAME) {}

std::string PromoCodesPopup::cleanTyped(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if (isKept(c))
            kept += c;
    return kept;
}

std::string PromoCodesPopup::cleanCode(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if (isCodeChar(c))
            kept += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return kept;
}

void PromoCodesPopup::load() {
    _clip = setupClip<PromoCodesPopupClip>("dialog_promo");
    _clip->tf_header->setText(translate("UI_HEROCODES_TITLE"));
    _clip->tf_input_name->setPrompt(translate("UI_HEROCODES_TEXT_FIELD"));
    _clip->tf_input_name->setRestrict(KEPT_PATTERN);
    _clip->tf_valid_status->setText({});
    _clip->tf_valid_status->setVisible(false);
    showCommunity();
    // With no code typed it fades instead of greying.
    _clip->button_activate->keepColoursWhenDisabled();
    _clip->button_activate->initialize(translate("UI_HEROCODES_BUTTON"), {this, &PromoCodesPopup::activate});
    _clip->tf_input_name->signal_change.add(this, &PromoCodesPopup::onTyped);
    _clip->tf_input_name->signal_enter.add(this, [] {
        if (TextInput* focused = TextInput::focused())
            focused->clearFocus();
    });
    onTyped();
}

// Codes are given away on the community's page; where it is open, the window says so and links to it.
void PromoCodesPopup::showCommunity() {
    _links = make<LinkPanelController>(*_clip->link_row);
    const CommunityPage* page = CommunityPage::KELVARIS_PAGE;
    if (!core().community->getAvailable(page)) {
        _clip->tf_label_name->setVisible(false);
        _clip->link_row->setVisible(false);
        return;
    }
    _clip->tf_label_name->setText(translate("UI_HEROCODES_HINT"));
    _links->setStashParams(stashParams());
    _links->setPage(page);
}

void PromoCodesPopup::onTyped() {
    _clip->tf_valid_status->setVisible(false);
    ClipInput& input = *_clip->tf_input_name;
    // What is typed is restricted already: only a text that the code puts in needs cleaning, and its caret
    // stands at its end.
    const std::string cleaned = cleanTyped(input.text());
    if (cleaned != input.text())
        input.setText(cleaned);
    ClipButtonLabeled& button = *_clip->button_activate;
    button.setEnabled(!cleaned.empty());
    button.graphics()->setAlpha(cleaned.empty() ? DISABLED_ALPHA : 1);
}

void PromoCodesPopup::activate() {
    const std::string code = cleanCode(_clip->tf_input_name->text());
    if (code.empty() || code == "0")
        return;
    const Ref<RPCCommandGetPromoCode> command = core().promoCodes->execute(code);
    // Not held by its own listener: a command that holds itself outlives a client that ends while it is on
    // its way. Its latch goes with it.
    command->ready().isReady(this, [this, raw = command.get()] { onAnswer(*raw); });
}

void PromoCodesPopup::onAnswer(RPCCommandGetPromoCode& command) {
    if (command.codeType() != PromoCodeType::ERROR)
        return close();
    _clip->tf_valid_status->setText(translate("UI_HEROCODES_ERROR_" + upper(command.errorCode())));
    _clip->tf_valid_status->setVisible(true);
}

PromoCodesViewController::PromoCodesViewController()
    : _default(std::make_unique<PromoCodesResultDefaultController>()) {
    core().promoCodes->giftGetSignal.add(this, &PromoCodesViewController::onGift);
}

// A controller type that nobody registered is shown the default way rather than not at all.
void PromoCodesViewController::onGift(RPCCommandGetPromoCode& command) {
    if (command.codeType() == PromoCodeType::ERROR)
        return;
    const Json payload = command.body()["payload"];
    const Json clientData = payload["clientData"];
    const auto found = _controllers.find(clientData["controllerType"].asString());
    IHeroCodesResultController& controller = found != _controllers.end() ? *found->second : *_default;
    controller.processData(payload["reward"], clientData);
}

} // namespace velmora
