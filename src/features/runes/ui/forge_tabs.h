#pragma once

#include "display/sprite.h"
#include "features/heroes/model/hero_list_value_object.h"
#include "game/ui/widgets/tabs.h"

namespace velmora {

class ClipButton;
class HeroPopupMiniHeroList;
class LayoutGroup;
class ResourcePanelValueObjectGroup;
class RsxGameAsset;

/// The two pages of the forge: symbols (runes) and elements (the titans' gift). One object a type.
class HeroEnchantTabType : public ITabData {
public:
    static constexpr std::string_view SYMBOLS_TYPE = "tab_symbols";
    static constexpr std::string_view ELEMENTS_TYPE = "tab_elements";

    /// Made on the first request for the type.
    static HeroEnchantTabType* getItem(std::string_view type);
    static HeroEnchantTabType* SYMBOLS() { return getItem(SYMBOLS_TYPE); }
    static HeroEnchantTabType* ELEMENTS() { return getItem(ELEMENTS_TYPE); }

    explicit HeroEnchantTabType(std::string type);

    std::string label() const override { return _label; }
    std::any data() const override { return this; }
    const std::string& type() const { return _type; }
    bool isSame(const HeroEnchantTabType* other) const { return other == this; }
    std::string toString() const { return "HeroEnchantTabType{" + _type + "}"; }

private:
    std::string _type;
    std::string _label;
};

/// A page of the forge, for one hero at a time.
class IHeroList : public Sprite, public ITabContent {
public:
    /// The player has picked another hero on this page.
    Signal<const HeroDescription*> heroChange;

    DisplayObject* graphics() override { return this; }
    /// Builds the page from the forge's asset: with the strip of portraits, or else with two arrows.
    virtual void initialize(RsxGameAsset& asset, bool showHeroList) = 0;
    /// Shows another hero without telling `heroChange`.
    virtual void setHero(const HeroDescription* hero) = 0;
    /// The strip of portraits, or else the two arrows, for a screen that has grown or lost the room for it.
    virtual void showHeroList(bool shown) = 0;
    virtual Ref<ResourcePanelValueObjectGroup> resourcePanelList() = 0;
    virtual std::string header() const = 0;
    /// The file that the forge must load for it, if any.
    virtual std::string getRequiredAsset() const { return {}; }
};

/// The playable heroes that the player owns, the strongest first. Dispose them with their holder.
std::vector<Ref<PlayerHeroListValueObject>> ownedHeroList(Player& player);
/// The hero's entry of such a list; null when the list lacks it.
PlayerHeroListValueObject* listedHero(const std::vector<Ref<PlayerHeroListValueObject>>& heroes,
                                      const HeroDescription* hero);

/// How a forge page steps between the player's heroes: a strip of portraits, or two arrows.
class ForgeHeroSwitch : public Object {
public:
    using Heroes = std::vector<Ref<PlayerHeroListValueObject>>;

    /// The player picked a hero.
    Signal<PlayerHeroListValueObject&> signal_pick;

    ForgeHeroSwitch(LayoutGroup& strip, ClipButton& stripLeft, ClipButton& stripRight, ClipButton& left,
                    ClipButton& right, bool showHeroList, const Heroes& heroes);
    void dispose() override;

    /// Shows the hero as the selected one; nothing is told.
    void select(const PlayerHeroListValueObject* hero);
    /// The strip, or else the arrows.
    void showStrip(bool shown);

private:
    void step(int direction);
    void updateArrows();
    void onStripChange();

    Heroes _heroes;
    Ref<LayoutGroup> _stripRow;
    Ref<HeroPopupMiniHeroList> _strip;
    Ref<ClipButton> _left;
    Ref<ClipButton> _right;
    bool _showHeroList;
    int _index = 0;
    bool _selecting = false;
};

/// What both pages of the forge do alike: the page's mediator holds the hero, and the switch between heroes
/// follows it. The page names a mediator with `setHero`, `resourcePanelList`, the list of heroes and the
/// pick, and a clip with the strip of portraits and its arrows.
template <class Mediator>
class ForgeHeroPage : public IHeroList {
public:
    Mediator& mediator() const { return *_mediator; }

    void setHero(const HeroDescription* hero) override {
        _settingHero = true;
        _mediator->setHero(hero);
        _settingHero = false;
        if (_heroSwitch)
            _heroSwitch->select(_mediator->miniHeroListSelectedItem());
    }
    void showHeroList(bool shown) override {
        if (_heroSwitch)
            _heroSwitch->showStrip(shown);
    }
    Ref<ResourcePanelValueObjectGroup> resourcePanelList() override { return _mediator->resourcePanelList(); }

protected:
    explicit ForgeHeroPage(Ref<Mediator> mediator) : _mediator(std::move(mediator)) {}

    /// The switch of the page's clip, on the mediator's heroes, showing its hero.
    template <class Clip>
    void addHeroSwitch(Clip& clip, bool showHeroList) {
        _heroSwitch =
            make<ForgeHeroSwitch>(*clip.minilist_layout_container->layoutGroup(), *clip.miniList_leftArrow,
                                  *clip.miniList_rightArrow, *clip.leftArrow, *clip.rightArrow, showHeroList,
                                  _mediator->miniHeroListDataProvider());
        _heroSwitch->signal_pick.add(_mediator.get(), &Mediator::action_miniListSelectionUpdate);
        _heroSwitch->select(_mediator->miniHeroListSelectedItem());
    }
    /// Tells `heroChange` of a hero that the player picked, not of one that `setHero` showed.
    void heroPicked(const HeroDescription* hero) {
        if (hero && !_settingHero)
            heroChange.dispatch(hero);
    }
    void disposeHeroSwitch() {
        if (_heroSwitch)
            _heroSwitch->dispose();
    }

    const Ref<Mediator> _mediator;

private:
    Ref<ForgeHeroSwitch> _heroSwitch;
    bool _settingHero = false;
};

} // namespace velmora
