#include "features/clan_war/ui/war_window_clips.h"

#include "display/tween.h"
#include "features/heroes/model/unit_source_data.h"
#include "features/heroes/model/unit_value_object.h"
#include "game/ui/popups/popup_background.h"
#include "game/ui/popups/popup_base.h"

namespace velmora {

using Translate::translate;

UnitValueObjects unitPortraits(const std::vector<UnitSourceData>& units) {
    UnitValueObjects portraits;
    for (const UnitSourceData& unit : units)
        if (auto entry = UnitEntryValueObject::createFromRawData(Json::object(
                {{"id", unit.id}, {"level", unit.level}, {"star", unit.star}, {"color", unit.color}})))
            portraits.push_back(entry);
    return portraits;
}

namespace {

/// Takes the screen's base size, and stretches the backdrop over the whole application area.
template <class Clip>
void fillScreenWith(Clip& clip, PopupBase& screen) {
    const FullScreenPopupParams params;
    screen.setSize(params.baseWidth, params.baseHeight);
    screen.addChild(clip.graphics());
    fillScreen(*clip.bg->graphics());
}

} // namespace

ClanWarScreenClip::ClanWarScreenClip() = default;
ClanWarScreenClip::~ClanWarScreenClip() = default;

void ClanWarScreenClip::connect(PopupBase& screen, const std::function<void(int page)>& turn,
                                const std::function<void(bool ours)>& members,
                                const std::function<void(bool ours, int position)>& building) {
    fillScreenWith(*this, screen);
    top->setTitle(translate("UI_CLAN_WAR_MAP_TITLE"));
    top->button_close->signal_click.add(&screen, &PopupBase::close);
    for (const bool ours : {true, false}) {
        ClanWarScreenSideClip& side = page(ours);
        side.button_switch->initialize(
            translate(ours ? "UI_CLAN_WAR_MAP_TO_ENEMY" : "UI_CLAN_WAR_MAP_TO_OURS"),
            {&screen, [turn, ours] { turn(ours ? 1 : 0); }});
        side.banner->button_list->signal_click.add(&screen, [members, ours] { members(ours); });
        for (size_t index = 0; index < side.map->building.size(); ++index)
            side.map->building[index]->button->signal_click.add(
                &screen, [building, ours, index] { building(ours, static_cast<int>(index)); });
    }
}

void ClanWarScreenClip::turnTo(int state, double seconds) {
    const FullScreenPopupParams screen;
    const std::pair<DisplayObject*, double> pages[] = {
        {page_us->graphics(), state == 0 ? 0.0 : -screen.baseWidth},
        {page_them->graphics(), state == 1 ? 0.0 : screen.baseWidth}};
    for (const auto& [side, x] : pages) {
        animationClock().removeTweens(side);
        const bool inPlace = x == 0;
        if (seconds <= 0) {
            side->setX(x);
            side->setVisible(inPlace);
            continue;
        }
        side->setVisible(true);
        tween(side, seconds, Ease::OutCubic)->xTo(x)->onComplete(side, [side, inPlace] {
            side->setVisible(inPlace);
        });
    }
}

void ClanWarScreenClip::stopTurning() {
    animationClock().removeTweens(page_us->graphics());
    animationClock().removeTweens(page_them->graphics());
}

ClanWarPlanScreenClip::ClanWarPlanScreenClip() = default;
ClanWarPlanScreenClip::~ClanWarPlanScreenClip() = default;

void ClanWarPlanScreenClip::connect(PopupBase& screen, const Delegate<>& champions,
                                    const std::function<void(int position)>& building) {
    fillScreenWith(*this, screen);
    top->setTitle(translate("UI_CLAN_WAR_VIEW_LABEL_PLAN"));
    top->button_close->signal_click.add(&screen, &PopupBase::close);
    button_champions->initialize(translate("UI_CLAN_WAR_PLAN_CHAMPIONS"), champions);
    for (size_t index = 0; index < map->building.size(); ++index)
        map->building[index]->button->signal_click.add(
            &screen, [building, index] { building(static_cast<int>(index)); });
}

ClanWarPlanSlotRowClip::ClanWarPlanSlotRowClip() = default;
ClanWarPlanSlotRowClip::~ClanWarPlanSlotRowClip() = default;

void ClanWarPlanSlotRowClip::setActions(const Delegate<>& place, const Delegate<>& choose,
                                        const Delegate<>& remove) {
    button_place->initialize(translate("UI_CLAN_WAR_PLAN_PLACE_MY_TEAM"), place);
    button_choose->initialize(translate("UI_CLAN_WAR_PLAN_CHOOSE_DEFENDER"), choose);
    button_remove->initialize(translate("UI_CLAN_WAR_PLAN_REMOVE"), remove);
}

void ClanWarPlanSlotRowClip::setDefender(const std::string& slot, const std::optional<std::string>& defender,
                                         int power) {
    tf_slot->setText(slot);
    tf_defender->setText(defender ? *defender : translate("UI_CLAN_WAR_PLAN_SLOT_EMPTY"));
    tf_power->setText(defender ? Translate::translateArgs("UI_CLAN_WAR_TEAM_POWER", power) : "");
    team->graphics()->setVisible(bool(defender));
}

void ClanWarPlanSlotRowClip::setButtons(bool place, bool choose, bool remove) {
    button_place->graphics()->setVisible(place);
    button_choose->graphics()->setVisible(choose);
    button_remove->graphics()->setVisible(remove);
}

ClanWarDefenderRowClip::ClanWarDefenderRowClip() = default;
ClanWarDefenderRowClip::~ClanWarDefenderRowClip() = default;

void ClanWarDefenderRowClip::setSelect(const Delegate<>& select) {
    button_select->initialize(translate("UI_CLAN_WAR_PLAN_SELECT"), select);
}

void ClanWarDefenderRowClip::setDefender(const std::string& name, int power, const std::string& place) {
    tf_name->setText(name);
    tf_power->setText(Translate::translateArgs("UI_CLAN_WAR_TEAM_POWER", power));
    tf_place->setText(place.empty() ? translate("UI_CLAN_WAR_POSITION_NONE") : place);
}

} // namespace velmora
