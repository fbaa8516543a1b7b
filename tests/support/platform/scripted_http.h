#pragma once

#include "base/scheduler.h"
#include "platform/http.h"

#include <vector>

namespace velmora::test {

/// An HTTP client that leaves every call open until the test answers it.
class ScriptedHttp : public HttpClient {
public:
    Ref<HttpCall> send(HttpRequest request) override {
        return calls.emplace_back(make<HttpCall>(std::move(request)));
    }

    std::vector<std::string> openUrls() const {
        std::vector<std::string> urls;
        for (const HttpCall* call : calls)
            if (call->active())
                urls.push_back(call->request().url);
        return urls;
    }

    /// The oldest open call to the address. Throws when there is none.
    HttpCall& open(const std::string& url) const {
        for (HttpCall* call : calls)
            if (call->active() && call->request().url == url)
                return *call;
        throw std::runtime_error("nobody has asked for " + url);
    }

    void answer(const std::string& url, std::string body, int status = 200) {
        const Ref<HttpCall> call = &open(url);
        Scheduler::instance().runTurn([&] { call->finish({.status = status, .body = body}); });
    }

    std::vector<Ref<HttpCall>> calls;
};

} // namespace velmora::test
