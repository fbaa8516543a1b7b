#pragma once

#include "features/chat/model/chat_types.h"
#include "game/core/core_manager.h"

namespace velmora {

class ChatController;
class ChatService;
class ChatsModel;
class ChatUtils;

/// The chat: its settings, channels, requests, realtime messages and shared utilities. It starts anew with
/// each login's "chatGetInfo".
class ChatManager : public CoreManager {
public:
    ChatManager();

    const ChatLib& lib() const { return _lib; }
    ChatsModel& model() const { return *_model; }
    ChatService& service() const { return *_service; }
    ChatController& controller() const { return *_controller; }
    ChatUtils& utils() const { return *_utils; }

protected:
    void init(const Json& libData) override;

private:
    void onUserChangeStart();
    void onUserChangeComplete();

    ChatLib _lib;
    Ref<ChatsModel> _model;
    Ref<ChatService> _service;
    Ref<ChatController> _controller;
    Ref<ChatUtils> _utils;
};

} // namespace velmora
