#pragma once

#include "features/adventures/ui/adventure_keys.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class NewYearGiftClip;
class NewYearGiftRewardClip;
class NewYearGuildClip;
class NewYearGuildRewardClip;
class Tween;

/// Gifts for the New Year adventure's coins: what they may hold, one or a batch for coins, a batch for gems.
class NewYearGiftPopup : public AsyncClipBasedPopup, public IEscClosable {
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
    AdventureAction* gift(const std::string& key) const;
    std::string text(const char* suffix) const;
    void setBuyOne();
    void updateOwnedMarks();
    void buy(const std::string& key);
    void onRewards(const std::vector<RewardData>& rewards, AdventureAction& action);
    void forgetAwaited();

    Ref<AdventureModel> _model;
    std::string _label;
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
class NewYearGiftRewardPopup : public AsyncClipBasedPopup, public IEscClosable {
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
    std::string _label;
    bool _started = false;
    Ref<NewYearGiftRewardClip> _clip;
    Ref<Tween> _fade;
};

/// A gift for every other member of the player's clan, priced per receiver.
class NewYearGuildPopup : public AsyncClipBasedPopup, public IEscClosable {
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
    AdventureAction* gift(const std::string& key) const;
    std::string text(const char* suffix) const;
    void buy(const std::string& key);

    Ref<AdventureModel> _model;
    std::string _label;
    Ref<NewYearGuildClip> _clip;
};

/// Confirms how many clan gifts went out.
class NewYearGuildRewardPopup : public AsyncClipBasedPopup, public IEscClosable {
public:
    explicit NewYearGuildRewardPopup(Ref<AdventureModel> model);

    /// Takes the `AdventureModel`.
    static NavigateExecutor getExecutor();

    void dispose() override;

protected:
    void onAssetLoaded() override;

private:
    Ref<AdventureModel> _model;
    std::string _label;
    Ref<NewYearGuildRewardClip> _clip;
};

} // namespace velmora
