#pragma once

#include "base/json.h"
#include "game/requirements/requirements.h"

namespace velmora {

/// The requirement "tutorial": a chain of the tutorial, by its ident, is complete. A chain that the player
/// does not run counts as complete.
class TutorialRequirement : public IRequirement {
public:
    static constexpr RequireType REQUIRE_TYPE = "tutorial";

    explicit TutorialRequirement(const Json& chainIdent) : _chain(chainIdent.asString()) {}

    RequireType type() const override { return REQUIRE_TYPE; }
    std::string parameters() const override { return _chain; }
    bool isCompleted() const override;
    /// Waits for "chainComplete" of the chain; the tutorial's reset at the next login drops the wait.
    void subscribe(RequirementWatch& watch) const override;

private:
    std::string _chain;
};

} // namespace velmora
