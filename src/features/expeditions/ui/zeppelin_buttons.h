#pragma once

#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class Player;

/// A spot on the airship's deck: it glows under the finger or the pointer, and may carry a red dot and a
/// line of its state under its picture.
class ZeppelinPopupButtonBase : public ClipButtonLabeled {
public:
    OptionalChild<ClipSprite> glow{this, "glow"};
    OptionalChild<ClipSprite> icon_new{this, "icon_new"};
    OptionalChild<ClipLabel> tf_status{this, "tf_status"};

    void setNode(const Node& node) override;
    void setupState(ButtonState state, bool newTouch) override;
    /// Follows what the spot shows of the player; the owner calls it once the clip is bound.
    virtual void bind(Player&) {}

protected:
    void showNew(bool shown);
    void showStatus(const std::string& text);
};

/// A spot that shows something of the player's expeditions, anew on every change of them.
class ZeppelinExpeditionsButton : public ZeppelinPopupButtonBase {
public:
    void bind(Player& player) override;
    void dispose() override;

protected:
    virtual void update(const std::vector<Ref<class PlayerExpeditionEntry>>& expeditions) = 0;

private:
    void refresh();

    WeakRef<class PlayerExpeditionData> _expeditions;
};

/// The map desk: its red dot says that a team is back with its reward.
class ZeppelinPopupDeskButton : public ZeppelinExpeditionsButton {
protected:
    void update(const std::vector<Ref<PlayerExpeditionEntry>>& expeditions) override;
};

/// The crew: how many of the player's teams are away.
class ZeppelinPopupCharactersButton : public ZeppelinExpeditionsButton {
protected:
    void update(const std::vector<Ref<PlayerExpeditionEntry>>& expeditions) override;
};

class ZeppelinPopupChestButton : public ZeppelinPopupButtonBase {};

class ZeppelinPopupDealerButton : public ZeppelinPopupButtonBase {};

/// The subscription counter: while one is active, how long it has left.
class ZeppelinPopupSubscriptionButton : public ZeppelinPopupButtonBase {
public:
    void bind(Player& player) override;
    void dispose() override;

private:
    void update();

    WeakRef<class PlayerSubscriptionData> _subscription;
};

} // namespace velmora
