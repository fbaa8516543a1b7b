#include "support/platform/loopback_server.h"

#include "base/strings.h"

#include <arpa/inet.h>
#include <csignal>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::test {

namespace {

SSL_CTX* makeSelfSignedContext(const std::string& certificatePath) {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* certificate = X509_new();
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());

    BIO* file = BIO_new_file(certificatePath.c_str(), "w");
    PEM_write_bio_X509(file, certificate);
    BIO_free(file);

    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context, certificate);
    SSL_CTX_use_PrivateKey(context, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return context;
}

} // namespace

std::string Peer::read(size_t count) {
    std::string bytes;
    for (char byte;
         bytes.size() < count && (_tls ? SSL_read(_tls, &byte, 1) : recv(_socket, &byte, 1, 0)) == 1;)
        bytes += byte;
    return bytes;
}

std::string Peer::readHead() {
    std::string head;
    for (std::string byte; !head.ends_with("\r\n\r\n") && !(byte = read(1)).empty();)
        head += byte;
    return head;
}

void Peer::write(std::string_view bytes) {
    if (_tls)
        SSL_write(_tls, bytes.data(), static_cast<int>(bytes.size()));
    else
        send(_socket, bytes.data(), bytes.size(), 0);
}

void Peer::waitForHangUp() {
    read(std::string::npos);
}

LoopbackServer::LoopbackServer(std::function<void(Peer&)> script, const std::string& certificatePath)
    : _listener(socket(AF_INET, SOCK_STREAM, 0)) {
    std::signal(SIGPIPE, SIG_IGN);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(_listener, generic, size) || listen(_listener, 1) || getsockname(_listener, generic, &size))
        throw std::runtime_error("cannot listen on loopback");
    _port = ntohs(address.sin_port);
    if (!certificatePath.empty())
        _tls = makeSelfSignedContext(certificatePath);
    _thread = std::thread([this, script = std::move(script)] { serve(script); });
}

LoopbackServer::~LoopbackServer() {
    shutdown(_listener, SHUT_RDWR);
    join();
    close(_listener);
    SSL_CTX_free(_tls);
}

void LoopbackServer::serve(const std::function<void(Peer&)>& script) {
    const int connection = accept(_listener, nullptr, nullptr);
    if (connection < 0)
        return;
    // A client that never hangs up must fail its test, not hang it.
    const timeval patience{20, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    SSL* tls = _tls ? SSL_new(_tls) : nullptr;
    if (!tls || (SSL_set_fd(tls, connection) && SSL_accept(tls) == 1)) {
        Peer peer(connection, tls);
        script(peer);
    }
    SSL_free(tls);
    close(connection);
}

std::string LoopbackServer::url(std::string_view scheme, std::string_view host) const {
    return concat(scheme, "://", host, ":", _port, "/path?x=1");
}

void LoopbackServer::join() {
    if (_thread.joinable())
        _thread.join();
}

} // namespace velmora::test
