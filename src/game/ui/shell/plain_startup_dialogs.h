#pragma once

namespace velmora {

class StartupDialogsViewManager;

/// Enters the start-up dialogs that belong to no feature: the message for trying a configuration out, and
/// the type that older static data still names.
void registerPlainStartupDialogs(StartupDialogsViewManager& dialogs);

} // namespace velmora
