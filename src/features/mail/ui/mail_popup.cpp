/*
 * Turns the player's stored letters into rows, shows them in a window and sends the requests that
 * collect them. PlayerMailPopupMeditator owns the rows and rebuilds them whenever the player's
 * mail signals an update, while PlayerMailPopup draws that collection and refits its frame when
 * the collection changes. A tap travels from a row's button through the list to
 * action_mailSelect(), which either collects the letter or opens it. A deletion comes back the
 * other way, from letter to row to mediator, which takes the row out. Both ways of collecting from
 * the list share _farming, so one unanswered request holds back the next.
 */
#include "features/mail/ui/mail_popup.h"

#include "base/formatters.h"
#include "controls/layout.h"
#include "features/ads/ui/ad_windows.h"

#include "features/inventory/model/reward_lists.h"
#include "features/inventory/ui/multi_reward_popup.h"
#include "features/mail/model/mail_commands.h"
#include "features/mail/model/mail_texts.h"
#include "features/mail/ui/letter_popup.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/item_storages.h"
#include "game/data/profile_storages.h"
#include "game/data/rule_storage.h"
#include "game/markers/red_markers.h"
#include "game/offers/video.h"
#include "game/player/game_model.h"
#include "game/player/user_info.h"
#include "game/server/command_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/resources/resource_panel.h"
#include "game/ui/tiles/player_portrait.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace velmora {

using Translate::translate;

namespace {

using Row = Ref<PlayerMailEntryValueObject>;

/// The pseudo resource in which the offer wall counts its points.
constexpr int OFFER_WALL_POINTS_ID = 503;

/// What a letter's reward shows, without the offer wall's own counters, which have no panel.
class MailRewardFilter : public Object, public IItemFilter {
public:
    explicit MailRewardFilter(int counterCoinId) : _counterCoinId(counterCoinId) {}

    // Whatever is neither a coin nor a pseudo resource passes, and so does a null item, because
    // both casts then give null. With a counter coin of id 7, coin 7 is left out and coin 8 stays;
    // a pseudo resource is compared with its own id only, so the two number ranges do not mix.
    bool isCompatible(const InventoryItemDescription* item) const override {
        if (const auto* coin = dynamic_cast<const CoinDescription*>(item))
            return coin->id != _counterCoinId;
        if (const auto* pseudo = dynamic_cast<const PseudoResourceDescription*>(item))
            return pseudo->id != OFFER_WALL_POINTS_ID;
        return true;
    }

private:
    int _counterCoinId;
};

} // namespace

// Stands outside the unnamed namespaces because the header declares it; inside one it would become
// a different type and create_renderer_mail() would no longer match its declaration.
class PlayerMailRendererClip : public GuiClipNestedContainer {
public:
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipLabel> tf_subject{this, "tf_subject"};
    Child<ClipLabel> tf_from{this, "tf_from"};
    Child<ClipLabel> tf_date{this, "tf_date"};
    Child<ClipButtonLabeled> button_read{this, "button_read"};
};

Ref<PlayerMailRendererClip> create_renderer_mail() {
    return popupTheme().create<PlayerMailRendererClip>("mail_panel");
}

namespace {

class PlayerMailListItemRenderer : public ListItemRenderer<Row> {
public:
    PlayerMailListItemRenderer() : _clip(create_renderer_mail()) {
        // The row does not act on a tap itself. It raises EVENT_SELECT, and the popup's list hands
        // the row to the mediator, which keeps the renderer free of any knowledge of commands.
        _clip->button_read->initialize(translate("UI_DIALOG_MAIL_READ"),
                                       {this, [this] { dispatchDataEvent(EVENT_SELECT); }});
        addChild(_clip->graphics());
    }

private:
    // Writes every part of the clip on each call, so a renderer that is given another row keeps
    // nothing of the former one. It needs a row to be set, since data() is dereferenced at once.
    void commitData() override {
        const PlayerMailEntryValueObject& row = *data();
        // The name follows the letter and not its place in the list: letter 42 is "mail_42"
        // wherever it is sorted.
        setName(concat("mail_", row.mail()->id()));
        // A letter gives its sender's avatar and no level, so the level plate would stand empty.
        _clip->portrait->setBorderAndLevel(nullptr);
        _clip->portrait->setAvatarDescriptionOnly(row.avatar());
        _clip->tf_subject->setText(row.title);
        _clip->tf_from->setText(row.userName());
        _clip->tf_date->setText(row.date());
    }

