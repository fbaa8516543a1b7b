#pragma once

#include "clip/gui/gui_clip.h"

namespace velmora {

class NYGiftsPopupMediator;
class RsxGameAsset;

/// The page of one tab of the gifts window, which starts its work once it has the window's mediator.
class NYGiftsTabContent : public GuiClipNestedContainer {
public:
    virtual void setMediator(NYGiftsPopupMediator* mediator) = 0;
};

/// The page of that tab id, from the window's asset.
Ref<NYGiftsTabContent> createGiftsTabContent(RsxGameAsset& asset, unsigned tabId);

} // namespace velmora
