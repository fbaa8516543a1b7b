/*
 * Turns the calls that the engine makes on its view into lines of text, in the order they come.
 * Heroes get a HeroView that adds its lines to the same list. Effects and fx providers are also
 * kept by pointer, so that drawFrame can query them as a real view would; they must therefore stay
 * alive for as long as frames are drawn.
 */
#include "support/battle/recording_scene.h"

#include "base/strings.h"
#include "battle/engine/hero.h"
#include "battle/skills/effect.h"
#include "battle/skills/script.h"
#include "battle/view/transform_provider.h"

#include <algorithm>
#include <utility>

namespace velmora::test {

using namespace battle;

// Stands in for a hero's sprite: it logs animations and asset switches into the scene's lines, and
// works out anchors from the hero's current position.
class RecordingScene::HeroView : public EmptyHeroProxy {
public:
    HeroView(const Hero& hero, std::vector<std::string>& lines) : hero(hero), _lines(lines) {}

    void setYDefault(double y) override { _y = y; }

    void setAnimation(HeroAnimationIdent ident, std::string_view postfix, bool) override {
        _lines.push_back(concat("animation ", animationName(ident), postfix, " ", hero.toString()));
    }

    // Without a prefix the line keeps both spaces, as in "asset  +1".
    void setAsset(const SwitchHeroAssetIdent& asset, bool) override {
        _lines.push_back(concat("asset ", asset.prefix.value_or(""), " ", hero.toString()));
    }

    // Computed anew on each call, as the hero moves. At position 100 with direction 1 and _y 0,
    // the chest is at (100, -60) and the marker at (130, -80).
    const HeroViewAnchors& getAnchors() override {
        const double x = hero.getVisualPosition();
        anchors.ground = {x, _y, _y};
        anchors.chest = {x, _y - 60, _y};
        anchors.marker = {x + 30 * hero.getVisualDirection(), _y - 80, _y};
        return anchors;
    }

    const Hero& hero;

private:
    std::vector<std::string>& _lines;
    double _y = 0;
};

RecordingScene::RecordingScene() = default;
// Defined here because destroying the unique_ptrs needs the complete HeroView, which the header
// only declares.
RecordingScene::~RecordingScene() = default;

void RecordingScene::drawFrame() {
    for (const auto& view : _heroes) {
        view->getAnchors();
        view->hero.userActionAvailable();
    }
    for (const Effect* effect : _effects) {
        // The values read are dropped: the reading itself is the point. Disposed effects stay in
        // the list and are skipped.
        if (!effect->disposed && effect->execution)
            effect->execution->getVisibleProgress();
    }
    // An fx may start another as it ends.
    for (ViewTransformProvider* provider : std::exchange(_providers, {})) {
        // The list was emptied before the loop, so an fx added meanwhile goes into the new list,
        // without upsetting the iteration, and is first read in the next frame. A provider without
        // a transform is not put back.
        if (!provider->getTransform())
            continue;
        provider->getProgress();
        _providers.push_back(provider);
    }
}

// Matches by prefix alone: "fx FX" also counts "fx FX2 -1", while "fx " leaves out "sceneFx FX".
int RecordingScene::count(std::string_view prefix) const {
    return static_cast<int>(
        std::ranges::count_if(lines, [&](const std::string& line) { return line.starts_with(prefix); }));
}

void RecordingScene::addHero(Hero& hero) {
    // The hero gets a bare pointer. It stays valid when _heroes grows, since the views are held by
    // unique_ptr.
    hero.setProxy(_heroes.emplace_back(std::make_unique<HeroView>(hero, lines)).get());
}

void RecordingScene::addFx(const Hero& hero, EffectAnimationIdent ident, const SkillCast&,
                           const BattleSkillDescription*) {
    lines.push_back(concat("fx ", ident.name(), " ", hero.toString()));
}

void RecordingScene::setHeroCameraTracking(const Hero& hero, bool track) {
    lines.push_back(concat("tracking ", track ? "on " : "off ", hero.toString()));
}

void RecordingScene::addEffect(Effect& effect, const Hero& target, EffectAnimationIdent) {
    lines.push_back(concat("effect ", effect.ident, " ", target.toString()));
    _effects.push_back(&effect);
}

void RecordingScene::addSceneFx(double, EffectAnimationIdent ident, const BattleSkillDescription*,
                                const Hero*, int, double) {
    lines.push_back(concat("sceneFx ", ident.name()));
}

void RecordingScene::addComplexFx(ViewTransformProvider& provider, const BattleSkillDescription*,
                                  EffectAnimationIdent ident, std::string_view) {
    addProvider(provider, concat("complexFx ", ident.name()));
}

void RecordingScene::addTiledFx(ViewTransformProvider& provider, const BattleSkillDescription*,
                                EffectAnimationIdent ident, std::string_view) {
    addProvider(provider, concat("tiledFx ", ident.name()));
}

void RecordingScene::addProjectile(ProjectileEntity&, const BattleSkillDescription*, ProjectileMovementIdent,
                                   EffectAnimationIdent ident) {
    lines.push_back(concat("projectile ", ident.name()));
}

void RecordingScene::addProvider(ViewTransformProvider& provider, std::string line) {
    // Initialised before it joins the list, so drawFrame never reads a provider that has had no
    // init.
    provider.init({0, -10, 100, 20});
    _providers.push_back(&provider);
    lines.push_back(std::move(line));
}

} // namespace velmora::test