    Ref<PlayerMailRendererClip> _clip;
};

} // namespace

class PlayerMailPopupClip : public PopupClipBase {
public:
    Child<GameScrolledListClip> list_clip{this, "list_clip"};
    Child<ClipButtonLabeled> button_farm_all{this, "button_farm_all"};
    Child<ClipLabel> tf_no_new_mail{this, "tf_no_new_mail"};
    Child<OfferTableClip> offer{this, "offer"};
};

Ref<PlayerMailPopupClip> create_dialog_mail() {
    return popupTheme().create<PlayerMailPopupClip>("dialog_mail");
}

namespace {

// The window keeps no letters of its own. What it stores is only how far its layout has been
// changed, so that each change can be taken back before the next one.
class PlayerMailPopup : public ThemePopup<PlayerMailPopupClip, PlayerMailPopupMeditator>,
                        public IEscClosable,
                        public ITutorialNodePresenter,
                        public ITutorialActionProvider {
public:
    explicit PlayerMailPopup(PlayerMailPopupMeditator* owner)
        : ThemePopup(owner, create_dialog_mail, PlayerMailPopupMeditator::WINDOW_NAME) {}

    TutorialNode tutorialNode() const override { return TutorialNodes::MAIL; }

    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        TutorialActionsHolder holder = TutorialActionsHolder::create(this);
        // The tutorial may ask before the clip exists; there are no buttons to offer then, and the
        // holder goes back without actions.
        if (!clip)
            return holder;
        return holder.addButton(TutorialNodes::ACTION_MAIL_FARM_ALL, clip->button_farm_all.get())
            .addCloseButton(clip->button_close);
    }

    // The tutorial's actions refer to this window's buttons and the banner is reached through the
    // clip, so both are dealt with before the base class disposes of the rest.
    void dispose() override {
        Tutorial::removeActionsFrom(this);
        if (clip)
            clip->offer->destroy();
        ThemePopup::dispose();
    }

private:
    void build() override {
        clip->setTitle(translate("UI_DIALOG_MAIL_TITLE"));
        clip->tf_no_new_mail->setText(translate("UI_DIALOG_MAIL_EMPTY"));
        clip->button_farm_all->initialize(translate("UI_DIALOG_MAIL_FARM_ALL"),
                                          {mediator, &PlayerMailPopupMeditator::action_mailSelectAll});
        // The list gets its layout, renderer and tap handler before its rows. The first
        // updateEmptyState() has to follow setDataProvider(), because it fits the frame to the
        // rows that are there, and the banner comes last, since it moves a list that has already
        // been fitted.
        GameScrolledList& list = *clip->list_clip->list;
        list.setLayout(Layout::vertical(6).padded({.top = 6, .bottom = 6}).aligned(HAlign::Center));
        list.setItemRenderer<PlayerMailListItemRenderer>();
        list.onItemEvent<Row>(ItemRenderer::EVENT_SELECT, mediator.get(),
                              &PlayerMailPopupMeditator::action_mailSelect);
        list.setDataProvider(mediator->data());
        // Letters that come by push while the window is open change the rows as well.
        mediator->data()->signal_change.add(this, &PlayerMailPopup::updateEmptyState);
        updateEmptyState();
        Tutorial::addActionsFrom(this);
        setUpOfferTable();
    }

    /// The offer wall's banner shows only while the wall runs an action that the player's level may see.
    void setUpOfferTable() {
        OfferTableClip& banner = *clip->offer;
        banner.setPlacement(OffersPlacement::MAIL);
        banner.setStashParams(stashParams());
        // Hidden until the wall's availability is known; if that never arrives, or one of the
        // checks below fails, the banner stays hidden and the list keeps its full room.
        banner.graphics()->setVisible(false);
        OfferWallTableBase& wall = *core().offers->table;
        wall.isActionAvailable.ready().isReady(this, [this, &wall, &banner] {
            const int level = DataStorage::rule().getValue("offerPostedRequirements")["teamLevel"].asInt();
            // A missing availability value counts as not available. The level is a lower bound
            // that is itself enough: with a required level of 20, a player at 19 sees no banner
            // and one at 20 does.
            if (!wall.isEnabled() || !wall.isActionAvailable.data().value_or(false) ||
                GameModel::player().teamLevel() < level)
                return;
            banner.graphics()->setVisible(true);
            // The banner stands above the letters, which start at its lower edge; an empty list fits its
            // words again in the room that is left.
            fitListAgain(*clip, *clip->list_clip, *clip->tf_no_new_mail, std::exchange(_listShortened, 0));
            DisplayObject* list = clip->list_clip->graphics();
            // The list moves down and loses the same amount of height, so its lower edge stays
            // where it was. With the banner at 60 and 90 high and the list at 70 and 400 high, the
            // shift is 80: the list then starts at 150, is 320 high and still ends at 470.
            const double shift = banner.graphics()->y() + banner.graphics()->height() - list->y();
            list->setY(list->y() + shift);
            list->setHeight(list->height() - shift);
            // _listShortened was set to zero above, so this fit starts from the list's new height
            // and not from the earlier shortening.
            updateEmptyState();
            wall.logShow(OffersPlacement::MAIL);
        });
    }

