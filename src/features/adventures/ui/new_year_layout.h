#pragma once

#include "game/ui/widgets/popup_clip_base.h"

#include <initializer_list>

namespace velmora {

class ClipSprite;
class LayoutPlaces;

/// Lays a New Year window over the UI area: its background as high as the area, or as wide as the screen
/// where that is more, and centred, the strips stretched across a wider area, the given parts centred across
/// it, the content also down it, but no higher than `contentTop` where the area leaves room for that, and the
/// close button at the right, below the resource panels. Gives the area's width. The strips are stretched
/// from where `layout` keeps them, so that it can lay the window out again after a resize.
double layOutNewYearWindow(PopupClipBase& clip, LayoutPlaces& layout, ClipSprite& background,
                           DisplayObject& content, std::initializer_list<DisplayObject*> across,
                           std::initializer_list<DisplayObject*> centred, double contentTop = 0);

} // namespace velmora
