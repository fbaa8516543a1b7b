#pragma once

namespace velmora {

class StartupDialogsViewManager;

/// Enters the types that the static data's "startPopup" rows may name.
void registerStartupDialogTypes(StartupDialogsViewManager& dialogs);

} // namespace velmora
