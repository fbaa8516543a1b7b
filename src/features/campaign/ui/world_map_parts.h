#pragma once

#include "display/sprite.h"
#include "game/tutorial/actions.h"
#include "game/ui/widgets/clip_button.h"

namespace velmora {

class AssetProgressProvider;
class ClipProgressBar;
class GroupRequestableAsset;
class GuiAnimation;
class MissionDescription;
class RsxGameAsset;
class Tween;
class WorldMapGuiClip;
class WorldMapListValueObject;
class WorldMapViewMissionValueObject;

/// The looping arrow over the current or the pressed mission.
class WorldMapSelectionEffectAnimation : public Object {
public:
    /// Throws when the asset lacks the clip. The map's asset makes the two arrows.
    static Ref<WorldMapSelectionEffectAnimation> create(const RsxGameAsset& asset, const char* clipName);

    DisplayObject* graphics() const;
    bool doubleSpeed() const { return _doubleSpeed; }
    /// Three times as fast, which is what a press looks like.
    void setDoubleSpeed(bool fast);

private:
    Ref<GuiAnimation> _animation;
    bool _doubleSpeed = false;
};

/// A mission on the map. It takes taps only while its mission is open.
class WorldMapMissionButton : public ClipButton,
                              public ITutorialActionProvider,
                              public ITutorialButtonBoundsProvider {
public:
    WorldMapMissionButton();

    static constexpr const char* LINK_ALIAS = "missionButton_";
    static constexpr double FADE_SECONDS = 0.5;

    Signal<WorldMapMissionButton&> signal_click;
    OptionalChild<ClipLabel> tf_id{this, "tf_id"};
    /// Where the arrow stands over the button.
    Child<GuiClipContainer> selection_place{this, "selection_place"};

    void setNode(const Node& node) override;

    WorldMapViewMissionValueObject* data() const { return _data; }
    /// Null hides the button.
    void setData(WorldMapViewMissionValueObject* vo);
    int index() const { return _index; }
    void setIndex(int index) { _index = index; }
    bool isAvailable() const { return _isAvailable; }

    void setupState(ButtonState state, bool newTouch) override;
    TutorialActionsHolder registerTutorial(const TutorialTarget& target) override;
    double tutorialButtonOffsetX() const override { return 0; }
    double tutorialButtonOffsetY() const override;
    double tutorialButtonRadius() const override;

    void dispose() override;

protected:
    virtual Ref<WorldMapSelectionEffectAnimation> createSelectedAnimation() = 0;
    /// The picture over whose middle the arrow stands.
    virtual DisplayObject* stone() const = 0;
    virtual void updateState();
    virtual void updateStarCount() = 0;
    void setSelection(bool on, bool fast);
    void replaceSelection(Ref<WorldMapSelectionEffectAnimation> effect);
    void dispatchClickSignal() override;
    void playClickSound() override {}

    /// What the kinds put their pictures into.
    Sprite* content() const;
    Sprite* effectLayer() const { return selection_place->container(); }

private:
    void leaveData();
    void onProgress();
    void onCurrent();

    WeakRef<WorldMapViewMissionValueObject> _data;
    Ref<WorldMapSelectionEffectAnimation> _selection;
    Ref<Tween> _fade;
    int _index = 0;
    bool _isAvailable = false;
    bool _selected = false;
};

/// A normal mission: its state, its three stars and, while an offer asks for it, a badge.
class WorldMapButtonMinor : public WorldMapMissionButton {
public:
    WorldMapButtonMinor();

    Child<ClipSprite> M2Completed_inst0{this, "M2Completed_inst0"};
    Child<ClipSprite> M2Locked_inst0{this, "M2Locked_inst0"};
    Child<ClipSprite> M2Open_inst0{this, "M2Open_inst0"};
    Children<ClipSprite> star{this, "star"};
    Children<ClipSprite> star_empty{this, "star_empty"};

protected:
    Ref<WorldMapSelectionEffectAnimation> createSelectedAnimation() override;
    DisplayObject* stone() const override { return M2Completed_inst0->graphics(); }
    void updateState() override;
    void updateStarCount() override;

private:
    void showOfferBadge(bool shown);

