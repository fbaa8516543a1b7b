/*
 * Shows the offers of one group as a chain of icons with the running one lit. SummerSalePopup
 * numbers the offers and turns the group's state into a current index; the controller places the
 * icons for that index on a curve through the layout's markers and glides them when it changes.
 * The start of a glide calls back into the popup, which gives the icons their new states and swaps
 * the message panel. The animation clock drives the motion, the one-second timer the countdowns,
 * and group updates the move from offer to offer.
 */
#include "features/offers/ui/summer_sale_popup.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/translate.h"
#include "clip/display/z_sorted_sprite.h"
#include "display/filters.h"
#include "display/tween.h"
#include "features/adventures/model/adventure_view_manager.h"
#include "features/battles/ui/scene/hero_preview.h"
#include "features/heroes/model/hero_description.h"
#include "features/offers/ui/offer_icons.h"
#include "game/assets/asset_storage.h"
#include "game/assets/disabled_color_filter.h"
#include "game/assets/hero_assets.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/data/reward.h"
#include "game/offers/offer_manager.h"
#include "game/offers/presentations.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/clip_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

using Translate::translate;

namespace {

constexpr const char* ASSET = "dialog_summer_sale.rsx";
// Where on the chain the current offer rests: at t = 4 place() uses points 4 to 7, and the curve
// then stands on the second of them, _points[5].
constexpr int MAIN_CHEST_INDEX = 4;
constexpr double WAVING_AMPLITUDE = 16;
// In radians. Neighbouring icons are 2 apart in the wave, so they don't bob in step; at 0.2 a
// second a full wave takes about 31 seconds.
constexpr double PHASE_OFFSET_INTERVAL = 2;
constexpr double WAVING_SPEED = 0.2;
// Also times the icons' change of look, so that an icon lights up or turns grey as the glide ends.
constexpr double GLIDE_SECONDS = 1.1;
constexpr int SHIFT_MIN_SECONDS_LEFT = 60;
/// A hero stands on its feet: this brings it to the size and the middle of the other pictures.
constexpr double HERO_SCALE = 0.75;
constexpr double HERO_FOOT = 70;

/// The hero whose figure pictures a "hero" offer: the first whose soul stones its reward holds.
const HeroDescription* rewardHero(const OfferLibItem& offer) {
    // Asked twice for the same offer: the window's constructor loads the figure's art by the
    // answer, and the icon draws that figure. Null for another icon type and for a reward without
    // a hero's fragments.
    if (offer.stateIconType() != OfferStateIconTypes::HERO())
        return nullptr;
    const InventoryItemList items = RewardData(offer.offerData()["reward"]).getOutputDisplay(false);
    const auto fragments = std::ranges::find_if(items, [](const Ref<InventoryItem>& item) {
        return item->isFragment() && item->item()->as<HeroDescription>();
    });
    return fragments == items.end() ? nullptr : (*fragments)->item()->as<HeroDescription>();
}

struct KeyFrame {
    double x = 0, y = 0, z = 0, scale = 1;
};

// The curve is at p1 for f = 0 and at p2 for f = 1; p0 and p3 set the slopes, so that neighbouring
// pieces join without a kink. Values 0, 10, 20, 30 at f = 0.5 give 15. It can overshoot: 0, 10,
// 10, 0 gives 11.25 there.
double catmullRom(double p0, double p1, double p2, double p3, double f) {
    const double a = 1.5 * (p1 - p2) + 0.5 * (p3 - p0);
    const double b = p0 - 2.5 * p1 + 2 * p2 - 0.5 * p3;
    const double c = 0.5 * (p2 - p0);
    return ((a * f + b) * f + c) * f + p1;
}

/// An offer's icon on the chain: lit while it runs, grey once over, a silhouette before.
class OfferIconClip : public GuiClipNestedContainer {
public:
    Child<GuiClipContainer> placer{this, "placer"};
    Child<ClipSprite> backLight{this, "backLight"};

