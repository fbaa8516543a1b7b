/*
 * Shows a strip of hero portraits that scrolls by pages, with red dots on request for heroes that
 * can be improved. Each item ties its portrait and its dot to the signals of the hero it holds,
 * and unties them when that hero is released. The dots also follow the shared hero markers, whose
 * model and rules decide whether one shows. The list places itself and its two buttons into the
 * parent row whenever it is given heroes.
 */
#include "features/heroes/ui/mini_hero_list.h"

#include "controls/layout.h"
#include "features/heroes/model/hero_list_value_object.h"
#include "features/heroes/model/player_hero_entry.h"
#include "features/heroes/ui/hero_markers.h"
#include "game/assets/popup_theme.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/tiles/hero_portrait.h"

namespace velmora {

namespace {

// Width of one item. Page width and list width are both multiples of it, so a change here moves
// them together.
constexpr double PITCH = 101;
constexpr double MARGIN = 2;
constexpr double ROW_HEIGHT = 112;
constexpr double SCROLL_SECONDS = 0.1;

class HeroPopupMiniHeroListItem : public ListItemRenderer<HeroPopupMiniHeroList::Hero>,
                                  public ITutorialActionProvider {
public:
    explicit HeroPopupMiniHeroListItem(bool heroNotify) : _heroNotify(heroNotify) {}

    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        TutorialActionsHolder actions = TutorialActionsHolder::create(this);
        // An item without data has no hero to point the tutorial at, so it offers no button.
        if (hasData())
            actions.addButtonWithKey(TutorialNavigator::HERO, _clip, data()->hero());
        return actions;
    }

private:
    void initialize() override {
        _clip = create_hero_popup_mini_item();
        _clip->graphics()->setName("mini_hero");
        _clip->signal_click.add(this, &ItemRenderer::select);
        addChild(_clip->graphics());
        setSize(PITCH, ROW_HEIGHT);
        // Leaving a hero can silence it, which changes its dot without any signal from the hero
        // itself.
        heroMarkers().model->heroChangeSignal.add(this, &HeroPopupMiniHeroListItem::updateNotify);
    }

    void commitData() override {
        PlayerHeroListValueObject& hero = *data();
        hero.signal_updateLevel.add(_clip->portrait, &HeroPortrait::update_level);
        hero.signal_heroEvolve.add(_clip->portrait, &HeroPortrait::updateStars);
        hero.signal_heroPromote.add(_clip->portrait, &HeroPortrait::updateColor);
        for (Signal<>* signal : notifySignals(hero))
            signal->add(this, &HeroPopupMiniHeroListItem::updateNotify);
        _clip->portrait->setData(data());
        updateNotify();
        // This comes after the data is set, since registerTutorial gives a button only for an item
        // that has a hero.
        Tutorial::addActionsFrom(this);
    }

    // Mirrors commitData: a listener left behind would go on updating this item for a hero it no
    // longer shows. A signal added there has to be removed here too.
    void releaseData() override {
        PlayerHeroListValueObject& hero = *data();
        for (Signal<>* signal : {&hero.signal_updateLevel, &hero.signal_heroEvolve, &hero.signal_heroPromote})
            signal->removeAll(_clip->portrait.get());
        for (Signal<>* signal : notifySignals(hero))
            signal->removeAll(this);
    }

    /// The mark also counts skins and artifacts, which the watcher announces apart from the other actions.
    static std::vector<Signal<>*> notifySignals(PlayerHeroListValueObject& hero) {
        return {&hero.signal_updateActionAvailable, &hero.signal_updateSkinsAvailable,
                &hero.signal_updateArtifactUpgradeAvaliable};
    }

    void commitSelection() override {
        _clip->portrait->setWeakDisabled(!isSelected());
        _clip->glow_select->graphics()->setVisible(isSelected());
    }

    // The model's signal can arrive while the item holds no hero, so hasData is tested before data
    // is read. Without the red dot option the rules are not asked at all.
    void updateNotify() {
        _clip->hero_notify->graphics()->setVisible(
            _heroNotify && hasData() && heroMarkers().util.hasHeroNotifyIcon(data()->playerEntry()));
    }

