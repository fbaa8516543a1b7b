#pragma once

#include "battle/data/stats.h"
#include "features/heroes/model/unit_value_object.h"
#include "features/titans/model/titan_entry.h"

namespace velmora {

/// A titan as portraits and slots show it, with an entry or with none.
class TitanEntryValueObject : public UnitEntryValueObject {
public:
    explicit TitanEntryValueObject(const TitanDescription* titan, TitanEntry* entry = nullptr)
        : UnitEntryValueObject(titan, entry) {}

    const TitanDescription* titan() const { return static_cast<const TitanDescription*>(unit()); }
    TitanEntry* titanEntry() const { return static_cast<TitanEntry*>(entry()); }
    std::string descText() const override { return titan()->descText(); }
};

/// A titan that may be the player's own. Its experience is 0 when it is not.
class PlayerTitanEntryValueObject : public TitanEntryValueObject {
public:
    using TitanEntryValueObject::TitanEntryValueObject;

    PlayerTitanEntry* playerEntry() const { return as<PlayerTitanEntry>(entry()); }
    int exp() const { return playerEntry() ? playerEntry()->experience() : 0; }
    int expNextLvl() const { return playerEntry() ? nextLevelExp(exp()) : 0; }
};

class TitanArtifactDescription;

/// A side's elemental spirit, shown like a unit where a battle's units are listed. It has no unit of its own.
class SpiritEntryValueObject : public UnitEntryValueObject {
public:
    SpiritEntryValueObject(const TitanArtifactDescription* spirit, battle::ElementStats stats)
        : _spirit(spirit), _stats(std::move(stats)) {}

    std::string name() const override;
    int starCount() const override { return _stats.elementSpiritStars; }
    int level() const override { return _stats.elementSpiritLevel; }
    ImageDataRef icon() const override;
    Texture* qualityFrame() const override;
    Texture* qualityFrame_small() const override;
    Texture* qualityBackground() const override;
    Texture* levelBackgroundAssetTexture() const override;

private:
    const TitanArtifactDescription* _spirit;
    battle::ElementStats _stats;
};

} // namespace velmora
