#pragma once

#include "features/heroes/model/player_hero_entry.h"
#include "game/server/cost_command.h"

namespace velmora {

/// A command about one owned hero, whose id goes out as "heroId" ahead of the other arguments.
class HeroCommand : public CostCommand {
public:
    HeroCommand(std::string name, PlayerHeroEntry& hero, std::initializer_list<JsonMember> args = {})
        : CostCommand(std::move(name), Json::object({{"heroId", hero.id()}}).merge(Json::object(args))),
          _hero(&hero) {}

    PlayerHeroEntry& hero() const { return *_hero; }

private:
    Ref<PlayerHeroEntry> _hero;
};

} // namespace velmora
