/*
 * Reads the client's JSON configuration into a ClientConfig and refuses a wrong one with a
 * ConfigError that names the faulty setting or file. Control runs from instance through find,
 * which picks the directory, and load, which reads the file, to parse, which fills the fields
 * first and checks them afterwards. The state they share is one optional ClientConfig among the
 * globals: install sets it, and instance fills it when it is still empty. checkShippedFiles stands
 * apart from this chain and tests the packaged start-up file.
 */
#include "game/config/client_config.h"

#include "base/global.h"
#include "base/json.h"
#include "base/strings.h"
#include "game/assets/loading/loader_threads.h"
#include "platform/endpoint.h"
#include "platform/platform.h"

#include <filesystem>

namespace velmora {

namespace {

// Pairs a name in the JSON with the field it fills. A text setting without an entry here is
// refused as unknown, even when ClientConfig has a field for it.
constexpr std::pair<std::string_view, std::string ClientConfig::*> TEXT_SETTINGS[] = {
    {"rpcURL", &ClientConfig::rpcURL},
    {"pushURL", &ClientConfig::pushURL},
    {"reportURL", &ClientConfig::reportURL},
    {"reportKey", &ClientConfig::reportKey},
    {"gamePlatform", &ClientConfig::gamePlatform},
    {"trustedCertificates", &ClientConfig::trustedCertificates},
};

std::string readText(const std::string& name, const Json& value) {
    if (!value.isString())
        throw ConfigError(concat('"', name, "\" must be a text"));
    return value.asString();
}

std::map<std::string, std::string> readTable(const std::string& name, const Json& value) {
    if (!value.isObject())
        throw ConfigError(concat('"', name, "\" must be an object of texts"));
    std::map<std::string, std::string> table;
    // The dotted name leads the message to the exact entry: a number under "maps" in "services" is
    // reported as "services.maps" must be a text.
    for (const auto& [key, entry] : value.members())
        table[key] = readText(concat(name, '.', key), entry);
    return table;
}

// Gives a reference into the config passed in, so assigning to the result writes the field itself.
// An unknown name throws, which makes a misspelt setting end the parse instead of being ignored.
std::string& textSetting(ClientConfig& config, const std::string& name) {
    for (const auto& [known, member] : TEXT_SETTINGS)
        if (known == name)
            return config.*member;
    throw ConfigError(concat('"', name, "\" is not a setting"));
}

/// A server that the client could never reach is a mistake in the file, said at the start, rather than a "no
/// connection" that no retry mends.
void checkAddress(std::string_view name, const std::string& url, std::string_view scheme) {
    try {
        Endpoint::parse(url, scheme);
    } catch (const RefusedAddress& refusal) {
        throw ConfigError(concat('"', name, "\": ", refusal.what()));
    }
}

/// Certificates that cannot be read would fail every call, and end the start on an error screen that no
/// Reload mends.
void checkCertificates(const std::string& path) {
    std::optional<std::string> text;
    try {
        text = readWholeFile(path);
    } catch (const std::runtime_error& error) {
        throw ConfigError(concat("\"trustedCertificates\": ", error.what()));
    }
    // An absent file comes back as an empty optional, while a failed read throws, so the two get
    // different messages.
    if (!text)
        throw ConfigError(concat("\"trustedCertificates\": there is no file ", path));
    if (text->find("-----BEGIN CERTIFICATE-----") == std::string::npos)
        throw ConfigError(concat("\"trustedCertificates\": ", path, " holds no certificate in PEM"));
}

// Text that is valid JSON but not an object, such as [1, 2], leaves the try block without
// returning and reaches the last throw.
Json parseObject(std::string_view text) {
    try {
        if (Json document = Json::parse(text); document.isObject())
            return document;
    } catch (const JsonError& error) {
        throw ConfigError(concat("not JSON: ", error.what()));
    }
    throw ConfigError("not a JSON object");
}

} // namespace

std::string ClientConfig::service(const std::string& name) const {
    const auto found = services.find(name);
    return found == services.end() ? "" : found->second;
}

ClientConfig ClientConfig::parse(std::string_view text) {
    ClientConfig config;
    for (const auto& [name, value] : parseObject(text).members()) {
        if (name == "services") {
            config.services = readTable(name, value);
        } else if (name == "indexOverrides") {
            config.indexOverrides = readTable(name, value);
        } else if (name == "console") {
            if (!value.isBool())
                throw ConfigError("\"console\" must be true or false");
            config.console = value.asBool();
        } else {
            std::string& setting = textSetting(config, name);
            setting = readText(name, value);
        }
    }
    // An absent "rpcURL" and an empty one are both refused here. This has to come before the slash
    // is added, or an empty address would become "/" and no longer look missing.
    if (config.rpcURL.empty())
        throw ConfigError("\"rpcURL\", the address of the game server, is missing");
    if (!config.rpcURL.ends_with('/'))
        config.rpcURL += '/';
    checkAddress("rpcURL", config.rpcURL, "http");
    // The other addresses and the certificate file are optional: left empty, they skip their check
    // and stay empty.
    if (!config.pushURL.empty())
        checkAddress("pushURL", config.pushURL, "ws");
    if (!config.reportURL.empty())
        checkAddress("reportURL", config.reportURL, "http");
    if (!config.trustedCertificates.empty())
        checkCertificates(config.trustedCertificates);
    return config;
}

ClientConfig ClientConfig::load(const std::string& path) {
    try {
        if (const auto text = readWholeFile(path))
            return parse(*text);
    } catch (const std::runtime_error& error) {
        // A ConfigError from parse is a runtime_error too, so it is caught here and gains the path
        // in front. The throw for an absent file stands outside the try block, as its message
        // already carries the path.
        throw ConfigError(concat(path, ": ", error.what()));
    }
    throw ConfigError(path + ": there is no such configuration file");
}

ClientConfig ClientConfig::find(const Directories& directories) {
    // The user's file wins as a whole. The two files are never merged, so a setting left out of
    // the user's file takes its default and not the shipped value.
    const bool own = directories.config.exists(FILE_NAME);
    if (!own && !directories.application.exists(FILE_NAME))
        // Started on its own, the client has no server until one is named.
        throw ConfigError(concat(directories.config.resolve(FILE_NAME),
                                 ": there is no such configuration file; name the server with --config FILE, "
                                 "or play with ./run, which starts a sandbox for the client"));
    return load((own ? directories.config : directories.application).resolve(FILE_NAME));
}

void ClientConfig::checkShippedFiles(const Directories& directories) {
    const Directory& shipped = directories.application;
    std::optional<std::string> text;
    try {
        text = shipped.read(STARTUP_FILE);
    } catch (const StorageError& error) {
        throw ConfigError(concat("the game's own files cannot be read: ", error.what()));
    }
    if (!text)
        throw ConfigError(concat("the game's own files are missing from ", shipped.root()));
    // This wording stands when decoding succeeds but gives something other than an object; a
    // decoding error replaces it with its own message.
    std::string damage = "not a JSON object";
    // Read as its loader reads it, so that what the game would load passes.
    try {
        if (GZIPLoaderThread::decode(*text).isObject())
            return;
    } catch (const std::runtime_error& error) {
        damage = error.what();
    }
    // The packer marks a finished packing in the folder above, so only deleting that folder packs it again.
    const std::string packed = std::filesystem::path(shipped.root()).parent_path().string();
    throw ConfigError(concat(shipped.resolve(STARTUP_FILE), " is damaged (", damage, "); delete ", packed,
                             " and build the game again"));
}

const ClientConfig& ClientConfig::instance() {
    auto& installed = global<std::optional<ClientConfig>>();
    // The search runs at the first call that finds nothing installed. If find throws, nothing is
    // stored, and the next call searches again.
    if (!installed)
        installed = find(Platform::instance().directories);
    return *installed;
}

void ClientConfig::install(ClientConfig config) {
    // Replaces what instance returns from now on. A GameContext made earlier keeps the copy it
    // took in its constructor.
    global<std::optional<ClientConfig>>() = std::move(config);
}

} // namespace velmora
