#pragma once

#include "base/signal.h"

namespace velmora {

class Json;
class Player;
class PlayerQuestEntry;

/// The social quest's four steps (the group joined, the post made, friends invited, a referrer set) as the
/// server sent them at login, corrected and followed where the platform can tell itself; and whether its
/// reward may be taken. The quest itself is an entry of the quest list.
class PlayerSocialQuestData : public Object {
public:
    Signal<> signal_stepUpdated_groupJoin;
    /// The post step, which the platform reports as its bookmark.
    Signal<> signal_stepUpdated_bookmark;
    Signal<> signal_stepUpdated_referrerSet;
    Signal<> signal_questUpdate;

    /// The answer to "socialQuestGetInfo", once the quest list is filled. Without the platform's helper or
    /// the rule "socialQuest" the quest stays inert. Fires nothing.
    void init(const Json& serverData, Player& player);

    bool questAvailable() const { return _questAvailable; }
    bool farmed() const { return _farmed; }
    bool stepCompleted_groupJoin() const { return _groupJoined; }
    bool stepCompleted_post() const { return _posted; }
    int stepRequired_friendCount() const { return _friendsNeeded; }
    /// Informative: the post takes no part in `canFarm`.
    bool stepRequired_post() const { return _postNeeded; }
    int stepProgress_friendCount() const { return _friendsInvited; }
    bool stepCompleted_friendCount() const { return _friendsInvited >= _friendsNeeded; }
    bool stepCompleted_referrerSet() const { return _referrerSet; }
    bool hasReferrer() const;
    bool canFarm() const;

    /// Fires its signal every time, done before or not.
    void completeStep_setReferrer(Player* player);
    void updateStep_bookmark(bool status);
    void updateStep_groupJoined(bool status);

private:
    void onQuestChanged(PlayerQuestEntry& quest, bool available);

    WeakRef<Player> _player;
    int _questId = 0;
    bool _questAvailable = false;
    bool _farmed = false;
    bool _groupJoined = false;
    bool _posted = false;
    bool _postNeeded = false;
    bool _referrerSet = false;
    int _friendsNeeded = 0;
    int _friendsInvited = 0;
};

} // namespace velmora
