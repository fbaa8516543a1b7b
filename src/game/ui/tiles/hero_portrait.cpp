/*
 * Draws unit portraits in layers, with optional stars and level, and arranges them as small
 * buttons, fixed team rows and a full-size team list. New data only marks a portrait as changed;
 * its draw() later commits the data, and derived portraits extend that commit. Disabling works
 * beside this, by tinting pictures and fading texts. Team rows sort their units first, then fill
 * slots, hide the spare ones and shift the row, so the slot positions from the layout have to be
 * recorded before the first shift.
 */
#include "game/ui/tiles/hero_portrait.h"

#include "base/strings.h"
#include "clip/gui/gui_animation.h"
#include "controls/layout.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/assets/asset_storage.h"
#include "game/assets/atlas_storages.h"
#include "game/assets/popup_theme.h"
#include "game/ui/images/game_image.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

constexpr int EPIC_STARS = 6;
constexpr double FRAME_BORDER = 8;
// The frame takes 8 on either side, which leaves 80 of the 96.
constexpr double PICTURE_SIZE = HeroPortraitBase::SIZE - 2 * FRAME_BORDER;
constexpr double LEVEL_PLATE_Y = -6;

Color tintOf(bool disabled) {
    return disabled ? IconDisabledTint::TINT : IconDisabledTint::NO_TINT;
}

double alphaOfText(bool disabled) {
    return disabled ? IconDisabledTint::TEXT_ALPHA : IconDisabledTint::TEXT_NORMAL;
}

// Layers are drawn in the order in which they are added, so the constructor adds the background,
// then the icon, then the frame over both.
Image* addLayer(Sprite& portrait, Texture* texture, double inset) {
    Image* image = portrait.add<Image>(texture);
    image->setPosition(inset, inset);
    image->setSize(HeroPortraitBase::SIZE - 2 * inset, HeroPortraitBase::SIZE - 2 * inset);
    image->setTouchable(false);
    return image;
}

} // namespace

HeroStarDisplay::HeroStarDisplay() : LayoutGroup(Layout::horizontal(-3).centered()) {}

void HeroStarDisplay::dispose() {
    if (_epicStar)
        _epicStar->dispose();
    LayoutGroup::dispose();
}

void HeroStarDisplay::setValue(int stars) {
    // From six stars up the display looks the same, so a running animation is kept rather than
    // started again.
    if (stars >= EPIC_STARS && _epicStar)
        return;
    removeChildren(true);
    // setDisabled() and the check above go by this reference, so it must be empty once plain stars
    // are shown.
    _epicStar = nullptr;
    if (stars >= EPIC_STARS) {
        _epicStar = popupTheme().create<GuiAnimation>("epic_star_icon_mid_animated");
        addChild(_epicStar->graphics());
    } else {
        // Five stars overlap by 5 instead of 3, which makes their row 8 narrower over its four
        // gaps.
        const double gap = stars == EPIC_STARS - 1 ? -5 : -3;
        setLayout(layout().withGaps(gap, gap));
        for (int star = 0; star < stars; ++star)
            add<Image>(popupTheme().getTexture("starIcon"));
    }
    // The children are new and carry no tint yet, so the remembered state is applied to them
    // again.
    setDisabled(_disabled);
}

void HeroStarDisplay::setDisabled(bool disabled) {
    _disabled = disabled;
    // The animated star is dimmed through the whole group's alpha; plain stars keep full alpha and
    // take the tint below.
    setAlpha(_epicStar ? alphaOfText(disabled) : 1);
    for (const Ref<DisplayObject>& child : children())
        if (Image* star = as<Image>(child))
            star->setColor(tintOf(disabled));
}

HeroPortraitBase::HeroPortraitBase() : LayoutGroup(Layout::anchor()) {
    _background = addLayer(*this, AssetStorage::gui().EMPTY, FRAME_BORDER);
    _icon = addLayer(*this, AssetStorage::gui().EMPTY, FRAME_BORDER);
    _frame = addLayer(*this, AssetStorage::gui().EMPTY, 0);
    // The icon alone among the layers takes touches; the frame above it lets them through.
    _icon->setTouchable(true);
    setSize(SIZE, SIZE);
}

void HeroPortraitBase::setNode(const Node& node) {
    const Matrix& matrix = node.state.matrix;
    setPosition(matrix.tx, matrix.ty);
    // One factor serves both axes and comes from the width alone: a box 48 wide with matrix.a of 1
    // gives 0.5.
    setScale(node.clip->bounds.width * matrix.a / SIZE);
}

void HeroPortraitBase::setDataDesc(const UnitDescription* unit) {
    setData(UnitEntryValueObject::create(unit));
}

