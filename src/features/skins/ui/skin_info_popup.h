#pragma once

#include "features/skins/model/skin_description.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class PlayerHeroEntry;

/// Describes one skin as it stands when the window opens, whether or not the player owns its hero.
class SkinInfoPopUpMediator : public PopupMediator {
public:
    /// Fails an assertion for an id that names no skin.
    explicit SkinInfoPopUpMediator(int skinID);

    Ref<PopupBase> createPopup() override;

    const SkinDescription& skin() const { return *_skin; }
    const HeroDescription* hero() const { return _skin->hero(); }
    /// Null when the player does not own the hero.
    PlayerHeroEntry* userHero() const;
    /// The hero's level in the skin; else the level that the player's fragments of it will give; else 1.
    int skinLevel() const;
    int skinMaxLevel() const { return _skin->maxLevel(); }
    std::optional<BattleStatValueObject> getStatBonusByLevel(int level) const {
        return _skin->getLevelStat(level - 1);
    }

    /// Shows where the hero's soul stones are found.
    void showRecieveInfo();

private:
    const SkinDescription* _skin;
};

class SkinInfoPopUpClip;

/// A skin's window.
Ref<SkinInfoPopUpClip> create_dialog_skin_info();

} // namespace velmora
