#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

struct Directories;

/// The configuration file is missing or wrong; the message says where and how.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The endpoints and keys of this installation, as docs/configuration.md describes them.
struct ClientConfig {
    static constexpr std::string_view FILE_NAME = "velmora.json";
    /// The texts and rules shipped with the application, which serve before anything is downloaded.
    static constexpr const char* STARTUP_FILE = "preloader/staticConfig.json";

    /// Ends in a slash.
    std::string rpcURL = {};
    std::string pushURL = {};
    std::string reportURL = {};
    std::string reportKey = {};
    /// The name of the runtime in statistics.
    std::string gamePlatform = "desktop";
    /// A PEM file that replaces the system's trust store.
    std::string trustedCertificates = {};
    /// The keys and addresses of outside services, by name.
    std::map<std::string, std::string> services = {};
    /// For development: complete URLs by index key, "currentVersionIndex" or "staticVersionUrl".
    std::map<std::string, std::string> indexOverrides = {};
    /// For development: the log console and its commands, behind the backquote key.
    bool console = false;

    /// Empty when the file gives none.
    std::string service(const std::string& name) const;

    // These throw `ConfigError`.
    static ClientConfig parse(std::string_view text);
    static ClientConfig load(const std::string& path);
    /// The user's file, or else the one shipped with the application.
    static ClientConfig find(const Directories& directories);
    /// That the start-up files shipped with the application are there and sound: without them, not even an
    /// error window has its texts.
    static void checkShippedFiles(const Directories& directories);

    /// The installed configuration. When none was installed, the platform's directories are searched.
    static const ClientConfig& instance();
    /// Holds until the globals are reset.
    static void install(ClientConfig config);
};

/// The URLs that replace those of the index and of its files; empty, it overrides nothing.
struct IndexOverrideData {
    static const std::map<std::string, std::string>& getData() {
        return ClientConfig::instance().indexOverrides;
    }
};

} // namespace velmora
