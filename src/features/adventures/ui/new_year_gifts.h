#pragma once

#include "features/adventures/ui/adventure_keys.h"
#include "features/adventures/ui/adventure_window.h"

namespace velmora {

class NewYearGiftClip;
class NewYearGiftRewardClip;
class NewYearGiftWindowClip;
class NewYearGuildClip;
class NewYearGuildRewardClip;
class Tween;

/// What the New Year gift windows share besides their adventure: its gifts, their full-screen frame, and the
/// adventure's end, which closes them.
class NewYearGiftWindow : public AdventureWindow, public IEscClosable {
protected:
    explicit NewYearGiftWindow(Ref<AdventureModel> model);

    AdventureAction* gift(const std::string& key) const;
    /// Makes the window's clip on the whole screen, its frame laid out around the content.
    template <class Clip>
    Ref<Clip> setupWindow(std::string_view clipName);
    void onScreenResize() override;

private:
    /// Lays the frame out on the screen as it is now.
    void placeOnScreen();

    Ref<NewYearGiftWindowClip> _frame;
    DisplayObject* _content = nullptr;
};

/// Gifts for the New Year adventure's coins: what they may hold, one or a batch for coins, a batch for gems.
class NewYearGiftPopup : public NewYearGiftWindow {
public:
    static constexpr const char* WINDOW_NAME = "new_year_gift";

    explicit NewYearGiftPopup(Ref<AdventureModel> model);

    /// Takes the `AdventureModel`; anything else, such as a coin id, stands for the active adventure.
    static NavigateExecutor getExecutor();

    void dispose() override;

protected:
    std::optional<std::string> getWindowName() const override { return WINDOW_NAME; }
    void onAssetLoaded() override;
    void onActivate() override;

private:
    void setBuyOne();
    void updateOwnedMarks();
    void buy(const std::string& key);
    void onRewards(const std::vector<RewardData>& rewards, AdventureAction& action);
    void forgetAwaited();

    Ref<NewYearGiftClip> _clip;
    Ref<AdventureAction> _awaited;
};

/// The data of the gift reward window.
struct NewYearGiftRewards {
    Ref<AdventureModel> model;
    std::vector<RewardData> rewards;
    Ref<AdventureAction> gift;
};

/// Opens what a purchase of gifts brought, then offers the same purchase again.
class NewYearGiftRewardPopup : public NewYearGiftWindow {
public:
    static constexpr const char* WINDOW_NAME = "new_year_gift_reward";
    static constexpr double FADE_DELAY = 1.4;
    static constexpr double FADE_SECONDS = 0.5;

    explicit NewYearGiftRewardPopup(NewYearGiftRewards data);
    ~NewYearGiftRewardPopup() override;

    /// Takes `NewYearGiftRewards`.
    static NavigateExecutor getExecutor();

    void dispose() override;

protected:
    std::optional<std::string> getWindowName() const override { return WINDOW_NAME; }
    void onAssetLoaded() override;
    void onActivate() override;
    void onDeactivate() override;

private:
    void startRewardAnimation();
    void buyAgain();
    void setPanel();

    NewYearGiftRewards _data;
    bool _started = false;
    Ref<NewYearGiftRewardClip> _clip;
    Ref<Tween> _fade;
};

/// A gift for every other member of the player's clan, priced per receiver.
class NewYearGuildPopup : public NewYearGiftWindow {
public:
    static constexpr const char* WINDOW_NAME = "new_year_guild_gift";

    explicit NewYearGuildPopup(Ref<AdventureModel> model);

    /// Takes the `AdventureModel`.
    static NavigateExecutor getExecutor();

    void dispose() override;

protected:
    std::optional<std::string> getWindowName() const override { return WINDOW_NAME; }
    void onAssetLoaded() override;
    void onActivate() override;

private:
    void buy(const std::string& key);

    Ref<NewYearGuildClip> _clip;
};

/// Confirms how many clan gifts went out.
class NewYearGuildRewardPopup : public NewYearGiftWindow {
public:
    explicit NewYearGuildRewardPopup(Ref<AdventureModel> model);

    /// Takes the `AdventureModel`.
    static NavigateExecutor getExecutor();

protected:
    void onAssetLoaded() override;

private:
    Ref<NewYearGuildRewardClip> _clip;
};

} // namespace velmora
