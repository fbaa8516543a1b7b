#pragma once

#include "features/battles/ui/scene/free_hero.h"
#include "features/dungeon/ui/dungeon_floor_groups.h"

namespace velmora {

class AnimationClock;
class HeroRsxAsset;
class Player;
class RequestableAsset;
class ZSortedSprite;

/// The ground under the walking figures, as a height at each point.
class IHeroTerrain {
public:
    virtual ~IHeroTerrain() = default;
    virtual double getHeight(double x, double y) const = 0;
};

/// A profile of points in ascending x, straight between them and level beyond the ends.
class DungeonHeroTerrainHeight : public IHeroTerrain {
public:
    std::vector<Point> mapPoints;

    explicit DungeonHeroTerrainHeight(std::vector<Point> points = {}) : mapPoints(std::move(points)) {}
    double getHeight(double x, double y) const override;
};

/// A figure of the dungeon's party: small, slow, and on the terrain of its row.
class FreeDungeonHero : public FreeHero {
public:
    static constexpr double TITAN_SCALE = 2.5 * 0.33;
    static constexpr double HERO_SCALE = 0.33;

    const bool isTitan;
    int teamIndex = 0;
    bool isRider = false;
    /// A titan that carries a rider.
    bool isBusy = false;
    const DungeonHeroTerrainHeight* terrain = nullptr;

    explicit FreeDungeonHero(bool isTitan) : isTitan(isTitan) {}

    void advanceTime(double seconds) override;

protected:
    void construct() override;
    double getScale() const override { return isTitan ? TITAN_SCALE : HERO_SCALE; }
};

/// The party's titans and heroes as figures that stand in the current room and walk to the next one.
/// Heroes ride on titans while a titan is free; the others walk in a line.
class DungeonFloorTeamRenderer : public Object {
public:
    static constexpr double oneScreenTravelDistance =
        DungeonScreenConfig::RENDERER_WIDTH + DungeonScreenConfig::HORIZONTAL_GAP;
    /// The ends of the level ground of a row.
    static constexpr double RIGHT_END = 4 * oneScreenTravelDistance +
                                        DungeonScreenConfig::FLOOR_PADDING_LEFT +
                                        DungeonScreenConfig::RENDERER_WIDTH + 5;
    static constexpr double LEFT_END = DungeonScreenConfig::FLOOR_PADDING_LEFT - 5;
    /// A walker is shown only between these.
    static constexpr double rightStairsBorder = RIGHT_END + 120 + 140;
    static constexpr double leftStairsBorder = LEFT_END - 120 - 140;

    const DungeonHeroTerrainHeight terrainRight;
    const DungeonHeroTerrainHeight terrainLeft;

    DungeonFloorTeamRenderer(DungeonScreenState& state, AnimationClock& clock, Player& player);

    static double getPositionByColumn(int column) {
        return column * oneScreenTravelDistance + DungeonScreenConfig::FLOOR_PADDING_LEFT;
    }
    /// The place of walker `index` in the line in the current room.
    Point getHeroTargetPosition(int index, bool isTitan) const;

    void start();
    void advanceTime(double seconds);
    void startTransition();

    ZSortedSprite& scene() const { return *_scene; }
    const std::vector<Ref<FreeDungeonHero>>& heroes() const { return _heroes; }
    bool transitionIsProgress() const { return _transitionIsProgress; }
    double transitionSpeed() const { return _transitionSpeed; }
    double currentHeroesSpawnPosition() const { return _spawn; }

    void dispose() override;

private:
    void setupHeroes();
    void request(HeroRsxAsset* asset, bool isTitan);
    void onLoaded(RequestableAsset& asset);
    void addUnit(RequestableAsset& asset, bool isTitan);
    /// A hero rides a titan of the team that carries no one yet, drawn in the titan's saddle.
    void seatRider(FreeDungeonHero& hero, HeroRsxAsset& asset, FreeDungeonHero& mount);
    /// A unit walks in the team's next place on the current row.
    void placeWalker(FreeDungeonHero& hero, HeroRsxAsset& asset, bool isTitan);
    void prepareHeroesToMovement();
    void teleportHeroes();
    /// The line comes down the stairs at the row's end into the room.
    void arriveDownStairs(bool fromRight);
    /// The line stands just outside the screen's edge behind it, from where it walks in.
    void arriveFromBehind();
    void rebuild();
    void clearHeroes();
    void cancelCallbacks();
    void advanceScene(double seconds);
    int direction() const;
    const DungeonHeroTerrainHeight& terrainOfCurrentRow() const;
    std::vector<FreeDungeonHero*> walkers() const;

    DungeonScreenState& _state;
    WeakRef<AnimationClock> _clock;
    Player& _player;
    Ref<ZSortedSprite> _scene;
    std::vector<Ref<FreeDungeonHero>> _heroes;
    std::vector<Ref<HeroRsxAsset>> _assets;
    std::vector<Ref<HeroRsxAsset>> casheAssets;
    std::vector<Ref<ZSortedSprite>> ridersContainers;
    /// The figures asked for and not made yet, in the order in which they join the party: titans first.
    struct Arriving {
        Ref<HeroRsxAsset> asset;
        bool isTitan;
        bool loaded = false;
    };
    std::vector<Arriving> _arriving;
    double _spawn = 0;
    int teamIndexCounter = 0;
    bool _transitionIsProgress = false;
    double _transitionSpeed = 0;
};

} // namespace velmora
