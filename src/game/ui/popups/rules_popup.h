#pragma once

#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

struct RulesPopupData {
    /// It may carry markup.
    std::string text;
    PopupBgData bgData = {};
    /// A feature may draw the window from a file of its own.
    std::string assetName = "dialog_rules.rsx";
    std::string clipName = "dialog_rules";
};

class RulesPopupClip;

/// The rules of a game mode, as a text that scrolls. The window is as tall as its text, between a least
/// height and its layout's, beyond which the text scrolls.
class RulesPopup : public AsyncPopupBase {
public:
    /// Its window key, whose data is a `RulesPopupData`.
    static constexpr const char* WINDOW_NAME = "dialog_rules";

    explicit RulesPopup(const RulesPopupData& data);

    static NavigateExecutor getExecutor();

private:
    void onAssetLoaded() override;
    /// Takes out of the window what the text does not need of its area.
    void fitTo(RulesPopupClip& clip, double textHeight);

    std::string _text;
    std::string _clipName;
};

} // namespace velmora
