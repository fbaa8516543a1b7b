/*
 * Provides the forge's tab types, the list of owned heroes and the switch between those heroes.
 * The switch keeps one index for both of its forms, the strip and the arrows. A choice by the
 * player goes out through `signal_pick`, whereas `select` brings a choice in from outside and
 * stays silent.
 */
#include "features/runes/ui/forge_tabs.h"

#include "base/global.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/heroes/model/player_hero_data.h"
#include "features/heroes/ui/mini_hero_list.h"
#include "game/data/data_storage.h"
#include "game/player/player.h"

#include <algorithm>
#include <map>

namespace velmora {

namespace {

/// As many portraits as a page is wide.
constexpr int STRIP_LENGTH = 7;

struct EnchantTabTypes {
    // The transparent comparison lets `getItem` search by string view without building a string.
    std::map<std::string, Ref<HeroEnchantTabType>, std::less<>> byType;
};

} // namespace

std::vector<Ref<PlayerHeroListValueObject>> ownedHeroList(Player& player) {
    std::vector<Ref<PlayerHeroListValueObject>> heroes;
    for (const HeroDescription* hero : DataStorage::hero().getPlayableHeroes())
        if (hero->isPlayable() && player.heroes->getById(hero->id))
            heroes.push_back(make<PlayerHeroListValueObject>(hero, player));
    // Being stable, the sort leaves heroes that compare equal in the order of the hero table.
    std::ranges::stable_sort(
        heroes, [](const auto& a, const auto& b) { return PlayerHeroListValueObject::sort(a, b); });
    return heroes;
}

PlayerHeroListValueObject* listedHero(const std::vector<Ref<PlayerHeroListValueObject>>& heroes,
                                      const HeroDescription* hero) {
    // Matches by the address of the description, not by its id.
    const auto item = std::ranges::find(heroes, hero, &PlayerHeroListValueObject::hero);
    return item == heroes.end() ? nullptr : item->get();
}

// The map keeps one object for each type alive, which is what lets `isSame` compare addresses.
HeroEnchantTabType* HeroEnchantTabType::getItem(std::string_view type) {
    auto& types = global<EnchantTabTypes>().byType;
    auto found = types.find(type);
    if (found == types.end())
        found = types.emplace(std::string(type), make<HeroEnchantTabType>(std::string(type))).first;
    return found->second;
}

HeroEnchantTabType::HeroEnchantTabType(std::string type)
    : _type(std::move(type)), _label(Translate::translate("UI_DIALOG_FORGE_" + toUpper(_type))) {}

ForgeHeroSwitch::ForgeHeroSwitch(LayoutGroup& strip, ClipButton& stripLeft, ClipButton& stripRight,
                                 ClipButton& left, ClipButton& right, bool showHeroList, const Heroes& heroes)
    : _heroes(heroes),
      _stripRow(&strip),
      _strip(make<HeroPopupMiniHeroList>(&strip, &stripLeft, &stripRight, false, STRIP_LENGTH)),
      _left(&left),
      _right(&right),
      _showHeroList(showHeroList) {
    // The strip is filled before its handler is added, so filling it cannot count as a pick.
    _strip->setHeroes(heroes);
    _strip->signal_change.add(this, &ForgeHeroSwitch::onStripChange);
    strip.setVisible(showHeroList);
    left.signal_click.add(this, [this] { step(-1); });
    right.signal_click.add(this, [this] { step(1); });
}

void ForgeHeroSwitch::dispose() {
    signal_pick.clear();
}

void ForgeHeroSwitch::select(const PlayerHeroListValueObject* hero) {
    const auto found = std::ranges::find(_heroes, hero, [](const auto& item) { return item.get(); });
    // A hero that is not in the list puts the arrows at the first entry, while the strip is told
    // -1.
    _index = found == _heroes.end() ? 0 : static_cast<int>(found - _heroes.begin());
    // While the flag is up, `onStripChange` ignores a change that the strip reports because of
    // this call.
    _selecting = true;
    _strip->showSelected(found == _heroes.end() ? -1 : _index);
    _selecting = false;
    updateArrows();
}

void ForgeHeroSwitch::showStrip(bool shown) {
    _showHeroList = shown;
    _stripRow->setVisible(shown);
    updateArrows();
}

void ForgeHeroSwitch::step(int direction) {
    // With an empty list the upper bound below would be -1, under the lower bound of 0, which
    // `std::clamp` does not allow.
    if (_heroes.empty())
        return;
    // The index and arrows move before the pick goes out, so a listener that calls `select` in
    // return has the last word.
    _index = std::clamp(_index + direction, 0, static_cast<int>(_heroes.size()) - 1);
    updateArrows();
    signal_pick.dispatch(*_heroes[_index]);
}

// The arrows give way to the strip and vanish at their end of the list. In an empty list the last
// index is -1, so both stay hidden.
void ForgeHeroSwitch::updateArrows() {
    const int last = static_cast<int>(_heroes.size()) - 1;
    _left->graphics()->setVisible(!_showHeroList && _index > 0);
    _right->graphics()->setVisible(!_showHeroList && _index < last);
}

void ForgeHeroSwitch::onStripChange() {
    if (_selecting)
        return;
    if (PlayerHeroListValueObject* hero = _strip->selectedHero())
        signal_pick.dispatch(*hero);
}

} // namespace velmora
