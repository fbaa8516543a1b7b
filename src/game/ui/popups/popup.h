#pragma once

// What the source file of nearly every window needs.

#include "base/translate.h"
#include "clip/gui/gui_elements.h"
#include "game/assets/popup_theme.h"
#include "game/player/player.h"
#include "game/ui/popups/clip_based_popup.h"
#include "game/ui/popups/popup_list.h"
#include "game/ui/resources/resource_panel_model.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/text/markup.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/clip_layout.h"
