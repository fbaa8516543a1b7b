/*
 * Works out what a rune enchant would bring and cost, and supplies the slots it is worked out for.
 * The mediator makes slot objects for the chosen hero and passes on the hero's changes as one
 * signal; the slot objects keep no numbers and ask the hero each time. The progress object, by
 * contrast, takes a snapshot in `setupValues`, from which its prices, bar shares and texts follow,
 * so it must be set up again after a change of points, hero level or selection.
 */
#include "features/runes/model/rune_enchant.h"

#include "base/formatters.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/clan/model/player_clan.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/runes/model/rune_description.h"
#include "game/config/locale.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/data/mechanic_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"
#include "game/ui/navigation/game_navigator.h"
#include "game/ui/text/markup.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

// Captions, what the hero has now, and what the selection would add.
constexpr uint32_t LABEL_COLOR = 0xFCE5B7;
constexpr uint32_t VALUE_COLOR = 0xFDFDFA;
constexpr uint32_t GAIN_COLOR = 0xE4FF4C;

const RuneDescriptionStorage& storage() {
    return DataStorage::rune();
}

// A level without a row counts as 0 points, which also covers a cap of -1.
int thresholdOf(int level) {
    const RuneLevelDescription* row = storage().getLevel(level);
    return row ? row->enchantValue : 0;
}

/// The gold that all the points up to `points` come to.
int goldUpTo(int points) {
    const RuneLevelDescription* row = storage().getLevel(storage().getLevelByEnchantment(points));
    // The level's total plus its own rate for the points beyond its threshold: with 100 gold up to
    // 10 points and 5 gold a point, 14 points come to 100 + 5 * 4 = 120.
    return row ? row->summaryGoldCost + row->goldPerEnchantPoint * (points - row->enchantValue) : 0;
}

// Without a `Locale` as translator the cast gives null and the sprite is used.
std::string levelArrow() {
    const auto* locale = dynamic_cast<const Locale*>(Translate::translator());
    return locale && locale->isAsian() ? "►" : "^{sprite:alchemy_arrow_right}^";
}

// Has no behaviour; it exists so that replacing or dropping it ends the subscriptions tied to it.
class Subscriber : public Object {};

// Cuts off the fraction. `statString` subtracts two cut values, so the gain shown always adds up:
// from 12.6 to 13.4 it reads 12 and +1.
int statAt(const RuneTypeDescription& type, int level) {
    return static_cast<int>(type.getValueByLevel(level));
}

} // namespace

// The tier table needs a row for the slot, since `tier` and `color` follow the pointer without a
// check.
PlayerHeroRuneValueObject::PlayerHeroRuneValueObject(PlayerHeroEntry& hero, int slot,
                                                     const RuneTypeDescription* type)
    : _hero(&hero), _tier(storage().getTier(slot)), _type(type) {}

int PlayerHeroRuneValueObject::tier() const {
    return _tier->id;
}

const HeroColor* PlayerHeroRuneValueObject::color() const {
    return _tier->color;
}

int PlayerHeroRuneValueObject::level() const {
    return _hero->runes().getRuneLevel(tier());
}

int PlayerHeroRuneValueObject::maxLevel() const {
    return _hero->runes().getMaxLevel();
}

int PlayerHeroRuneValueObject::levelCap() const {
    return storage().getMaxLevelByHeroLevel(_hero->levelNumber());
}

// A colour missing on either side counts as locked. With ids, a hero of colour 2 has a slot of
// colour 2 open and one of colour 3 locked.
bool PlayerHeroRuneValueObject::locked() const {
    const HeroColorData* own = _hero->color();
    return !own || !color() || own->color->id < color()->id;
}

int PlayerHeroRuneValueObject::currentValue() const {
    return _hero->runes().getRuneEnchantment(tier());
}

int PlayerHeroRuneValueObject::nextLevelValue() const {
    return _hero->runes().getRuneNextLevelEnchantment(tier());
}

