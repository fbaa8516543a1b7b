#pragma once

#include "features/battles/ui/scene/fx/fx_forms.h"

#include <map>
#include <optional>
#include <span>

namespace velmora {

class BattleAsset;
class ClipSound;

namespace battle {
class BattleSkillDescription;
}

/// Gives the fx of one wave their shapes, their sounds, and the look of their skill.
class BattleGraphicsProvider : public Object {
public:
    explicit BattleGraphicsProvider(BattleAsset& asset);

    FxShapes& shapes() const { return *_shapes; }
    ClipSound* commonSound(std::string_view name) const;

    /// The emblem "fx_<tier>" of the owner's figure and its colour, unless the name tells of an element.
    FxLook lookOf(const battle::BattleSkillDescription* skill, std::string_view name = {});

private:
    /// Copies the shapes and the emblems of the skills' looks onto one page. An fx ends with its emblem, so
    /// fx that overlap would otherwise take turns between two pages, a draw call each time. The emblems go on
    /// in the skills' order, which unlike their addresses is the same in every run: so is the page, and the
    /// smoothing of every emblem drawn from it.
    void gatherOnOnePage(FxShapes::Textures& shapes,
                         std::span<const battle::BattleSkillDescription* const> skills);

    Ref<BattleAsset> _asset;
    Ref<RsxGameAsset> _common;
    Ref<FxShapes> _shapes;
    std::map<const battle::BattleSkillDescription*, FxLook> _looks;
};

// Scripts name their fx freely, so the form follows from what an fx is asked for with.

bool namesHit(std::string_view ident);
/// For an fx on a unit.
FxForm formOnUnit(std::string_view ident, const FxLook& look, bool fromAlly);
/// For an fx on a spot of the field.
FxForm formOnGround(std::string_view ident, const battle::BattleSkillDescription* skill);
/// For an fx that a script places, as far as its names tell; `Flare` when they do not.
FxForm formOfPlaced(std::string_view ident, std::string_view key);
/// How far around its spot the skill is felt.
double reachOf(const battle::BattleSkillDescription* skill);
/// By a word in the effect's ident; nothing for one that has no look of its own.
std::optional<FxForm> formOfEffect(std::string_view ident);

} // namespace velmora
