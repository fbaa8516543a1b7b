#pragma once

#include "features/clan/model/clan_records.h"

namespace velmora {

class Player;

/// One clan as the lists and the profile show it, and whether the player may join it. It never changes.
class ClanValueObject : public Object {
public:
    ClanValueObject(Ref<ClanPublicInfoValueObject> clan, const Player& player);

    const ClanPublicInfoValueObject& record() const { return *_clan; }
    int id() const { return _clan->id(); }
    const std::string& title() const { return _clan->title(); }
    const ClanIconValueObject& icon() const { return _clan->icon(); }
    const ClanBasicInfoValueObject::Members& members() const { return _clan->members(); }
    int membersCount() const { return _clan->membersCount(); }
    /// The limit of the first clan level, the same for every clan.
    int maxMembersCount() const;
    int minLevel() const { return _clan->minLevel(); }
    int topActivity() const { return _clan->topActivity; }
    bool isInBlackList() const { return _clan->isInBlackList; }
    /// As it was when the object was made; whether the clan is full does not count.
    bool playerCanJoin() const { return _playerCanJoin; }

private:
    Ref<ClanPublicInfoValueObject> _clan;
    bool _playerCanJoin;
};

/// Checks a clan title as the player types it.
class ClanTitleValidator {
public:
    void validate(const std::string& title);

    bool isValid() const { return _message.empty(); }
    /// Empty for a valid title.
    const std::string& message() const { return _message; }

private:
    std::string _message = "-";
};

} // namespace velmora
