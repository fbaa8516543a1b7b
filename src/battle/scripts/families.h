#pragma once

namespace velmora::battle {

class ScriptTable;

/// Registers the scripts of every family.
void registerFamilies(ScriptTable& table);

} // namespace velmora::battle
