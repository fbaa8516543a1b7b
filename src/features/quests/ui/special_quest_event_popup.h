#pragma once

#include "controls/list_collection.h"
#include "features/quests/model/quest_value_object.h"
#include "features/quests/ui/quest_events.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

#include <functional>
#include <optional>

namespace velmora {

class DisplayObject;

/// A tab of an event: one of its quest chains.
class SpecialQuestEventChainTabValueObject : public Object {
public:
    explicit SpecialQuestEventChainTabValueObject(const SpecialQuestEventChainElementDescription* chain);

    virtual std::string name() const;
    virtual int sortOrder() const;
    /// Null for a tab with content of its own.
    const SpecialQuestEventChainElementDescription* chainDescription() const { return _chain; }

    static int sort_bySortOrder(const SpecialQuestEventChainTabValueObject& a,
                                const SpecialQuestEventChainTabValueObject& b) {
        return a.sortOrder() - b.sortOrder();
    }

private:
    const SpecialQuestEventChainElementDescription* _chain;
};

/// Content of its own that a tab of an event shows in place of quests.
class ISpecialQuestEventCustomTab : public Object {
public:
    virtual std::string name() const = 0;
    virtual int sortOrder() const = 0;
    /// What the event's view shows while the tab is selected. It stays the tab's.
    virtual DisplayObject* graphics() = 0;
};

/// A tab over a custom tab, which it owns: it has no chain, and shows no mark.
class CustomSpecialQuestEventChainTabValueObject : public SpecialQuestEventChainTabValueObject {
public:
    explicit CustomSpecialQuestEventChainTabValueObject(Ref<ISpecialQuestEventCustomTab> tab)
        : SpecialQuestEventChainTabValueObject(nullptr), _tab(std::move(tab)) {}

    std::string name() const override { return _tab->name(); }
    int sortOrder() const override { return _tab->sortOrder(); }
    ISpecialQuestEventCustomTab& tab() const { return *_tab; }
    void dispose() override;

private:
    Ref<ISpecialQuestEventCustomTab> _tab;
};

using EventTabs = std::vector<Ref<SpecialQuestEventChainTabValueObject>>;
using EventEntries = ListCollection<Ref<QuestEventValueObjectBase>>;

/// Where special offers add tabs of their own to an event, after its chains. No offer adds one yet.
class SpecialOfferCustomTabs {
public:
    /// The custom tabs that something offers for an event; usually none.
    using Source = std::function<std::vector<Ref<ISpecialQuestEventCustomTab>>(int eventId)>;

    static void addSource(Source source);
    /// Appends the event's custom tabs, by their `sortOrder`.
    static void addCustomTabs(EventTabs& tabs, int eventId);

private:
    std::vector<Source> _sources;
};

/// The event window: the daily bonus, and every special quest event that runs, each with its quest chains.
class SpecialQuestEventPopupMediator : public PopupMediator {
public:
    static constexpr const char* WINDOW_NAME = "special_quest";

    /// Opens on the entry of that kind, and for `QUEST` on the event of that id.
    SpecialQuestEventPopupMediator(Player& player, std::optional<QuestEventType> kind = {}, int eventId = 0);
    /// For "special_quest": an event id as its data opens at that event.
    static NavigateExecutor getExecutor();
    /// For "daily_bonus", the town's events button: at the calendar while today has something to take.
    static NavigateExecutor getDailyBonusExecutor();

    const Ref<EventEntries>& eventList();
    const std::optional<QuestEventType>& selectType() const { return _selectType; }
    /// Collects the day's skin coins of the skin shop's entry, when they wait.
    void action_check_and_farm_daily_reward_skin_coins(class QuestEventSkinShopValueObject& entry);
    int selectQuest() const { return _selectQuest; }

    /// Made anew each time; the tabs asked for before are disposed.
    const EventTabs& getChainByEventId(int eventId);
    /// The chain's visible quests, by their order in it.
    std::vector<Ref<PlayerQuestValueObject>> getQuestListByEventChainId(int chainId) const;
    bool getSpecialListDailyFlagByEventChainId(int chainId) const;
    /// Each quest that the model takes away.
    ISignal<PlayerQuestEntry&>& signal_questRemoved() { return _questRemoved; }

    Ref<PopupBase> createPopup() override;
    void dispose() override;

private:
    void onEventAdded(PlayerQuestEventEntry& event);
    void onEventRemoved(PlayerQuestEventEntry& event);
    void disposeTabs();

    std::optional<QuestEventType> _selectType;
    int _selectQuest;
    Ref<EventEntries> _eventList;
    EventTabs _tabs;
    Signal<PlayerQuestEntry&> _questRemoved;
};

} // namespace velmora
