#include "game/ui/navigation/key_navigator.h"

#include "base/strings.h"
#include "game/core/error_reports.h"
#include "game/data/description.h"

#include <stdexcept>

namespace velmora {

WindowKey WindowKey::battleResult(const std::string& battleType, bool win) {
    return {Kind::BattleResult, battleType + (win ? "_true" : "_false")};
}

std::string WindowKey::toString() const {
    if (_description)
        return concat(_kind == Kind::NotEnough ? "NotEnough{" : "Description{", _description->id, "}");
    return _kind == Kind::Shop ? concat("ShopType{", _text, "}") : _text;
}

void KeyNavigator::registerExecutor(const WindowKey& target, NavigateExecutor executor) {
    _executors.insert_or_assign(target, std::move(executor));
}

void KeyNavigator::navigateTo(const WindowKey& target, const PopupStashEventParams& source,
                              std::any data) const {
    auto found = _executors.find(target);
    if (found == _executors.end())
        throw std::logic_error("executor not registered! target=" + target.toString());
    // A copy, since the action may replace itself.
    NavigateExecutor executor = found->second;
    executor({target, source, std::move(data)});
}

bool KeyNavigator::navigateFromData(const WindowKey& target, const PopupStashEventParams& source,
                                    std::any data) const {
    if (!hasExecutor(target))
        return false;
    try {
        navigateTo(target, source, std::move(data));
        return true;
    } catch (const std::exception& refused) {
        reportError("KeyNavigator:: window refused its data", target.toString(), refused.what());
        return false;
    }
}

} // namespace velmora
