// Feeds the reader of the game server's answers: a batch's error, its session and each call's result.

#include "game/server/rpc/rpc_request.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RpcResponse response(std::string_view(reinterpret_cast<const char*>(data), size));
    response.error().toString();
    response.session().toString();
    for (const auto& [ident, result] : response.formattedResults("group_").members())
        result["result"]["response"].toString();
    return 0;
}