    Ref<HeroPopupMiniHeroListItemClip> _clip;
    bool _heroNotify;
};

/// The same portrait with no mark of what the hero could improve, for the windows that show other things.
class HeroPopupMiniHeroListItemRune : public HeroPopupMiniHeroListItem {
public:
    HeroPopupMiniHeroListItemRune() : HeroPopupMiniHeroListItem(false) {}
};

} // namespace

HeroPopupMiniHeroList::HeroPopupMiniHeroList(LayoutGroup* parentLayout, ClipButton* left, ClipButton* right,
                                             bool useHeroNotify, int itemCount)
    : List(Layout::horizontal().padded({.right = MARGIN, .left = MARGIN})),
      _parentLayout(parentLayout),
      _left(left),
      _right(right),
      _useHeroNotify(useHeroNotify),
      _itemCount(itemCount) {}

void HeroPopupMiniHeroList::construct() {
    List::construct();
    if (_useHeroNotify)
        setItemRenderer<HeroPopupMiniHeroListItem>(true);
    else
        setItemRenderer<HeroPopupMiniHeroListItemRune>();
    setScrollPolicy(ScrollPolicy::On, ScrollPolicy::Off);
    setDraggable(false);
    setSnapToPages(true);
    // With 9 items a page is 9 * 101 = 909 wide, so pages begin at the edge of an item.
    setPageWidth(PITCH * _itemCount);
    _left->signal_click.add(this, &HeroPopupMiniHeroList::scrollLeft);
    _right->signal_click.add(this, &HeroPopupMiniHeroList::scrollRight);
}

void HeroPopupMiniHeroList::setHeroes(std::vector<Hero> heroes) {
    // Counted before the move below, after which the vector's contents can't be relied on.
    const int count = static_cast<int>(heroes.size());
    setItems(std::move(heroes));
    // Wide enough for the items in view and both margins: 4 heroes give 4 * 101 + 4 = 408, while
    // 12 heroes with room for 9 give 909 + 4 = 913.
    setSize(PITCH * std::min(count, _itemCount) + 2 * MARGIN, ROW_HEIGHT);

    _parentLayout->setLayout(Layout::horizontal().centered());
    // The order of adding is the order in the row: left button, strip, right button.
    _parentLayout->addChild(_left->graphics());
    _parentLayout->addChild(this);
    _parentLayout->addChild(_right->graphics());
    _left->graphics()->setVisible(count > _itemCount);
    _right->graphics()->setVisible(count > _itemCount);
}

PlayerHeroListValueObject* HeroPopupMiniHeroList::selectedHero() const {
    const Hero* hero = selectedItem<Hero>();
    return hero ? hero->get() : nullptr;
}

void HeroPopupMiniHeroList::showSelected(int index) {
    setSelectedIndex(index);
    // A negative index has no item to bring into view.
    if (index >= 0)
        scrollToDisplayIndex(index, SCROLL_SECONDS);
}

void HeroPopupMiniHeroList::scrollByPages(int pages) {
    // Counts from where the running scroll is headed, not from where it is now, so quick clicks
    // add up: with pages of 909, two clicks from 0 aim at 1818. The clamp stops the strip at its
    // first and last positions.
    const double target = horizontal().targetPosition() + pages * horizontal().pageSize();
    scrollToPosition(MathUtil::clamp(target, 0, maxHorizontalScrollPosition()), UNSET, SCROLL_SECONDS);
}

void HeroPopupMiniHeroList::refreshExternalScrollElements() {
    // A button is disabled once the strip stands at the end it leads to.
    _left->setEnabled(!horizontal().isAtStart());
    _right->setEnabled(!horizontal().isAtEnd());
}

// The header only forward-declares HeroPortrait, so the constructor, which sets up the portrait
// child, stands here.
HeroPopupMiniHeroListItemClip::HeroPopupMiniHeroListItemClip() = default;

Ref<HeroPopupMiniHeroListItemClip> create_hero_popup_mini_item() {
    return popupTheme().create<HeroPopupMiniHeroListItemClip>("hero_dialog_mini_hero");
}

} // namespace velmora
