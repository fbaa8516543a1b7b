/*
 * A navigation request is resolved to an offer group, and a popup shows that group's running
 * offers as tiles. The popup picks its offers when it is constructed, but fills the tiles only
 * once its asset has loaded. A tile that can be taken signals a tap back to the popup, which
 * chooses the next window and its data from the offer's description, then closes. The one-second
 * timer and the group's own updates also close the popup when the group's time is up.
 */
#include "features/offers/ui/multi_offer_popup.h"

#include "features/adventures/model/adventure_view_manager.h"
#include "features/offers/ui/offer_icons.h"

#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/strings.h"
#include "base/translate.h"
#include "clip/gui/gui_animation.h"
#include "display/filters.h"
#include "features/billing/model/billings_manager.h"
#include "features/billing/model/bundles.h"
#include "game/assets/asset_storage.h"
#include "game/assets/disabled_color_filter.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/core/game_core.h"
#include "game/offers/offer_library.h"
#include "game/offers/offer_manager.h"
#include "game/offers/offer_models.h"
#include "game/offers/player_offers.h"
#include "game/offers/presentations.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/ui/game_view.h"
#include "game/ui/popups/popup.h"
#include "game/ui/widgets/touch_controllers.h"

#include <algorithm>

namespace velmora {

using Translate::translate;

namespace {

const KeyNavigator& navigator() {
    return *view().navigator;
}

// The executor's check and the popup's constructor both build the name here, so they ask for the
// same file: alias "Spring" gives "dialog_spring.rsx".
std::string assetOf(const OfferGroupType& group) {
    return concat("dialog_", toLower(group.alias()), ".rsx");
}

// Prefix of the group's translation keys: alias "Spring" gives "SPRING_UI_TITLE" for the title and
// "UI_MAINMENU_SPRING_DONE" for the ended timer.
std::string keyOf(const OfferGroupType& group) {
    return toUpper(group.alias());
}

/// An offer's picture with its captions, which moves while the offer can be taken.
class SimultaneousMultiOfferAnimation : public ClipAnimatedContainer {
public:
    Children<ClipLabel> tf_text{this, "tf_text"};

    /// Captions beyond the offer's texts keep what the picture says.
    void setTexts(const std::vector<std::string>& keys) {
        // The shorter list sets the end: with three texts and two labels, the third text is
        // dropped.
        for (size_t n = 0; n < keys.size() && n < tf_text.size(); ++n)
            tf_text[n]->setText(translate(keys[n]));
    }
};

class SimultaneousMultiOfferItem : public GuiClipNestedContainer {
public:
    Signal<OfferIconValueObject&> signal_navigate;

    Child<GuiClipContainer> placer{this, "placer"};
    Child<ClipSprite> backLight{this, "backLight"};
    Child<ClipButtonLabeled> button_go{this, "button_go"};
    Child<ClipLabel> text_label_1{this, "text_label_1"};
    Child<ClipLabel> text_label_2{this, "text_label_2"};

