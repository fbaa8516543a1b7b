#pragma once

#include "game/data/inventory.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class TutorialRewardPopupClip;

/// One tile of a tutorial's reward, with what it is for; `isNew` marks the tile as new.
struct TutorialRewardExtendedPopupValueObject {
    Ref<InventoryItem> item;
    std::string text;
    bool isNew = false;
};

/// The reward that a tutorial step brings, such as the artifacts' introduction.
class TutorialRewardExtendedPopup : public ClipBasedPopup,
                                    public ITutorialNodePresenter,
                                    public ITutorialActionProvider {
public:
    /// Shows the first entry; the window has room for one.
    TutorialRewardExtendedPopup(std::vector<TutorialRewardExtendedPopupValueObject> entries,
                                std::string title);

    TutorialNode tutorialNode() const override { return TutorialNavigator::REWARD_TUTORIAL; }
    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;

private:
    void load() override;
    RsxGameAsset& clipAsset() const override;

    std::vector<TutorialRewardExtendedPopupValueObject> _entries;
    std::string _title;
    Ref<TutorialRewardPopupClip> _clip;
};

} // namespace velmora
