#pragma once

#include "game/ui/popups/clip_based_popup.h"

#include <map>

namespace velmora {

class Json;
class RPCCommandGetPromoCode;
class LinkPanelController;
class PromoCodesPopupClip;

/// Takes a code, sends it, and shows why it was refused under the field.
class PromoCodesPopup : public ClipBasedPopup, public IEscClosable {
public:
    static constexpr const char* WINDOW_NAME = "promoCodes";

    PromoCodesPopup();

    /// What the field keeps of a typed text: letters, digits, "_" and "-".
    static std::string cleanTyped(std::string_view text);
    /// What is sent of it: letters, digits and "_", in lower case.
    static std::string cleanCode(std::string_view text);

protected:
    void load() override;

private:
    void showCommunity();
    void onTyped();
    void activate();
    void onAnswer(RPCCommandGetPromoCode& command);

    Ref<PromoCodesPopupClip> _clip;
    Ref<LinkPanelController> _links;
};

/// Shows what an accepted code brought.
class IHeroCodesResultController {
public:
    virtual ~IHeroCodesResultController() = default;
    virtual void processData(const Json& reward, const Json& clientData) = 0;
};

/// Opens the result window for every accepted code, wherever it was typed.
class PromoCodesViewController : public Object {
public:
    PromoCodesViewController();

private:
    void onGift(RPCCommandGetPromoCode& command);

    std::unique_ptr<IHeroCodesResultController> _default;
    /// For answers whose "clientData" names a "controllerType"; nothing registers one yet.
    std::map<std::string, std::unique_ptr<IHeroCodesResultController>> _controllers;
};

} // namespace velmora