    // Fills the tile, then shows it either as open or as sold out. `live` says whether the group
    // counts the offer as active; the player's own entry has to agree. Nothing here takes down an
    // earlier picture or tap handler, so a tile is filled once.
    void setData(Ref<OfferIconValueObject> vo, bool live, RsxGameAsset& asset) {
        _vo = std::move(vo);
        SpecialOfferModel& offer = *_vo->offer;
        const OfferLibItem& desc = offer.desc();
        const PlayerSpecialOfferEntry* entry =
            GameModel::player().specialOffer->getSpecialOfferById(offer.id());
        // A missing entry makes the tile sold out, as does an entry that is no longer active.
        const bool active = live && entry && entry->isActive();
        const OfferStateIconType* icon = desc.stateIconType();
        // Without a clip of that name in the asset, the tile keeps its captions and goes without a
        // picture.
        if (const std::string picture = icon ? icon->alias() : std::string(); asset.getClip(picture)) {
            _art = asset.create<SimultaneousMultiOfferAnimation>(picture);
            _art->setTexts(desc.presentationTexts());
            _art->graphics()->setTouchable(false);
            placer->container()->addChild(_art->graphics());
            if (active) {
                _art->playback.playLoop();
            } else {
                // Sold out: the picture rests on its first frame under the disabled filter, and
                // the placer around it gets a white glow.
                _art->playback.gotoAndStop(0);
                _art->graphics()->setFilter(popupTheme().filter_disabled());
                placer->graphics()->setFilter(make<GlowFilter>(COLOR_WHITE, 1, SOLD_OUT_GLOW_BLUR));
            }
        }
        text_label_1->setText(translate(desc.prompt()));
        text_label_2->setText(translate(desc.soldOutMessage()));
        const OfferGroupType* group = desc.group();
        // The whole tile leads on, its button included; a sold-out one takes no taps.
        button_go->setLabel(group ? translate(keyOf(*group) + "_UI_BUTTON_GO") : std::string());
        if (active)
            TouchClickController::attachTo(*graphics()).onClick.add(this, [this] {
                signal_navigate.dispatch(*_vo);
            });
        backLight->graphics()->setVisible(active);
        button_go->graphics()->setVisible(active);
        // The two captions share one condition, so exactly one shows: the prompt while active, the
        // sold-out message otherwise.
        text_label_1->graphics()->setVisible(active);
        text_label_2->graphics()->setVisible(!active);
    }

private:
    static constexpr double SOLD_OUT_GLOW_BLUR = 6;

    // Keeps the value object alive for as long as the tap handler may hand it out by reference.
    Ref<OfferIconValueObject> _vo;
    Ref<SimultaneousMultiOfferAnimation> _art;
};

class SimultaneousMultiOfferClip : public PopupClipBase {
public:
    Child<ClipLabel> title_tf{this, "title_tf"};
    Child<ClipLabel> time_left_label{this, "time_left_label"};
    Child<ClipLabel> time_left_value{this, "time_left_value"};
    Children<SimultaneousMultiOfferItem> item{this, "item"};
};

/// The offers of a group that run now, side by side, each leading to where it is taken.
class SimultaneousMultiOfferPopup : public AsyncPopupBase {
public:
    // The choice is made once and by time alone, both ends included: an offer from 100 to 200 is
    // in at 100 and at 200, out at 201. One that starts later doesn't join an open popup, and one
    // already taken stays as a sold-out tile.
    SimultaneousMultiOfferPopup(SpecialOfferGroupModel& group)
        : AsyncPopupBase(assetOf(*group.groupType()), nullptr, true,
                         SimultaneousMultiOfferWindows::WINDOW_NAME),
          _group(&group) {
        const int64_t now = serverNow();
        for (const Ref<SpecialOfferModel>& offer : group.getOfferModels())
            if (offer->desc().startTime() <= now && offer->desc().endTime() >= now)
                _offers.push_back(offer);
    }

    void dispose() override {
        GameTimer::instance().oneSecTimer.removeAll(this);
        // The group is held weakly and may be gone by now, so it is checked before unsubscribing.
        if (SpecialOfferGroupModel* group = _group.get())
            group->update.removeAll(this);
        AsyncPopupBase::dispose();
    }

private:
    void onAssetLoaded() override {
        SpecialOfferGroupModel& group = *_group;
        const std::string key = keyOf(*group.groupType());
        _clip = setupClip<SimultaneousMultiOfferClip>("dialog_simultaneous_multi_offer");
        _clip->title_tf->setText(translate(key + "_UI_TITLE"));
        // The group can run out while the asset loads; the popup then closes before it fills a
        // tile or subscribes to anything.
        if (group.timeLeft() <= 0)
            return close();
        const auto& active = group.getActiveModels();
        _clip->item.showFirst(_offers.size(), [&](SimultaneousMultiOfferItem& tile, size_t index) {
            SpecialOfferModel& offer = *_offers[index];
            // Marks sold-out tiles too. The start-up dialog of presentations asks this same object
            // whether an offer was shown today.
            view().events->specialOffers->setShown(offer.id());
            // Compared by address, so the group must list the very same model object, not one with
            // an equal id.
            const bool live = std::ranges::find(active, &offer, &Ref<SpecialOfferModel>::get) != active.end();
            tile.setData(make<OfferIconValueObject>(offer, static_cast<int>(index) + 1, OfferIconState::OPEN),
                         live, *asset());
            tile.signal_navigate.add(this, &SimultaneousMultiOfferPopup::leadOn);
        });
        group.update.add(this, [this] {
            if (_group && _group->timeLeft() <= 0)
                close();
        });
        GameTimer::instance().oneSecTimer.add(this, &SimultaneousMultiOfferPopup::updateTimer);
        // The first tick comes later, so the labels are filled at once.
        updateTimer();
    }

