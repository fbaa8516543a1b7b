#pragma once

#include "controls/layout_group.h"
#include "features/quests/ui/special_quest_event_view.h"

namespace velmora {

class AnimationClock;
class ChainEventQuestsViewClip;
class ChainQuestsList;
class ISpecialQuestEventCustomTab;
class PlayerQuestEntry;
class QuestEventSpecialValueObject;
class RewardAnimations;
class SpecialQuestEventChainTabValueObject;
struct SpecialQuestEventChainElementDescription;
class SpecialQuestEventPopupMediator;

/// The quest chains of a special event, as tabs over the quests of the chain selected. A finished chain that
/// can be repeated offers to start again, and the quests that come to the chain shown are listed at once. A
/// custom tab shows its own content instead, as tall as the frame.
class ChainEventQuestsView : public LayoutGroup, public ISpecialQuestEventView {
public:
    ChainEventQuestsView(SpecialQuestEventPopupMediator& mediator, Ref<RewardAnimations> rewardAnimations);

    QuestEventSpecialValueObject* event() const { return _event; }
    /// Another event rebuilds the tabs; the same one changes nothing.
    void setEvent(QuestEventSpecialValueObject* event);
    void setDeltaHeight(double delta) override;
    void show() override {}
    void hide() override {}
    void dispose() override;

private:
    void initialize() override;
    void draw(Invalid what) override;
    void rebuildTabs();
    void showTab(SpecialQuestEventChainTabValueObject* tab);
    void showCustomTab(ISpecialQuestEventCustomTab& tab);
    /// Null while no tab, or a custom one, is selected.
    const SpecialQuestEventChainElementDescription* selectedChain() const;
    void onTabChange();
    void refreshEmpty();
    void onRepeat();
    void onChainRepeated(int chainId);
    void onQuestAdded(PlayerQuestEntry& entry);
    void onQuestRemoved(PlayerQuestEntry& entry);
    void onStage(bool added);

    SpecialQuestEventPopupMediator& _mediator;
    Ref<RewardAnimations> _rewardAnimations;
    Ref<ChainEventQuestsViewClip> _clip;
    Ref<ChainQuestsList> _tabs;
    Ref<QuestEventSpecialValueObject> _event;
    Ref<SpecialQuestEventChainTabValueObject> _selected;
    Ref<AnimationClock> _clock;
    double _deltaHeight = 0;
    bool _eventChanged = false;
    bool _questsCame = false;
    bool _followsRepeats = false;
};

} // namespace velmora
