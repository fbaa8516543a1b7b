#pragma once

#include "features/battles/model/battle_results.h"
#include "features/heroes/model/hero_upgrade_type.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class MechanicDescription;
class MissionDescription;
class PlayerHeroEntry;
class TitanDescription;

/// The window after a lost battle: it suggests how to grow stronger and leads there.
class MissionDefeatPopupMediator : public PopupMediator {
public:
    MissionDefeatPopupMediator(Player& player, Ref<BattleResultValueObject> result,
                               const MechanicDescription* mechanic = nullptr);

    /// For a game mode that has only the battle's outcome.
    static Ref<MissionDefeatPopupMediator> show(Ref<MultiBattleResult> result,
                                                const MechanicDescription* mechanic);
    /// Takes a `BattleResultData`, and closes the battle screen behind the window.
    static NavigateExecutor getExecutor();
    /// Takes a `MissionDefeat`.
    static NavigateExecutor getMissionExecutor();

    Ref<PopupBase> createPopup() override;

    const BattleResultValueObject& battleResult() const { return *_result; }
    const MechanicDescription* mechanic() const { return _mechanic; }
    bool isTitans() const { return _isTitans; }
    /// In team order, each once.
    const std::vector<Ref<PlayerHeroEntry>>& heroAttackers() const { return _heroes; }
    const std::vector<const TitanDescription*>& titanAttackers() const { return _titans; }

    void action_showStats();
    /// After a mission the map comes back under the window, on the mission's world.
    void action_close();
    void setMission(const MissionDescription* mission) { _mission = mission; }

private:
    Ref<BattleResultValueObject> _result;
    const MechanicDescription* _mechanic;
    const MissionDescription* _mission = nullptr;
    bool _isTitans = false;
    std::vector<Ref<PlayerHeroEntry>> _heroes;
    std::vector<const TitanDescription*> _titans;
};

/// Finds a hero who would gain from one kind of upgrade, and opens the window where it is made.
class IUpgradeHeroChooser {
public:
    virtual ~IUpgradeHeroChooser() = default;
    /// Null when none of them would.
    virtual PlayerHeroEntry* chooseSuitable(const std::vector<Ref<PlayerHeroEntry>>& heroes) const = 0;
    virtual void openWindow(PlayerHeroEntry& hero, HeroUpgradeType type,
                            const PopupStashEventParams& source) const = 0;
};

/// One suggestion of the rule "defeatPopupLinks".
struct HeroUpgradeLink {
    explicit HeroUpgradeLink(const Json& data);

    std::optional<HeroUpgradeType> type;
    /// The kind as the data names it, which also names its picture.
    std::string entry;
    Json requirements;
    int selectOrder;
    /// Where a kind without a chooser leads.
    std::string target;
};

} // namespace velmora