    void updateTimer() {
        SpecialOfferGroupModel* group = _group.get();
        if (!_clip || !group)
            return;
        const std::string key = keyOf(*group->groupType());
        if (group->timeLeft() > 0) {
            _clip->time_left_label->setText(translate(key + "_UI_TIMER"));
            _clip->time_left_value->setText(TimeFormatter::getTimerStringConstrainedShort(group->timeLeft()));
            return;
        }
        _clip->time_left_label->setText(translate("UI_MAINMENU_" + key + "_DONE"));
        _clip->time_left_value->setText({});
        close();
    }

    // Picks the data that goes with the target window: a bundle, a quest event, the player's
    // entry, or else the group. An offer that no longer exists leaves the popup open; every other
    // path ends in closing it, even when nothing was opened.
    void leadOn(OfferIconValueObject& vo) {
        SpecialOfferModel* offer = vo.offer.get();
        if (!offer)
            return;
        const OfferLibItem& desc = offer->desc();
        const std::string& target = desc.redirectWindow();
        const PopupStashEventParams source("simultaneousMultiOffer");
        const OfferGroupType* group = _group->groupType();
        if (target == "bundle") {
            const BundleGroupList bundles = core().billing->bundle().model().activeByOffer(desc.id());
            // The first available bundle wins; with none available, no window opens.
            const auto first =
                std::ranges::find_if(bundles.bundles, [](const auto& bundle) { return bundle->available(); });
            if (first != bundles.bundles.end())
                navigator().navigateTo(target, source, *first);
        } else if (target == "special_quest" && desc.specialQuestEvent()) {
            // The tile's own event: the group would lead to the last event that any of its offers names.
            navigator().navigateTo(target, source, desc.specialQuestEvent());
        } else if (target == "special_quest" &&
                   desc.type() == OfferType::valueOf("sideBarIcon_tripleSkinBundle")) {
            // Reached only when the offer names no event, since the event is tested first.
            navigator().navigateTo(target, source,
                                   WeakRef<PlayerSpecialOfferEntry>(
                                       GameModel::player().specialOffer->getSpecialOfferById(desc.id())));
        } else if (!target.empty()) {
            navigator().navigateFromData(target, source, group);
        }
        close();
    }

    WeakRef<SpecialOfferGroupModel> _group;
    // Strong references, because the tiles' value objects hold their offers only weakly.
    std::vector<Ref<SpecialOfferModel>> _offers;
    Ref<SimultaneousMultiOfferClip> _clip;
};

} // namespace

// Takes either the group itself or a player's entry, from which the group is read. An entry that
// is gone, or has no library item or group, leaves `group` null and the request is refused.
NavigateExecutor SimultaneousMultiOfferWindows::getExecutor() {
    return [](const Navigation& request) {
        const OfferGroupType* group = nullptr;
        if (const auto* given = request.dataAs<const OfferGroupType*>())
            group = *given;
        else if (const auto* entry = request.dataAs<WeakRef<PlayerSpecialOfferEntry>>())
            if (const PlayerSpecialOfferEntry* held = entry->get(); held && held->libItem())
                group = held->libItem()->group();
        if (!group || !AssetStorage::rsx().getByName(assetOf(*group)))
            return request.refuse("a group of offers whose art is known");
        openPopup<SimultaneousMultiOfferPopup>(request.source,
                                               core().events->specialOffer->model().byGroup(group));
    };
}

} // namespace velmora
