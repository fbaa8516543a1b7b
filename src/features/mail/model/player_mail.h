#pragma once

#include "base/json.h"
#include "base/signal.h"
#include "features/mail/model/mail_type.h"
#include "game/data/reward.h"

#include <map>
#include <optional>
#include <set>

namespace velmora {

class Player;
class UserInfo;
struct SocketClientEvent;

/// One uncollected letter. Only the mail model makes and removes them.
class PlayerMailEntry : public Object {
public:
    /// The letter was collected.
    Signal<PlayerMailEntry&> signal_deleted;

    PlayerMailEntry(const Json& record, Ref<UserInfo> sender);

    int id() const { return _id; }
    const MailType* type() const { return _type; }
    const std::string& senderId() const { return _senderId; }
    const std::string& message() const { return _message; }
    /// None for a reward that gives nothing.
    const std::optional<RewardData>& reward() const { return _reward; }
    bool read() const { return _read; }
    /// Always an object.
    const Json& params() const { return _params; }
    int64_t ctime() const { return _ctime; }
    const Ref<UserInfo>& user() const { return _user; }
    /// The names of the community pages that the letter brings.
    const std::vector<std::string>& links() const { return _links; }

private:
    int _id;
    const MailType* _type;
    std::string _senderId;
    std::string _message;
    std::optional<RewardData> _reward;
    bool _read;
    Json _params;
    int64_t _ctime;
    Ref<UserInfo> _user;
    std::vector<std::string> _links;
};

using MailLetters = std::vector<Ref<PlayerMailEntry>>;

/// Passes the letters of some types, or with `revert` all the others.
class IncludeMailTypeFilter {
public:
    explicit IncludeMailTypeFilter(std::set<const MailType*> types, bool revert = false)
        : _types(std::move(types)), _revert(revert) {}
    /// The types named by a rule's array of aliases; an absent rule names none.
    static std::set<const MailType*> typesOfRule(std::string_view rule);

    bool isCompatible(const PlayerMailEntry& letter) const {
        return _types.contains(letter.type()) != _revert;
    }
    IncludeMailTypeFilter reverted() const { return IncludeMailTypeFilter(_types, !_revert); }

private:
    std::set<const MailType*> _types;
    bool _revert;
};

/// The player's uncollected letters, as "mailGetAll" and the push "newMail" bring them.
class PlayerMailData : public Object {
public:
    /// The letters were filled, one was added, or some were removed.
    Signal<> signal_mailUpdated;
    /// These letters were collected.
    Signal<const MailLetters&> signal_mailDeleted;
    /// A letter came by push.
    Signal<> signal_newMail;

    explicit PlayerMailData(const Player& player);

    /// Replaces all letters with those of a "mailGetAll" answer.
    void init(const Json& body);
    /// Adds the letters of the answer that are not held yet. An absent answer changes nothing.
    void update(const Json& body);
    void farmLetters(const MailLetters& letters);

    /// A copy of the letters that pass, in no set order.
    MailLetters getFilteredList(const IncludeMailTypeFilter& filter) const;
    PlayerMailEntry* getById(int id) const;
    bool hasUnreadMail() const;
    size_t size() const { return _letters.size(); }

private:
    void onNewMail(const SocketClientEvent& event);
    void onOwnProfileChange();
    void rebuildFallbackSender();

    const Player& _player;
    std::map<int, Ref<PlayerMailEntry>> _letters;
    Ref<UserInfo> _fallbackSender;
};

} // namespace velmora
