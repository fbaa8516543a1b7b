#include "features/home/ui/home_screen.h"

#include "base/global.h"
#include "base/progress.h"
#include "base/scheduler.h"

namespace velmora {

HomeScreen::HomeScreen() : GameScreen(GameScreenType::Home) {
    global<ProgressPackEvent>().withExpectant.dispatch(_screenReady);
}

IExpectant HomeScreen::show() {
    Scheduler::instance().post({this, [this] { _screenReady.setReady(); }});
    return Expectant::COMPLETED;
}

} // namespace velmora
