#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

/// The one `T` for each name, made as `T(std::string)` when the name is first asked for, so that instances
/// compare by identity. They live as long as the program, not as a client's globals do: named constants
/// point at them from static initialisation on. A `T` that keeps its constructor private befriends
/// `interned<T>`.
template <class T>
const T* interned(std::string_view name) {
    static std::map<std::string, std::unique_ptr<T>, std::less<>> instances;
    auto found = instances.find(name);
    if (found == instances.end())
        found = instances.emplace(std::string(name), std::unique_ptr<T>(new T(std::string(name)))).first;
    return found->second.get();
}

} // namespace velmora