    void onActivate() override {
        // Happens on every activation, whether or not the banner is visible.
        RedMarkerGlobalMediator::instance().setOfferReviewed();
        Tutorial::updateActionsFrom(this);
    }

    /// An empty mailbox says so inside the list's frame, which is then only as tall as its words, and a few
    /// letters leave no empty box under them: the frame is as tall as their rows. Without rewards to collect,
    /// the band of the collect-all button goes, so that the window does not end in an empty strip.
    void updateEmptyState() {
        clip->tf_no_new_mail->setVisible(mediator->data()->length() == 0);
        // The result is handed back in on the next call, so it must be stored each time; otherwise
        // the next fit would start from a wrong height.
        _listShortened = fitListToRows(*clip, *clip->list_clip, *clip->tf_no_new_mail, _listShortened);
        const bool farm = mediator->canFarmAll();
        DisplayObject* button = clip->button_farm_all->graphics();
        // Folding and unfolding must alternate, and _farmFold keeps them paired. Two updates in a
        // row without a collectable letter fold the button once; the next update with one unfolds
        // it and empties the field, so it can be folded again.
        if (!farm && !_farmFold)
            _farmFold = foldAway(*clip, {button});
        else if (farm && _farmFold)
            unfold(*clip, {button}, *std::exchange(_farmFold, std::nullopt));
    }

    // What foldAway() returned, needed to undo it; empty while the button is in its place.
    std::optional<double> _farmFold;
    double _listShortened = 0;
};

std::string dateOf(int64_t ctime) {
    return TimeFormatter::timeStampToDateStr(ctime);
}

} // namespace

// The date is read through _mail and not through the parameter, which has been moved from by then.
// This relies on _mail being declared before _date in the class, as members are initialised in
// that order.
PlayerMailEntryValueObject::PlayerMailEntryValueObject(Ref<PlayerMailEntry> mail)
    : _mail(std::move(mail)), _date(dateOf(_mail->ctime())) {
    if (const Ref<UserInfo>& sender = _mail->user()) {
        _userName = sender->nickname();
        _avatar = DataStorage::playerAvatar().getById(sender->avatarId());
    }
    // Passes the letter's signal on with the row as its argument, so the mediator need not search
    // for the row that belongs to a letter.
    _mail->signal_deleted.add(this, [this](PlayerMailEntry&) { signal_deleted.dispatch(*this); });
}

// The letter can outlive its row, as each rebuild makes new rows for the same letters, so the row
// must take its handler off the letter here.
void PlayerMailEntryValueObject::dispose() {
    _mail->signal_deleted.removeAll(this);
    signal_deleted.clear();
    Object::dispose();
}

// The two rules act at different places. A type in ignoredMailTypes gets no row at all, while a
// type in farmIgnoreMailTypes is listed but left out of collect-all, so it has to be collected on
// its own.
PlayerMailPopupMeditator::PlayerMailPopupMeditator(Player& player)
    : PopupMediator(player),
      _listed(IncludeMailTypeFilter(IncludeMailTypeFilter::typesOfRule("ignoredMailTypes")).reverted()),
      _bulkExcluded(IncludeMailTypeFilter::typesOfRule("farmIgnoreMailTypes")),
      _rewardFilter(
          make<MailRewardFilter>(DataStorage::rule().getValue("offerWall")["counterCoinId"].asInt())) {
    buildRows();
    player.mail->signal_mailUpdated.add(this, &PlayerMailPopupMeditator::buildRows);
}

