#pragma once

#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class RatingType;
class RatingPopupClip;
class TabContentClip;

/// The tops of several ratings, a side tab each, with the player's own row over each list.
class RatingPopup : public ClipBasedPopup, public IEscClosable {
public:
    static constexpr const char* WINDOW_NAME = "rating";

    /// Without kinds it shows the default tabs; a requested kind that has no tab leaves the first selected.
    explicit RatingPopup(const RatingType* requested = nullptr, std::vector<const RatingType*> types = {});

    /// The way from the town, past the mode's team level: the default tabs.
    static void navigate(const PopupStashEventParams& source);

    const RatingType* currentType() const { return _current; }
    /// The selected kind within a container's tab; null on other tabs.
    const RatingType* currentSubtype() const;
    void dispose() override;

protected:
    void load() override;

private:
    void onTab();

    const RatingType* _requested;
    std::vector<const RatingType*> _types;
    const RatingType* _current = nullptr;
    Ref<RatingPopupClip> _clip;
};

/// The player rating list of the ratings window, for a window of its own: it shows that rating, with a
/// spinner until it has loaded, and `destroy()` releases it.
Ref<TabContentClip> createUserRatingContent(const RatingType& type);

} // namespace velmora
