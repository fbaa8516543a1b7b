/*
 * Ties three window keys to the executors that answer them, so that a navigation request by key
 * can reach the world map, the mission reward or the mission defeat.
 */
#include "features/campaign/ui/campaign_windows.h"

#include "features/campaign/ui/defeat.h"
#include "features/campaign/ui/mission_reward.h"
#include "features/campaign/ui/world_map_view.h"
#include "game/ui/navigation/key_navigator.h"

namespace velmora {

void registerCampaignWindows(KeyNavigator& keys) {
    keys.registerExecutor(WorldMapView::WINDOW_NAME, WorldMapView::getExecutor());
    keys.registerExecutor("MissionRewardPopup", MissionRewardPopupMediator::getExecutor());
    keys.registerExecutor("mission_defeat", MissionDefeatPopupMediator::getMissionExecutor());
}

} // namespace velmora