    // _picture stays null when the offer has no icon type, its clip is not in the asset, or no
    // hero is found. _art and _figure keep alive what _picture points to. showState() comes last
    // because it filters the picture.
    void setData(Ref<OfferIconValueObject> vo, RsxGameAsset& asset) {
        _vo = std::move(vo);
        graphics()->setName(concat("icon_", _vo->offerIndex));
        const OfferLibItem& desc = _vo->offer->desc();
        const OfferStateIconType* icon = desc.stateIconType();
        if (icon == OfferStateIconTypes::HERO())
            showHero(rewardHero(desc));
        else if (icon && asset.getClip(icon->alias())) {
            _art = asset.create<ClipSprite>(icon->alias());
            _picture = _art->graphics();
        }
        if (_picture)
            placer->container()->addChild(_picture);
        _vo->stateUpdate.add(this, &OfferIconClip::onState);
        showState();
    }

    // The delayed call is registered under this clip and the fade under the back light's graphics,
    // so both targets are cleared; a pending one could otherwise call showState() on a disposed
    // clip.
    void dispose() override {
        animationClock().removeTweens(this);
        animationClock().removeTweens(backLight->graphics());
        if (_figure)
            _figure->dispose();
        GuiClipNestedContainer::dispose();
    }

private:
    /// The hero faces the chain's middle; its art has loaded with the window's.
    void showHero(const HeroDescription* hero) {
        if (!hero)
            return;
        _figure = make<HeroPreviewWithSpinner>();
        _figure->setTouchable(false);
        _figure->setScaleX(-HERO_SCALE);
        _figure->setScaleY(HERO_SCALE);
        _figure->setY(HERO_FOOT);
        _figure->loadHero(*hero, 0);
        _picture = _figure.get();
    }

    // Holds the old look during the glide: a newly open icon lights up after 1.1 seconds, and one
    // that is over fades its light for the same time before it turns grey.
    void onState() {
        if (_vo->state() == OfferIconState::OPEN)
            animationClock().delayCall(GLIDE_SECONDS, this, &OfferIconClip::showState);
        else if (_vo->state() == OfferIconState::DISABLED)
            tween(backLight->graphics(), GLIDE_SECONDS)
                ->fadeTo(0)
                ->onComplete(this, &OfferIconClip::showState);
    }

    void showState() {
        // Reads the state at the moment it runs, so a delayed call shows what holds then. The
        // alpha goes back to 1 because the fade leaves it at 0; visibility alone then decides
        // whether the light is seen.
        const OfferIconState state = _vo->state();
        backLight->graphics()->setAlpha(1);
        backLight->graphics()->setVisible(state == OfferIconState::OPEN);
        if (_figure)
            _figure->preview().isPlaying = state == OfferIconState::OPEN;
        if (!_picture)
            return;
        if (state == OfferIconState::HIDDEN)
            _picture->setFilter(ColorMatrixFilter::tint(0x000000, 0.98));
        else if (state == OfferIconState::DISABLED)
            _picture->setFilter(popupTheme().filter_disabled());
        else
            _picture->setFilter(nullptr);
    }

    Ref<OfferIconValueObject> _vo;
    Ref<ClipSprite> _art;
    Ref<HeroPreviewWithSpinner> _figure;
    /// The offer's picture or its hero, or null.
    DisplayObject* _picture = nullptr;
};

/// Places the icons along the path of the markers and glides them from one offer to the next.
class SummerSalePopupIconsController : public Object {
public:
    Signal<> startMotionSignal;
    Signal<> stopMotionSignal;

    // Joining the clock brings the calls of advanceTime(). The asset is a bare pointer and must
    // outlive the controller's use of it.
    SummerSalePopupIconsController(std::vector<KeyFrame> points, RsxGameAsset& asset)
        : _points(std::move(points)), _asset(&asset), _container(make<ZSortedSprite>()) {
        animationClock().join(this);
    }

    ZSortedSprite& container() const { return *_container; }

