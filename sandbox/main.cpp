/*
 * Turns the command line into one settings object, builds the server and the listener around it,
 * and serves until the listener's loop returns. The client configuration is written between those
 * steps, because the server learns its origin from the listener's constructor and the file's URLs
 * are built on it. An exception from any of these steps ends the process with a line on stderr and
 * exit code 1.
 */
#include "base/command_line.h"
#include "base/logger.h"
#include "base/strings.h"
#include "sandbox/listener.h"
#include "sandbox/news_service.h"
#include "sandbox/server.h"
#include "sandbox/test_store.h"

#include <CLI/CLI.hpp>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace velmora;
using namespace velmora::sandbox;

/// How often the sandbox's characters move on between the players' calls: well within the shortest of their
/// spans, the clan war's attacks twenty minutes apart, so that an open window follows them as they come.
constexpr std::chrono::seconds BEAT_PERIOD{10};

/// Written under another name first, since a launcher waits for the file to appear.
void writeClientConfig(const std::string& path, const std::string& origin, bool withStore) {
    Json config = Json::object({{"rpcURL", origin + Server::RPC_PATH},
                                {"pushURL", replaceAll(origin, "http:", "ws:") + Server::PUSH_PATH},
                                {"reportURL", origin + Server::REPORT_PATH},
                                {"reportKey", randomToken().substr(0, 20)}});
    Json services = Json::object({{"newsFeed", origin + NewsService::PATH}});
    if (withStore)
        services.set("testStore", origin + TestStore::PATH);
    config.set("services", services);
    // Checked before the draft is written, so that a folder is refused with a clear message and no
    // stray ".new" file beside it.
    if (std::filesystem::is_directory(path))
        throw std::runtime_error(concat("--write-config names a file to write, and ", path, " is a folder"));
    const std::string draft = path + ".new";
    // `std::endl` flushes, so a full disk shows up in this condition. The temporary stream is
    // closed when the condition ends, before the rename.
    if (!(std::ofstream(draft) << config.dump(2) << std::endl)) {
        // A failure to remove the draft is dropped, so that the error reported is the one of the
        // write.
        std::error_code ignored;
        std::filesystem::remove(draft, ignored);
        throw std::runtime_error(concat("cannot write ", draft));
    }
    // The draft lies in the same folder as the target, so the rename replaces an earlier file in
    // one step and a reader never meets half a configuration.
    std::filesystem::rename(draft, path);
}

/// What the command line chooses: the server's options, and what is done around the server.
struct Settings {
    Options options{.seed = std::random_device()()};
    int port = 8742;
    std::string profile = "new";
    std::string clientConfig;
    std::string store = "test";
};

// CLI11 keeps references to the members of `settings` and fills them during the parse, so
// `settings` must outlive it.
void declareOptions(CLI::App& app, Settings& settings) {
    // CLI11 takes an empty string from a validator as acceptance and other text as the message to
    // show.
    const CLI::Validator aValue([](const std::string& value) { return optionValueFault(value); }, "");
    app.add_option("--content", settings.options.contentDirectory, "The folder of the packed content")
        ->required()
        ->check(aValue);
    app.add_option("--database", settings.options.databasePath,
                   "The file that keeps the accounts; by default none does")
        ->check(aValue);
    app.add_option("--port", settings.port, "0 takes any free port")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--profile", settings.profile, "How new users start")
        ->check(CLI::IsMember({"new", "veteran", "returning"}))
        ->capture_default_str();
    app.add_option("--write-config", settings.clientConfig,
                   "Once listening, write a client's configuration to this file")
        ->check(aValue);
    app.add_option("--store", settings.store,
                   "\"test\" names this sandbox's test store in the written configuration")
        ->check(CLI::IsMember({"test", "none"}))
        ->capture_default_str();
    app.add_option("--rpc-status", settings.options.rpcStatus,
                   "Answer every game call with this HTTP status, such as 410 (update the client) or 510 "
                   "(technical works)")
        ->check(CLI::Range(100, 599))
        ->capture_default_str();
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    CLI::App app("A local stand-in for Velmora's servers. It listens on loopback only.");
    declareOptions(app, settings);
    // The macro returns from `main` by itself, on a faulty command line and also after printing
    // the help.
    CLI11_PARSE(app, argc, argv);
    Options& options = settings.options;
    // A returning user is a veteran who comes back after a long absence.
    options.profile = settings.profile == "new" ? Profile::New : Profile::Veteran;
    options.returning = settings.profile == "returning";

    // The database holds auth keys.
    umask(S_IRWXG | S_IRWXO);
    Logger::addHandler({nullptr, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }},
                       Logger::WARNING);
    try {
        // The umask must be in force by now, since the server opens its database as it is
        // constructed. The server is declared before the listener, which refers to it and so is
        // destroyed first.
        Server server(options);
        Listener listener(server, settings.port);
        listener.beatEvery(BEAT_PERIOD, [&server] { server.beat(); });
        if (!settings.clientConfig.empty())
            writeClientConfig(settings.clientConfig, server.origin(), settings.store == "test");
        std::fprintf(stderr, "velmora-sandbox: listening on %s\n", server.origin().c_str());
        listener.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-sandbox: %s\n", error.what());
        return 1;
    }
}
