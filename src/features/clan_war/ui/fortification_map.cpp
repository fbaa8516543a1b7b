/*
 * Draws fortifications as buildings with slot marks, in two ways that share the same clips.
 * `setData` paints a building once from the slots it is given, while `showFortifications` binds
 * buildings to live slots, which call `updateLook` when their state changes. A bound building
 * keeps plain pointers to its slots and to the war map, so these must stay alive until `release`
 * has removed its listeners; `init` and `dispose` both call it.
 */
#include "features/clan_war/ui/fortification_map.h"

#include "base/strings.h"
#include "features/clan/model/clan_icon.h"
#include "features/clan/model/clan_records.h"
#include "features/clan/model/player_clan.h"
#include "features/clan_war/model/local_war_description.h"
#include "features/clan_war/model/player_clan_war_data.h"
#include "features/clan_war/model/war/clan_war_manager.h"
#include "game/assets/asset_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/typed_assets.h"
#include "game/core/game_core.h"
#include "game/player/game_model.h"
#include "game/player/player.h"

#include <algorithm>

namespace velmora {

// The map.

ClanWarSlotMarkClip::ClanWarSlotMarkClip() = default;
ClanWarSlotMarkClip::~ClanWarSlotMarkClip() = default;

void ClanWarSlotMarkClip::setSlot(bool hero, const ClanWarSlotBase* slot) {
    // A null slot counts as empty. States are compared by address, so only the shared constants
    // match; a copy of one would show neither mark.
    const ClanWarSlotState* state = slot ? &slot->slotState() : &ClanWarSlotState::EMPTY;
    setMark(hero, state == &ClanWarSlotState::READY, state == &ClanWarSlotState::DEFEATED);
}

void ClanWarSlotMarkClip::setMark(bool hero, bool standing, bool fallen) {
    icon_hero->graphics()->setVisible(hero);
    icon_titan->graphics()->setVisible(!hero);
    filled->graphics()->setVisible(standing);
    defeated->graphics()->setVisible(fallen);
}

ClanWarBuildingComponent::ClanWarBuildingComponent() = default;
ClanWarBuildingComponent::~ClanWarBuildingComponent() = default;

void ClanWarBuildingComponent::setData(const ClanWarFortificationDescription& fortification,
                                       const ClanIconValueObject& colours,
                                       const std::vector<const ClanWarSlotBase*>& slots) {
    tf_name->setText(fortification.name());
    flag->setFlag(colours, 34);
    // Starts true only if there are slots, so a fortification without any is not drawn as a ruin.
    bool fallen = !fortification.teamSlots.empty();
    for (size_t index = 0; index < slot.size(); ++index) {
        const bool used = index < fortification.teamSlots.size();
        slot[index]->graphics()->setVisible(used);
        // The clip may have more marks than the fortification has slots: with 3 marks and 2 slots,
        // the mark at index 2 is hidden and skipped, since `teamSlots[2]` does not exist.
        if (!used)
            continue;
        const ClanWarSlotDescription* desc = fortification.teamSlots[index];
        const ClanWarSlotBase* found = nullptr;
        // Matched by id, so the order of `slots` does not matter and null entries are allowed. If
        // two share an id, the last one counts.
        for (const ClanWarSlotBase* candidate : slots)
            if (candidate && candidate->id() == desc->id)
                found = candidate;
        slot[index]->setSlot(desc->isHeroSlot, found);
        // One slot that is missing or not defeated is enough to keep the building from being a
        // ruin.
        fallen = fallen && found && &found->slotState() == &ClanWarSlotState::DEFEATED;
    }
    ruin->graphics()->setVisible(fallen);
    lock->graphics()->setVisible(false);
    over->graphics()->setVisible(false);
    tf_points->setText(toText(fortification.pointReward));
}

ClanWarMapClip::ClanWarMapClip() = default;
ClanWarMapClip::~ClanWarMapClip() = default;

void ClanWarMapClip::setClanIcon(const ClanIconValueObject& icon) {
    for (const Ref<ClanWarBuildingComponent>& one : building)
        if (one)
            one->flag->setFlag(icon, 34);
    // With flag colours 3 and 5 and symbol colour 7, the three lists get 3, 5 and 3. With 3 and 3
    // they get 3, 7 and 3, so the map still shows two colours.
    const bool oneColour = icon.flagColor1 == icon.flagColor2;
    const auto tint = [](const OptionalChildren<GuiClipImage>& images, int colourId) {
        const Color colour = AssetStorage::rsx().clan_icons()->getColor(colourId);
        for (const Ref<GuiClipImage>& image : images)
            if (image)
                image->image()->setColor(colour);
    };
    tint(color1, icon.flagColor1);
    tint(color2, oneColour ? icon.iconColor : icon.flagColor2);
    tint(color3, oneColour ? icon.flagColor2 : icon.flagColor1);
}

void ClanWarMapClip::showFortifications(const clan_war::ClanWarType& type, const SlotsOf& slotsOf,
                                        clan_war::ClanWarMap* warMap) {
    for (const clan_war::ClanWarFortificationDescription* fortification :
         core().clanWar->getModel(type).lib->getFortifications()) {
        // Alias 1 gives position 0. Alias 0 would wrap round to the largest `size_t`, which the
        // check below skips just as it skips alias 7 on a map of six.
        const size_t position = static_cast<size_t>(fortification->id->alias()) - 1;
        if (position >= building.size())
            continue;
        ClanWarBuildingComponent& one = *building[position];
        // The order matters: `init` drops the earlier slots, and `setDesc` has to come before
        // `addSlot`, whose `updateLook` needs the description to judge the tier.
        one.init(type, warMap);
        one.setDesc(fortification->id, type);
        for (clan_war::ClanWarSlot* slot : slotsOf(*fortification))
            one.addSlot(*slot);
    }
}

// The buildings of the war between servers.

void ClanWarBuildingComponent::init(const clan_war::ClanWarType& type, clan_war::ClanWarMap* warMap) {
    // A building used again must first let go of its old slots and war map, or their signals would
    // still repaint it.
    release();
    _warMap = warMap;
    if (_warMap)
        _warMap->tierUnlock.add(this, &ClanWarBuildingComponent::updateLook);
    // `updateLook` returns early on the clan's own map, so the plain look is set here; otherwise a
    // lock, a ruin or a faded building would remain from the last use.
    for (const Ref<ClanWarSlotMarkClip>& mark : slot)
        mark->graphics()->setVisible(false);
    lock->graphics()->setVisible(false);
    ruin->graphics()->setVisible(false);
    over->graphics()->setVisible(false);
    graphics()->setAlpha(1.0);
}

void ClanWarBuildingComponent::setDesc(const clan_war::ClanWarFortificationId* fortificationId,
                                       const clan_war::ClanWarType& type) {
    _desc = core().clanWar->getModel(type).lib->getFortificationById(fortificationId);
    // A fortification that the library does not know leaves both texts empty.
    tf_name->setText(_desc ? _desc->name() : std::string());
    tf_points->setText(_desc ? toText(_desc->pointReward) : std::string());
}

void ClanWarBuildingComponent::addSlot(clan_war::ClanWarSlot& added) {
    _slots.push_back(&added);
    // Every slot added repaints the building, so no closing call is needed after the last one.
    added.stateUpdate.add(this, &ClanWarBuildingComponent::updateLook);
    updateLook();
}

void ClanWarBuildingComponent::updateLook() {
    using clan_war::ClanWarSlotState;
    slot.showFirst(_slots.size(), [&](ClanWarSlotMarkClip& mark, size_t index) {
        // A plan's slot stands once a defender is placed in it, a war's while it is held.
        const clan_war::ClanWarSlot& one = *_slots[index];
        const ClanWarSlotState& state = one.state();
        mark.setMark(one.desc.unitType == UnitType::HERO,
                     state == ClanWarSlotState::READY || state == ClanWarSlotState::IN_BATTLE ||
                         (state == ClanWarSlotState::EMPTY && one.defenderId()),
                     state == ClanWarSlotState::DEFEATED);
    });
    // On the clan's own maps the building keeps its look, whatever its slots' state.
    const ClanPrivateInfoValueObject* own = GameModel::player().clan->clan();
    // For a player without a clan, the map of any clan counts as an enemy's. Without a war map, or
    // with one that has no clan, the building is never an enemy's.
    const bool enemy = _warMap && _warMap->clan() && (!own || _warMap->clan()->id() != own->id());
    if (!enemy || _slots.empty() || !_desc)
        return;
    const bool open = _warMap->getIsTierAvailable(_desc->tier);
    // `all_of` is true for an empty list, but that case has already returned above.
    const bool fallen = std::ranges::all_of(
        _slots, [](const clan_war::ClanWarSlot* one) { return one->state() == ClanWarSlotState::DEFEATED; });
    // A lock wins over a ruin: a locked tier shows the lock at 0.5, an open and fallen building
    // the ruin at 0.6, an open one that still holds the highlight at 1.0.
    lock->graphics()->setVisible(!open);
    ruin->graphics()->setVisible(open && fallen);
    over->graphics()->setVisible(open && !fallen);
    graphics()->setAlpha(!open ? 0.5 : fallen ? 0.6 : 1.0);
}

void ClanWarBuildingComponent::release() {
    // A second call finds a null map and an empty list and does nothing, so `dispose` may follow
    // at any time.
    if (_warMap)
        _warMap->tierUnlock.removeAll(this);
    for (clan_war::ClanWarSlot* one : _slots)
        one->stateUpdate.removeAll(this);
    _warMap = nullptr;
    _slots.clear();
}

void ClanWarBuildingComponent::dispose() {
    release();
    GuiClipNestedContainer::dispose();
}

} // namespace velmora