    void addIcon(const Ref<OfferIconValueObject>& vo) {
        const Ref<OfferIconClip> clip = _asset->create<OfferIconClip>("summer_sale_icon");
        clip->setData(vo, *_asset);
        // New icons go to the front, and the popup adds them in rising order, so the earliest
        // offers stand at the back. With more icons than points those are dropped: 11 offers on 10
        // points lose offer 1.
        _icons.insert(_icons.begin(), Icon{clip, PHASE_OFFSET_INTERVAL * vo->offerIndex, vo->offerIndex});
        if (_icons.size() > _points.size()) {
            for (size_t index = _points.size(); index < _icons.size(); ++index)
                _icons[index].clip->dispose();
            _icons.resize(_points.size());
        }
    }

    void setPosition(double position) {
        _rest = _target = position;
        _gliding = false;
        place(position);
    }

    void setCurrent(int index, bool animate) {
        // An index with no icon, such as 0 before the first offer, leaves the chain as it is.
        if (std::ranges::none_of(_icons, [index](const Icon& icon) { return icon.offerIndex == index; }))
            return;
        if (!animate)
            return setPosition(index);
        // _rest stays at the glide's start until the end, as advanceTime() blends from it. The
        // signal goes out last, once the glide's state is set.
        _target = index;
        _elapsed = 0;
        _gliding = true;
        startMotionSignal.dispatch();
    }

    int getCurrentIndex() const { return static_cast<int>(_rest); }

    void advanceTime(double seconds) {
        // The phase runs on at rest too, so the chain is placed anew on every step and keeps
        // waving.
        _phase += WAVING_SPEED * seconds;
        if (!_gliding)
            return place(_rest);
        _elapsed += seconds;
        const double r = _elapsed / GLIDE_SECONDS;
        // The chain is put exactly on the target, since the last step may pass it, and _gliding is
        // off before listeners hear of the stop.
        if (r > 1) {
            _gliding = false;
            _rest = _target;
            place(_target);
            stopMotionSignal.dispatch();
            return;
        }
        // A sine ease from 0 to 1, slow at both ends. From offer 2 to 3, r = 0.25 gives e = 0.146
        // and position 2.146; r = 0.5 gives 2.5.
        const double e = 0.5 + 0.5 * std::sin((r - 0.5) * std::numbers::pi);
        place(_rest * (1 - e) + _target * e);
    }

    void dispose() override {
        animationClock().leave(this);
        for (const Icon& icon : _icons)
            icon.clip->dispose();
        _icons.clear();
        startMotionSignal.clear();
        stopMotionSignal.clear();
        Object::dispose();
    }

private:
    struct Icon {
        Ref<OfferIconClip> clip;
        double phaseOffset;
        int offerIndex;
    };

    void place(double position) {
        const int n = static_cast<int>(_points.size());
        for (const Icon& icon : _icons) {
            // Later offers have a smaller t. At position 3, offer 3 gets t = 4, offer 2 gets 5 and
            // offer 5 gets 2; as the position grows, the icons move towards the end of the points.
            const double t = position - icon.offerIndex + MAIN_CHEST_INDEX;
            DisplayObject* graphics = icon.clip->graphics();
            // A piece needs points i to i + 3, so t must stay below n - 3: with 10 points it runs
            // from 0 up to but not including 7. Icons outside leave the container and are added
            // again below once they return.
            if (t < 0 || t >= n - 3) {
                graphics->setVisible(false);
                graphics->removeFromParent();
                continue;
            }
            const int i = static_cast<int>(t);
            const double f = t - i;
            const KeyFrame &p0 = _points[i], &p1 = _points[i + 1], &p2 = _points[i + 2], &p3 = _points[i + 3];
            const double scale = catmullRom(p0.scale, p1.scale, p2.scale, p3.scale, f);
            // The wave shrinks with the icon: at scale 0.5 it moves 8 up and down instead of 16.
            graphics->setPosition(catmullRom(p0.x, p1.x, p2.x, p3.x, f),
                                  catmullRom(p0.y, p1.y, p2.y, p3.y, f) +
                                      scale * WAVING_AMPLITUDE * std::cos(_phase + icon.phaseOffset));
            graphics->setScale(scale);
            if (auto* sorted = dynamic_cast<ZSortedSprite*>(graphics))
                sorted->z = catmullRom(p0.z, p1.z, p2.z, p3.z, f);
            graphics->setVisible(true);
            if (!graphics->parent())
                _container->addChild(graphics);
        }
        _container->resortChildren();
    }

