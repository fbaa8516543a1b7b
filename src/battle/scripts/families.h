#pragma once

namespace velmora::battle {

class ScriptTable;

/// Registers the skills and effects that units of all kinds share.
void registerCommonFamilies(ScriptTable& table);
/// Registers the scripts of every family.
void registerFamilies(ScriptTable& table);

} // namespace velmora::battle
