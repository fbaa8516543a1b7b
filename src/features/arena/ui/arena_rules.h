#pragma once

#include "features/arena/model/arena_description.h"
#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class ArenaRulesPlaceRewardClip;
class InventoryItem;
class QuestRewardItemRenderer;

/// What both rules windows show: the places, the daily reward of the better one, and every place's reward.
class ArenaRulesPopupValueObject {
public:
    ArenaRulesPopupValueObject(int arenaPlace, int grandPlace);

    /// "?" without a place.
    std::string arenaPlace() const;
    std::string grandPlace() const;
    const std::vector<Ref<InventoryItem>>& myReward() const { return _myReward; }
    /// By their first place.
    const std::vector<ArenaRewardDescription>& rewardsByPlace() const { return _rewardsByPlace; }
    /// Names the other arena's place when it is that one which pays.
    std::string getArenaRewardLabel() const;
    std::string getGrandRewardLabel() const;

private:
    int _arenaPlace;
    int _grandPlace;
    std::vector<Ref<InventoryItem>> _myReward;
    std::vector<ArenaRewardDescription> _rewardsByPlace;
};

class ArenaRulesPopupClip;

/// The classic arena's rules and the daily reward of every range of places.
class ArenaRulesPopup : public ClipBasedPopup, public IEscClosable {
public:
    explicit ArenaRulesPopup(ArenaRulesPopupValueObject vo) : _vo(std::move(vo)) {}

protected:
    void load() override;
    virtual std::string placeText() const { return _vo.arenaPlace(); }
    virtual std::string rewardLabel() const { return _vo.getArenaRewardLabel(); }
    virtual std::string rulesText() const;
    virtual void setupRewards(Sprite& scrollContainer);
    /// "UI_POPUP_ARENA_RULES_PLACE" with one place or a range.
    static std::string rangeText(int placeFrom, int placeTo);

    ArenaRulesPopupValueObject _vo;
};

/// The grand arena's rules and its coins by the hour, neighbouring ranges of one amount merged.
class GrandRulesPopup : public ArenaRulesPopup {
public:
    using ArenaRulesPopup::ArenaRulesPopup;

protected:
    std::string placeText() const override { return _vo.grandPlace(); }
    std::string rewardLabel() const override { return _vo.getGrandRewardLabel(); }
    std::string rulesText() const override;
    void setupRewards(Sprite& scrollContainer) override;
    /// One entry for a run of rows that pay the same.
    void createRewardEntryClip(Sprite& parent, const ArenaRewardDescription& firstRow,
                               const ArenaRewardDescription& lastRow);
    static void setupRewardEntryClip(ArenaRulesPlaceRewardClip& row, int placeFrom, int placeTo,
                                     const Ref<InventoryItem>& reward);
    /// The coins by the hour.
    static void setupRewardItem(QuestRewardItemRenderer& item, const InventoryItem& reward);
};

/// The arenas' rules.
Ref<ArenaRulesPopupClip> create_dialog_arena_rules();

} // namespace velmora
