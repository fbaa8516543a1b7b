/*
 * Seals a secret as printable text and opens it again, using OpenSSL's AES-256-GCM and a random
 * key kept in a file of the store's directory. Sealing makes that key when there is none of the
 * right size; opening only reads it. The text is a prefix and then the base64 of nonce, tag and
 * ciphertext, in that order, so everything but the key travels with it.
 */
#include "platform/stores.h"

#include "base/codecs.h"
#include "base/logger.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace velmora {

namespace {

constexpr Logger logger("platform::SecretStore");

constexpr std::string_view PREFIX = "sealed1:";
constexpr std::string_view KEY_FILE = "secret.key";
constexpr size_t KEY_SIZE = 32;
constexpr size_t NONCE_SIZE = 12;
constexpr size_t TAG_SIZE = 16;

unsigned char* raw(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}
const unsigned char* raw(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

std::string randomBytes(size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(raw(bytes), static_cast<int>(count)) != 1)
        throw StorageError("the system gives no random numbers");
    return bytes;
}

/// Encrypts and fills in the tag, or decrypts and checks it.
std::optional<std::string> runCipher(bool encrypt, std::string_view key, std::string_view nonce,
                                     std::string_view input, std::string& tag) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    EVP_CIPHER_CTX* cipher = context.get();
    std::string output(input.size(), '\0');
    int size = 0;
    // The chain stops at the first step that fails. When decrypting, the tag must be set before
    // the final call, which compares it; when encrypting, it exists only after that call. GCM's
    // output is as long as its input, so the buffer fits.
    const bool done =
        cipher && EVP_CipherInit_ex(cipher, EVP_aes_256_gcm(), nullptr, raw(key), raw(nonce), encrypt) &&
        EVP_CipherUpdate(cipher, raw(output), &size, raw(input), static_cast<int>(input.size())) &&
        (encrypt || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_TAG, TAG_SIZE, tag.data())) &&
        EVP_CipherFinal_ex(cipher, raw(output) + size, &size) > 0 &&
        (!encrypt || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_GET_TAG, TAG_SIZE, tag.data()));
    return done ? std::optional(output) : std::nullopt;
}

} // namespace

std::optional<std::string> SecretStore::storedKey() const {
    auto key = _directory.read(KEY_FILE);
    return key && key->size() == KEY_SIZE ? key : std::nullopt;
}

std::string SecretStore::protect(std::string_view secret) {
    std::optional<std::string> key = _directory.read(KEY_FILE);
    if (!key || key->size() != KEY_SIZE) {
        // Only a first start finds no file; one of another size is damaged, and what it sealed is lost.
        if (key)
            logger.error(concat("The key file ", _directory.resolve(KEY_FILE), " was damaged (", key->size(),
                                " bytes, not ", KEY_SIZE, ") and is replaced by a new key"));
        // The key is saved before anything is sealed with it, because `reveal` takes it from the
        // file.
        key = randomBytes(KEY_SIZE);
        _directory.write(KEY_FILE, *key);
    }
    // GCM must not meet the same nonce twice under one key, so each call draws a new one. Sealing
    // a secret of 7 bytes gives 12 + 16 + 7 = 35 bytes before base64.
    const std::string nonce = randomBytes(NONCE_SIZE);
    std::string tag(TAG_SIZE, '\0');
    const auto encrypted = runCipher(true, *key, nonce, secret, tag);
    if (!encrypted)
        throw StorageError("cannot encrypt a secret");
    return std::string(PREFIX) + base64Encode(nonce + tag + *encrypted);
}

std::optional<std::string> SecretStore::reveal(std::string_view sealed) {
    const auto key = storedKey();
    if (!key || !isProtected(sealed))
        return std::nullopt;
    std::string bytes;
    try {
        bytes = base64Decode(sealed.substr(PREFIX.size()));
    } catch (const DataError&) {
        return std::nullopt;
    }
    // Exactly 28 bytes is a sealed empty secret; fewer cannot hold a nonce and a tag.
    if (bytes.size() < NONCE_SIZE + TAG_SIZE)
        return std::nullopt;
    std::string tag = bytes.substr(NONCE_SIZE, TAG_SIZE);
    return runCipher(false, *key, bytes.substr(0, NONCE_SIZE), bytes.substr(NONCE_SIZE + TAG_SIZE), tag);
}

bool SecretStore::isProtected(std::string_view text) {
    return text.starts_with(PREFIX);
}

} // namespace velmora
