#pragma once

#include "features/teams/ui/gather_mediator.h"
#include "game/data/mechanic_storage.h"

namespace velmora {

class BossDescription;
struct BossLevelDescription;

/// Gathers a team of the boss's recommended heroes only; those the player lacks are shown blocked. The team
/// is saved per boss, and the opener starts the battle on `signal_teamGatherComplete`.
class BossTeamGatherPopupMediator : public TeamGatherPopupMediator {
public:
    BossTeamGatherPopupMediator(const BossLevelDescription& level, const BossDescription& boss,
                                MechanicId mechanicId);

    const BossDescription& boss() const { return _boss; }
    int bossLevel() const { return _bossLevel; }
    std::string recommendedHeroesText() const;

    Ref<PopupBase> createPopup() override;
    std::optional<std::string> getWindowName() const override;
    void action_complete() override;

protected:
    UnitList initialTeam() const override;
    UnitList getAllHeroes() const override;
    Ref<TeamGatherTile> createHeroValueObject(const UnitDescription* unit) override;

private:
    std::string extraId() const;

    int _bossLevel;
    MechanicId _mechanicId;
    const BossDescription& _boss;
};

} // namespace velmora
