/*
 * Fills the labels and plates that show a unit's stats, rank and power, and runs the showcase in
 * which its figure stands while the power counts and the gains rise. Gains go from showGains into
 * a paced queue, whose signal hands them one by one to showGain, which turns each into a floating
 * text. The power counter is its own tween target, so each new value first removes the tween left
 * from the one before.
 */
#include "features/heroes/ui/hero_widgets.h"

#include "base/formatters.h"
#include "base/translate.h"
#include "display/tween.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/heroes/model/unit_description.h"
#include "game/assets/popup_theme.h"
#include "game/data/enum_storage.h"
#include "game/ui/popups/popup_effects.h"
#include "game/ui/text/markup.h"
#include "game/ui/tooltips/tooltip.h"

#include <cctype>
#include <optional>

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

void HeroPopupPowerAnimation::setValue(int value) {
    constexpr double SECONDS = 1;
    // A count still running would go on writing the label beside the new one. The new count starts
    // from the value reached so far: a run from 100 to 200 that is told 300 at 150 goes on from
    // 150.
    animationClock().removeTweens(this);
    tween(this, SECONDS)
        ->animate(&HeroPopupPowerAnimation::tweenableValue, &HeroPopupPowerAnimation::setTweenableValue,
                  value);
}

void HeroPopupPowerAnimation::setValueWithoutAnimation(int value) {
    // Without this, a running count would overwrite the value on its next step.
    animationClock().removeTweens(this);
    setTweenableValue(value);
}

void HeroPopupPowerAnimation::setTweenableValue(double value) {
    // The fraction is kept for the tween to read back, while the label gets a whole number.
    _tweenableValue = value;
    _label->setText(NumberUtils::numberToString(toInt32(value)));
}

void HeroPopupPowerAnimation::dispose() {
    // A tween left running would go on calling into the disposed counter.
    animationClock().removeTweens(this);
}

std::string statGainText(const BattleStatValueObject& gain) {
    // A negative value brings its own minus sign, so only a space goes before it. Zero counts as a
    // gain and gets the plus.
    return concat(gain.name(), gain.statValue < 0 ? " " : " +", gain.value());
}

UnitShowcase::UnitShowcase(Sprite& place, Ref<GameLabel> power, Sprite& window, Gains gains)
    : _gains(std::move(gains)),
      _figure(place.add<HeroPreviewWithSpinner>()),
      _power(make<HeroPopupPowerAnimation>(std::move(power))),
      _texts(window.add<HeroPopupFloatingTextContainer>()),
      _queue(make<TimerQueueDispenser<BattleStatValueObject>>(GAIN_PACE_MS)) {
    _figure->setTouchable(false);
    // This layer lies on top of the window's children, so touches have to pass through it to reach
    // them.
    _texts->setTouchable(false);
    _queue->signal_onElement.add(this, &UnitShowcase::showGain);
}

// The header only forward-declares the types that its Refs hold, so the destructor stands here.
UnitShowcase::~UnitShowcase() = default;

void UnitShowcase::showGains(const BattleStatList& gains) {
    _queue->add(gains);
}

void UnitShowcase::dropGains() {
    _queue->reset();
}

void UnitShowcase::showGain(const BattleStatValueObject& gain) {
    _texts->fromObject_horizontalCentered(_gains.anchor, _gains.text(gain), 0, _gains.dy, GAIN_WIDTH);
}

void UnitShowcase::dispose() {
    _queue->dispose();
    _power->dispose();
    _figure->dispose();
}

Scale3Textures heroColorRibbon(const HeroColor& color) {
    // "bg_level_green" asks for "RibbonGreenHeader_76_76_1".
    const std::string& level = color.levelBackgroundAssetTexture;
    // Without an underscore, rfind gives npos, and npos + 1 wraps round to 0, so the whole name is
    // taken. A name that ends in an underscore leaves an empty piece, which must not be indexed
    // below.
    std::string piece = level.substr(level.rfind('_') + 1);
    if (!piece.empty())
        piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
    const RsxGameAsset& theme = popupTheme();
    if (std::optional<Scale3Textures> ribbon =
            theme.findScale3Textures(concat("Ribbon", piece, "Header_76_76_1")))
        return *ribbon;
    return theme.getScale3Textures("RibbonWhiteHeader_76_76_1");
}

Ref<HeroColorNumberClip> HeroColorNumberClip::create(const HeroColor* color, bool small) {
    if (!color || !color->hasMinorIdentFraction())
        return nullptr;
    // The major part picks the plate and the minor part is its text: a small plate for "blue" and
    // 2 is "hero_color_plus_blue_18" reading "+2".
    const auto badge = popupTheme().create<HeroColorNumberClip>(
        concat("hero_color_plus_", color->majorIdentFraction(), small ? "_18" : "_26"));
    badge->tf_number->setText(concat("+", color->minorIdentFraction()));
    return badge;
}

Ref<GameLabel> HeroColorNumberClip::createAutoSize(const HeroColor* color, bool small) {
    if (!color)
        return nullptr;
    const Ref<GameLabel> label = small ? GameLabel::special20() : GameLabel::special24();
    label->setText(ColorUtils::colored(color->fullName(), color->textColor));
    return label;
}

HeroDescriptionClip::HeroDescriptionClip() = default;

void HeroDescriptionClip::setData(const UnitDescription& hero) {
    const std::string highlight = ColorUtils::hexToRGBFormat(0xD5EF47);
    const std::vector<std::string> roles = hero.role.localizedExtendedRoleList();
    const std::string mainStat = translate("LIB_BATTLESTATDATA_" + toUpper(toString(hero.mainStat)));
    tf_line->setText(hero.role.localizedPrimaryRoleDesc());
    // One role and several take different sentences; an empty list takes the one for several.
    tf_roleExtended->setText(
        translateArgs(roles.size() == 1 ? "UI_DIALOG_HERO_ROLE_SINGLE" : "UI_DIALOG_HERO_ROLE_LIST",
                      highlight + join(roles, ", ")));
    tf_main_stat->setText(translateArgs("UI_DIALOG_HERO_MAIN_STAT", highlight + mainStat));
}

void ClipListItemBattleStat::setData(const BattleStatValueObject& stat) {
    stat_name->setText(concat(stat.name(), ColorUtils::hexToRGBFormat(0xFFFFFF), " +", stat.value()));
    stat_name->validate();
}

HeroPopupStatListItemRenderer::HeroPopupStatListItemRenderer() = default;

void HeroPopupStatListItemRenderer::setData(const BattleStatValueObject& stat) {
    graphics()->setName(stat.ident);
    tf_name->setText(stat.name());
    // The line's figure is grouped like the power and the level beside it: "16 811", not "16811".
    tf_value->setText(NumberUtils::groupDigits(stat.value()));
    // A stat without a translated description is given no hint.
    if (Translate::has(stat.descriptionLocaleKey()))
        TooltipHelper::setTooltip(graphics(), TooltipVO::text(translate(stat.descriptionLocaleKey())));
}

void HeroPopupStatListItemRenderer::setStriped(bool striped) {
    stripe->graphics()->setVisible(striped);
}

} // namespace velmora
