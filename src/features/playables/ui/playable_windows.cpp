/*
 * Builds the three windows of a playable and the mission icon that leads to them. The icon opens
 * the briefing, and its button opens the web page. A win on the page asks the service for the
 * reward; the model's reward signal then closes the page, and PlayableViewController opens the
 * reward window on the same signal. The PlayableData travels between the windows as navigation
 * data. The tutorial hears of the playable's end when the page is left or the reward window
 * closes.
 */
#include "features/playables/ui/playable_windows.h"

#include "clip/gui/gui_elements.h"
#include "controls/layout.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/heroes/model/hero_description.h"
#include "features/playables/model/playables.h"
#include "features/web/ui/web_view_popup.h"
#include "game/assets/asset_storage.h"
#include "game/assets/disabled_color_filter.h"
#include "game/assets/hero_assets.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/config/player_settings.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/server/stash.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/resources/reward_animations.h"
#include "game/ui/tiles/item_tiles.h"
#include "game/ui/view_services.h"

namespace velmora {

using Translate::translate;

namespace {

// The rewards stay in the window for this long, one second, before they fly to the panels.
constexpr int REWARD_FLIGHT_DELAY_MS = 1000;
constexpr double HERO_SCALE = 1.35;
constexpr double RAYS_SCALE = 1.3;

/// Keeps an asset in use for as long as it is held.
class AssetHold : public Object {
public:
    // The hold itself is the user that the asset counts, so the destructor has to drop the usage
    // under the same address.
    explicit AssetHold(RsxGameAsset& asset) : _asset(&asset) { _asset->addUsage(this); }
    ~AssetHold() override { _asset->dropUsage(this); }

private:
    // Released only after the destructor's body has run, so the asset is still there when its
    // usage is dropped.
    Ref<RsxGameAsset> _asset;
};

Json idPayload(const PlayableData& playable) {
    return Json::object({{"id", playable.id->alias}});
}

// Tells the tutorial that the playable is over. A win on the page does not raise it, since the
// reward window does so when it closes.
void raiseClose() {
    Tutorial::events().triggerEqualDataCondition(TutorialEvents::PLAYABLE_CLOSE);
}

/// A small reward tile, greyed and check-marked: the reward was taken already. The mark stands on the top
/// right corner, as small as the tick of a done team slot, so that the item and its amount still show.
class SelectedRewardRendererSmall : public MissionRewardPopupRewardRendererSmall {
protected:
    void construct() override {
        MissionRewardPopupRewardRendererSmall::construct();
        DisplayObject* tile = getClip()->graphics();
        tile->setFilter(RsxPopupTheme::filter_disabled());
        const Ref<Image> mark = popupTheme().getImage("check_icon");
        mark->setTouchable(false);
        // On a tile 80 wide the mark's side is 36. It stands at x 51.2 and y -7.2, so a fifth of
        // it sticks out past the right edge and above the top.
        const double side = std::round(tile->width() * MARK_SHARE);
        mark->setSize(side, side);
        mark->setPosition(tile->width() - side * 0.8, -side * 0.2);
        // Added to the renderer and not to the tile's graphics, so that the grey filter leaves the
        // mark's colours alone.
        addChild(mark);
    }

private:
    static constexpr double MARK_SHARE = 0.45;
};

/// The briefing's small tiles, or the full ones of every window that gives a reward.
enum class RewardTiles { Small, Full };

/// The reward's items in up to two centred rows of tiles that fill the place.
Ref<List> rewardList(GuiClipLayoutContainer& place, const RewardData& reward, bool received,
                     RewardTiles tiles = RewardTiles::Small) {
    LayoutGroup* box = place.layoutGroup();
    auto list = make<List>(Layout::tiledRows().withGaps(5, 5).withSquareTiles().centered());
    // A received reward gets the marked small tile, whatever size the caller asked for.
    if (received)
        list->setItemRenderer<SelectedRewardRendererSmall>();
    else if (tiles == RewardTiles::Full)
        list->setItemRenderer<MissionRewardPopupRewardRenderer>();
    else
        list->setItemRenderer<MissionRewardPopupRewardRendererSmall>();
    list->setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Off);
    // The list copies the size of the place once. A caller that shortens the place afterwards has
    // to shorten the list as well.
    list->setSize(box->width(), box->height());
    list->setItems(reward.outputDisplay());
    box->addChild(list);
    return list;
}

PlayableData* playableOf(const Navigation& request) {
    // Null both when the request carries no playable and when it carries a null pointer, so
    // callers need a single test.
    const auto* playable = request.required<PlayableData*>("a playable");
    return playable ? *playable : nullptr;
}

class PlayableStartPopupClip : public PopupClipBase {
public:
    Child<ClipLabel> tf_label_header{this, "tf_label_header"};
    Child<ClipLabel> tf_reward_label{this, "tf_reward_label"};
    Child<GuiClipLayoutContainer> item_list_layout_container{this, "item_list_layout_container"};
    Child<GuiClipLayoutContainer> bounds_layout_container{this, "bounds_layout_container"};
    Child<ClipButtonLabeled> okButton{this, "okButton"};
};

/// The briefing: the playable's name, what its first win brings, and a button that starts it.
class PlayableStartPopup : public AssetPopup<PlayableStartPopupClip>, public IEscClosable {
public:
    explicit PlayableStartPopup(PlayableData& playable)
        : AssetPopup(nullptr, "dialog_playable_start.rsx", "dialog_playable_start", PlayableWindows::START),
          _playable(&playable) {}

private:
    void build() override {
        // The name's text key ends in the id: playable 7 is looked up as "PLAYABLE_NAME_7".
        clip->tf_label_header->setText(translate(concat("PLAYABLE_NAME_", _playable->id->alias)));
        clip->okButton->initialize(translate("PLAYABLE_PLAY"), {this, &PlayableStartPopup::play});
        const bool passed = _playable->passed();
        clip->tf_reward_label->setText(
            translate(passed ? "PLAYABLE_NO_REWARD" : "PLAYABLE_BRIEFING_REWARDS"));
        // Without a description there are no tiles to show, and the rest of the window is built
        // all the same.
        if (const PlayableDescription* description = _playable->description())
            fitRewards(*rewardList(*clip->item_list_layout_container, description->reward, passed));
        // Centred last, after fitRewards has settled the layout.
        centerPopupBy(clip->bounds_layout_container->graphics());
    }

