#pragma once

#include "base/object.h"
#include "base/signal.h"

#include <string_view>

namespace velmora {

class GuiClipNestedContainer;
class HeroDescription;
class HeroPopupMediator;
class PlayerHeroEntry;
class PopupBase;
class SkillDescription;
class SkinDescription;

/// Which hero the hero window shows, and whose red dots the player has put out by looking.
class HeroesWindowNotifyIconModel : public Object {
public:
    static constexpr const char* HERO_NOTIFY_FLAG_ = "HERO_NOTIFY_FLAG_";

    Signal<> heroChangeSignal;
    /// The window has closed, and its last hero's flag is settled.
    Signal<> popupClosedSignal;

    /// Null while no hero window is open.
    PlayerHeroEntry* getCurrentHero() const { return _currentHero; }
    /// False after a visit that left the hero's power as it was. It is kept on the device.
    bool mayShow(const PlayerHeroEntry& hero) const;

    /// The hero that is left is silenced, unless the visit has changed its power.
    void setCurrentHero(PlayerHeroEntry* hero);

private:
    Ref<PlayerHeroEntry> _currentHero;
    int _powerAtArrival = 0;
};

/// Whether something about a hero can be improved with what the player owns. No hero gives false.
class HeroesWindowNotifyIconUtil {
public:
    explicit HeroesWindowNotifyIconUtil(const HeroesWindowNotifyIconModel& model) : _model(model) {}

    /// These two pass over silenced heroes.
    bool hasHeroesNotifyIcon() const;
    bool hasHeroNotifyIcon(const PlayerHeroEntry* hero) const;

    static bool hasSummonableNotifyIcon(const HeroDescription* hero);
    static bool hasPromotableNotifyIcon(const PlayerHeroEntry* hero);
    static bool hasEvolvableNotifyIcon(const PlayerHeroEntry* hero);
    static bool hasSlotsNotifyIcon(const PlayerHeroEntry* hero);
    static bool hasSkillTabNotifyIcon(const PlayerHeroEntry* hero);
    static bool canUpgradeSkill(const SkillDescription& skill, const PlayerHeroEntry* hero);
    static bool hasSkinTabNotifyIcon(const PlayerHeroEntry* hero);
    static bool hasSkinNotifyIcon(const SkinDescription* skin, const PlayerHeroEntry* hero);
    static bool hasRuneTabNotifyIcon(const PlayerHeroEntry* hero);
    static bool hasArtifactUpgradeAvaliable(const PlayerHeroEntry* hero);

private:
    const HeroesWindowNotifyIconModel& _model;
};

/// Holds the model and the rules of the heroes' red dots, and follows the hero window for the model.
class HeroesWindowNotifyIconViewManager : public Object {
public:
    const Ref<HeroesWindowNotifyIconModel> model = make<HeroesWindowNotifyIconModel>();
    const HeroesWindowNotifyIconUtil util{*model};

    void init();

private:
    void onPopupOpen(PopupBase& popup);
    void onHeroWindowClosed();

    WeakRef<HeroPopupMediator> _followed;
};

HeroesWindowNotifyIconViewManager& heroMarkers();

/// Gives a tab of the hero window its red dot, if that tab has one.
void attachHeroTabMarker(std::string_view tabId, GuiClipNestedContainer* tab);

} // namespace velmora
