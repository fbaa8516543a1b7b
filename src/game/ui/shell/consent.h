#pragma once

// The data-protection consent: when it is asked for, and its three windows.

#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

/// Enters the keys of the three windows.
void registerConsentWindows(KeyNavigator& keys);

/// Asks a player who has not consented yet, at the moment that the rule "GDPRStart" names.
class GDPRViewController : public Object {
public:
    /// `onSettled` runs once the game need not wait for the consent any longer.
    explicit GDPRViewController(const Delegate<>& onSettled) : _onSettled(onSettled) {}

private:
    void construct() override;
    void askAfterTutorial();

    Delegate<> _onSettled;
};

/// The base of the consent windows. The back key quits the game, since it cannot go on without an answer.
class GDPRPopupBase : public AsyncPopupBase {
protected:
    /// `opener` is the window beneath, which closes along with this one.
    explicit GDPRPopupBase(PopupBase* opener = nullptr)
        : AsyncPopupBase("dialog_gdpr.rsx"), _opener(opener) {}

    void onBackAction() override;
    /// An action that opens that window over this one.
    Delegate<> leadsTo(const char* key);
    void closeOpener();

private:
    WeakRef<PopupBase> _opener;
};

class GDPRPopup : public GDPRPopupBase {
public:
    static constexpr const char* WINDOW_NAME = "gdpr";
    static NavigateExecutor getExecutor();

private:
    void onAssetLoaded() override;
};

class GDPRFullTextPopup : public GDPRPopupBase {
public:
    static constexpr const char* WINDOW_NAME = "gdpr_full_text";
    /// The data is the window beneath, as a `PopupBase*`.
    static NavigateExecutor getExecutor();

    explicit GDPRFullTextPopup(PopupBase* opener) : GDPRPopupBase(opener) {}

    void close() override;

private:
    void onAssetLoaded() override;
};

/// The confirmation, which stands over the window that led to it.
class GDPRAcceptPopup : public GDPRPopupBase {
public:
    static constexpr const char* WINDOW_NAME = "gdpr_accept";
    /// The data is the window beneath, as a `PopupBase*`.
    static NavigateExecutor getExecutor();

    explicit GDPRAcceptPopup(PopupBase* opener);

    using GDPRPopupBase::open;
    void open() override;

private:
    void onAssetLoaded() override;
    void onBackAction() override { close(); }
    void action_accept();
};

} // namespace velmora