    /// The tiles' area is as tall as their rows, so that Play stands close below them.
    void fitRewards(List& list) {
        // Lays the rows out now; the content size measured below would otherwise not be known yet.
        list.validate();
        // With a view of 150 and rows of 70 the spare height is 80, which the place and the list
        // both lose. Rows that fill the view or exceed it change nothing.
        const double spare = list.vertical().viewSize() - list.vertical().contentSize();
        if (spare <= 0)
            return;
        shortenAcross(*clip, *clip->item_list_layout_container->graphics(), spare);
        // The list has its own height, taken from the place when it was made, so it is cut by the
        // same amount.
        list.setHeight(list.height() - spare);
    }

    void play() {
        const PopupStashEventParams source = stashClick("start_popup_playable");
        // Taken along with the source before close(), so that the steps after it use locals and
        // not members of a popup that may be gone.
        const Ref<PlayableData> playable = _playable;
        close();
        Stash::sendClientStat("playable.startwindow", idPayload(*playable));
        view().navigator->navigateTo(PlayableWindows::VIEW, source, playable.get());
    }

    Ref<PlayableData> _playable;
};

/// The playable's page. Its first end, a win or a leave, is final; replays and closing still work after it.
class PlayableViewPopup : public WebViewPopup {
public:
    explicit PlayableViewPopup(PlayableData& playable)
        : WebViewPopup(playable.description() ? playable.description()->url : std::string()),
          _playable(&playable) {}

protected:
    void addCallbacks() override {
        WebViewPopup::addCallbacks();
        setupSoundAndMusic();
        // The page reports a leave, a win or a replay by these names. Each handler answers with an
        // empty value, so the page gets nothing back.
        addCallback("closeEvent", [this](const std::vector<Json>&) {
            leave();
            return Json();
        });
        addCallback("winEvent", [this](const std::vector<Json>&) {
            win();
            return Json();
        });
        // A replay is only counted. It does not clear _ended, so a win or a leave after it claims
        // nothing and closes nothing.
        addCallback("reloadEvent", [this](const std::vector<Json>&) {
            Stash::sendClientStat("playable.replay", idPayload(*_playable));
            return Json();
        });
    }

    void pageFinishedHandler() override {
        WebViewPopup::pageFinishedHandler();
        // Sent a second time, because the call made while the callbacks were added may have come
        // before the page could take it.
        setupSoundAndMusic();
    }

