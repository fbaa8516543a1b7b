#include "features/promo_codes/ui/promo_codes_popup.h"

#include "features/community/ui/link_panel.h"
#include "features/promo_codes/model/promo_codes.h"
#include "game/core/game_core.h"
#include "game/ui/popups/popup.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/widgets/scrolled_list.h"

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
constexpr double DISABLED_ALPHA = 0.5;

bool isCodeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

/// One entry of the result window: a clip, and the reward whose items fly from it.
class PromoCodesResultRenderer : public Object {
public:
    virtual Ref<IGuiClip> createClip() = 0;
    virtual const RewardData* rewardData() const { return nullptr; }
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

    Ref<IGuiClip> createClip() override {
        _clip = popupTheme().create<RewardEntryClip>("promo_result_reward");
        _clip->rewards->setItems(_reward.outputDisplay());
        return _clip;
    }
    const RewardData* rewardData() const override { return &_reward; }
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

/// A bundle, the personal merchant or a special offer, named by the text it was made with.
// TODO(billing): draw the bundle and the offer as their stores do, once bundles and offers are read
class PromoCodesResultCardRenderer : public PromoCodesResultRenderer {
public:
    explicit PromoCodesResultCardRenderer(std::string text) : _text(std::move(text)) {}

    Ref<IGuiClip> createClip() override {
        auto clip = popupTheme().create<CardClip>("promo_result_card");
        clip->tf_card->setText(_text);
        return clip;
    }

private:
    std::string _text;
};

using Renderers = std::vector<Ref<PromoCodesResultRenderer>>;

Renderers renderersOf(const Json& reward) {
    Renderers renderers;
    RewardData data(reward);
    if (!data.outputDisplay().empty())
        renderers.push_back(make<PromoCodesResultRewardDataRenderer>(std::move(data)));
    for (const std::string& bundle : reward["bundle"].keys())
        renderers.push_back(
            make<PromoCodesResultCardRenderer>(Translate::translateArgs("UI_HEROCODES_BUNDLE", bundle)));
    if (reward.has("personalMerchant"))
        renderers.push_back(make<PromoCodesResultCardRenderer>(translate("UI_HEROCODES_MERCHANT")));
    for (const std::string& offer : reward["offer"].keys())
        renderers.push_back(
            make<PromoCodesResultCardRenderer>(Translate::translateArgs("UI_HEROCODES_OFFER", offer)));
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
};

/// What an accepted code brought, its items flying to the counters.
class PromoCodesResultDefaultPopup : public ClipBasedPopup, public IEscClosable {
public:
    PromoCodesResultDefaultPopup(Renderers renderers, std::string descriptionKey)
        : ClipBasedPopup(nullptr, "promo_code_result"),
          _renderers(std::move(renderers)),
          _descriptionKey(std::move(descriptionKey)) {}

    void dispose() override {
        _start.stop();
        if (_rewardAnimations)
            _rewardAnimations->dispose();
        ClipBasedPopup::dispose();
    }

protected:
    void load() override {
        _clip = setupClip<PromoCodesResultPopupClip>("popup_code_complete");
        _clip->tf_header->setText(translate("UI_HEROCODES_GIFT_SUCCESS"));
        auto* bar = _clip->scroll_slider_container->container()->add<GameScrollBar>();
        bar->setHeight(_clip->scroll_slider_container->graphics()->height());
        auto* scroller = _clip->list_container->add<GameScrollContainer>(bar, _clip->gradient_top->graphics(),
                                                                         _clip->gradient_bottom->graphics());
        scroller->setLayout(Layout::vertical(10).aligned(HAlign::Center, VAlign::Middle));
        scroller->setSize(_clip->list_container->width(), _clip->list_container->height());
        _rewardAnimations = make<RewardAnimations>();
        int entries = 0;
        for (const Ref<PromoCodesResultRenderer>& renderer : _renderers) {
            if (const RewardData* reward = renderer->rewardData())
                _rewardAnimations->showAndLockPanels(*reward);
            if (const Ref<IGuiClip> clip = renderer->createClip()) {
                scroller->viewPort().addChild(clip->graphics());
                ++entries;
            }
        }
        _clip->list_container->setVisible(entries > 0);
        _clip->tf_defauilt->setVisible(entries == 0);
        _clip->tf_defauilt->setText(
            translate(_descriptionKey.empty() ? "UI_HEROCODES_OFFER_UNKNOWN" : _descriptionKey));
        if (entries == 1) {
            bar->setVisible(false);
            scroller->setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Off);
        }
        _start.start(ANIMATION_DELAY_MS, {this, &PromoCodesResultDefaultPopup::fly});
    }

    void onDeactivate() override {
        _start.stop();
        if (_rewardAnimations) {
            _rewardAnimations->complete();
            _rewardAnimations->clearPanels();
        }
    }

private:
    void fly() {
        for (const Ref<PromoCodesResultRenderer>& renderer : _renderers)
            renderer->animate(*_rewardAnimations);
    }

    Renderers _renderers;
    std::string _descriptionKey;
    Ref<PromoCodesResultPopupClip> _clip;
    Timer _start;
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
        if (isCodeChar(c) || c == '-')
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
    _clip->tf_valid_status->setText({});
    _clip->tf_valid_status->setVisible(false);
    showCommunity();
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
    command->ready().isReady(this, [this, command] { onAnswer(*command); });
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

void PromoCodesViewController::registerController(std::string type,
                                                  std::unique_ptr<IHeroCodesResultController> controller) {
    _controllers[std::move(type)] = std::move(controller);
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
