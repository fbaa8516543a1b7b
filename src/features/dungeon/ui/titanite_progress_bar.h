#pragma once

#include "base/formatters.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_progress_bar.h"

namespace velmora {

/// The clan's dungeon activity of the day, towards its next reward.
class TitaniteProgressBarClip : public ClipProgressBar {
public:
    Child<ClipLabel> tf_value{this, "tf_value"};

protected:
    void updateFillWidth() override {
        ClipProgressBar::updateFillWidth();
        tf_value->setText(concat(NumberUtils::numberToString(toInt32(roundHalfUp(value()))), " / ",
                                 NumberUtils::numberToString(maxValue())));
    }
};

} // namespace velmora
