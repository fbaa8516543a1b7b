#pragma once

#include "base/hash_map.h"
#include "base/scheduler.h"
#include "features/adventures/model/adventure_models.h"

#include <map>

namespace velmora {

class AdventureMentor;
class DisplayObject;
class AdventureSectorClip;
class IAdventureActionButton;

/// The actions of one sector, by type and by state.
class AdventureSectorModel : public Object {
public:
    /// After every regrouping.
    Signal<> update;

    void addAction(AdventureAction& action);
    /// Sorts the quests by id and groups by state.
    void prepare();

    std::vector<AdventureAction*> getActionsByType(const std::string& type) const;
    const HashSet<AdventureAction*>& getActiveActions() const { return _active; }
    const HashSet<AdventureAction*>& getInactiveActions() const { return _inactive; }
    const HashSet<AdventureAction*>& getCompleteActions() const { return _completed; }
    const HashSet<AdventureAction*>& getReadyToFarm() const { return _readyToFarm; }
    void dispose() override;

private:
    void regroup();
    void onActionState(AdventureAction&);

    OrderedMap<std::string, std::vector<Ref<AdventureAction>>> _byType;
    HashSet<AdventureAction*> _active;
    HashSet<AdventureAction*> _inactive;
    HashSet<AdventureAction*> _completed;
    HashSet<AdventureAction*> _readyToFarm;
};

/// A sector of the map: its clip, its buttons paired with its actions, and its hint.
class AdventureSector : public Object {
public:
    AdventureSector(Ref<AdventureSectorClip> clip, AdventureMentor& mentor);

    void setModel(Ref<AdventureSectorModel> model);
    IAdventureActionButton* getButtonByAction(const AdventureAction& action) const;
    DisplayObject* graphics() const;
    void dispose() override;

private:
    void updateState();
    void onTap(AdventureAction& action);

    Ref<AdventureSectorClip> _clip;
    Ref<AdventureSectorModel> _model;
    AdventureMentor& _mentor;
    std::map<const AdventureAction*, IAdventureActionButton*> _buttons;
    std::vector<std::unique_ptr<Timer>> _timers;
};

} // namespace velmora