int PlayerHeroRuneValueObject::levelValue() const {
    return _hero->runes().getRuneLevelEnchantment(tier());
}

int PlayerHeroRuneValueObject::nextHeroLevel() const {
    const RuneLevelDescription* next = storage().getLevel(level() + 1);
    return next ? next->heroLevel : 0;
}

void PlayerHeroRuneMediator::setHero(PlayerHeroEntry* hero) {
    // A new subscriber comes first, so that the hero shown before can no longer trigger updates.
    _subscriber = make<Subscriber>();
    _hero = hero;
    _runes.assign(PlayerHeroRunes::MAX_SLOTS_COUNT, nullptr);
    if (hero) {
        const auto& types = hero->hero()->getRunes();
        // Slots for which the hero has no rune type stay null, so users of `runes` must expect
        // null entries.
        for (size_t slot = 0; slot < types.size() && slot < _runes.size(); ++slot)
            _runes[slot] = make<PlayerHeroRuneValueObject>(*hero, static_cast<int>(slot), types[slot]);
        // A new hero level moves the level cap. The slot objects read live, so the signal is
        // enough and nothing is rebuilt.
        hero->signal_levelUp.add(_subscriber, [this] { signal_updated.dispatch(); });
        hero->runes().signal_runeUpdated.add(_subscriber, [this] { signal_updated.dispatch(); });
    }
    signal_updated.dispatch();
}

bool PlayerHeroRuneMediator::runesAvailable() const {
    return _player.clan->clan();
}

bool PlayerHeroRuneMediator::runesEnabled() const {
    return GameNavigator::isMechanicEnabled(MechanicStorage::ENCHANT);
}

bool PlayerHeroRuneMediator::runesAvailableByTeamLevel() const {
    return _player.teamLevel() >= availableFromTeamLevel();
}

// Without a description of the mechanic the answer is 0, which sets no bar for the team level.
int PlayerHeroRuneMediator::availableFromTeamLevel() const {
    const MechanicDescription* enchant = MechanicStorage::ENCHANT;
    return enchant ? enchant->teamLevel : 0;
}

void PlayerHeroRuneMediator::dispose() {
    _subscriber = nullptr;
    _hero = nullptr;
    // From here on the list is empty, unlike after `setHero(nullptr)`, which leaves one null for
    // each slot.
    _runes.clear();
    signal_updated.clear();
}

void HeroRuneEnchantProgress::setupValues(const PlayerHeroRuneValueObject& rune, int selectedEnchantment) {
    // Kept as a plain pointer that `statString` reads later, so the rune must outlive the use of
    // this object, and `statString` must not be called before this method.
    _rune = &rune;
    _level = rune.level();
    _levelCap = rune.levelCap();
    _currentValue = rune.currentValue();
    // Points beyond the cap would be lost; points already past it are not taken back.
    _newValue =
        std::max(_currentValue, std::min(_currentValue + selectedEnchantment, thresholdOf(_levelCap)));
    // At the cap the bar shows the level just completed, not an empty one that cannot be filled:
    // at level 4 with cap 4 it runs from the threshold of 3 to that of 4.
    _baseLevel = _level == _levelCap && _levelCap > 0 ? _level - 1 : _level;
    // At the last level there is no level to buy, and no price may linger from the rune shown before.
    _gemCost = _level < storage().maxLevel()
                   ? (thresholdOf(_level + 1) - _currentValue) * DataStorage::rule().runeEnchantStarmoney
                   : 0;
    // Taken from the limited points, so a selection that is too large cannot promise a level above
    // the cap.
    _levelToEnchant = storage().getLevelByEnchantment(_newValue);
    // This also turns true when the selection alone reaches the cap, so `canIncrease` then refuses
    // further points, while `canIncreaseLevel` still looks at the present level.
    _capReached = _levelToEnchant == _levelCap || rune.locked();
    // The difference of two running totals prices each point at the rate of its own level, even
    // when the selection crosses several levels.
    _goldCost = _newValue > _currentValue ? goldUpTo(_newValue) - goldUpTo(_currentValue) : 0;
}