    void onBackAction() override {
        // The back action does not go through leave(): it counts no leave, and it still works
        // after _ended is set, when the page's own close event is ignored.
        raiseClose();
        WebViewPopup::onBackAction();
    }

private:
    void setupSoundAndMusic() {
        // The settings are read at the moment of the call; a change made while the page is open is
        // not passed on from here.
        const PlayerSettingsData& settings = *GameModel::player().settings;
        _bridge->call("setupSoundAndMusic", {},
                      {Json(settings.playSounds->getValue()), Json(settings.playMusic->getValue())});
    }

    void leave() {
        // std::exchange returns the old value: the first end gets false and goes on, a later one
        // gets true and stops. A close event that follows a win is thus ignored, and the page
        // waits for the reward signal.
        if (std::exchange(_ended, true))
            return;
        Stash::sendClientStat("playable.leave", idPayload(*_playable));
        raiseClose();
        close();
    }

    void win() {
        if (std::exchange(_ended, true))
            return;
        Stash::sendClientStat("playable.win", idPayload(*_playable));
        PlayableManager& playables = *core().playable;
        // Subscribed before the request, because for a playable passed earlier getReward()
        // dispatches the signal before it returns. After a first win the page stays open until the
        // server's answer brings the signal.
        playables.model().reward.addOnce(this, [this](const RewardData*, PlayableData&) { close(); });
        playables.service().getReward(*_playable);
    }

    Ref<PlayableData> _playable;
    bool _ended = false;
};

// One layout holds the parts of both faces. showFace() picks the set to show, and fitBand() then
// takes away the height that only the hero's face needs.
class PlayableRewardClip : public PopupClipBase {
public:
    Child<ClipButtonLabeled> okButton{this, "okButton"};
    Child<ClipLabel> tf_label_header{this, "tf_label_header"};
    Child<ClipLabel> tf_reward_label{this, "tf_reward_label"};
    Child<ClipSprite> animation_EpicRays_inst0{this, "animation_EpicRays_inst0"};
    Child<ClipSprite> rays_inst0{this, "rays_inst0"};
    Child<GuiClipLayoutContainer> bounds_layout_container{this, "bounds_layout_container"};
    Child<GuiClipLayoutContainer> reward_layout_container{this, "reward_layout_container"};
    Child<GuiClipScale9Image> reward_band{this, "reward_band"};
    Child<ClipSprite> GlowRed_100_100_2_inst1{this, "GlowRed_100_100_2_inst1"};
    Child<ClipSprite> FlatGlow_150_150_2_inst0{this, "FlatGlow_150_150_2_inst0"};
    Child<ClipSprite> FlatGlow_150_150_2_inst1{this, "FlatGlow_150_150_2_inst1"};
    Child<ClipSprite> glowspot_inst3{this, "glowspot_inst3"};
    Child<ClipSprite> glowspot_inst4{this, "glowspot_inst4"};
    Child<GuiClipLayoutContainer> hero_bg{this, "hero_bg"};
    Child<GuiClipLayoutContainer> hero_position_after{this, "hero_position_after"};
    Child<GuiClipLayoutContainer> hero_position_rays{this, "hero_position_rays"};

    /// The parts of the face of a first win, with its rewards, or of a repeated one, with the hero.
    void showFace(bool hero) {
        // The parts are of different types, so they are reached through their common interface.
        // Those in neither list, such as the header, the button and the bounds, show on both
        // faces.
        for (IGuiClip* part :
             std::initializer_list<IGuiClip*>{&*hero_bg, &*hero_position_after, &*hero_position_rays})
            part->graphics()->setVisible(hero);
        for (IGuiClip* part : std::initializer_list<IGuiClip*>{
                 &*tf_reward_label, &*FlatGlow_150_150_2_inst0, &*FlatGlow_150_150_2_inst1, &*glowspot_inst3,
                 &*glowspot_inst4, &*reward_layout_container, &*reward_band})
            part->graphics()->setVisible(!hero);
    }

