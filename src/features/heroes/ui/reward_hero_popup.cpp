/*
 * Shows a hero that was gained, either whole with its stars or as a number of fragments, under the
 * same figure and name. build picks the form by _shards, where 0 means the whole hero. Closing
 * goes through ReleasesHeldRewards, so the reward handler can bring on the next waiting window.
 */
#include "features/heroes/ui/reward_hero_popup.h"

#include "clip/gui/gui_animation.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/reward_handler.h"
#include "features/heroes/ui/upgrade_popups.h"
#include "game/assets/asset_storage.h"
#include "game/assets/game_sounds.h"
#include "game/assets/popup_theme.h"
#include "game/device/posting.h"
#include "game/player/game_model.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"
#include "game/ui/tiles/item_tiles.h"

namespace velmora {

using Translate::translate;

namespace {

constexpr double FIGURE_SCALE = 1.35;

} // namespace

// Fills the parts common to both forms. Each call adds a new figure to the clip's container; the
// returned pointer lets the popup refresh it in onActivate.
HeroPreviewWithSpinner* RewardHeroPopupClip::showUnit(const UnitDescription& unit) {
    tf_hero_name->setText(unit.name());
    rays_inst0->graphics()->setTouchable(false);
    auto* figure = hero_container->container()->add<HeroPreviewWithSpinner>();
    figure->setScale(FIGURE_SCALE);
    figure->setTouchable(false);
    figure->loadHero(unit);
    return figure;
}

RewardHeroPopupClip::RewardHeroPopupClip() = default;

Ref<RewardHeroPopupClip> create_dialog_reward_hero() {
    return popupTheme().create<RewardHeroPopupClip>("dialog_hero_reward");
}

// At MAX_STARS or more the single epic star stands in for the row, so the loop adds nothing; a
// count of 3 below that limit adds three images. Earlier images are not cleared, so a clip should
// get one call.
void RewardHeroPopupClip::showStars(int count) {
    const bool isEpic = count >= UnitDescription::MAX_STARS;
    fragment_tile->graphics()->setVisible(false);
    tf_caption->setVisible(false);
    star_epic->graphics()->setVisible(isEpic);
    for (int star = 0; star < (isEpic ? 0 : count); ++star)
        star_layout_container->add<Image>(popupTheme().getTexture("bigstarIcon"));
}

void RewardHeroPopupClip::showFragments(const UnitDescription& unit, int count) {
    star_epic->graphics()->setVisible(false);
    fragment_tile->setData(*make<InventoryFragmentItem>(&unit, count));
    fragment_tile->setEnabled(false);
    tf_caption->setText(Translate::translateArgs("UI_DIALOG_REWARD_HERO_FRAGMENT_COUNT", count));
}

void RewardHeroPopup::close() {
    // Without this check a second call would trigger the tutorial event again, as the base class
    // returns quietly for a closed window. The event comes after the release, when a waiting
    // window may already have been opened.
    if (disposed())
        return;
    ReleasesHeldRewards::close();
    Tutorial::events().triggerEvent_rewardHeroDialogClosed();
}

void RewardHeroPopup::build() {
    _heroPreview = clip->showUnit(*_heroDesc);
    if (_shards > 0)
        showFragments();
    else
        showHero();
    whenDisplayed({this, [] { AssetStorage::sound().heroUp()->play(); }});
}

void RewardHeroPopup::showHero() {
    const PlayerHeroEntry* owned = GameModel::player().heroes->getById(_heroDesc->id);
    clip->tf_header->setText(translate("UI_DIALOG_REWARD_HERO_HDR"));
    // An owned hero shows its actual stars; the description's starting count serves when the
    // player has no entry for it.
    clip->showStars(owned ? owned->starCount() : _heroDesc->startingStarNum());
    clip->okButton->setup(
        "UI_DIALOG_REWARD_HERO_OK",
        [id = _heroDesc->id] { return PostUtils::fillHeroPostParams(id, ActionType::OBTAIN); },
        {this, &RewardHeroPopup::close});
}

void RewardHeroPopup::showFragments() {
    clip->tf_header->setText(translate("UI_DIALOG_REWARD_HERO_HDR_FRAGMENTS"));
    clip->showFragments(*_heroDesc, _shards);
    clip->okButton->icon_social->graphics()->setVisible(false);
    clip->okButton->initialize(translate("UI_DIALOG_REWARD_HERO_OK"), {this, &RewardHeroPopup::close});
}

// In the screen's corner, as on the heroes' other result windows.
void RewardHeroPopup::onScreenResize() {
    ReleasesHeldRewards::onScreenResize();
    if (clip && clip->button_close)
        placeCloseInScreenCorner(*this, *clip->button_close->graphics());
}

void RewardHeroPopup::onActivate() {
    // There is no figure until build has run.
    if (_heroPreview)
        _heroPreview->updateSpinner();
}

} // namespace velmora
