#pragma once

#include "base/formatters.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

/// The clan's titanite towards its next threshold, with the figures on the bar.
class TitaniteProgressBarClip : public ClipProgressBar {
public:
    Child<ClipLabel> tf_progress_value{this, "tf_progress_value"};

    TitaniteProgressBarClip() { minWidth = 13; }

protected:
    void updateFillWidth() override {
        ClipProgressBar::updateFillWidth();
        tf_progress_value->setText(concat(NumberUtils::numberToString(toInt32(roundHalfUp(value()))), "/",
                                          NumberUtils::numberToString(maxValue())));
    }
};

} // namespace velmora
