#pragma once

#include "base/object.h"

#include <string>
#include <vector>

namespace velmora {

/// Opens the VIP chat when the application is brought back from outside while support has written.
class ChatVipOpenWindowsController : public Object {
public:
    ChatVipOpenWindowsController();

    void showDialog();
    void dispose() override;

private:
    void onViewReady();
    void onInvoke(const std::vector<std::string>& arguments);

    bool _listening = false;
};

} // namespace velmora
