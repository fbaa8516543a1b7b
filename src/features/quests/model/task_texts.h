#pragma once

#include <string>
#include <string_view>

namespace velmora {

class QuestDescription;
struct QuestConditionDescription;

/// Words what a quest asks for, from its condition and the names in the static data.
namespace QuestDescriptionTaskTranslation {
std::string translateTask(const QuestDescription& quest);
/// The text is that of "LIB_QUEST_TRANSLATE_" and the method in capitals.
std::string translateCondition(const QuestConditionDescription& condition, std::string_view method);
} // namespace QuestDescriptionTaskTranslation

} // namespace velmora
