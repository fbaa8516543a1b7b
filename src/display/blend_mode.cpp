/*
 * Keeps one table of blend modes by name, seeded with the built-in ones, which lookups read and
 * registrations extend, so a mode must be registered before it can be found.
 */
#include "display/blend_mode.h"

#include "base/global.h"

#include <map>

namespace velmora {
namespace {

struct BlendModeTable {
    std::map<std::string, BlendMode, std::less<>> modes{
        {"auto", BlendMode::AUTO},         {"normal", BlendMode::NORMAL}, {"add", BlendMode::ADD},
        {"multiply", BlendMode::MULTIPLY}, {"screen", BlendMode::SCREEN}, {"erase", BlendMode::ERASE},
        {"none", BlendMode::NONE},
    };
};

} // namespace

std::optional<BlendMode> BlendMode::find(std::string_view name) {
    const auto& modes = global<BlendModeTable>().modes;
    const auto found = modes.find(name);
    return found == modes.end() ? std::nullopt : std::optional(found->second);
}

void BlendMode::registerMode(std::string name, BlendFactor source, BlendFactor destination) {
    // Assignment through the index replaces an existing entry, so registering "add" again changes
    // what later lookups of "add" return.
    global<BlendModeTable>().modes[std::move(name)] = {source, destination};
}

} // namespace velmora
