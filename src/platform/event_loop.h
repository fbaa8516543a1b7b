#pragma once

#include "platform/application.h"

namespace velmora {

class Window;

/// Runs the scheduler on real time, with the window's input and 60 frames a second, until the application
/// asks to quit or restart. Timers and the network go on while minimised; frames do not.
ExitRequest runEventLoop(Window& window);

} // namespace velmora
