/*
 * Builds the profile window with its picker of avatars and borders, and carries out what the
 * player chooses there. The mediator lists the looks and tells which are available and which are
 * worn; the tiles ask it at each redraw and hand their clicks back to it. Wearing a look is a
 * request to the user service, and the tiles change on the player's avatar and border signals, not
 * on the click itself. The window also offers its rename button to the tour.
 */
#include "features/profile/ui/profile_popup.h"

#include "features/profile/model/users_manager.h"
#include "features/profile/ui/player_summary.h"
#include "features/profile/ui/settings_popup.h"
#include "game/assets/popup_theme.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/profile_storages.h"
#include "game/player/avatar_data.h"
#include "game/player/game_model.h"
#include "game/tutorial/tutorial.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/popup_executor.h"
#include "game/ui/widgets/scrolled_list.h"

namespace velmora {

using Translate::translate;
using Look = PlayerProfilePopupMediator::Look;

// Stands outside the unnamed namespaces because the header declares it for the factory below.
class AvatarPickRendererClip : public ClipButton {
public:
    Child<PlayerPortraitClip> portrait{this, "portrait"};
    Child<ClipSprite> icon_worn{this, "icon_worn"};
    Child<ClipSprite> icon_lock{this, "icon_lock"};
};

Ref<AvatarPickRendererClip> create_renderer_avatar_select() {
    return popupTheme().create<AvatarPickRendererClip>("avatar_pick_renderer");
}

namespace {

class LookRenderer : public ListItemRenderer<Look> {
public:
    explicit LookRenderer(PlayerProfilePopupMediator* mediator) : _mediator(mediator) {}

private:
    void initialize() override {
        _clip = create_renderer_avatar_select();
        _clip->graphics()->setName("look");
        // The look is read when the click comes, not when the handler is added, so a tile that has
        // been given other data acts on what it shows.
        _clip->signal_click.add(this, [this] { _mediator->action_wear(data()); });
        addChild(_clip->graphics());

        Player& player = GameModel::player();
        // A tile does not know here whether it will hold an avatar or a border, so it listens for
        // both. Putting on one look must also take the mark off another, which is why the tiles
        // redraw themselves and not just the clicked one.
        for (const Signal<>* change :
             {&player.avatarData->signal_updateAvatar, &player.borderData->signal_updateBorder})
            change->add(this, [this] { invalidate(Invalid::Data); });
    }

    // Dimming and lock both come from one answer, so they cannot disagree: a locked look has alpha
    // 0.4 and a lock, an available one alpha 1 and none. A locked tile stays clickable, because
    // action_wear answers that click with a message.
    void commitData() override {
        bool available = _mediator->isAvailable(data());
        _clip->portrait->tryOn(*data());
        _clip->portrait->graphics()->setAlpha(available ? 1 : 0.4);
        _clip->icon_lock->graphics()->setVisible(!available);
        _clip->icon_worn->graphics()->setVisible(_mediator->isWorn(data()));
    }

