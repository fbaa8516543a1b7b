#pragma once

// The ways in which other windows open a unit's own. None of them sends anything to the server.

#include "game/server/stash_params.h"

namespace velmora {

class HeroDescription;
class Player;
class SkinDescription;
class TitanDescription;

/// Opens the window of a hero, or its description when the player does not own it.
struct OpenHeroPopUpCommand {
    void execute() const;

    Player& player;
    const HeroDescription* hero;
    PopupStashEventParams source = {};
    std::string selectedTab = "TAB_SKILLS";
    bool recieveInfoMode = true;
    /// Only for an owned hero.
    bool closeAllPopups = false;
};

/// The same for a titan.
struct OpenTitanPopupCommand {
    void execute() const;

    Player& player;
    const TitanDescription* titan;
    PopupStashEventParams source = {};
    bool closeAllPopups = false;
};

/// Opens the skins of the hero whose skin is most worth raising.
struct OpenSkinTabHeroPopUpCommand {
    /// One with a next level; then one that the player can pay for, a premium one, the cheapest. May be null.
    const SkinDescription* firstSkin() const;
    void execute() const;

    Player& player;
    PopupStashEventParams source = {};
};

} // namespace velmora
