/*
 * Turns a skill and its owner's stats into the marked-up texts of a tooltip and puts them on
 * screen. A message factory takes a translated template and swaps its placeholders for values
 * computed at the asked level, with stats read from a live unit or from a stored snapshot. The
 * value object runs the factory in `setup`, keeps the finished strings and then dispatches
 * `signal_update`. The tooltip view listens to that signal and rebuilds its labels from the
 * strings, so `setup` has to run before there is text to show, and again when the level or the
 * stats change.
 */
#include "features/heroes/ui/skill_tooltip.h"

#include "base/formatters.h"
#include "base/translate.h"
#include "controls/layout.h"
#include "game/assets/popup_theme.h"
#include "game/config/player_settings.h"
#include "game/data/data_storage.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/images/game_image.h"
#include "game/ui/text/game_label.h"
#include "game/ui/text/markup.h"
#include "game/ui/tooltips/tooltip_view.h"

#include <cmath>

namespace velmora {

using Translate::translate;
using Translate::translateArgs;

namespace {

using Format = SkillTooltipMessageFactory::Format;

std::string tag(uint32_t color) {
    return ColorUtils::hexToRGBFormat(color);
}

// A NaN would carry through any sum it enters and end up in the text, so it counts as 0 here.
double orZero(double value) {
    return std::isnan(value) ? 0 : value;
}

// Replaces one occurrence. A text without the placeholder stays as it is, so callers can offer
// placeholders that a given translation doesn't use.
void replaceFirst(std::string& text, std::string_view placeholder, std::string_view value) {
    if (const size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
}

/// Fills "%prime%", "%secondaryInt%%" and their kin. Those of an action that the skill lacks just go.
template <class Write>
void fillActions(std::string& text, const SkillDescription& skill, Write write) {
    // Each of an action's four forms is filled at most once per text. `write` runs just for a form
    // that the text holds, so no value is computed for the others.
    const auto fill = [&](std::string_view name, const std::optional<SkillActionDescription>& action) {
        for (const bool asInteger : {false, true}) {
            // The percent form first, since the plain one is its beginning.
            for (const bool asPercent : {true, false}) {
                const std::string placeholder =
                    concat("%", name, asInteger ? "Int" : "", asPercent ? "%%" : "%");
                if (text.find(placeholder) != std::string::npos)
                    replaceFirst(text, placeholder,
                                 action ? write(*action, Format{asInteger, asPercent}) : "");
            }
        }
    };
    fill("prime", skill.behavior ? skill.behavior->prime : std::nullopt);
    fill("secondary", skill.behavior ? skill.behavior->secondary : std::nullopt);
}

// Replaces every occurrence, unlike the other placeholders. An id that has no unit gives an empty
// name.
std::string withOwnerName(std::string_view text, const SkillDescription& skill) {
    const UnitDescription* owner = DataStorage::hero().getUnitById(skill.hero);
    return replaceAll(text, "%name%", owner ? owner->name() : "");
}

/// The parts of a skill's hint, one under the other.
class SkillTooltipView : public TooltipView<Ref<SkillTooltipValueObject>> {
    static constexpr double TEXT_WIDTH = 420;

    void initialize() override {
        setLayout(Layout::vertical(10).padded(20));
        setBackgroundSkin(createTooltipBackground());
    }

    // The view can be filled again with other texts. It leaves the earlier object's signal first,
    // or updates of a skill no longer shown would still redraw this hint.
    void fill(const Ref<SkillTooltipValueObject>& texts) override {
        if (_texts)
            _texts->signal_update.removeAll(this);
        _texts = texts;
        texts->signal_update.add(this, &SkillTooltipView::write);
        write();
    }

    void write() {
        // The old labels leave both the view and `_labels` before new ones are added, so a second
        // call replaces the lines instead of adding to them.
        for (const Ref<GameLabel>& label : std::exchange(_labels, {}))
            label->removeFromParent(true);
        addLine(GameLabel::special24(), _texts->name());
        for (const std::string& text :
             {_texts->description(), _texts->param(), _texts->tags(), _texts->nextLevel()})
            addLine(GameLabel::special20(), text);
    }

    // An empty text gets no label at all, so the vertical layout has no blank line to space out.
    void addLine(Ref<GameLabel> label, const std::string& text) {
        if (text.empty())
            return;
        label->setWordWrap(true);
        label->setTextAlign(TextAlign::Left);
        label->setMaxWidth(TEXT_WIDTH);
        label->setText(text);
        addChild(label);
        // This comes last because the move leaves `label` empty.
        _labels.push_back(std::move(label));
    }

    // Weak, so the view doesn't keep the texts alive. That is why `fill` tests it before it
    // unsubscribes.
    WeakRef<SkillTooltipValueObject> _texts;
    std::vector<Ref<GameLabel>> _labels;
};

} // namespace

// `owner` may be null. The detail setting is read once, here, so a factory that already exists
// keeps the old choice when the player changes it.
SkillTooltipMessageFactory::SkillTooltipMessageFactory(UnitEntry* owner, const SkillDescription* skill)
    : _skill(skill),
      _owner(owner),
      _isTitan(owner && owner->unit()->unitType == UnitType::TITAN),
      _showDetails(GameModel::player().settings->showSkillDetails->getValue()) {}

// There is no owner here, so the unit's type is looked up by id and `getParamValueText` falls back
// to the stored stats. An unknown id is treated as not a titan.
SkillTooltipMessageFactory SkillTooltipMessageFactory::createByStats(int unitId,
                                                                     const battle::BattleStats& stats,
                                                                     const SkillDescription* skill) {
    SkillTooltipMessageFactory factory(nullptr, skill);
    const UnitDescription* unit = DataStorage::hero().getUnitById(unitId);
    factory._stats = stats;
    factory._isTitan = unit && unit->unitType == UnitType::TITAN;
    return factory;
}

// Any type other than these two gets the general value colour.
std::string SkillTooltipMessageFactory::colorTagByAction(std::string_view type) {
    return tag(type == "physical" ? colorBasePA : type == "magic" ? colorBaseMP : colorValue);
}

std::string SkillTooltipMessageFactory::smartRound(double value, int precision, int smallPrecision) {
    if (value == 0 || !std::isfinite(value))
        return numberText(value);
    const double size = std::abs(value);
    // The cut goes toward zero, so sizes between 0.1 and 10 share exponent 0. With the default
    // precision, exponents from 2 on, that is from 100, are rounded to a whole number.
    const int exponent = toInt32(std::log(size) / std::log(10));
    if (exponent > precision - 2)
        return numberText(roundHalfUp(value));
    if (exponent >= 0) {
        // Below 1 the leading zero isn't counted as a digit: 0.4567 keeps three decimals and gives
        // 0.457, while 12.345 has two whole digits, keeps one decimal and gives 12.3. Parsing the
        // result again drops trailing zeros.
        const int wholeDigits = size < 1 ? 0 : exponent + 1;
        return numberText(parseNumber(toFixed(value, precision - wholeDigits)));
    }
    // For 0.0456 the exponent is -1: 0.0456 / 0.1 * 100 is 45.6, rounded to 46, then padded to 2 +
    // 1 places as "046", which gives "0.046". The sign is written by hand, since `size` has lost
    // it.
    const double digits = roundHalfUp(size / std::pow(10, exponent) * std::pow(10, smallPrecision));
    return concat(value < 0 ? "-0." : "0.", strPad(numberText(digits), smallPrecision - exponent, '0'));
}

std::string SkillTooltipMessageFactory::title(std::string_view text) const {
    return concat(tag(colorTitle), text);
}

std::string SkillTooltipMessageFactory::description(int level) const {
    return replaceParams(colorDesc, translate(concat("LIB_SKILL_DESC_", _skill->id)), level, true);
}

// The key is checked first, because some skills have no such text; the empty result then makes the
// view leave the line out.
std::string SkillTooltipMessageFactory::params(int level) const {
    const std::string& key = _skill->localeId_currentLevel;
    return Translate::has(key) ? replaceParams(colorParam, translate(key), level, true) : "";
}

// Passes false for the stat dependency, so the bracket after a value appears here just when the
// detail setting is on.
std::string SkillTooltipMessageFactory::nextLevel(int level) const {
    return concat(tag(colorDesc), translate("UI_DIALOG_HERO_SKILL_NEXT_LEVEL"), "\n",
                  replaceParams(colorParam, translate(_skill->localeId_nextLevel), level + 1, false));
}

std::string SkillTooltipMessageFactory::tags() const {
    std::vector<std::string> names;
    for (const std::string& ident : _skill->localeIds_tags())
        names.push_back(tag(colorValue) + translate("UI_TAGS_" + toUpper(ident)));
    if (names.empty())
        return {};
    // The separator switches back to the parameter colour, so the commas don't take the colour of
    // the tag before them.
    return concat(tag(colorParam), translate("UI_TAGS_TITLE"), " ", join(names, tag(colorParam) + ", "));
}

// Uses the next-level template, but fills it with the gain per level instead of the value reached.
// A scale of 2.5 gives "+2.5" for `%prime%`, "+2" for `%primeInt%` and "+2.5%" for `%prime%%`.
std::string SkillTooltipMessageFactory::upgrade() const {
    std::string text = translate(_skill->localeId_nextLevel);
    fillActions(text, *_skill, [](const SkillActionDescription& action, Format format) {
        const double gain = orZero(action.scale);
        return concat("+", format.asInteger ? std::trunc(gain) : gain, format.asPercent ? "%" : "");
    });
    replaceFirst(text, "%level%", "+1");
    return withOwnerName(text, *_skill);
}

// Common path of the description, the value lines and the next level. The owner's name goes in
// last, after all the values.
std::string SkillTooltipMessageFactory::replaceParams(uint32_t defaultColor, std::string text, int level,
                                                      bool withStatDependency) const {
    fillActions(text, *_skill, [&](const SkillActionDescription& action, Format format) {
        return getParamText(action, level, withStatDependency, format);
    });
    // The default colour opens the text and is repeated after the hits, times and level, so the
    // words that follow them return to it.
    const std::string plain = tag(defaultColor);
    if (const auto& behavior = _skill->behavior) {
        const auto seconds = [&](double time) {
            return translateArgs("UI_DIALOG_HERO_SKILL_DURATION", time) + plain;
        };
        replaceFirst(text, "%hits%", concat(behavior->hits, plain));
        replaceFirst(text, "%duration%", seconds(behavior->duration));
        replaceFirst(text, "%cooldown%", seconds(behavior->cooldown));
    }
    replaceFirst(text, "%level%", concat(tag(colorValue), level, plain));
    return plain + withOwnerName(text, *_skill);
}

std::string SkillTooltipMessageFactory::getParamValueText(const SkillActionDescription& action, int level,
                                                          Format format) const {
    // A live owner's stats are read anew on each call, so running `setup` again picks up changes.
    // With neither owner nor snapshot, `getValue` receives null.
    const std::optional<battle::BattleStats> stats = _owner ? _owner->battleStats() : _stats;
    const double value = action.getValue(stats ? &*stats : nullptr, level);
    const std::string text =
        colorTagByAction(action.type) +
        NumberUtils::groupDigits(format.asInteger ? toText(toInt32(value)) : smartRound(value));
    // The percent pattern wraps the text with its colour tag inside, and the colour is closed
    // after the whole.
    return (format.asPercent ? translateArgs("UI_PERCENT", text) : text) + ColorUtils::COLOR_END;
}

// An action without a base stat is written as the bare value. Otherwise the detail setting wins:
// it shows the formula, and without it `withStatDependency` asks for the short note on the stat.
std::string SkillTooltipMessageFactory::getParamText(const SkillActionDescription& action, int level,
                                                     bool withStatDependency, Format format) const {
    const std::string value = getParamValueText(action, level, format);
    if (action.base.empty() || !(_showDetails || withStatDependency))
        return value;
    const std::string details =
        _showDetails ? actionDetails(action, level) : statText("UI_SKILL_STAT_DEPENDS_", action);
    return value + ColorUtils::colored(concat(" (", details, ")"), colorDesc);
}

// Spells out share of stat plus flat part, leaving out a part that is 0. With K 0.45, c 10, scale
// 2 and level 10 it gives "45% ", the stat's text and " + 30". Precision 2 makes shares from 10%
// on whole numbers.
std::string SkillTooltipMessageFactory::actionDetails(const SkillActionDescription& action, int level) const {
    const double share = orZero(action.K);
    const double flat = orZero(action.c) + orZero(action.scale) * level;
    return concat(share != 0 ? smartRound(share * 100, 2) + "% " : "", statText("UI_SKILL_STAT_", action),
                  flat != 0 ? " + " + smartRound(flat) : "");
}

// Titans have their own wording: the same base is looked up with "TITAN_" between prefix and stat.
std::string SkillTooltipMessageFactory::statText(std::string_view keyPrefix,
                                                 const SkillActionDescription& action) const {
    return translate(concat(keyPrefix, _isTitan ? "TITAN_" : "", action.base));
}

Ref<SkillTooltipValueObject> SkillTooltipValueObject::createByStats(int unitId, const SkillDescription* skill,
                                                                    const battle::BattleStats& stats) {
    return make<SkillTooltipValueObject>(SkillTooltipMessageFactory::createByStats(unitId, stats, skill));
}

void SkillTooltipValueObject::setup(int level, bool showNextLevel, bool showName) {
    const SkillDescription& skill = *_factory.skill();
    // An offset of 20 describes level 20 and an offset of 0 gives level 1. The next-level text
    // then counts from this replaced level.
    if (level == 0)
        level = std::max(1, skill.visibleLevelOffset());
    _name = showName && !skill.name().empty() ? tag(0xFFFFFF) + skill.name() : "";
    _description = _factory.description(level);
    _tags = _factory.tags();
    _param = _factory.params(level);
    _nextLevel = showNextLevel ? _factory.nextLevel(level) : "";
    // Dispatched after all five strings are set, so a listening view never mixes old and new
    // texts.
    signal_update.dispatch();
}

TooltipVO SkillTooltipValueObject::tooltip() {
    return TooltipVO::of<SkillTooltipView>(this);
}

SkillIconClip::SkillIconClip() = default;

void SkillIconClip::setData(const SkillDescription& skill) {
    frame_image->image()->setTexture(popupTheme().getTexture(skill.frameAssetTexture()));
    GameImage::from(icon_image).setImage(skill.icon);
}

} // namespace velmora
