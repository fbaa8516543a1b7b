/*
 * Times opening a rules window together with its resource panels, after a first opening outside
 * the measurement has brought in the asset.
 */
#include "benchmarks/figure.h"
#include "display/stage.h"
#include "game/ui/popups/popup.h"
#include "game/ui/popups/rules_popup.h"
#include "game/ui/resources/popup_resource_list.h"
#include "support/client/player_driver.h"

namespace velmora::bench {
namespace {

/// A window with a title, a long scrolling text and three resource panels, whose asset is in memory.
const Figure windowOpen("window_open_cpu", "ms", [] {
    test::PlayerDriver client;
    client.login(test::Profile::Veteran);
    RulesPopupData rules;
    for (int line = 0; line < 30; ++line)
        rules.text += "Each side sends a team of five, and whoever still stands takes the point.\n";

    const Ref<RsxGameAsset> asset = openPopup<RulesPopup>({}, rules)->asset();
    // The address of rules stands for the asset's user; rules lives until the figure ends, past
    // the last timed opening.
    asset->addUsage(&rules);
    client.rest();

    return bestCpuMs(30, [&] {
        openPopup<RulesPopup>({}, rules);
        const auto panels = make<ResourcePanelValueObjectGroup>(client.player());
        panels->require_starmoney();
        panels->require_gold();
        panels->require_stamina();
        GamePopupManager::instance().resourcePanel().setResourcePanelList(panels, {});
        // No frame is advanced in the timed call, so the tree is validated here for that work to
        // count.
        validateTree(client.stage());
    });
});

} // namespace
} // namespace velmora::bench
