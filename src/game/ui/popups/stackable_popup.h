#pragma once

namespace velmora {

/// Marks a popup that opens over the others of its class instead of closing them.
class IStackablePopup {
public:
    virtual ~IStackablePopup() = default;
};

} // namespace velmora
