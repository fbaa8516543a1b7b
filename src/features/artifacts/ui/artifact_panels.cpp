/*
 * Fills the parts of the artifacts window from a hero and the selected artifact. The info and
 * upgrade panels keep neither of them, so updateState has to be called again after a change.
 * HeroArtClip does keep state between calls, namely its image files, because the picture may
 * change only when both the fade-out and the loading are done. A tap on a recipe line travels
 * through the list to the upgrade panel, which passes the item's description on in
 * signal_itemSelected.
 */
#include "features/artifacts/ui/artifact_panels.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "controls/layout.h"
#include "display/tween.h"
#include "features/artifacts/model/artifact_description.h"
#include "features/artifacts/ui/artifact_stats_text.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_loader.h"
#include "game/player/game_model.h"
#include "game/player/player_inventory.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_icon.h"

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

constexpr double ART_FADE_SECONDS = 0.2;
constexpr double FIGURE_SCALE = 1.25;
constexpr Color OWNED_COLOR = 0x9BE95E;
constexpr Color LACKING_COLOR = 0xFF7D6B;

class RecipeLineClip : public ClipButton {
public:
    // A line of gold is not a way to its item: it takes no taps, but it is no less there.
    RecipeLineClip() { keepColoursWhenDisabled(); }

    Child<InventoryItemIcon> icon{this, "icon"};
    Child<SpecialClipLabel> tf_amount{this, "tf_amount"};
};

class RecipeLineRenderer : public ListItemRenderer<Ref<InventoryItem>> {
    void initialize() override {
        _clip = popupTheme().create<RecipeLineClip>("artifact_recipe_line");
        _clip->icon->setEnabled(false);
        _clip->signal_click.add(this, [this] { dispatchDataEvent(EVENT_SELECT); });
        addChild(_clip->graphics());
    }

    // The owned amount is read from the player at the time of drawing. With 3 owned of 20 needed
    // the line reads 3/20, the 3 in LACKING_COLOR. A currency shows the needed amount alone, here
    // 20.
    void commitData() override {
        const InventoryItemValueObject line(GameModel::player(), data());
        const bool isCurrency = line.item()->type == InventoryItemType::PSEUDO;
        const std::string owned = ColorUtils::colored(NumberUtils::numberToString(line.ownedAmount()),
                                                      line.owned() ? OWNED_COLOR : LACKING_COLOR);
        _clip->setEnabled(!isCurrency);
        _clip->icon->setItem(*data());
        _clip->tf_amount->setText(isCurrency ? NumberUtils::numberToString(line.amount())
                                             : concat(owned, "/", line.amount()));
        _clip->tf_amount->adjustSizeToFitWidth();
    }

    Ref<RecipeLineClip> _clip;
};

void fadeIn(DisplayObject& object) {
    // A fade still running from an earlier change would go on driving the same alpha as the new
    // one.
    animationClock().removeTweens(&object);
    object.setAlpha(0);
    tween(&object, 0.5)->fadeTo(1);
}

} // namespace

HeroArtClip::HeroArtClip() = default;

// Swaps the figure at once but the picture in two stages: the old one fades out while the new file
// loads, and both report to showWhenReady. If there is no image file, nothing is pending and the
// picture stays faded out.
void HeroArtClip::show(const PlayerHeroEntry& hero) {
    const auto figure = make<HeroPreviewWithSpinner>();
    figure->setScale(FIGURE_SCALE);
    figure->loadHero(*hero.hero(), hero.currentSkin());
    hero_position->container()->removeChildren(true);
    hero_position->container()->addChild(figure);

    // Has to come before _pending is overwritten: it cancels the callback and gives up the file of
    // an earlier call that is still waiting.
    dropPending();
    animationClock().removeTweens(image->image());
    tween(image->image(), ART_FADE_SECONDS)->fadeTo(0)->onComplete(this, &HeroArtClip::showWhenReady);

    _pending = as<ImageFile>(AssetStorage::instance().getAssetFile(concat("hero_", hero.id(), ".png")));
    if (!_pending)
        return;
    _pending->addUsage(this);
    AssetStorage::instance().globalLoader->requestAssetWithCallback(*_pending,
                                                                    {this, &HeroArtClip::showWhenReady});
}

// Called by the end of the fade-out and by the loader, in either order. A call that finds the
// picture still visible or the file incomplete returns, and the later one does the swap. After
// that _pending is null, so a further call changes nothing.
void HeroArtClip::showWhenReady() {
    if (!_pending || !_pending->completed() || image->image()->alpha() > 0)
        return;
    image->image()->setTexture(_pending->getTexture(this));
    // The old file is let go only once the image has its new texture. When the same hero is shown
    // again, both refs are the same file, which has to stay in use.
    if (_shown && _shown != _pending)
        release(*_shown);
    _shown = std::exchange(_pending, nullptr);
    animationClock().removeTweens(image->image());
    tween(image->image(), ART_FADE_SECONDS)->fadeTo(1);
}

void HeroArtClip::dropPending() {
    AssetStorage::instance().globalLoader->cancelCallback({this, &HeroArtClip::showWhenReady});
    // The pending file is also the shown one while the same hero is being shown again; releasing
    // it here would give up the picture on display.
    if (_pending && _pending != _shown)
        release(*_pending);
    _pending = nullptr;
}

