/*
 * Decides whether the player may join a clan, looks up the member limit and checks a typed title.
 * The right to join is worked out once, in the constructor, while the limit is read from the level
 * data at each call. The validator turns a title into a message, and an empty message means the
 * title passes.
 */
#include "features/clan/model/clan_value_object.h"

#include "base/blanks.h"
#include "base/strings.h"
#include "base/translate.h"
#include "features/clan/model/clan_rules.h"
#include "game/data/data_storage.h"
#include "game/data/level_storage.h"
#include "game/data/rule_storage.h"
#include "game/player/player.h"

namespace velmora {

namespace {

/// In characters, not bytes.
int lengthOf(std::string_view text) {
    return static_cast<int>(decodeUtf8(text).size());
}

} // namespace

// The level test reads the member _clan, not the parameter, which has been moved from by then;
// _clan must stay declared before _playerCanJoin.
ClanValueObject::ClanValueObject(Ref<ClanPublicInfoValueObject> clan, const Player& player)
    : _clan(std::move(clan)),
      _playerCanJoin(player.teamLevel() >= _clan->minLevel() && !_clan->isInBlackList) {}

int ClanValueObject::maxMembersCount() const {
    const ClanLevel* first = DataStorage::level().getClanLevel(1);
    return first ? first->maxPlayersCount : 0;
}

void ClanTitleValidator::validate(const std::string& title) {
    const ClanRuleValueObject& rule = *DataStorage::rule().clanRule;
    const int length = lengthOf(title);
    const char* problem = nullptr;
    // The first test that fails gives the message, so a title of nothing but blanks is reported as
    // empty rather than as short.
    if (isAllBlank(title))
        problem = "UI_POPUP_CLAN_TITLE_ERR_EMPTY";
    // Every list shows a title without its outer blanks, so that one with them would pass for another's.
    else if (hasBlankAtAnEnd(title))
        problem = "UI_POPUP_CLAN_TITLE_ERR_EDGE_BLANK";
    else if (length < rule.minTitleLength)
        problem = "UI_POPUP_CLAN_TITLE_ERR_SHORT";
    else if (length > rule.maxTitleLength)
        problem = "UI_POPUP_CLAN_TITLE_ERR_LONG";
    _message = !problem ? std::string()
                        : Translate::translateArgs(problem, rule.minTitleLength, rule.maxTitleLength);
}

} // namespace velmora