    std::vector<KeyFrame> _points;
    RsxGameAsset* _asset;
    Ref<ZSortedSprite> _container;
    std::vector<Icon> _icons;
    double _rest = 0;
    double _target = 0;
    double _elapsed = 0;
    double _phase = 0;
    bool _gliding = false;
};

class MessagePanelClip : public GuiClipNestedContainer {
public:
    Child<ClipButtonLabeled> button{this, "button"};
    Child<ClipLabel> message{this, "message"};
    // Both time labels have to stay above layout_time: members are initialised in the order of
    // declaration, and its initialiser takes them.
    Child<ClipLabel> time_left_label{this, "time_left_label", make<ClipLabel>(true)};
    Child<ClipLabel> time_left_value{this, "time_left_value", make<ClipLabel>(true)};
    /// The value follows its label whatever the language makes of it.
    Child<ClipLayout> layout_time{this, "layout_time",
                                  ClipLayout::horizontalMiddleLeft(8, time_left_label, time_left_value)};
};

class SummerSaleMoveContainer : public GuiClipNestedContainer {
public:
    Children<GuiClipContainer> item{this, "item"};
    Children<GuiClipContainer> item_right{this, "item_right"};
};

class SummerSalePopupClip : public PopupClipBase {
public:
    Child<MessagePanelClip> message_panel{this, "message_panel"};
    Child<SummerSaleMoveContainer> icons_container{this, "icons_container"};
    Child<ClipLabel> title_tf{this, "title_tf"};
    Child<ClipLabel> time_left_label{this, "time_left_label", make<ClipLabel>(true)};
    Child<ClipLabel> time_left_value{this, "time_left_value", make<ClipLabel>(true)};
    /// The value follows its label whatever the language makes of it.
    Child<ClipLayout> layout_time{this, "layout_time",
                                  ClipLayout::horizontalMiddleCentered(8, time_left_label, time_left_value)};
};

// The marker's index in its parent becomes z, so icons overlap as the layout's markers do. The x
// scale stands for both axes.
KeyFrame keyFrameOf(GuiClipContainer& marker) {
    DisplayObject& graphics = *marker.graphics();
    const Sprite* parent = graphics.parent();
    return {graphics.x(), graphics.y(), static_cast<double>(parent ? parent->getChildIndex(&graphics) : 0),
            graphics.scaleX()};
}

/// The summer sale's offers, one after another, as a chain of icons with the running one in the middle.
class SummerSalePopup : public AsyncPopupBase {
public:
    SummerSalePopup()
        : AsyncPopupBase(ASSET, nullptr, true, SummerSaleWindows::WINDOW_NAME),
          _group(&core().events->specialOffer->model().byGroup(
              OfferGroupType::valueOf(SummerSaleWindows::OFFER_GROUP_TYPE))) {
        // Offers count from 1, which leaves 0 for the time before the first and size + 1 for after
        // the last.
        int index = 0;
        for (const Ref<SpecialOfferModel>& offer : _group->getOfferModels()) {
            _offers.push_back(offer);
            _index[offer.get()] = ++index;
            if (const HeroDescription* hero = rewardHero(offer->desc()))
                if (HeroRsxAsset* figure = AssetStorage::hero().getByHeroAndSkin(hero->id, 0))
                    addRequiredAsset(figure);
        }
    }

    // The clip and the icons are null when the window goes before its art has loaded. The panel's
    // tweens must go too, as their callbacks capture this window.
    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        if (SpecialOfferGroupModel* group = _group.get())
            group->update.removeAll(this);
        if (_icons)
            _icons->dispose();
        if (_clip)
            animationClock().removeTweens(_clip->message_panel->graphics());
        AsyncPopupBase::dispose();
    }

private:
    int currentIndex() const {
        // With five offers and the third running this is 3; after the sale it is 6, and otherwise,
        // with nothing running, 0. While _needShift is set the result is one less, so the third
        // offer starts from 2.
        SpecialOfferGroupModel& group = *_group;
        int index = 0;
        if (const SpecialOfferModel* running = group.getCurrentOffer())
            index = indexOf(running);
        else if (group.timeToStart() <= 0 && group.timeLeft() <= 0)
            index = static_cast<int>(_offers.size()) + 1;
        return _needShift ? index - 1 : index;
    }

