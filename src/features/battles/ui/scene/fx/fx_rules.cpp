/*
 * Decides which form, colour, emblem and reach an fx gets from its skill and from the words in its
 * ident or key. On construction the provider reads a look for each skill of both teams, then swaps
 * shapes and emblems for copies on a shared page; later calls answer from that store. The free
 * functions keep no state, and the order of their tests settles names that match more than one.
 */
#include "features/battles/ui/scene/fx/fx_rules.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "battle/data/battle_data.h"
#include "battle/data/hero_description.h"
#include "clip/model/clip_textures.h"
#include "display/bitmap.h"
#include "display/texture.h"
#include "display/texture_page.h"
#include "features/battles/ui/scene/battle_asset.h"
#include "game/assets/hero_assets.h"

#include <algorithm>
#include <vector>

namespace velmora {
namespace {

constexpr Color PLAIN_COLOR = 0xFFE2A0;

/// The value of the first word that the name contains.
template <class Value, std::size_t N>
std::optional<Value> byWord(std::string_view name, const std::pair<std::string_view, Value> (&words)[N]) {
    // Only the name is lowered, so the table's words must be lower case. The table's order
    // decides, not the place in the name: with "earth" listed before "fire", "FireEarth" yields
    // earth's value.
    const std::string lower = toLower(name);
    for (const auto& [word, value] : words)
        if (lower.find(word) != std::string::npos)
            return value;
    return std::nullopt;
}

/// The hue that the picture's colourful pixels have on average, as a bright light.
Color lightOf(const Bitmap& picture, const Rect& area) {
    constexpr int STEP = 5;
    std::array<double, 3> sum{};
    for (int y = toInt32(area.y); y < area.bottom(); y += STEP) {
        for (int x = toInt32(area.x); x < area.right(); x += STEP) {
            const std::uint32_t pixel = picture.pixel(x, y);
            const std::array channels{redOf(pixel), greenOf(pixel), blueOf(pixel)};
            // Colourful pixels outweigh grey ones by the square of their spread: channels 200,
            // 100, 50 weigh 151 * 151 times the alpha, a pure grey just the alpha.
            const auto [low, high] = std::ranges::minmax(channels);
            for (std::size_t i = 0; i < sum.size(); ++i)
                sum[i] += channels[i] * (high - low + 1.0) * (high - low + 1.0) * alphaOf(pixel);
        }
    }
    // This also catches an empty or fully transparent area, whose sums are all zero, so the
    // mapping below is not given a zero range.
    const auto [low, high] = std::ranges::minmax(sum);
    if (high - low <= high * 0.1)
        return PLAIN_COLOR;
    // The weakest channel becomes 70 and the strongest 255, red in the highest bits. Sums in the
    // ratio 100, 150, 200 come out near 70, 162, 255.
    Color color = 0;
    for (const double channel : sum)
        color = color << 8 | toUint32(MathUtil::map(channel, low, high, 70, 255));
    return color;
}

// A tier without its own clip falls back once to that of tier 0, and the look then carries tier 0
// as well, which `formOnUnit` reads. A clip without a frame gives the plain colour and no emblem.
FxLook readLook(const HeroClipAssetDataProvider& figure, int tier) {
    const Clip* emblem = figure.getClipByName(concat("fx_", tier));
    if (!emblem && tier != 0)
        return readLook(figure, 0);
    if (!emblem || !emblem->frame())
        return {PLAIN_COLOR};
    const ClipFrame* frame = figure.frameProvider()->getClipFrame(emblem->frame()->id);
    if (!frame)
        return {PLAIN_COLOR};
    return {lightOf(*frame->texture->bitmap(), emblem->frame()->area), frame->texture, tier};
}

} // namespace

BattleGraphicsProvider::BattleGraphicsProvider(BattleAsset& asset)
    : _asset(&asset), _common(asset.commonAssets().at(0)) {
    std::vector<const battle::BattleSkillDescription*> skills;
    if (!asset.heroAssets().empty())
        for (const battle::BattleTeamDescription* team :
             {&asset.playerBattleTeam(), &asset.enemyBattleTeam()})
            for (const battle::BattleHeroDescription* hero : team->heroes)
                for (const battle::BattleSkillDescription* skill : hero->skills) {
                    // Stores the look, which `gatherOnOnePage` later fetches with `at` and so
                    // needs to find.
                    lookOf(skill);
                    skills.push_back(skill);
                }
    FxShapes::Textures shapes = FxShapes::texturesOf(*_common);
    gatherOnOnePage(shapes, skills);
    _shapes = make<FxShapes>(std::move(shapes));
}

void BattleGraphicsProvider::gatherOnOnePage(FxShapes::Textures& shapes,
                                             std::span<const battle::BattleSkillDescription* const> skills) {
    std::vector<const Texture*> pictures(shapes.begin(), shapes.end());
    for (const battle::BattleSkillDescription* skill : skills)
        pictures.push_back(_looks.at(skill).emblem);
    const std::vector<Ref<Texture>> copies = copyOntoOnePage(pictures);
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (copies[i])
            shapes[i] = copies[i];
    // Copies lie in the order of `pictures`, shapes first. The index moves on even for a skill
    // without a copy, or later skills would get the wrong emblem.
    std::size_t next = shapes.size();
    for (const battle::BattleSkillDescription* skill : skills)
        if (const Ref<Texture>& copy = copies[next++])
            _looks.at(skill).emblem = copy;
}

ClipSound* BattleGraphicsProvider::commonSound(std::string_view name) const {
    return name.empty() ? nullptr : _common->getSound(name);
}

// An element in the name wins and gives a bare colour that is not stored. Otherwise the first call
// for a skill reads its look and later ones reuse it; a null skill gets the plain colour.
FxLook BattleGraphicsProvider::lookOf(const battle::BattleSkillDescription* skill, std::string_view name) {
    constexpr std::pair<std::string_view, Color> ELEMENTS[] = {
        {"fire", 0xFF7A2E}, {"water", 0x46B4FF}, {"earth", 0x8CDC46}};
    if (const std::optional<Color> element = byWord(name, ELEMENTS))
        return {*element};

    const auto [known, isNew] = _looks.try_emplace(skill, FxLook{PLAIN_COLOR});
    if (isNew && skill && skill->hero)
        if (const HeroClipAssetDataProvider* figure = _asset->getHeroAssetClipProvider(*skill->hero))
            known->second = readLook(*figure, skill->tier);
    return known->second;
}

bool namesHit(std::string_view ident) {
    return ident.find("HIT") != std::string_view::npos;
}

FxForm formOnUnit(std::string_view ident, const FxLook& look, bool fromAlly) {
    if (fromAlly)
        return FxForm::Blessing;
    return look.tier == 0 || ident.starts_with("BULLET") ? FxForm::Impact : FxForm::Strike;
}

FxForm formOnGround(std::string_view ident, const battle::BattleSkillDescription* skill) {
    if (namesHit(ident))
        return FxForm::Impact;
    if (ident.ends_with("_END") || (skill && skill->tier == 0))
        return FxForm::Dust;
    // Without a skill nothing shows that the fx is harmless, so it becomes a blast.
    const bool harmless = skill && skill->tier <= battle::BattleSkillDescription::TIER_PURPLE &&
                          (!skill->prime || skill->prime->type == battle::DamageType::NONE);
    return harmless ? FxForm::Blessing : FxForm::Blast;
}

// The key outranks the ident, and "HIT" outranks the prefix: "BULLET_HIT" is an impact, "BULLET" a
// bolt.
FxForm formOfPlaced(std::string_view ident, std::string_view key) {
    using enum FxForm;
    // The keys are those of the titans' spirits.
    constexpr std::pair<std::string_view, FxForm> KEYS[] = {
        {"trace", Sweep}, {"earth", Rampart}, {"fire", Whirlwind}, {"water", Pool}};
    if (const std::optional<FxForm> form = byWord(key, KEYS))
        return *form;
    return namesHit(ident) ? Impact : ident.starts_with("BULLET") ? Bolt : ident == "NONE" ? Gauge : Flare;
}

double reachOf(const battle::BattleSkillDescription* skill) {
    constexpr double SMALLEST = 70, LARGEST = 240;
    return skill && skill->area > SMALLEST ? std::min(skill->area, LARGEST) : SMALLEST;
}

// The words are stems: "paraly" covers "Paralysis" and "Paralyze". Of several matches the earlier
// entry wins, so "BurnMark" burns.
std::optional<FxForm> formOfEffect(std::string_view ident) {
    using enum FxForm;
    // The guards come first: a "StunImmunity" is no stun.
    constexpr std::pair<std::string_view, FxForm> WORDS[] = {
        {"immun", Shield},  {"shield", Shield},   {"absorb", Shield},      {"barrier", Shield},
        {"invuln", Shield}, {"bubble", Shield},   {"stun", Stun},          {"paraly", Stun},
        {"freez", Frost},   {"frost", Frost},     {"frozen", Frost},       {"cage", Frost},
        {"petrif", Frost},  {"silence", Silence}, {"sleep", Sleep},        {"charm", Charm},
        {"blind", Blind},   {"poison", Poison},   {"venom", Poison},       {"dot", Poison},
        {"burn", Burn},     {"fire", Burn},       {"flame", Burn},         {"bleed", Burn},
        {"mark", Mark},     {"taunt", Mark},      {"regen", Regeneration}, {"healover", Regeneration}};
    return byWord(ident, WORDS);
}

} // namespace velmora