GameImage& HeroPortraitBase::icon() const {
    return GameImage::from(_icon);
}

void HeroPortraitBase::setDisabled(bool disabled) {
    setTint(tintOf(disabled));
}

// Reaches the three picture layers only, so the stars and level of a HeroPortrait keep their look.
void HeroPortraitBase::setWeakDisabled(bool disabled) {
    setTint(disabled ? IconDisabledTint::WEAK_TINT : IconDisabledTint::NO_TINT);
}

// The check for a unit here is what lets commitData() and its overrides use the data without a
// null check. The commit comes before the base class draws, so that the new textures are in place
// by then.
void HeroPortraitBase::draw(Invalid what) {
    if (what & Invalid::Data && hasUnit())
        commitData();
    LayoutGroup::draw(what);
}

void HeroPortraitBase::commitData() {
    icon().setImage(_data->icon());
    updateQuality();
}

void HeroPortraitBase::updateQuality() {
    _frame->setTexture(_smallFrame ? _data->qualityFrame_small() : _data->qualityFrame());
    _background->setTexture(_data->qualityBackground());
}

// A titan's spirit has no unit of its own, but shows like one.
bool HeroPortraitBase::hasUnit() const {
    return _data && (!_data->empty() || _data->icon());
}

void HeroPortraitBase::setTint(Color tint) {
    for (Image* image : {_background.get(), _icon.get(), _frame.get()})
        image->setColor(tint);
}

HeroPortrait::HeroPortrait()
    : _levelLabelBg(make<Image>(popupTheme().getTexture("level_white"))),
      _levelLabel(GameLabel::label(VelmoraThemeBase::STYLE_DEFAULT_FONT, {}, true)) {
    _starDisplay->setWidth(PICTURE_SIZE);
    _starDisplay->setAnchors({.bottom = 3, .horizontalCenter = 0});
    _levelLabelBg->setPosition((SIZE - _levelLabelBg->width()) / 2, LEVEL_PLATE_Y);
    _levelLabelBg->setVisible(false);
    // The label is centred on the plate without being its child, by an offset from the portrait's
    // middle. A plate 20 high at y -6 has its middle at 4, so the offset is 4 - 48 = -44.
    _levelLabel->setAnchors(
        {.horizontalCenter = 0, .verticalCenter = _levelLabelBg->bounds().center().y - SIZE / 2});
    for (DisplayObject* part :
         std::initializer_list<DisplayObject*>{_starDisplay, _levelLabelBg, _levelLabel}) {
        part->setTouchable(false);
        addChild(part);
    }
}

// Callers may use this before there is a unit, when nothing changes. Level 0 hides both the number
// and its plate.
void HeroPortrait::update_level() {
    if (!hasUnit())
        return;
    const int level = data()->level();
    _levelLabel->setText(toText(level));
    _levelLabel->setVisible(level != 0);
    _levelLabelBg->setVisible(level != 0);
}

void HeroPortrait::updateStars() {
    if (hasUnit())
        _starDisplay->setValue(data()->starCount());
}

void HeroPortrait::updateColor() {
    if (!hasUnit())
        return;
    updateStars();
    updateQuality();
    _levelLabelBg->setTexture(data()->levelBackgroundAssetTexture());
}

void HeroPortrait::setDisabled(bool disabled) {
    HeroPortraitBase::setDisabled(disabled);
    _starDisplay->setDisabled(disabled);
    _levelLabelBg->setColor(tintOf(disabled));
    _levelLabel->setAlpha(alphaOfText(disabled));
}

void HeroPortrait::commitData() {
    HeroPortraitBase::commitData();
    updateColor();
    update_level();
}

// A team's portraits are disabled to be shown only.
MiniHeroPortraitClip::MiniHeroPortraitClip() {
    keepColoursWhenDisabled();
}

void MiniHeroPortraitClip::setNode(const Node& node) {
    ClipButton::setNode(node);
    portrait->setSmallFrame(true);
}

void MiniHeroPortraitClip::setData(Ref<UnitEntryValueObject> data) {
    // The test has to come before the data is moved into the portrait. An empty entry hides the
    // button even when it has an icon that the portrait itself would show.
    graphics()->setVisible(data && !data->empty());
    portrait->setData(std::move(data));
}

MiniHeroPortraitClipWithCheck::MiniHeroPortraitClipWithCheck() {
    signal_click.add(this, [this] {
        // A click on a portrait without data is not passed on.
        if (UnitEntryValueObject* unit = data())
            signal_clickData.dispatch(*unit);
    });
}