    /// A day that the server named after the window listed its days leaves the window where it was.
    int indexOf(const SpecialOfferModel* offer) const {
        const auto listed = _index.find(offer);
        return listed != _index.end() ? listed->second : _currentInx;
    }

    // With 3 current, offer 2 is DISABLED, 3 OPEN and 4 HIDDEN. A current index of 0 makes all
    // HIDDEN, and size + 1 makes all DISABLED.
    static OfferIconState stateFor(int index, int current) {
        return index < current   ? OfferIconState::DISABLED
               : index > current ? OfferIconState::HIDDEN
                                 : OfferIconState::OPEN;
    }

    // The order matters. The chain exists before icons are added, showRunning() sets _needShift
    // before currentIndex() reads it, and the motion handler is in place before the first glide.
    void onAssetLoaded() override {
        _clip = setupClip<SummerSalePopupClip>("dialog_summer_sale");
        buildChain();
        labelParts();
        SpecialOfferModel* running = showRunning();
        _currentInx = currentIndex();
        addIcons();
        _icons->startMotionSignal.add(this, &SummerSalePopup::onMotionStart);
        showPanel(_currentInx);
        // On its first showing offer 3 is set up with 2 in the middle, then the chain glides to 3.
        // The flag is cleared, or later calls of currentIndex() would stay one short, and the
        // index is raised before the call because onMotionStart() reads it.
        if (_needShift) {
            _needShift = false;
            _icons->setCurrent(++_currentInx, true);
        }
        _currentOffer = running;
        _group->update.add(this, &SummerSalePopup::onGroupUpdate);
        GameTimer::instance().oneSecTimer.add(this, &SummerSalePopup::updateTimer);
        updateTimer();
        if (_group->timeLeft() <= 0)
            close();
    }

    /// The chain's icons move between the layout's markers: the right ones from the last, then the rest.
    void buildChain() {
        // Right markers r0, r1 and items i0, i1 give r1, r0, i0, i1. Coming offers thus enter from
        // the last right marker, and passed ones move on along the items.
        std::vector<KeyFrame> points;
        for (auto marker = _clip->icons_container->item_right.rbegin();
             marker != _clip->icons_container->item_right.rend(); ++marker)
            points.push_back(keyFrameOf(**marker));
        for (const Ref<GuiClipContainer>& marker : _clip->icons_container->item)
            points.push_back(keyFrameOf(*marker));
        _icons = make<SummerSalePopupIconsController>(std::move(points), *asset());
        _clip->icons_container->container()->addChild(&_icons->container());
    }

    void labelParts() {
        _clip->title_tf->setText(translate("UI_MAINMENU_SUMMERSALE_TITLE"));
        _clip->time_left_label->setText(translate("UI_MAINMENU_SUMMERSALE_TO"));
        _clip->message_panel->button->initialize(translate("UI_DIALOG_SUMMER_SALE_GO"),
                                                 {this, &SummerSalePopup::action_go});
        _clip->message_panel->time_left_label->setText(translate("UI_MAINMENU_SUMMERSALE_DESC"));
    }

    /// The running offer, which counts as shown from now on. Shown for the first time, with time to spare, it
    /// has the chain start a step before it and move on to it.
    SpecialOfferModel* showRunning() {
        SpecialOfferModel* running = _group->getCurrentOffer();
        if (running) {
            // Asked before setShown() marks the offer, or it would not count as new. With 60
            // seconds or less left there is no shift.
            _needShift = view().events->specialOffers->getShownTime(running->id()) == 0 &&
                         running->timeLeft() > SHIFT_MIN_SECONDS_LEFT;
            view().events->specialOffers->setShown(running->id());
        }
        return running;
    }

