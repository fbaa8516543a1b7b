#pragma once

#include "controls/list.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_layout.h"

namespace velmora {

class GameImage;
class GuiAnimation;
class HeroEntryValueObject;
class UnitDescription;
class UnitEntryValueObject;

using UnitValueObjects = std::vector<Ref<UnitEntryValueObject>>;

/// A centred row of stars, or one animated star from six up. It can bind to a box.
class HeroStarDisplay : public LayoutGroup, public IGuiClip {
public:
    HeroStarDisplay();

    HeroStarDisplay* graphics() override { return this; }
    void setNode(const Node& node) override { fitToNode(*this, node); }
    void dispose() override;

    void setValue(int stars);
    void setDisabled(bool disabled);

private:
    Ref<GuiAnimation> _epicStar;
    bool _disabled = false;
};

/// A unit's picture in the frame of its quality, 96 by 96. Bound to a box, it scales to the box's width.
class HeroPortraitBase : public LayoutGroup, public IGuiClip {
public:
    static constexpr double SIZE = 96;

    HeroPortraitBase();

    HeroPortraitBase* graphics() override { return this; }
    void setNode(const Node& node) override;

    UnitEntryValueObject* data() const { return _data; }
    /// Null, or no unit, leaves the picture as it was.
    void setData(Ref<UnitEntryValueObject> data) { change(_data, std::move(data), Invalid::Data); }
    /// The unit as one who does not own it sees it.
    void setDataDesc(const UnitDescription* unit);
    GameImage& icon() const;

    virtual void setDisabled(bool disabled);
    void setWeakDisabled(bool disabled);
    /// The plainer frame, for a portrait that is shown small.
    void setSmallFrame(bool small) { change(_smallFrame, small, Invalid::Data); }

protected:
    void draw(Invalid what) override;
    /// Shows the data, which has a unit.
    virtual void commitData();
    void updateQuality();
    bool hasUnit() const;

private:
    void setTint(Color tint);

    Ref<Image> _background;
    Ref<Image> _icon;
    Ref<Image> _frame;
    Ref<UnitEntryValueObject> _data;
    bool _smallFrame = false;
};

/// A portrait with the unit's stars and level.
class HeroPortrait : public HeroPortraitBase {
public:
    HeroPortrait();

    // After the unit has changed.
    void update_level();
    void updateStars();
    void updateColor();
    void setDisabled(bool disabled) override;

protected:
    void commitData() override;

private:
    Ref<HeroStarDisplay> _starDisplay = make<HeroStarDisplay>();
    Ref<Image> _levelLabelBg;
    Ref<GameLabel> _levelLabel;
};

/// A small portrait that is a button. It is hidden while it has no unit.
class MiniHeroPortraitClip : public ClipButton {
public:
    MiniHeroPortraitClip();

    Child<HeroPortraitBase> portrait{this, "portrait"};

    void setNode(const Node& node) override;

    UnitEntryValueObject* data() const { return portrait->data(); }
    virtual void setData(Ref<UnitEntryValueObject> data);
};

/// The same with stars and level.
class MiniHeroPortraitClipWithLevel : public MiniHeroPortraitClip {
public:
    MiniHeroPortraitClipWithLevel() { portrait = make<HeroPortrait>(); }
};

/// A small portrait with a check mark for a hero that the player has. Its click carries the unit.
class MiniHeroPortraitClipWithCheck : public MiniHeroPortraitClip {
public:
    MiniHeroPortraitClipWithCheck();

    Child<ClipSprite> check{this, "check"};
    Signal<UnitEntryValueObject&> signal_clickData;

    void setChecked(bool checked);
};

/// A fixed row of small portraits, filled in battle order. A team shorter than the row stands in its middle,
/// as a full one does, or, in a row of a list, at its start, under the teams of the rows above; a reversed
/// row faces another team and keeps its front line at its edge.
class MiniHeroTeamRenderer : public GuiClipNestedContainer {
public:
    enum class ShortTeam { Centred, AtStart };

    Children<MiniHeroPortraitClipWithLevel> hero{this, "hero"};

    explicit MiniHeroTeamRenderer(ShortTeam shortTeam = ShortTeam::Centred) : _shortTeam(shortTeam) {}
    /// For a row of a list.
    static Ref<MiniHeroTeamRenderer> atStart() { return make<MiniHeroTeamRenderer>(ShortTeam::AtStart); }

    /// Fills from the last slot backwards, from the next team on.
    void setReversed(bool reversed) { _reversed = reversed; }
    void setTeam(const std::vector<Ref<HeroEntryValueObject>>& heroes);
    void setUnitTeam(UnitValueObjects units);
    /// Where the portraits shown end, in the row's own space: what follows a short team may close up to it.
    double shownRight() const;
    /// How far the middle of the portraits shown stands right of the middle of the row, in the row's space.
    double shownOffset() const;

private:
    void centre(size_t shown);

    ShortTeam _shortTeam;
    bool _reversed = false;
    std::vector<double> _slotX; ///< Where the layout drew the slots.
};

/// A row of a list that is one portrait.
class MissionEnterPopupEnemyRenderer : public ListItemRenderer<Ref<UnitEntryValueObject>> {
public:
    const Ref<HeroPortrait> portrait = make<HeroPortrait>();

    MissionEnterPopupEnemyRenderer() { addChild(portrait); }

protected:
    void commitData() override { portrait->setData(data()); }
};

/// A team in full-size portraits, its front line at the right, in the middle of its row. It can bind to a
/// box; one lower than a row of portraits takes the row shrunk to its height, rather than cut off.
class TeamView : public List, public IGuiClip {
public:
    static constexpr double PADDING = 6;

    TeamView();

    TeamView* graphics() override { return this; }
    void setNode(const Node& node) override;

    void setTeam(const std::vector<Ref<HeroEntryValueObject>>& heroes);
    void setUnitTeam(UnitValueObjects units);
};

} // namespace velmora