void MiniHeroPortraitClipWithCheck::setChecked(bool checked) {
    check->graphics()->setVisible(checked);
}

void MiniHeroTeamRenderer::setTeam(const std::vector<Ref<HeroEntryValueObject>>& heroes) {
    setUnitTeam(UnitUtils::heroEntryVectorToUnitEntryVector(heroes));
}

void MiniHeroTeamRenderer::setUnitTeam(UnitValueObjects units) {
    std::stable_sort(units.begin(), units.end(), UnitEntryValueObject::sortReversed);
    // Counted before the resize, which pads a short team with nulls that hide their slots and
    // drops units beyond the row. Three units in five slots give a count of 3 and two nulls.
    const size_t shown = std::min(units.size(), hero.size());
    units.resize(hero.size());
    for (size_t i = 0; i < hero.size(); ++i) {
        // In a reversed row of five, the first unit after sorting goes to slot 4 and the second to
        // slot 3.
        MiniHeroPortraitClip& slot = *hero[_reversed ? hero.size() - 1 - i : i];
        slot.setData(units[i]);
        slot.setEnabled(false);
    }
    centre(shown);
}

// Hidden slots are passed over; with none visible the result is 0.
double MiniHeroTeamRenderer::shownRight() const {
    double right = 0;
    for (const auto& slot : hero)
        if (const DisplayObject* portrait = slot->graphics(); portrait->visible())
            right = std::max(right, portrait->x() + portrait->width());
    return right;
}

double MiniHeroTeamRenderer::shownOffset() const {
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    double width = 0;
    for (const auto& slot : hero)
        if (const DisplayObject* portrait = slot->graphics(); portrait->visible()) {
            left = std::min(left, portrait->x());
            right = std::max(right, portrait->x() + portrait->width());
            width = portrait->width();
        }
    if (width == 0 || _slotX.empty())
        return 0;
    // Compares against the recorded slots, not the shifted ones. For slots at 0, 50 and 100, each
    // 40 wide, with the first two shown unshifted, the middles are 45 and 70, and the result is
    // -25.
    return (left + right) / 2 - (_slotX.front() + _slotX.back() + width) / 2;
}

void MiniHeroTeamRenderer::centre(size_t shown) {
    // Recorded once, while the slots still stand where the layout put them. Reading them again
    // after a shift would add one shift to the next.
    if (_slotX.size() != hero.size()) {
        _slotX.clear();
        for (const auto& slot : hero)
            _slotX.push_back(slot->graphics()->x());
    }
    double shift = 0;
    // Full, empty and reversed rows, and rows that start at the edge, keep a shift of 0. With
    // slots at 0, 50, 100, 150 and 200 and three shown, the shift is (200 - 100) / 2 = 50.
    if (!_reversed && _shortTeam == ShortTeam::Centred && shown > 0 && shown < hero.size()) {
        // From the middle of the shown slots to the middle of the row.
        shift = (_slotX.back() - _slotX[shown - 1]) / 2;
    }
    // Hidden slots are set as well, and always from the recorded places, so a full team after a
    // short one returns to the layout's positions.
    for (size_t i = 0; i < hero.size(); ++i)
        hero[i]->graphics()->setX(_slotX[i] + shift);
}

TeamView::TeamView() : List(Layout::horizontal().padded(PADDING)) {
    setItemRenderer<MissionEnterPopupEnemyRenderer>();
    setScrollPolicy(ScrollPolicy::Off, ScrollPolicy::Off);
}

void TeamView::setNode(const Node& node) {
    fitToNode(*this, node);
    // A team narrower than its box stands in the box's middle.
    setLayout(Layout::horizontal().aligned(HAlign::Center).padded(PADDING));
    // The row needs 96 + 12 = 108 in height. A box 54 high gives a scale of 0.5, while a taller
    // box never enlarges the portraits.
    const double scale = std::min(1.0, actualHeight() / (HeroPortraitBase::SIZE + 2 * PADDING));
    setScale(scale);
    // Dividing by the scale makes the view fill the same box once shrunk: at 0.5, a width of 300
    // becomes 600.
    setSize(actualWidth() / scale, actualHeight() / scale);
}

void TeamView::setTeam(const std::vector<Ref<HeroEntryValueObject>>& heroes) {
    setUnitTeam(UnitUtils::heroEntryVectorToUnitEntryVector(heroes));
}

void TeamView::setUnitTeam(UnitValueObjects units) {
    // Uses the opposite comparison to the small row's; units that compare equal keep the order
    // they came in.
    std::stable_sort(units.begin(), units.end(), UnitEntryValueObject::sort);
    setItems(std::move(units));
}

} // namespace velmora