    // Holds the mediator for as long as the tile lives, since both the click and the redraw call
    // it.
    Ref<PlayerProfilePopupMediator> _mediator;
    Ref<AvatarPickRendererClip> _clip;
};

} // namespace

/// The avatars and borders to choose from.
class AvatarSelectPopupClip : public GuiClipNestedContainer {
public:
    Child<ClipLabel> tf_looks{this, "tf_looks"};
    Child<GameScrolledListClip> looks{this, "looks"};
};

Ref<AvatarSelectPopupClip> create_popup_avatar_select() {
    return popupTheme().create<AvatarSelectPopupClip>("popup_profile_avatar_pick");
}

class PlayerProfilePopupClip : public PopupClipBase {
public:
    Child<PlayerSummaryClip> summary{this, "summary"};
    Child<ClipButtonLabeled> button_rename{this, "button_rename"};
    Child<ClipLabel> tf_account{this, "tf_account"};
    /// Holds the choice of a look.
    Child<GuiClipContainer> avatar_pick{this, "avatar_pick"};
};

Ref<PlayerProfilePopupClip> create_dialog_player_profile() {
    return popupTheme().create<PlayerProfilePopupClip>("dialog_profile");
}

namespace {

class PlayerProfilePopup : public ThemePopup<PlayerProfilePopupClip, PlayerProfilePopupMediator>,
                           public ITutorialNodePresenter,
                           public ITutorialActionProvider {
public:
    explicit PlayerProfilePopup(PlayerProfilePopupMediator* owner)
        : ThemePopup(owner, create_dialog_player_profile, "profile") {}

    TutorialNode tutorialNode() const override { return TutorialNavigator::PROFILE; }
    /// The button that the tour's arrow points at when it asks for a name; the step leaves this window
    /// unlocked. It offers no close button: one offered would be lit, and locked the nickname window above.
    TutorialActionsHolder registerTutorial(const TutorialTarget&) override {
        TutorialActionsHolder holder = TutorialActionsHolder::create(this);
        // Without a clip there is no button to point at, and the holder goes back with none added.
        if (clip)
            holder.addButton(TutorialNavigator::NICKNAME_CHANGE_POPUP, clip->button_rename.get());
        return holder;
    }

private:
    void build() override {
        clip->setTitle(translate("UI_PROFILE_TITLE"));
        clip->summary->setEnabled(false);
        clip->button_rename->initialize(translate("UI_PROFILE_RENAME"),
                                        {mediator, &PlayerProfilePopupMediator::action_rename});
        clip->tf_account->setText(mediator->accountText());
        // The picker is a separate clip with its own layout, so it has to be hung into the
        // window's empty container to be seen.
        clip->avatar_pick->container()->addChild(_picker->graphics());
        _picker->tf_looks->setText(translate("UI_PROFILE_LOOKS"));
        _picker->looks->list->setItemRenderer<LookRenderer>(mediator.get());
        // The list is taken once, when the window is built. Tiles already in it follow the
        // signals, but a hidden look that becomes available meanwhile joins only when the window
        // is built again.
        _picker->looks->list->setItems(mediator->looks());
    }

    // Created together with the window object, so it exists by the time build fills it.
    Ref<AvatarSelectPopupClip> _picker = create_popup_avatar_select();
};

} // namespace

Ref<PopupBase> PlayerProfilePopupMediator::createPopup() {
    return make<PlayerProfilePopup>(this);
}

// A hidden look is listed only if the player has it; one that is not hidden is listed either way.
// Of a visible locked avatar, a hidden locked one and a hidden available one, the result holds the
// first and the third. The order within each kind is that of the storage.
std::vector<Look> PlayerProfilePopupMediator::looks() const {
    std::vector<Look> all;
    for (const PlayerAvatarDescription* avatar : DataStorage::playerAvatar().getItems())
        if (!avatar->hidden || isAvailable(avatar))
            all.push_back(avatar);
    for (const BorderDescription* border : DataStorage::border().getItems())
        if (!border->hidden || isAvailable(border))
            all.push_back(border);
    return all;
}

// A look that is not an avatar is taken for a border and dereferenced at once, so the caller must
// pass one of these two kinds and never null.
bool PlayerProfilePopupMediator::isAvailable(Look look) const {
    const auto* avatar = look->as<PlayerAvatarDescription>();
    return avatar ? player.avatarData->isAvailable(*avatar)
                  : player.borderData->isAvailable(*look->as<BorderDescription>());
}

// The type decides which of the two worn ids is compared. An avatar with id 5 is therefore not
// marked just because the worn border also has id 5.
bool PlayerProfilePopupMediator::isWorn(Look look) const {
    return look->id == (look->type == InventoryItemType::AVATAR ? player.avatarData->avatarId()
                                                                : player.borderData->borderId());
}

std::string PlayerProfilePopupMediator::accountText() const {
    return Translate::translateArgs("UI_PROFILE_ACCOUNT", player.id(), player.serverId());
}

// A locked look changes nothing and brings up a message: an avatar explains itself with its own
// description, while all borders share one text. An available look goes to the service for its
// kind, and the one already worn is passed over, which spares a needless request.
void PlayerProfilePopupMediator::action_wear(Look look) {
    bool isAvatar = look->type == InventoryItemType::AVATAR;
    if (!isAvailable(look))
        PopupList::instance().message(isAvatar ? look->descText() : translate("UI_PROFILE_BORDER_LOCKED"),
                                      look->name());
    else if (!isWorn(look))
        isAvatar ? core().users->service().setAvatar(look->id) : core().users->service().setBorder(look->id);
}

void PlayerProfilePopupMediator::action_rename() {
    stashClick("change_nickname");
    PopupList::instance().dialog_nickname();
}

// The profile is registered through its mediator, whose createPopup makes the window.
// SettingsPopup passes null to its base in place of a mediator, so it is registered by its own
// class.
void registerProfileWindows(KeyNavigator& keys) {
    keys.registerExecutor("profile", executorOf<PlayerProfilePopupMediator>());
    keys.registerExecutor("settings", popupExecutorOf<SettingsPopup>());
}

} // namespace velmora
