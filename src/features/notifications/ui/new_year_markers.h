#pragma once

#include "game/markers/notify_icons.h"

namespace velmora {

/// The prize dot of the New Year gifts that wait to be opened.
class NewYearGiftsNotifyIconController : public INotifyIconController {
public:
    NewYearGiftsNotifyIconController();

    NotifyIcon icon() const override { return _icon; }
    void dispose() override;

private:
    void evaluate();

    NotifyIcon _icon = NotifyIcon::EMPTY_ICON;
};

} // namespace velmora
