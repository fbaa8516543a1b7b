#include "features/quests/model/task_texts.h"

#include "base/collections.h"
#include "base/translate.h"
#include "features/boss/model/boss_description.h"
#include "features/campaign/model/mission_description.h"
#include "features/heroes/model/hero_description.h"
#include "features/league/model/league_manager.h"
#include "features/quests/model/quest_description.h"
#include "features/skins/model/skin_description.h"
#include "game/core/game_core.h"
#include "game/data/data_storage.h"
#include "game/data/enum_storage.h"
#include "game/ui/text/markup.h"

namespace velmora {

namespace {

constexpr uint32_t TASK_TEXT_COLOR = 0xF9DEA5;

/// Empty for something that the static data lacks.
using Argument = std::optional<std::string>;

Argument nameOf(const DescriptionBase* description) {
    return description ? Argument(description->name()) : std::nullopt;
}

Argument colorText(const Json& id) {
    const HeroColor* color = DataStorage::enums().getById_HeroColor(id.asInt());
    if (!color)
        return {};
    return concat(ColorUtils::hexToRGBFormat(color->textColor), color->fullName(),
                  ColorUtils::hexToRGBFormat(TASK_TEXT_COLOR));
}

Argument firstItemName(const Json& reward) {
    const Ref<InventoryItem> item = RewardData(reward).outputDisplayFirst();
    return item ? Argument(item->name()) : std::nullopt;
}

std::vector<Argument> worldOf(const MissionDescription* mission) {
    const WorldMapDescription* world = mission ? DataStorage::world().getById(mission->world) : nullptr;
    if (!world)
        return {};
    return {toText(world->id), world->name()};
}

std::vector<Argument> argumentsOf(const QuestConditionDescription& condition, std::string_view method) {
    const Json& args = condition.functionArgs;
    const std::string amount = toText(condition.amount);
    const int id = args["id"].asInt();
    const auto arg = [&](std::string_view key) { return args[key].asString(); };
    const auto is = [&](auto... methods) { return ((method == methods) || ...); };
    const auto unit = [&] { return nameOf(DataStorage::hero().getUnitById(id)); };
    const auto mission = [&] { return DataStorage::mission().getMissionById(id); };

    if (is("artifactAmountStars", "heroAmountStars", "titanStarsCount"))
        return {amount, arg("star")};
    if (is("artifactUpgrade", "titanGiftLevelCount", "runeLevelCount", "heroSkinAmountByLevel"))
        return {amount, arg("level")};
    if (is("arenaPlace", "grandArenaPlace", "eventRatingQuizPlace", "eventRatingSendPlace",
           "eventRatingTakePlace"))
        return {arg("place")};
    if (is("specialQuestFarmByEventTypeId"))
        return {amount,
                Translate::translate("LIB_SPECIAL_QUEST_EVENT_NAME_" + arg("specialQuestEventTypeId"))};
    if (is("heroQualityCount"))
        return {amount, colorText(args["color"])};
    if (is("heroByNameColor"))
        return {unit(), colorText(args["color"])};
    if (is("heroByIdName", "heroByNamePurple", "heroByNameOrange"))
        return {unit()};
    if (is("heroFrags", "fragmentHeroGet"))
        return {amount, unit()};
    if (is("resourceSpentTypeId"))
        return {amount, nameOf(findItem(arg("type"), id))};
    if (is("resourceGetTypeId"))
        return {amount, firstItemName(args)};
    if (is("worldCompleteName"))
        return worldOf(mission());
    if (is("missionCompleteNameCount"))
        return {amount, nameOf(mission())};
    if (is("missionCompleteName"))
        return {nameOf(mission())};
    if (is("freeStaminaHours"))
        return {arg("startHour") + ":00", arg("endHour") + ":00"};
    if (is("starmoneySubscription", "raidVipTickets"))
        return {"n"};
    if (is("heroSkinLevelById")) {
        const SkinDescription* skin = DataStorage::skin().getSkinById(args["skinId"].asInt());
        return {nameOf(skin), nameOf(skin ? skin->hero() : nullptr), amount};
    }
    if (is("towerFloor"))
        return {arg("floorNumber")};
    if (is("killRobberById"))
        return {Translate::translate("LIB_ROBBER_NAME_" + arg("id"))};
    if (is("bossKillByLevel"))
        return {nameOf(DataStorage::boss().getByType(id)), amount};
    if (is("arenaLeagueId")) {
        const ArenaLeagueDescription* league =
            core().arena->lib().byId(ArenaLeagueId::valueOf(args["league"].asInt()));
        return {league ? Argument(Translate::translate(league->nameKey())) : std::nullopt};
    }
    return {amount};
}

} // namespace

std::string QuestDescriptionTaskTranslation::translateTask(const QuestDescription& quest) {
    return translateCondition(quest.farmCondition, quest.translationMethod);
}

std::string QuestDescriptionTaskTranslation::translateCondition(const QuestConditionDescription& condition,
                                                                std::string_view method) {
    const bool namesHero = method == "fragmentHeroGet" && condition.functionArgs["id"].hasValue();
    std::vector<Argument> arguments = argumentsOf(condition, method);
    while (!arguments.empty() && !arguments.back())
        arguments.pop_back();
    return Translate::translateArgs(
        concat("LIB_QUEST_TRANSLATE_", toUpper(method), namesHero ? "_ID" : ""),
        mapped(arguments, [](const Argument& text) { return text.value_or(""); }));
}

} // namespace velmora
