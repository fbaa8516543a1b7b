#pragma once

#include "sandbox/call.h"

namespace velmora::sandbox {

/// Whether the player meets a requirement object of the static data, such as `{"teamLevel": 10}`. A type that
/// the sandbox does not know counts as met, as the client skips it.
bool meets(const Call& call, const Json& requirements);

} // namespace velmora::sandbox