    bool _bigArrow = false;
    Ref<DisplayObject> _offerBadge;
};

/// The bubble over an elite mission: its stars, the hero that it drops and the quest marker.
class WorldMapMissionTooltip : public GuiClipNestedContainer {
public:
    WorldMapMissionTooltip();

    Children<ClipSprite> star_32x32_inst{this, "star_32x32_inst"};
    Children<ClipSprite> starEmpty_32x32_inst{this, "starEmpty_32x32_inst"};
    Child<GuiClipImage> marker{this, "marker"};
    Child<ClipSprite> bubble_bg{this, "bubble_bg"};
    Child<ClipSprite> bubble_bg_elite{this, "bubble_bg_elite"};
    Child<ClipSprite> heroBubbleFrame_inst0{this, "heroBubbleFrame_inst0"};
    Child<GuiClipLayoutContainer> marker_container_hero_portrait_inst0{
        this, "marker_container_hero_portrait_inst0"};

    void setNode(const Node& node) override;
    void setData(WorldMapViewMissionValueObject* vo);
    void updateStarCount(const WorldMapViewMissionValueObject* vo);
    void dispose() override;

private:
    void onMarker();

    WeakRef<WorldMapViewMissionValueObject> _vo;
    Ref<DisplayObject> _heroBg;
    Ref<DisplayObject> _hero;
};

/// An elite mission: a larger button with its marker picture and its bubble.
class WorldMapButtonMajor : public WorldMapMissionButton {
public:
    WorldMapButtonMajor();

    Child<WorldMapMissionTooltip> tooltip{this, "tooltip"};
    Child<ClipSprite> base{this, "base"};
    Child<GuiClipContainer> gui_marker_container{this, "gui_marker_container"};

protected:
    Ref<WorldMapSelectionEffectAnimation> createSelectedAnimation() override;
    DisplayObject* stone() const override { return base->graphics(); }
    void updateState() override;
    void updateStarCount() override;

private:
    Ref<DisplayObject> _marker;
};

/// One look of the map's tab: a plate with its label.
class WorldMapViewToggleButtonStateClip : public GuiClipNestedContainer {
public:
    WorldMapViewToggleButtonStateClip();

    Child<ClipLabel> label{this, "label"};
};

/// A tab of the map, which shows its selected look while it is chosen.
class WorldMapViewToggleButton : public ClipToggleButton {
public:
    WorldMapViewToggleButton();

    Child<WorldMapViewToggleButtonStateClip> defaultSkin{this, "defaultSkin"};
    Child<WorldMapViewToggleButtonStateClip> selectedSkin{this, "selectedSkin"};

    /// Both looks say the same.
    void setLabel(const std::string& text);

protected:
    void updateViewState() override;
};

/// A world's part of the map: it loads near the view, builds the world's clip, and drops it far from it.
class WorldMapViewRenderer : public Sprite {
public:
    static constexpr const char* MAP_PART_NAME = "WorldMapPart";

    WorldMapViewRenderer(WorldMapListValueObject& world, double partScale);

    WorldMapListValueObject& map() const { return *_map; }
    /// The world's asset, and what must load with it.
    GroupRequestableAsset* asset() const { return _group; }
    bool isBuilt() const { return _clip; }

    void show();
    void hide();
    void loadTexture();
    void dropTexture();
    /// Null while the part is not built.
    WorldMapMissionButton* getButtonByMission(const MissionDescription* mission) const;

    /// A part is as large before it is built as after.
    Rect localBounds() const override;
    void dispose() override;

private:
    void build();
    void onProgress();
    void onButton(WorldMapMissionButton& button);
    std::vector<WorldMapMissionButton*> buttons() const;
    void startAnimations(bool play);
    /// The icons of the playables of the part's missions.
    void markPlayables();

    Ref<WorldMapListValueObject> _map;
    double _partScale;
    Ref<GroupRequestableAsset> _group;
    Ref<WorldMapGuiClip> _clip;
    Ref<ClipProgressBar> _bar;
    Ref<AssetProgressProvider> _progress;
    Ref<Sprite> _playables;
    bool _loading = false;
};

} // namespace velmora
