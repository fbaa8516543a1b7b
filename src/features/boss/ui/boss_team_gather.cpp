/*
 * Gathers a team for a boss out of its recommended heroes and draws the boss above the picker's
 * grid. The mediator turns each hero into an open tile, a blocked tile or none, and the renderer
 * reads the block's reason back from the tile. Completing stores the team under the mechanic and
 * the boss's id, and the next gathering starts from what is stored under that same pair.
 */
#include "features/boss/ui/boss_team_gather.h"

#include "features/boss/model/boss_description.h"
#include "features/boss/ui/boss_clips.h"
#include "features/heroes/model/hero_description.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/teams/model/player_team_data.h"
#include "features/teams/ui/gather_lists.h"
#include "features/teams/ui/gather_popups.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"
#include "game/ui/popups/popup.h"

namespace velmora {

using Translate::translate;

namespace {

class BossTeamGatherPopupClip : public TeamGatherPopupGuiClip {
public:
    Child<BossMapScreenBossClipBase> bossIcon{this, "bossIcon"};
    Child<ClipLabel> tf_boss_name{this, "tf_boss_name"};
    Child<ClipLabel> tf_label_types{this, "tf_label_types"};
    Child<ClipLabel> tf_types{this, "tf_types"};
};

/// A recommended hero's tile; one that the player lacks says so under its name.
class BossTeamGatherPopupHeroRenderer : public TeamGatherPopupHeroRenderer {
protected:
    // The note goes on after the base class has drawn the tile's state. Its text is the reason
    // that createHeroValueObject() set on the tile, so a tile without one gets no note.
    void updateState() override {
        TeamGatherPopupHeroRenderer::updateState();
        if (const auto& reason = data()->blockReason())
            showNote(reason->text);
    }
};

/// The picker's grid under the boss, with the kinds of hero that do well against it.
class BossTeamGatherPopup : public TeamGatherPopup {
public:
    explicit BossTeamGatherPopup(BossTeamGatherPopupMediator* owner)
        : TeamGatherPopup(owner, "dialog_boss_team_gather"), _boss(*owner) {}

protected:
    // Keeps the clip in its own type too, since build() fills the boss fields through `_clip`;
    // this must therefore run before build().
    Ref<TeamGatherPopupGuiClip> createClip(const std::string& name) override {
        _clip = setupClip<BossTeamGatherPopupClip>(name);
        return _clip;
    }

    List::RendererFactory heroListItemRendererFactory() const override {
        return [] { return make<BossTeamGatherPopupHeroRenderer>(); };
    }

    void build() override {
        clip->setTitle(translate("UI_TOWER_TEAM_GATHER_TITLE"));
        const BossDescription& boss = _boss.boss();
        _clip->bossIcon->setData(boss, std::to_string(_boss.bossLevel()));
        _clip->tf_boss_name->setText(boss.name());
        _clip->tf_label_types->setText(translate("UI_DIALOG_BOSS_RECOMMENDED_TYPES"));
        // One list, as the recommended heroes' window words it, so that a short kind leaves no gap.
        _clip->tf_types->setText(join(boss.recommendedHeroesTypeNames(), ", "));
    }

private:
    BossTeamGatherPopupMediator& _boss;
    Ref<BossTeamGatherPopupClip> _clip;
};

} // namespace

// Only the number is taken from `level`, but `boss` is held by reference and must outlive the
// mediator.
BossTeamGatherPopupMediator::BossTeamGatherPopupMediator(const BossLevelDescription& level,
                                                         const BossDescription& boss, MechanicId mechanicId)
    : _bossLevel(level.level), _mechanicId(std::move(mechanicId)), _boss(boss) {}

std::string BossTeamGatherPopupMediator::recommendedHeroesText() const {
    return _boss.recommendedHeroesText();
}

Ref<PopupBase> BossTeamGatherPopupMediator::createPopup() {
    return make<BossTeamGatherPopup>(this);
}

std::optional<std::string> BossTeamGatherPopupMediator::getWindowName() const {
    // The raid gathers its teams here too, under the same name.
    return "team_gather:" + std::string(MechanicStorage::BOSS.type);
}

// Saves before the base class completes the gathering, so the team is already stored when anything
// that follows completion runs.
void BossTeamGatherPopupMediator::action_complete() {
    player.heroes->teamData->saveTeam(descriptionList(), DataStorage::mechanic().getByType(_mechanicId.alias),
                                      extraId());
    stashClick("go");
    TeamGatherPopupMediator::action_complete();
}

// Keeps bosses apart within one mechanic: the boss with id 7 saves and loads under "7". Saving and
// loading must both use it, or a saved team would not be found again.
std::string BossTeamGatherPopupMediator::extraId() const {
    return std::to_string(_boss.id);
}

UnitList BossTeamGatherPopupMediator::initialTeam() const {
    return player.heroes->teamData
        ->getByActivity(DataStorage::mechanic().getByType(_mechanicId.alias), extraId())
        .value_or(UnitList());
}

UnitList BossTeamGatherPopupMediator::getAllHeroes() const {
    return UnitUtils::heroVectorToUnitVector(_boss.recommendedHeroes);
}

// An owned hero is looked up first, so it gets an open tile whatever isPlayable() says. The cast
// is unchecked: `unit` must be a hero, as those from getAllHeroes() are.
Ref<TeamGatherTile> BossTeamGatherPopupMediator::createHeroValueObject(const UnitDescription* unit) {
    const auto* hero = static_cast<const HeroDescription*>(unit);
    if (PlayerHeroEntry* entry = player.heroes->getById(hero->id))
        return createTile(UnitUtils::createEntryValueObject(*entry));
    // A hero neither owned nor playable gets no tile at all, rather than a blocked one.
    if (!hero->isPlayable())
        return nullptr;
    const Ref<TeamGatherTile> tile = createTile(UnitEntryValueObject::create(hero));
    tile->setUnavailable(TeamGatherHeroBlockReason{translate("UI_DIALOG_BOSS_NO_HERO")});
    return tile;
}

} // namespace velmora