int HeroRuneEnchantProgress::maxLevel() const {
    return storage().maxLevel();
}

int HeroRuneEnchantProgress::levelValue() const {
    return thresholdOf(_baseLevel);
}

int HeroRuneEnchantProgress::nextLevelValue() const {
    return thresholdOf(std::min(_baseLevel + 1, storage().maxLevel()));
}

double HeroRuneEnchantProgress::currentLevelProgressValue() const {
    const int span = nextLevelValue() - levelValue();
    // With thresholds 10 and 30, 15 points give 5 / 20 = 0.25. If the base level is the last there
    // is no span to divide by, and the bar counts as full.
    return span > 0 ? double(_currentValue - levelValue()) / span : 1;
}

double HeroRuneEnchantProgress::nextLevelProgressValue() const {
    if (_newValue <= _currentValue)
        return currentLevelProgressValue();
    const RuneLevelDescription* from = storage().getLevel(_level);
    const RuneLevelDescription* next = from ? from->nextLevel : nullptr;
    int crossed = 0;
    // The comparison is strict, so landing exactly on a threshold fills that level instead of
    // starting the next. With thresholds 0, 10 and 30 and a cap of 2, going from 5 to 30 points
    // crosses one level and then adds 20 / 20, which gives 2.
    while (next && _newValue > next->enchantValue && next->level < _levelCap) {
        ++crossed;
        from = next;
        next = next->nextLevel;
    }
    // No row follows to measure against, so the level counts as full.
    if (!next)
        return crossed + 1;
    return crossed + double(_newValue - from->enchantValue) / (next->enchantValue - from->enchantValue);
}

std::string HeroRuneEnchantProgress::statString() const {
    const RuneTypeDescription& type = *_rune->type();
    std::string text = translate("LIB_BATTLESTATDATA_" + toUpper(type.stat));
    // At level 0 no present value is shown, and the gain is counted from 0.
    const int current = _level > 0 ? statAt(type, _level) : 0;
    if (_level > 0)
        text += ": " + ColorUtils::colored(NumberUtils::numberToString(current), VALUE_COLOR);
    if (_levelToEnchant > _level)
        text += ColorUtils::colored(
            " +" + NumberUtils::numberToString(statAt(type, _levelToEnchant) - current), GAIN_COLOR);
    return text;
}

// Counts within the base level: with thresholds 10 and 30, 15 points and 5 selected, it reads 5/20
// +5.
std::string HeroRuneEnchantProgress::enchantPointsString() const {
    std::string text =
        ColorUtils::colored(translate("UI_DIALOG_RUNES_EXP") + " ", LABEL_COLOR) +
        ColorUtils::colored(concat(_currentValue - levelValue(), "/", nextLevelValue() - levelValue()),
                            VALUE_COLOR);
    if (selectedValue() > 0)
        text += " " + ColorUtils::colored(concat("+", selectedValue()), GAIN_COLOR);
    return text;
}

std::string HeroRuneEnchantProgress::levelString() const {
    std::string text = ColorUtils::colored(translate("UI_DIALOG_RUNES_LEVEL") + " ", LABEL_COLOR) +
                       ColorUtils::colored(toText(_level), VALUE_COLOR);
    if (_levelToEnchant > _level)
        text += concat(" ", levelArrow(), " ", ColorUtils::colored(toText(_levelToEnchant), GAIN_COLOR));
    // Marks the hero's present cap, not the table's last level, and appears as soon as the
    // selection would reach it.
    if (_levelToEnchant == _levelCap)
        text += " " + translate("UI_DIALOG_RUNES_LEVEL_MAX");
    return text;
}

} // namespace velmora