    /// Shortens the band to the rows of the list, and the window by as much: it is as tall as the hero's face
    /// needs, which the rewards do not. The caption and the band keep their place under the header, and the
    /// rows, which stand in the middle of their place, rise into the band.
    void fitBand(List& list) {
        // The rows must be laid out before their height can be compared with the view.
        list.validate();
        const double spare = list.vertical().viewSize() - list.vertical().contentSize();
        if (spare <= 0)
            return;
        shorten(*reward_band->graphics(), spare);
        // Half is enough because the rows are centred in a place that keeps its height. With a
        // view of 200 and rows of 120 the spare is 80: the rows lie from 40 to 160, and raising
        // the place by 40 puts them at 0 to 120, the height left to a band that was 200 tall. The
        // button below rises by the full 80.
        raise(*reward_layout_container->graphics(), spare / 2);
        raise(*okButton->graphics(), spare);
        shorten(*bounds_layout_container->graphics(), spare);
        // The frame may be absent; when there is one, it has to shrink with the bounds.
        if (dialog_frame)
            shorten(*dialog_frame->graphics(), spare);
    }

private:
    static void shorten(DisplayObject& part, double by) { part.setHeight(part.height() - by); }
    static void raise(DisplayObject& part, double by) { part.setY(part.y() - by); }
};

/// After a win: the rewards of the first, flying to the panels, or the playable's hero after a later one.
class PlayableRewardPopup : public AssetPopup<PlayableRewardClip> {
public:
    // Whether the playable was passed is stored at once and not asked again later.
    // CommandPlayableGetReward marks it passed right after the signal that leads here, so a later
    // question would turn a first win into a repeated one and show the hero in place of the
    // rewards.
    PlayableRewardPopup(const RewardData* reward, PlayableData& playable)
        : AssetPopup(nullptr, "dialog_playable_reward.rsx", "dialog_playable_reward",
                     PlayableWindows::REWARD),
          _playable(&playable),
          _passed(playable.passed()) {
        // Copied, since the pointer leads to a reward held by the claiming command, which need not
        // live as long as this window.
        if (reward)
            _reward.emplace(*reward);
    }

    void close() override {
        // Every call of close() raises the event and counts "playable.getReward", on the hero's
        // face too, where no reward was given.
        raiseClose();
        AssetPopup::close();
        Stash::sendClientStat("playable.getReward", idPayload(*_playable));
    }

protected:
    void construct() override {
        AssetPopup::construct();
        // Only the hero's face needs the figure, so a first win does not wait for it. A hero
        // without such an asset adds nothing to wait for.
        if (_passed)
            if (HeroRsxAsset* figure = AssetStorage::hero().getByHeroAndSkin(heroId(), 0))
                addRequiredAsset(figure);
    }

private:
    // Both callers test their lookup for null, so an id that leads to no hero costs the window
    // only its figure.
    int heroId() const {
        const PlayableDescription* description = _playable->description();
        return description ? description->heroId : 0;
    }

    void build() override {
        clip->tf_label_header->setText(translate("UI_DIALOG_MISSION_VICTORY"));
        // The face is chosen before it is filled, from the stored flag, so that the parts, the
        // content and the button's text agree.
        clip->showFace(_passed);
        if (_passed)
            showHero();
        else
            showReward();
        clip->okButton->initialize(
            translate(_passed ? "UI_COMMON_OK" : "UI_DIALOG_MISSION_REWARD_FINISH_BUTTON"),
            {this, [this] { close(); }});
        // Has to follow showReward(), which may shorten the bounds that the window is centred by.
        centerPopupBy(clip->bounds_layout_container->graphics());
    }

    void showHero() {
        // The background and the rays come first, so they stand even when the hero is not found.
        clip->hero_bg->container()->addChild(clipAsset().create<ClipSprite>("skin_background")->graphics());
        const Ref<ClipSprite> rays = clipAsset().create<ClipSprite>("hero_rays_centered");
        rays->graphics()->setScale(RAYS_SCALE);
        clip->hero_position_rays->container()->addChild(rays->graphics());
        const UnitDescription* hero = DataStorage::hero().getUnitById(heroId());
        if (!hero)
            return;
        auto* figure = clip->hero_position_after->container()->add<HeroPreviewWithSpinner>();
        figure->setScale(HERO_SCALE);
        figure->setTouchable(false);
        figure->loadHero(*hero, 0);
        // The animation's name comes from the static data and is scheduled in the role of a win,
        // after the hero has been given to the preview.
        if (const PlayableDescription* description = _playable->description())
            figure->preview().scheduleAnimation(AnimationIdent::WIN, description->heroAnimation);
    }

    void showReward() {
        clip->tf_reward_label->setText(translate("UI_DIALOG_MISSION_VICTORY_REWARDS"));
        // Without a reward the caption stays alone, the band keeps its full height and nothing
        // flies.
        if (!_reward)
            return;
        _list = rewardList(*clip->reward_layout_container, *_reward, false, RewardTiles::Full);
        // The band is fitted before the flight is set up, so that the tiles already stand in their
        // final places when they take off.
        clip->fitBand(*_list);
        _rewardAnimations = make<RewardAnimations>();
        // The panels are brought up ahead of the delay, so that the rewards have somewhere to
        // land.
        _rewardAnimations->showAndLockPanels(*_reward);
        flyRewardsLater(REWARD_FLIGHT_DELAY_MS,
                        {this, [this] { _rewardAnimations->animList(*_list, *_reward); }});
    }

