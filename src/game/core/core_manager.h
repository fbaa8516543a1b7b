#pragma once

#include "base/object.h"

namespace velmora {

class Json;

/// The base of the feature managers, which are initialised in the order of their creation.
class CoreManager : public Object {
protected:
    CoreManager();

    /// Runs once, when the static data is in and before the player model is filled.
    virtual void init(const Json& libData) {}

private:
    friend class GameCore;
    static void initAll(const Json& libData);
};

} // namespace velmora
