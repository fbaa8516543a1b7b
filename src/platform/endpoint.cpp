/*
 * Splits an address into the parts a connection needs and refuses those it must not use. The
 * scheme is judged first, then the host, since a plain connection is accepted only to this
 * machine. A refusal is thrown as an exception, so a returned endpoint has passed both checks.
 */
#include "platform/endpoint.h"

#include "base/strings.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <memory>
#include <strings.h>

namespace velmora {

namespace {

// A part that the address lacks gives an empty text. Curl allocates the result, so it is copied
// before being freed.
std::string urlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK)
        return {};
    std::string result = text;
    curl_free(text);
    return result;
}

// Judges the text alone and looks up no name, so another name that resolves to this machine does
// not count. For IPv4 the whole block with first byte 127 does.
bool isLoopback(const std::string& host) {
    if (in_addr address; inet_pton(AF_INET, host.c_str(), &address) == 1)
        return ntohl(address.s_addr) >> 24 == 127;
    if (in6_addr address; inet_pton(AF_INET6, host.c_str(), &address) == 1)
        return IN6_IS_ADDR_LOOPBACK(&address);
    return strcasecmp(host.c_str(), "localhost") == 0;
}

} // namespace

Endpoint Endpoint::parse(const std::string& url, std::string_view scheme) {
    // The parser that makes the connection also judges the address, so the two cannot disagree on the host.
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    // The flag lets through schemes that this curl cannot speak itself; the scheme is checked
    // below.
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        throw RefusedAddress(concat("\"", url, "\" is not a valid address"));

    Endpoint endpoint;
    const std::string actualScheme = urlPart(parsed.get(), CURLUPART_SCHEME);
    // With scheme "ws", "wss" is secure, "ws" is plain and "http" is refused.
    endpoint.secure = actualScheme == concat(scheme, "s");
    if (!endpoint.secure && actualScheme != scheme)
        throw RefusedAddress(concat("\"", url, "\" is not an address of the ", scheme, "s scheme"));

    const std::string host = urlPart(parsed.get(), CURLUPART_HOST);
    // An IPv6 host comes in brackets, which the address parser does not accept: "[::1]" becomes
    // "::1". The authority below keeps them, to set the host apart from the port.
    endpoint.host = host.starts_with('[') ? host.substr(1, host.size() - 2) : host;
    endpoint.loopback = isLoopback(endpoint.host);
    if (!endpoint.secure && !endpoint.loopback)
        throw RefusedAddress(
            concat("plain ", scheme, " only reaches this machine; use ", scheme, "s for ", host));

    const std::string port = urlPart(parsed.get(), CURLUPART_PORT);
    endpoint.authority = port.empty() ? host : concat(host, ":", port);
    // The default port is filled in here only; the authority names a port just when the address
    // did.
    endpoint.port = !port.empty() ? port : endpoint.secure ? "443" : "80";
    endpoint.target = urlPart(parsed.get(), CURLUPART_PATH);
    if (const std::string query = urlPart(parsed.get(), CURLUPART_QUERY); !query.empty())
        endpoint.target += "?" + query;
    return endpoint;
}

} // namespace velmora
