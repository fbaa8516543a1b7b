/*
 * Declares the mentor panel and one controller per kind of action: boss, quest and shop. The base
 * controller manages the subscriptions and the current action, while the subclasses supply the
 * texts, the buttons and the step itself. AdventureMentor owns the controllers and gives them its
 * clip and stash parameters when they are added.
 */
#pragma once

#include "features/adventures/model/adventure_models.h"
#include "game/server/stash_params.h"

#include <map>

namespace velmora {

class AdventureMentorClip;
class IAdventureActionButton;
class AdventureSector;
class PlayerQuestEntry;

/// What the mentor says and does about one type of action.
class IAdventureMentorActionTypeController : public Object {
public:
    // Needed before setAction or clear, both of which use the clip unchecked; addActionController
    // takes care of it.
    void setClip(AdventureMentorClip* clip) { _clip = clip; }
    void setStashParams(const PopupStashEventParams& params) { _stashParams = params; }
    void setAction(AdventureAction& action);
    virtual void setNeedToFarm(bool flag);
    // Safe to repeat: with no action it resets the clip and removes listeners that may not be
    // there.
    void clear();
    virtual void executeAction() = 0;
    virtual void update() = 0;

protected:
    explicit IAdventureMentorActionTypeController(std::string label) : _label(std::move(label)) {}

    // Hooks for data beyond the action: setUp runs with _action set and before the first update,
    // cleanUp after _action has been reset.
    virtual void setUp() {}
    virtual void cleanUp() {}
    /// "ADVENTURE_", the label and the suffix, translated.
    std::string text(const std::string& suffix) const;

    AdventureMentorClip* _clip = nullptr;
    PopupStashEventParams _stashParams;
    const std::string _label;
    Ref<AdventureAction> _action;
    bool _needToFarm = false;
};

class AdventureMentorActionBossController : public IAdventureMentorActionTypeController {
public:
    explicit AdventureMentorActionBossController(std::string label)
        : IAdventureMentorActionTypeController(std::move(label)) {}

    void executeAction() override;
    void update() override;
};

class AdventureMentorActionQuestController : public IAdventureMentorActionTypeController {
public:
    explicit AdventureMentorActionQuestController(std::string label)
        : IAdventureMentorActionTypeController(std::move(label)) {}

    void executeAction() override;
    void update() override;

private:
    void setUp() override;
    void cleanUp() override;
    void onProgress();
    std::string navigateLabel() const;

    // Null while no quest action is set, or when the action has no quest model.
    Ref<PlayerQuestEntry> _entry;
};

class AdventureMentorActionShopController : public IAdventureMentorActionTypeController {
public:
    explicit AdventureMentorActionShopController(std::string label)
        : IAdventureMentorActionTypeController(std::move(label)) {}

    // The shop's texts don't depend on the flag, so there is nothing to store or redraw.
    void setNeedToFarm(bool) override {}
    void executeAction() override;
    void update() override;
};

/// The message panel of the map: talks about one action at a time and carries out its next step.
class AdventureMentor : public Object {
public:
    AdventureMentor(AdventureMentorClip& clip, const std::map<int, Ref<AdventureSector>>& sectors,
                    const PopupStashEventParams& stashParams);

    void addActionController(const std::string& type, Ref<IAdventureMentorActionTypeController> controller);
    // Null hides the panel without letting go of the current action.
    void setAction(AdventureAction* action);
    void setNeedToFarm(bool flag);
    bool needToChange() const { return _needToChange; }
    AdventureAction* action() const { return _action.get(); }
    void dispose() override;

private:
    IAdventureMentorActionTypeController* controllerOf(const AdventureAction& action) const;
    IAdventureActionButton* buttonOf(const AdventureAction& action) const;
    void release();
    void step(AdventureAction&);
    void onPhaseStart(const AdventurePhaseDesc&);
    void onActionState(AdventureAction& action);

    // The clip and the sector map are held by reference and must outlive the mentor. Sectors added
    // to the map later are found too, since buttonOf looks them up on each call.
    AdventureMentorClip& _clip;
    const std::map<int, Ref<AdventureSector>>& _sectors;
    PopupStashEventParams _stashParams;
    Ref<AdventureAction> _action;
    // True from the completion of the current action until another one is set.
    bool _needToChange = false;
    bool _needToFarm = false;
    std::map<std::string, Ref<IAdventureMentorActionTypeController>> _controllers;
};

} // namespace velmora