    void addIcons() {
        for (const Ref<SpecialOfferModel>& offer : _offers) {
            const int index = _index.at(offer.get());
            const auto vo = make<OfferIconValueObject>(*offer, index, stateFor(index, _currentInx));
            _icons->addIcon(vo);
            _vos.push_back(vo);
        }
        _icons->setPosition(_currentInx);
    }

    void showPanel(int index) {
        // Outside 1 to size the panel has no offer: it turns transparent, and action_go() and
        // updateTimer() find null and skip it.
        const bool shown = index >= 1 && index <= static_cast<int>(_offers.size());
        _offerToShowInPanel = shown ? _offers[index - 1] : nullptr;
        _clip->message_panel->graphics()->setAlpha(shown ? 1 : 0);
        if (shown)
            _clip->message_panel->message->setText(translate(_offerToShowInPanel->desc().prompt()));
    }

    void onMotionStart() {
        for (const Ref<OfferIconValueObject>& vo : _vos)
            vo->setState(stateFor(vo->offerIndex, _currentInx));
        DisplayObject* panel = _clip->message_panel->graphics();
        // The text changes while the panel is transparent, and the new one fades in after a pause.
        // showPanel() sets the alpha to 1, so it is put back to 0 before that fade. updateTimer()
        // fills in the new offer's time without waiting for the next tick.
        tween(panel, 0.5)->fadeTo(0)->onComplete(this, [this, panel] {
            showPanel(_currentInx);
            if (_offerToShowInPanel) {
                panel->setAlpha(0);
                tween(panel, 0.5)->delay(0.5)->fadeTo(1);
            }
            updateTimer();
        });
    }

    void onGroupUpdate() {
        SpecialOfferModel* running = _group->getCurrentOffer();
        if (!running) {
            if (_group->timeLeft() <= 0)
                close();
            return;
        }
        // Updates that don't change the offer end here, and so does an offer added after the
        // window was built, which has no icon.
        if (running == _currentOffer.get() || !_index.contains(running))
            return;
        _currentOffer = running;
        view().events->specialOffers->setShown(running->id());
        _currentInx = currentIndex();
        _icons->setCurrent(_currentInx, true);
    }

    void updateTimer() {
        SpecialOfferGroupModel& group = *_group;
        if (group.timeLeft() > 0) {
            _clip->time_left_label->setText(translate("UI_MAINMENU_SUMMERSALE_TO"));
            _clip->time_left_value->setText(TimeFormatter::getTimerStringConstrainedShort(group.timeLeft()));
        } else {
            _clip->time_left_label->setText(translate("UI_MAINMENU_SUMMERSALE_DONE"));
            _clip->time_left_value->setText({});
        }
        if (_offerToShowInPanel)
            _clip->message_panel->time_left_value->setText(
                TimeFormatter::getTimerStringConstrainedShort(_offerToShowInPanel->timeLeft()));
    }

    void action_go() {
        if (!_offerToShowInPanel)
            return;
        // An offer without a target just closes the window; otherwise navigation is started before
        // the closing.
        const std::string& target = _offerToShowInPanel->desc().redirectWindow();
        if (!target.empty())
            view().navigator->navigateFromData(target, stashParams());
        close();
    }

    WeakRef<SpecialOfferGroupModel> _group;
    std::vector<Ref<SpecialOfferModel>> _offers;
    // Counted from 1. The keys are bare pointers that stay valid because _offers holds the same
    // models.
    std::map<const SpecialOfferModel*, int> _index;
    std::vector<Ref<OfferIconValueObject>> _vos;
    Ref<SummerSalePopupClip> _clip;
    Ref<SummerSalePopupIconsController> _icons;
    Ref<SpecialOfferModel> _offerToShowInPanel;
    WeakRef<SpecialOfferModel> _currentOffer;
    int _currentInx = 0;
    bool _needShift = false;
};

} // namespace

NavigateExecutor SummerSaleWindows::getExecutor() {
    return [](const Navigation& request) {
        // Without the asset in the storage the request opens nothing.
        if (AssetStorage::rsx().getByName(ASSET))
            openPopup<SummerSalePopup>(request.source);
    };
}

} // namespace velmora