    Ref<PlayableData> _playable;
    const bool _passed;
    std::optional<RewardData> _reward;
    // Kept, like _rewardAnimations, for the flight that starts after showReward() has returned.
    Ref<List> _list;
};

} // namespace

NavigateExecutor PlayableWindows::startExecutor() {
    return [](const Navigation& request) {
        if (PlayableData* playable = playableOf(request))
            openPopup<PlayableStartPopup>(request.source, *playable);
    };
}

NavigateExecutor PlayableWindows::viewExecutor() {
    return [](const Navigation& request) {
        PlayableData* playable = playableOf(request);
        // The description is needed for the address, so without one no page opens.
        if (!playable || !playable->description())
            return;
        if (!WebViewPopup::refuseUnsupported(playable->description()->url))
            openPopup<PlayableViewPopup>(request.source, *playable);
        else
            raiseClose(); // a tutorial step that waits for the playable's end does not wait for ever
    };
}

NavigateExecutor PlayableWindows::rewardExecutor() {
    return [](const Navigation& request) {
        // The reward in the data may be null, but the playable is dereferenced, so whoever
        // navigates here must supply one.
        if (const auto* won = request.required<PlayableReward>("a playable's reward"))
            openPopup<PlayableRewardPopup>(request.source, won->reward, *won->playable);
    };
}

void PlayableWindows::showIcon(Sprite& place, PlayableData& playable, const PopupStashEventParams& source,
                               bool endsAtPlace, std::function<void(ClipButton&)> shown) {
    // The picture is chosen once, by the state at the time of the call; an icon already placed
    // does not change when its playable is passed. Without a description or an asset the place
    // stays empty and `shown` is not called.
    const PlayableDescription* description = playable.description();
    if (!description)
        return;
    const bool passed = playable.passed();
    RsxGameAsset* asset =
        AssetStorage::rsx().getByName(passed ? description->assetPassedIdent : description->assetIdent);
    if (!asset)
        return;
    // The place holds the icons' asset, so that closing a window that shares it does not take the pictures.
    place.attach(make<AssetHold>(*asset));
    // Loading may outlast the place, so the place is held weakly and tested in the callback. The
    // playable and the asset are held strongly, which keeps them alive until then.
    const WeakRef<Sprite> box = &place;
    const Ref<PlayableData> held = &playable;
    const std::string clipName = passed ? description->assetPassedClip : description->assetClip;
    const Ref<RsxGameAsset> icons = asset;
    // The lambda copies what it captures, since showIcon() has normally returned by the time the
    // asset is there.
    AssetStorage::instance().globalLoader->requestAssetWithCallback(
        *asset, {box.get(), [=] {
                     // A picture that failed to load leaves the mission without its icon.
                     if (!box || !icons->completed())
                         return;
                     const Ref<ClipButton> icon = icons->create<ClipButton>(clipName);
                     // The click keeps its own copies of the playable and the source, and makes a
                     // new stash event each time.
                     icon->signal_click.add(box.get(), [held, source] {
                         view().navigator->navigateTo(PlayableWindows::START,
                                                      Stash::click("playable_icon", source), held.get());
                     });
                     icon->graphics()->setName(PlayableWindows::ICON_TAG);
                     // The icon's right edge then meets the place's origin: an icon 60 wide is put
                     // at x -60.
                     if (endsAtPlace)
                         icon->graphics()->setX(-icon->graphics()->width());
                     box->addChild(icon->graphics());
                     // The display list takes only the graphics. Attaching the button as well
                     // keeps it, and its click handler, alive after this local reference ends.
                     box->attach(icon);
                     view().graphicsLinker->link(PlayableWindows::ICON_TAG, icon->graphics());
                     // Called last, when the icon is placed, named and linked, so the caller may
                     // change it freely. An empty function is allowed.
                     if (shown)
                         shown(*icon);
                 }});
}

PlayableViewController::PlayableViewController() {
    // One registration serves all users, because a change of user empties the model but does not
    // replace it.
    core().playable->model().reward.add(this, &PlayableViewController::onReward);
}

void PlayableViewController::onReward(const RewardData* reward, PlayableData& playable) {
    // The reward goes on as a bare pointer, null after a repeated win; PlayableRewardPopup makes
    // the copy that lasts.
    view().navigator->navigateTo(PlayableWindows::REWARD, Stash::click("global", {}),
                                 PlayableReward{reward, &playable});
}

} // namespace velmora
