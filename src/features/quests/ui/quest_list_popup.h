#pragma once

#include "controls/list_collection.h"
#include "features/quests/model/quest_value_object.h"
#include "game/tutorial/nodes.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class CommandQuestFarm;
class DisplayObject;
class ITutorialButton;
class QuestListItemClip;
class QuestListPopupClip;
class QuestMechanicNavigator;
class TutorialActionsHolder;

using QuestRows = ListCollection<Ref<PlayerQuestValueObject>>;

Ref<QuestListPopupClip> create_dialog_quest_list();
Ref<QuestListItemClip> create_dialog_quest_list_item();

/// What the tutorial points at in a quest's row: its buttons that collect the quest and that lead to its
/// task.
TutorialActionsHolder questRowTutorial(DisplayObject* row, const PlayerQuestValueObject* quest,
                                       ITutorialButton* finish, ITutorialButton* go);

/// The player's quests of one kind, daily or normal, with a button to collect each finished one.
class QuestListPopupMediator : public PopupMediator {
public:
    static constexpr int TAB_NORMAL = 0;
    static constexpr int TAB_DAILY = 1;
    static constexpr const char* WINDOW_NAME_NORMAL = "quests_normal";
    static constexpr const char* WINDOW_NAME_DAILY = "quests_daily";

    /// The rows have been built anew.
    Signal<> signal_tabUpdate;

    explicit QuestListPopupMediator(Player& player, int tab = TAB_NORMAL);
    /// Opens the daily quests for "quests_daily", and the others for "quests_normal".
    static NavigateExecutor getExecutor();

    std::string name() const;
    TutorialNode tutorialNode() const;
    int tab() const { return _tab; }
    const std::vector<std::string>& tabs() const { return _tabs; }
    const Ref<QuestRows>& items() const { return _items; }
    const QuestMechanicNavigator& navigator() const;

    void action_selectTab(int tab);
    /// While a farm of this window is on its way, another tap gets that one and sends nothing.
    Ref<CommandQuestFarm> action_farm(const Ref<PlayerQuestValueObject>& row);
    void action_select(const Ref<PlayerQuestValueObject>& row);

    Ref<PopupBase> createPopup() override;
    void filterItems();
    void dispose() override;

private:
    std::vector<Ref<PlayerQuestValueObject>> makeRows() const;
    Ref<PlayerQuestValueObject> makeRow(PlayerQuestEntry& entry) const;
    bool isShown(const PlayerQuestEntry& entry) const;
    void onAdded(PlayerQuestEntry& entry);
    void onRemoved(PlayerQuestEntry& entry);
    void onProgress();
    void onUpdated();
    void disposeRows();

    int _tab;
    std::vector<std::string> _tabs;
    Ref<QuestRows> _items = make<QuestRows>();
    Ref<CommandQuestFarm> _farming;
};

} // namespace velmora
