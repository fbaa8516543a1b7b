#pragma once

#include "features/titans/model/titan_list_value_object.h"
#include "game/ui/navigation/key_navigator.h"
#include "game/ui/popups/popup_mediator.h"

namespace velmora {

/// Lists every playable titan, owned or not, and leads from each to its window.
class TitanListPopupMediator : public PopupMediator {
public:
    static constexpr const char* WINDOW_NAME = "titanList";

    explicit TitanListPopupMediator(Player& player);
    static NavigateExecutor getExecutor();

    Ref<PopupBase> createPopup() override;
    void dispose() override;

    /// Those that can be summoned, the owned by power, the rest by their soul stones. The order stays while
    /// the window is open.
    const TitanListTiles& data() const { return _data; }

    void action_select(const Ref<PlayerTitanListValueObject>& tile);

private:
    TitanListTiles _data;
};

} // namespace velmora
