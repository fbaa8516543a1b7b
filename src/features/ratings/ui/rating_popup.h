#pragma once

#include "game/ui/popups/clip_based_popup.h"

namespace velmora {

class RatingType;
class RatingPopupClip;
class RatingTabContent;

/// The tops of several ratings, a side tab each, with the player's own row over each list.
class RatingPopup : public ClipBasedPopup, public IEscClosable {
public:
    static constexpr const char* WINDOW_NAME = "rating";

    /// Without kinds it shows the default tabs; a requested kind that has no tab leaves the first selected.
    explicit RatingPopup(const RatingType* requested = nullptr, std::vector<const RatingType*> types = {});

    const RatingType* currentType() const { return _current; }
    void dispose() override;

protected:
    void load() override;

private:
    void onTab();
    RatingTabContent& contentFor(const RatingType& type);

    const RatingType* _requested;
    std::vector<const RatingType*> _types;
    const RatingType* _current = nullptr;
    Ref<RatingPopupClip> _clip;
    Ref<RatingTabContent> _users;
    Ref<RatingTabContent> _clans;
};

/// The player rating list of the ratings window, for a window of its own: `setRatingType` shows a rating,
/// with a spinner until it has loaded, and `destroy` releases it.
class UserRatingTabContent : public Object {
public:
    UserRatingTabContent();

    DisplayObject* graphics() const;
    void setRatingType(const RatingType* type);
    void destroy();

private:
    Ref<RatingTabContent> _content;
};

} // namespace velmora
