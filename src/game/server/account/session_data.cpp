#include "game/server/account/session_data.h"

#include "base/global.h"

namespace velmora {

namespace {

struct SessionItems {
    UserId uid;
    std::vector<WeakRef<ISessionDataItem>> items;
};

} // namespace

void SessionDataItem::registerItem(WeakRef<ISessionDataItem> item) {
    SessionItems& session = global<SessionItems>();
    session.items.push_back(item);
    if (session.uid)
        item->onUser(session.uid);
}

void SessionDataItem::changeUser(const UserId& uid) {
    SessionItems& session = global<SessionItems>();
    session.uid = uid;
    // A copy, since an item that registers meanwhile has been told already.
    for (ISessionDataItem* item : std::vector(session.items))
        if (item)
            item->onUser(uid);
}

} // namespace velmora