void HeroArtClip::release(ImageFile& file) {
    file.dropTextureUsage(this);
    file.dropUsage(this);
}

// The fade and the loader can both call back into this object, so they are stopped before the
// files are released. The exchange leaves _shown null, so a repeated call has nothing more to
// release.
void HeroArtClip::dispose() {
    animationClock().removeTweens(image->image());
    dropPending();
    if (const Ref<ImageFile> shown = std::exchange(_shown, nullptr))
        release(*shown);
}

ArtifactInfoPanel::ArtifactInfoPanel() = default;

void ArtifactInfoPanel::updateState(const PlayerHeroArtifact& artifact, const PlayerHeroEntry& hero,
                                    bool evolved, bool levelledUp) {
    const ArtifactDescription& desc = *artifact.desc();
    tf_name->setText(desc.name());
    tf_level->setText(artifactLevelText(artifact));
    tf_description->setText(
        translateArgs(desc.isWeapon() ? "UI_ARTIFACT_DESC_WEAPON" : "UI_ARTIFACT_DESC_PASSIVE",
                      hero.hero()->name(), desc.effectDuration));
    tf_stats->setText(getStatsText(artifact));

    for (int index = 0; index < std::ssize(star); ++index) {
        // Stars count from 1 and sprites from 0: with 3 stars the sprites 0 to 2 are visible, and
        // after an evolution sprite 2, the newest, fades in.
        star[index]->graphics()->setVisible(index < artifact.stars());
        if (evolved && index + 1 == artifact.stars())
            fadeIn(*star[index]->graphics());
    }
    if (levelledUp)
        fadeIn(*tf_level);
}

ArtifactUpgradePanel::ArtifactUpgradePanel(Step step) : _step(step) {}

void ArtifactUpgradePanel::setNode(const Node& node) {
    // The base takes the node first, because the list set up below is one of this clip's children.
    GuiClipNestedContainer::setNode(node);
    List& list = *craft_recipe_list->list;
    list.setLayout(Layout::horizontal(6).aligned(HAlign::Center));
    list.setItemRenderer<RecipeLineRenderer>();
    list.onItemEvent<Ref<InventoryItem>>(
        ItemRenderer::EVENT_SELECT, this,
        [this](const Ref<InventoryItem>& line) { signal_itemSelected.dispatch(line->item()); });
}

void ArtifactUpgradePanel::updateState(const PlayerHeroArtifact& artifact, const PlayerHeroEntry& hero) {
    const bool isStar = _step == Step::Star;
    // The Star step also covers the awakening, so it has two sets of texts. The Level step is
    // withheld until the artifact is awakened, which leaves the awakening hint below to the Star
    // step.
    const std::string name = !isStar ? "LEVEL_UP" : artifact.awakened() ? "EVOLVE" : "AWAKEN";
    const std::string reason = reasonToWithhold(artifact, hero);
    tf_title->setText(translate(concat("UI_ARTIFACT_", name, "_TITLE")));
    tf_withheld->setText(reason);
    tf_gain->setVisible(reason.empty());
    craft_recipe_list->list->setVisible(reason.empty());
    action_button->graphics()->setVisible(reason.empty());
    // The gain, the recipe and the button are hidden by now and keep their old contents. Going on
    // would ask for a next star or level that may not exist.
    if (!reason.empty())
        return;

    Player& player = GameModel::player();
    tf_gain->setText(artifact.awakened() ? getStatsText(artifact, isStar, !isStar)
                                         : translate("UI_ARTIFACT_AWAKEN_HINT"));
    craft_recipe_list->list->setItems(isStar ? artifact.artifactNextStarRecipe()
                                             : artifact.artifactNextLevelRecipe());
    action_button->setLabel(translate("UI_ARTIFACT_" + name));
    // The glow shows whether the step can be taken now; without it the button still stays visible.
    action_button->setGlow(isStar ? artifact.canEvolve(player, hero) : artifact.canLevelUp(player, hero));
}

// The order decides which reason is given when several hold: the state of the artifact goes before
// the hero's level. With a minimum level of 30, a hero at 29 is refused and one at 30 is not. A
// lack of recipe items is no reason here.
std::string ArtifactUpgradePanel::reasonToWithhold(const PlayerHeroArtifact& artifact,
                                                   const PlayerHeroEntry& hero) const {
    if (_step == Step::Star && artifact.maxStars())
        return translate("UI_ARTIFACT_MAX_STARS");
    if (_step == Step::Level && !artifact.awakened())
        return translate("UI_ARTIFACT_AWAKEN_FIRST");
    if (_step == Step::Level && artifact.maxLevel())
        return translate("UI_ARTIFACT_MAX_LEVEL");
    const int minLevel = artifact.desc()->artifactTypeData->minHeroLevel;
    return hero.levelNumber() < minLevel
               ? translateArgs("UI_ARTIFACT_HERO_LEVEL_NEEDED", hero.hero()->name(), minLevel)
               : "";
}

} // namespace velmora
