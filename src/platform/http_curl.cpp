/*
 * Carries HTTP calls over libcurl's multi interface, driven by a repeating timer that runs only
 * while there are transfers. Sending checks the address and the headers, then wraps the call in a
 * transfer that owns the libcurl handle. Each poll drops cancelled transfers, moves bytes,
 * announces progress and then finishes what is done. Progress and results go through the
 * scheduler, not straight to the call, so listeners do not run in the middle of a poll.
 */
#include "base/scheduler.h"
#include "base/strings.h"
#include "platform/endpoint.h"
#include "platform/http.h"

#include <algorithm>
#include <curl/curl.h>
#include <memory>

namespace velmora {

namespace {

constexpr long CONNECT_TIMEOUT_MS = 20000;
constexpr long MAX_REDIRECTS = 5;
constexpr int POLL_PERIOD_MS = 2;
/// One pass of libcurl reads a bounded amount; several in a row keep a fast download fast.
constexpr int PASSES_PER_POLL = 16;

// Whatever is not listed counts as a network failure. That takes in a body over the size bound and
// a redirect too many.
HttpFailure failureOf(CURLcode code) {
    switch (code) {
    case CURLE_OK: return HttpFailure::none;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: return HttpFailure::untrusted;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return HttpFailure::refused;
    default: return HttpFailure::network;
    }
}

// A line break would end the header early and turn the rest of the value into a header of its own.
// The exception is caught in `send`, where the call becomes a refused one.
void checkHeaders(const HttpRequest& request) {
    for (const auto& [name, value] : request.headers)
        if ((name + value).find_first_of("\r\n") != std::string::npos)
            throw RefusedAddress("a request header holds a line break");
}

/// The libcurl side of one call.
class Transfer {
public:
    // The easy handle already exists when this body runs, made by its member initialiser. It joins
    // the multi handle last, once all options are set. libcurl is given the addresses of this
    // object and its error buffer, so a transfer must stay where it was made.
    Transfer(CURLM* multi, Ref<HttpCall> call, const Endpoint& endpoint, const std::string& certificates)
        : _multi(multi), _call(std::move(call)) {
        describeRequest(_call->request());
        // An empty proxy also overrides the proxy variables of the environment, so a request to
        // this machine stays on it.
        if (endpoint.loopback)
            set(CURLOPT_PROXY, "");
        if (!certificates.empty()) {
            set(CURLOPT_CAINFO, certificates.c_str());
            set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        }
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
        set(CURLOPT_ERRORBUFFER, _error);
        set(CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        set(CURLOPT_WRITEDATA, this);
        curl_multi_add_handle(_multi, _easy);
    }

    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    ~Transfer() {
        // The handle has to leave the multi handle before it is cleaned up. The header list goes
        // last, as libcurl uses it without a copy.
        curl_multi_remove_handle(_multi, _easy);
        curl_easy_cleanup(_easy);
        curl_slist_free_all(_headers);
    }

    CURL* handle() const { return _easy; }
    bool cancelled() const { return !_call->active(); }

    void announceProgress() {
        const auto loaded = static_cast<std::int64_t>(_response.body.size());
        // Reports only when the body has grown since the last poll. The count starts at 0, so
        // nothing is announced before the first byte.
        if (std::exchange(_announced, loaded) == loaded)
            return;
        // libcurl gives -1 for a length that the server did not announce; it is passed on as 0,
        // which the call takes for unknown.
        curl_off_t total = 0;
        curl_easy_getinfo(_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        Scheduler::instance().post({nullptr, [call = _call, loaded, total] {
                                        call->reportProgress(loaded, std::max<curl_off_t>(total, 0));
                                    }});
    }

    // Runs once for a transfer, as it moves the response out. A 404 arrives here with CURLE_OK:
    // the exchange worked, and the status tells the rest.
    void finish(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
        _response.status = static_cast<int>(status);
        // The -1 asks for the last request of the transfer, so after redirects only the final
        // answer's headers are kept.
        for (curl_header* header = nullptr; (header = curl_easy_nextheader(_easy, CURLH_HEADER, -1, header));)
            _response.headers.emplace_back(header->name, header->value);
        _response.failure = failureOf(code);
        // The error buffer has the more exact text but may be empty, and then the general text for
        // the code is used. A part of a body is thrown away, so that it cannot be taken for the
        // whole.
        if (code != CURLE_OK) {
            _response.error = *_error ? _error : curl_easy_strerror(code);
            _response.body.clear();
        }
        Scheduler::instance().post(
            {nullptr, [call = _call, response = std::move(_response)] { call->finish(response); }});
    }

private:
    template <class T>
    void set(CURLoption option, T value) {
        curl_easy_setopt(_easy, option, value);
    }

    void describeRequest(const HttpRequest& request) {
        set(CURLOPT_URL, request.url.c_str());
        if (request.method == "GET") {
            // Only downloads follow redirects, and never to plain http: a POST carries credentials.
            set(CURLOPT_FOLLOWLOCATION, 1L);
            set(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
            set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
        } else {
            set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            set(CURLOPT_POSTFIELDS, request.body.data());
        }
        // libcurl leaves out a header written "Name:", and sends an empty one written "Name;".
        _headers = curl_slist_append(_headers, "Expect:");
        for (const auto& [name, value] : request.headers)
            _headers = curl_slist_append(_headers, concat(name, value.empty() ? ";" : ": ", value).c_str());
        set(CURLOPT_HTTPHEADER, _headers);
        // An announced length beyond the bound fails at once; an unannounced one, in `onBody`.
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));

        // With a limit of its own, a call may stall until that limit runs out. Without one, it
        // ends after 30 seconds (30000 / 1000) below one byte a second. Either way libcurl reports
        // a timeout.
        if (request.timeoutMs > 0) {
            set(CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
        } else {
            set(CURLOPT_LOW_SPEED_LIMIT, 1L);
            set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(HttpRequest::STALL_MS / 1000));
        }
    }

    // Returning a number other than `size` makes libcurl break off the transfer. With a bound of
    // 10 and 8 bytes held, a block of 4 would make 12 and is refused, while a block of 2 just
    // fits.
    static size_t onBody(char* data, size_t, size_t size, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        std::string& body = transfer._response.body;
        if (body.size() + size > static_cast<size_t>(transfer._call->request().maxBodyBytes))
            return 0;
        body.append(data, size);
        return size;
    }

    CURLM* _multi;
    CURL* _easy = curl_easy_init();
    curl_slist* _headers = nullptr;
    // Also keeps the request's body in memory, which libcurl reads in place while it sends.
    Ref<HttpCall> _call;
    HttpResponse _response;
    std::int64_t _announced = 0;
    char _error[CURL_ERROR_SIZE] = {};
};

class CurlClient : public HttpClient {
public:
    explicit CurlClient(std::string certificates) : _certificates(std::move(certificates)) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
    }

