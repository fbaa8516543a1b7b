#pragma once

#include "controls/list_collection.h"
#include "features/mail/model/mail_commands.h"
#include "features/mail/model/player_mail.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

class IItemFilter;
class PlayerAvatarDescription;

/// One row of the mail window.
class PlayerMailEntryValueObject : public Object {
public:
    /// The row's letter was collected.
    Signal<PlayerMailEntryValueObject&> signal_deleted;

    explicit PlayerMailEntryValueObject(Ref<PlayerMailEntry> mail);

    const Ref<PlayerMailEntry>& mail() const { return _mail; }
    const std::optional<RewardData>& reward() const { return _mail->reward(); }
    std::string title;
    /// Empty for a letter that has nothing to read.
    std::string text;
    const std::string& date() const { return _date; }
    const std::string& userName() const { return _userName; }
    /// Null without a sender or with an unknown avatar.
    const PlayerAvatarDescription* avatar() const { return _avatar; }

    void dispose() override;

private:
    Ref<PlayerMailEntry> _mail;
    std::string _date;
    std::string _userName;
    const PlayerAvatarDescription* _avatar = nullptr;
};

using MailRows = ListCollection<Ref<PlayerMailEntryValueObject>>;

/// The uncollected letters, newest first, with a way to read or collect each and to collect them all.
class PlayerMailPopupMeditator : public PopupMediator {
public:
    static constexpr const char* WINDOW_NAME = "mail";

    /// A listed row was removed.
    Signal<PlayerMailEntryValueObject&> signal_mailDeleted;
    /// A collect-all answer was applied, and its reward window opened.
    Signal<> signal_mailMultiFarmed;

    explicit PlayerMailPopupMeditator(Player& player);
    PlayerMailPopupMeditator();
    static NavigateExecutor getExecutor();

    const Ref<MailRows>& data() const { return _data; }
    /// Leaves out the offer wall's counter coin and the pseudo resource of its points.
    const Ref<IItemFilter>& rewardFilter() const { return _rewardFilter; }
    bool isCompatibleToAutoFarm(const MailType* type) const { return !_bulkExcluded.contains(type); }
    bool canFarmAll() const;

    /// Opens the letter, or collects it at once when it has nothing to read.
    void action_mailSelect(const Ref<PlayerMailEntryValueObject>& row);
    void action_mailSelectAll();

    Ref<PopupBase> createPopup() override;
    void dispose() override;

private:
    void buildRows();
    void onRowDeleted(PlayerMailEntryValueObject& row);
    /// Whether the last collect sent from the list still waits for its answer.
    bool isFarming() const;

    IncludeMailTypeFilter _listed;
    std::set<const MailType*> _bulkExcluded;
    Ref<IItemFilter> _rewardFilter;
    Ref<MailRows> _data = make<MailRows>();
    Ref<CommandMailFarm> _farming;
};

class PlayerMailPopupClip;
class PlayerMailRendererClip;

/// The mailbox.
Ref<PlayerMailPopupClip> create_dialog_mail();
/// A letter's row in the mailbox.
Ref<PlayerMailRendererClip> create_renderer_mail();

} // namespace velmora
