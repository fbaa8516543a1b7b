#pragma once

#include "game/data/level_storage.h"

#include <cstdint>

namespace velmora {

class Texture;

/// A value of an enumeration that the static data defines.
struct LibraryEnumValue {
    explicit LibraryEnumValue(const Json& data);

    int id;
    std::string ident;
};

/// A unit's star grade. Ids run from 1 without gaps.
struct EvolutionStar : LibraryEnumValue {
    explicit EvolutionStar(const Json& data);

    /// What reaching this star costs.
    int evolveFragmentCost;
    ResourceListData evolveGoldCost;
    /// What obtaining a unit at this star costs.
    int summonFragmentCost;
    ResourceListData summonGoldCost;
};
/// A titan's star grade, which also keeps the soul stones that the static data counts for dissolving.
struct TitanEvolutionStar : EvolutionStar {
    explicit TitanEvolutionStar(const Json& data);

    /// 0 when the grade gives none.
    int fragmentDissolveCount;
};

/// A hero's colour grade. Its ident is a colour word, with a "+" for each step of a sub-grade.
struct HeroColor : LibraryEnumValue {
    explicit HeroColor(const Json& data);

    bool hasMinorIdentFraction() const { return minorIdentFraction() > 0; }
    std::string majorIdentFraction() const { return ident.substr(0, ident.find('+')); }
    int minorIdentFraction() const { return static_cast<int>(ident.size() - majorIdentFraction().size()); }
    /// "Blue +2"
    std::string fullName() const;

    // From the popup theme. The defaults are for units without a colour.
    Texture* frameAsset() const;
    Texture* frameAsset_small() const;
    Texture* backgroundAsset() const;
    Texture* levelBackgroundAsset() const;
    static Texture* defaultFrameAsset();
    static Texture* defaultFrameAsset_small();
    static Texture* defaultFragmentFrameAsset();
    static Texture* defaultBackgroundAsset();

    std::string name;
    /// The skill tier that this colour opens, or 0.
    int skillTierUnlock;
    std::uint32_t textColor;
    std::string frameAssetTexture;
    std::string frameAssetTexture_small;
    std::string backgroundAssetTexture;
    std::string levelBackgroundAssetTexture;
};

/// An item's rarity.
struct InventoryItemColor : LibraryEnumValue {
    explicit InventoryItemColor(const Json& data);

    const ItemEnchantLevel* getEnchantLevel(int enchantValue) const;
    const ItemEnchantLevel* getNextEnchantLevel(int enchantValue) const;
    const ItemEnchantLevel* getMaxEnchantLevel() const;

    Texture* frameAsset() const;
    Texture* fragmentFrameAsset() const;
    static Texture* defaultFrameAsset() { return HeroColor::defaultFrameAsset(); }
    static Texture* defaultBackgroundAsset() { return HeroColor::defaultBackgroundAsset(); }

    std::string frameAssetTexture;
    std::string fragmentFrameAssetTexture;
    std::string backgroundAssetTexture;
    std::vector<ItemEnchantLevel> enchantLevels;
};

struct SkillTier : LibraryEnumValue {
    explicit SkillTier(const Json& data);

    /// A new skill of the tier starts one level above this.
    int skillMinLevel;
    std::string frameAssetTexture;
};

/// Star grades, colours and skill tiers. Every lookup answers null for an unknown value.
class EnumStorage {
public:
    void init(const Json& enumData);
    void applyLocale();

    const EvolutionStar* getById_EvolutionStar(int id) const;
    const EvolutionStar* getByIdent_EvolutionStar(std::string_view ident) const;
    const TitanEvolutionStar* getById_titanEvolutionStar(int id) const;
    const HeroColor* getById_HeroColor(int id) const;
    const HeroColor* getByIdent_HeroColor(std::string_view ident) const;
    const InventoryItemColor* getById_InventoryItemRarity(int id) const;
    const InventoryItemColor* getByIdent_InventoryItemRarity(std::string_view ident) const;
    const SkillTier* getbyId_SkillTier(int id) const;

private:
    template <class T>
    using Values = std::vector<std::unique_ptr<T>>;

    Values<EvolutionStar> _evolutionStars;
    Values<TitanEvolutionStar> _titanEvolutionStars;
    Values<HeroColor> _heroColors;
    Values<InventoryItemColor> _itemColors;
    Values<SkillTier> _skillTiers;
};

} // namespace velmora
