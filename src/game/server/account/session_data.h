#pragma once

#include "base/object.h"
#include "game/server/account/user_id.h"

namespace velmora {

/// Holds something of the current user's, which it loads again after every login.
class ISessionDataItem {
public:
    virtual ~ISessionDataItem() = default;
    virtual void onUser(const UserId& uid) = 0;
};

/// The registry of per-user state, and a base class that registers by itself.
class SessionDataItem : public Object, public ISessionDataItem {
public:
    /// If a login has completed already, the item is told its user at once.
    static void registerItem(WeakRef<ISessionDataItem> item);

    void onUser(const UserId& uid) override {}

protected:
    void construct() override { registerItem(this); }

private:
    friend class CommandMobileLogin;
    static void changeUser(const UserId& uid);
};

} // namespace velmora
