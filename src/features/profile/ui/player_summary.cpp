/*
 * Shows the current player's portrait, name, VIP level and experience on a clip that is itself a
 * button. setNode puts a portrait built in code into its container and subscribes update to the
 * player signals behind these values. Any of those signals redraws the whole summary from the
 * player model, so no copy of a value has to be kept in step here.
 */
#include "features/profile/ui/player_summary.h"

#include "base/formatters.h"
#include "base/translate.h"
#include "display/filters.h"
#include "game/data/level_storage.h"
#include "game/player/avatar_data.h"
#include "game/player/game_model.h"
#include "game/player/player.h"
#include "game/player/user_info.h"

namespace velmora {

// The profile window disables the summary that it only shows.
PlayerSummaryClip::PlayerSummaryClip() {
    keepColoursWhenDisabled();
}

void PlayerSummaryClip::setNode(const Node& node) {
    ClipButton::setNode(node);
    _portrait = PlayerPortraitClip::create();
    portrait_container->container()->addChild(_portrait->graphics());
    ringPart(graphics(), portrait_container->graphics());
    // The experience sits on its bar, whose bright end can run through it: a dark rim keeps it readable on
    // the fill and off it alike.
    tf_experience->graphics()->setFilter(make<GlowFilter>(COLOR_BLACK, 2, 2, 1));

    Player& player = GameModel::player();
    PlayerUpdateSignalDispatcher& on = player.signal_update;
    for (const Signal<>* signal :
         {&on.initSignal, &on.nickname, &on.level, &on.xp, &on.vip_level,
          &player.avatarData->signal_updateAvatar, &player.borderData->signal_updateBorder})
        signal->add(this, &PlayerSummaryClip::update);
    // The signals tell only of later changes, so the first values are drawn by hand.
    update();
}

void PlayerSummaryClip::update() {
    const Player& player = GameModel::player();
    _portrait->setData(player.getUserInfo());
    tf_nickname->setText(player.nickname().empty() ? Translate::translate("UI_COMMON_USR_NO_NAME")
                                                   : player.nickname());
    // Follows setText, since it is the new name that has to fit.
    tf_nickname->fitWidthNoSmallerThan(SMALLEST_NAME_SIZE);
    tf_vip->setText(Translate::translateArgs("UI_PROFILE_VIP", player.vipLevel()->level));

    // A delta of 0 or less leaves nothing to count towards, so the bar is full and a text replaces
    // the numbers; this also avoids dividing by 0. With 150 experience and a delta of 600 the bar
    // stands at 0.25, a fraction that the cast keeps from being cut to 0.
    int needed = player.levelData().level()->delta();
    progress->setValue(needed > 0 ? static_cast<double>(player.experience()) / needed : 1);
    tf_experience->setText(needed > 0 ? concat(NumberUtils::numberToString(player.experience()), " / ",
                                               NumberUtils::numberToString(needed))
                                      : Translate::translate("UI_PROFILE_TOP_LEVEL"));
}

} // namespace velmora
