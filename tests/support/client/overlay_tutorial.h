#pragma once

#include "support/client/player_driver.h"

#include <functional>

namespace velmora::test {

/// Takes the overlay tutorial that covers a full-screen window past its pages: OK turns each once it has
/// faded in, and closes it after the last. `onEachPage` looks at each page before its OK is tapped.
inline void leaveTheOverlayTutorial(PlayerDriver& player,
                                    const std::function<void(int page)>& onEachPage = {}) {
    for (int page = 0; page < 2 && PlayerDriver::isShown("button_ok"); ++page) {
        player.wait(4500);
        if (onEachPage)
            onEachPage(page);
        player.tap("button_ok");
        player.wait(1000);
    }
}

} // namespace velmora::test
