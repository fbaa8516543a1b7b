#pragma once

#include "base/object.h"

namespace velmora {

class Json;

/// Takes part in the managers' initialisation without deriving from `CoreManager`.
class ICoreManager {
public:
    virtual ~ICoreManager() = default;
    virtual void init(const Json& libData) = 0;
};

/// The base of the feature managers, which are initialised in the order of their creation.
class CoreManager : public Object {
public:
    /// These are initialised after all of the `CoreManager`s.
    static void registerManager(WeakRef<ICoreManager> manager);

protected:
    CoreManager();

    /// Runs once, when the static data is in and before the player model is filled.
    virtual void init(const Json& libData) {}

private:
    friend class GameCore;
    static void initAll(const Json& libData);
};

} // namespace velmora