PlayerMailPopupMeditator::PlayerMailPopupMeditator() : PlayerMailPopupMeditator(GameModel::player()) {}

NavigateExecutor PlayerMailPopupMeditator::getExecutor() {
    return executorOf<PlayerMailPopupMeditator>();
}

// One suitable row is enough, and an empty list gives false. It looks at the rows and not at the
// player's mail, so its answer changes only when the collection does.
bool PlayerMailPopupMeditator::canFarmAll() const {
    return std::ranges::any_of(
        _data->items(), [this](const Row& row) { return isCompatibleToAutoFarm(row->mail()->type()); });
}

void PlayerMailPopupMeditator::buildRows() {
    MailLetters letters = player.mail->getFilteredList(_listed);
    std::ranges::sort(letters, [](const Ref<PlayerMailEntry>& a, const Ref<PlayerMailEntry>& b) {
        // Equal times are settled by the higher id, so a rebuild does not shuffle letters of the
        // same second. Time 700 with id 1 comes first, then time 500 with id 9, then time 500 with
        // id 3.
        return a->ctime() != b->ctime() ? a->ctime() > b->ctime() : a->id() > b->id();
    });
    std::vector<Row> rows;
    for (const Ref<PlayerMailEntry>& letter : letters) {
        auto row = make<PlayerMailEntryValueObject>(letter);
        row->title = PlayerMailEntryTranslation::translateTitle(*letter);
        row->text = PlayerMailEntryTranslation::translateText(*letter);
        row->signal_deleted.add(this, &PlayerMailPopupMeditator::onRowDeleted);
        rows.push_back(std::move(row));
    }
    // The old rows are disposed of before they are replaced; otherwise a letter that stays in the
    // list would keep the handler of its former row beside that of the new one.
    for (const Row& old : _data->items())
        old->dispose();
    _data->setItems(std::move(rows));
}

void PlayerMailPopupMeditator::onRowDeleted(PlayerMailEntryValueObject& row) {
    // Holds the row while it leaves the collection, whose reference may be the last. The row is
    // used twice more below, and it is disposed of only after the listeners have had it.
    const Row kept(&row);
    _data->removeItem(kept);
    signal_mailDeleted.dispatch(row);
    row.dispose();
}

// An answered command stays in _farming, so a set pointer alone does not mean that a collect is
// under way.
bool PlayerMailPopupMeditator::isFarming() const {
    return _farming && !_farming->isAnswered();
}

void PlayerMailPopupMeditator::action_mailSelect(const Row& row) {
    if (row->text.empty()) {
        // A second tap can land before the collect leaves and locks the screen, and would find the letter
        // gone.
        if (!isFarming())
            _farming = core().commandManager->mail->mailFarm(row->mail());
        return;
    }
    // The letter's window gets the same filter as the collect-all reward window, so both leave out
    // the same counters.
    make<PlayerMailEntryPopup>(row, _rewardFilter)->open(stashClick("read"));
}

void PlayerMailPopupMeditator::action_mailSelectAll() {
    // Two taps can land before the collect leaves and locks the screen; a second one finds the letters gone.
    if (isFarming())
        return;
    MailLetters letters;
    // For rows of types A, B and A, with B excluded from bulk collecting, two letters are sent and
    // B's row stays.
    for (const Row& row : _data->items())
        if (isCompatibleToAutoFarm(row->mail()->type()))
            letters.push_back(row->mail());
    const PopupStashEventParams source = stashClick("farm_all");
    _farming = core().commandManager->mail->mailFarmMulti(std::move(letters));
    // The reward list is taken from the command when the answer is applied, long after this method
    // has returned; that is why the source is captured by value.
    _farming->onClientExecute(this, [this, source](CommandMailFarm& command) {
        openPopup<MultiRewardGroupedPopup>(source, command.rewardList(), nullptr, _rewardFilter);
        signal_mailMultiFarmed.dispatch();
    });
}

Ref<PopupBase> PlayerMailPopupMeditator::createPopup() {
    return make<PlayerMailPopup>(this);
}

void PlayerMailPopupMeditator::dispose() {
    // Mail updates are cut off first, so that no rebuild can add rows once the present ones are
    // being disposed of.
    player.mail->signal_mailUpdated.removeAll(this);
    for (const Row& row : _data->items())
        row->dispose();
    PopupMediator::dispose();
}

} // namespace velmora