    ~CurlClient() override {
        // The transfers go first, because each one takes its handle out of the multi handle as it
        // is destroyed.
        _transfers.clear();
        curl_multi_cleanup(_multi);
        curl_global_cleanup();
    }

    // A refused request still returns a call, and its failure is posted, so the caller can connect
    // to the signals before it arrives.
    Ref<HttpCall> send(HttpRequest request) override {
        auto call = make<HttpCall>(std::move(request));
        try {
            const Endpoint endpoint = Endpoint::parse(call->request().url, "http");
            checkHeaders(call->request());
            _transfers.push_back(std::make_unique<Transfer>(_multi, call, endpoint, _certificates));
            if (!_polling.running())
                _polling.startRepeating(POLL_PERIOD_MS, {this, &CurlClient::poll});
        } catch (const RefusedAddress& refusal) {
            Scheduler::instance().post({nullptr, [call, error = std::string(refusal.what())] {
                                            call->finish({.failure = HttpFailure::refused, .error = error});
                                        }});
        }
        return call;
    }

private:
    void poll() {
        // Comes first, so that no more bytes are fetched for a call that nobody waits for.
        std::erase_if(_transfers, [](const auto& transfer) { return transfer->cancelled(); });
        // Goes on while sockets have something ready, and stops after 16 passes so that one fast
        // download cannot hold up the rest of the program. `ready` starts at 1 to get the first
        // pass; the wait has a time of 0 and only looks.
        for (int pass = 0, running = 0, ready = 1; ready > 0 && pass < PASSES_PER_POLL; ++pass) {
            curl_multi_perform(_multi, &running);
            curl_multi_wait(_multi, nullptr, 0, 0, &ready);
        }
        // Must precede the finishing below: a call ignores progress once it has ended, so the last
        // bytes would go unreported.
        for (const auto& transfer : _transfers)
            transfer->announceProgress();

        int queued = 0;
        while (const CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
            const auto done = std::find_if(_transfers.begin(), _transfers.end(), [&](const auto& transfer) {
                return transfer->handle() == message->easy_handle;
            });
            (*done)->finish(message->data.result);
            // Destroying the transfer removes its handle, which also ends the life of `message`.
            // Nothing may read the message after this.
            _transfers.erase(done);
        }
        if (_transfers.empty())
            _polling.stop();
    }

    std::string _certificates;
    CURLM* _multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> _transfers;
    Timer _polling;
};

} // namespace

Ref<HttpClient> makeNetworkHttpClient(std::string trustedCertificates) {
    return make<CurlClient>(std::move(trustedCertificates));
}

} // namespace velmora
