#pragma once

#include "base/object.h"
#include "game/server/stash_params.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace velmora {

class DescriptionBase;

/// What a window is asked for by: a text, a description of the static data, or a value of some other kind.
/// Keys of different kinds never match.
class WindowKey {
public:
    WindowKey(const char* text) : _text(text) {}
    WindowKey(std::string text) : _text(std::move(text)) {}
    WindowKey(std::string_view text) : _text(text) {}
    /// Matched by identity.
    WindowKey(const DescriptionBase* description) : _description(description) {}

    static WindowKey shop(std::string shopType) { return {Kind::Shop, std::move(shopType)}; }
    static WindowKey battleResult(const std::string& battleType, bool win);
    static WindowKey adventureAction(std::string type) { return {Kind::AdventureAction, std::move(type)}; }
    /// Where a player who has too little of the item is sent.
    static WindowKey notEnough(const DescriptionBase* item) { return {Kind::NotEnough, {}, item}; }

    const std::string& text() const { return _text; }
    const DescriptionBase* description() const { return _description; }
    std::string toString() const;
    auto operator<=>(const WindowKey&) const = default;

private:
    enum class Kind { Plain, Shop, BattleResult, AdventureAction, NotEnough };

    WindowKey(Kind kind, std::string text, const DescriptionBase* description = nullptr)
        : _kind(kind), _text(std::move(text)), _description(description) {}

    Kind _kind = Kind::Plain;
    std::string _text;
    const DescriptionBase* _description = nullptr;
};

/// One request for a window, as its action receives it.
///
/// An action that cannot open on what it is given refuses before it builds anything: it calls `refuse`, or
/// takes its data through `required`, and returns. It never throws, so that a key opened alone or with the
/// wrong data leaves the game as it was.
struct Navigation {
    Navigation(WindowKey target, PopupStashEventParams source = {}, std::any data = {})
        : target(std::move(target)), source(std::move(source)), data(std::move(data)) {}

    /// The data if it is exactly a `T`, else null. What comes from the static data or the server is a `Json`.
    template <class T>
    const T* dataAs() const {
        return std::any_cast<T>(&data);
    }

    /// The data if it is a `T` and, for a pointer or a reference, not null; else the window refuses it.
    template <class T>
    const T* required(std::string_view needs) const {
        const T* given = dataAs<T>();
        if constexpr (std::is_pointer_v<T> || requires(const T& value) { value.get() == nullptr; })
            if (given && !*given)
                given = nullptr;
        if (!given)
            refuse(needs);
        return given;
    }

    /// Reports that the window cannot open with what it was given, and why.
    void refuse(std::string_view needs) const;
    bool refused() const { return _refused; }

    WindowKey target;
    PopupStashEventParams source;
    std::any data;

private:
    mutable bool _refused = false;
};

using NavigateExecutor = std::function<void(const Navigation&)>;

/// The action for a window that needs nothing but its mediator.
template <class Mediator>
NavigateExecutor executorOf() {
    return [](const Navigation& request) { make<Mediator>()->open(request.source); };
}

/// Opens windows by key. The keys are entered in app/window_keys.cpp.
class KeyNavigator : public Object {
public:
    /// Replaces the action that the key had.
    void registerExecutor(const WindowKey& target, NavigateExecutor executor);
    bool hasExecutor(const WindowKey& target) const { return _executors.contains(target); }
    /// Every key that has an action.
    std::vector<WindowKey> keys() const;
    /// Throws for a key without an action, so ask `hasExecutor` first about one that comes from data.
    void navigateTo(const WindowKey& target, const PopupStashEventParams& source = {},
                    std::any data = {}) const;
    /// For a key that outside data names (an offer's, a page's): a key without an action opens nothing, and a
    /// window that refuses what it is given (a hero's window without its hero) is reported, so that the game
    /// goes on. False when nothing opened.
    bool navigateFromData(const WindowKey& target, const PopupStashEventParams& source = {},
                          std::any data = {}) const;

private:
    /// False when the window refused what it was given, which it has reported.
    bool run(const Navigation& request) const;

    std::map<WindowKey, NavigateExecutor> _executors;
};

} // namespace velmora
