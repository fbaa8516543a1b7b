/*
 * Finds the action stored under a window key and runs it on a Navigation built from the key, the
 * source and the data. Both ways in meet in run, which throws for an unknown key. navigateTo lets
 * exceptions through, while navigateFromData asks for the key first and turns a standard exception
 * into a report and false. Actions return nothing, so a refusal comes back as a flag on the
 * request itself.
 */
#include "game/ui/navigation/key_navigator.h"

#include "base/strings.h"
#include "game/core/error_reports.h"
#include "game/data/description.h"

#include <stdexcept>

namespace velmora {

namespace {

constexpr const char* REFUSED = "KeyNavigator:: window refused its data";

} // namespace

void Navigation::refuse(std::string_view needs) const {
    // Mutable, because an action gets the request as const; run reads the flag once the action has
    // returned.
    _refused = true;
    reportError(REFUSED, target.toString(), std::string(needs));
}

WindowKey WindowKey::battleResult(const std::string& battleType, bool win) {
    return {Kind::BattleResult, battleType + (win ? "_true" : "_false")};
}

std::string WindowKey::toString() const {
    // A key made from a null description falls through to its text, which is empty.
    if (_description)
        return concat(_kind == Kind::NotEnough ? "NotEnough{" : "Description{", _description->id, "}");
    return _kind == Kind::Shop ? concat("ShopType{", _text, "}") : _text;
}

void KeyNavigator::registerExecutor(const WindowKey& target, NavigateExecutor executor) {
    _executors.insert_or_assign(target, std::move(executor));
}

std::vector<WindowKey> KeyNavigator::keys() const {
    std::vector<WindowKey> all;
    for (const auto& [key, executor] : _executors)
        all.push_back(key);
    return all;
}

void KeyNavigator::navigateTo(const WindowKey& target, const PopupStashEventParams& source,
                              std::any data) const {
    run({target, source, std::move(data)});
}

bool KeyNavigator::navigateFromData(const WindowKey& target, const PopupStashEventParams& source,
                                    std::any data) const {
    if (!hasExecutor(target))
        return false;
    try {
        return run({target, source, std::move(data)});
    } catch (const std::exception& refused) {
        reportError(REFUSED, target.toString(), refused.what());
        return false;
    }
}

bool KeyNavigator::run(const Navigation& request) const {
    auto found = _executors.find(request.target);
    if (found == _executors.end())
        throw std::logic_error("executor not registered! target=" + request.target.toString());
    // A copy, since the action may replace itself.
    NavigateExecutor executor = found->second;
    // Passed by reference, so a refusal is seen only if the action calls it on this object and not
    // on a copy.
    executor(request);
    return !request.refused();
}

} // namespace velmora
