/*
 * Reads the command line, claims the data folder and runs the client until the player quits.
 * playUntilQuit finds the directories, loads the configuration and locks the folder before it
 * opens the window, so a start that fails in those steps shows no window. A restart repeats the
 * body of its loop with a fresh Platform and Startup, but with the same window, lock, directories
 * and configuration. Exceptions that reach main become a message on stderr and exit code 1.
 */
#include "app/startup.h"
#include "base/command_line.h"
#include "base/global.h"
#include "base/logger.h"
#include "base/scheduler.h"
#include "base/strings.h"
#include "display/screen.h"
#include "display/stage.h"
#include "game/config/client_config.h"
#include "platform/application.h"
#include "platform/event_loop.h"
#include "platform/platform.h"
#include "platform/stores.h"
#include "platform/window.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

using namespace velmora;

// An empty string means that the option was not given: findDirectories then uses the XDG
// directories, and playUntilQuit looks for the configuration itself.
struct Options {
    std::string configFile;
    std::string dataDirectory;
    bool verbose = false;
    bool console = false;
    std::vector<std::string> launchArguments;
};

Directories findDirectories(const Options& options) {
    // Taken from the running program's own path, so the working directory does not matter:
    // /opt/velmora/velmora gives /opt/velmora/content/app.
    const std::string shipped = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "content/app";
    Directories directories = options.dataDirectory.empty()
                                  ? Directories::xdg("velmora", shipped)
                                  : Directories::under(options.dataDirectory, shipped);
    ClientConfig::checkShippedFiles(directories);
    try {
        // Checked before the folder is locked, so that a path too long for the stores is reported
        // together with the option that cures it.
        Stores::checkPathLength(directories.data);
    } catch (const StorageError& error) {
        throw StorageError(
            concat(error.what(), "; give the game a folder with a shorter path, with --data-dir"));
    }
    return directories;
}

// Two kinds of refusal stay apart: an empty result means that another client holds the folder, an
// exception that the folder cannot be had at all.
std::optional<FolderLock> lockDataFolder(const Directory& data) {
    try {
        return FolderLock::take(data);
    } catch (const StorageError& error) {
        // Without its folder the game would keep nothing from one run to the next.
        throw StorageError(
            concat(error.what(), "; give the game a folder that can be made, with --data-dir"));
    }
}

/// Two clients on one folder would each make an account of their own and write over each other's settings.
FolderLock claimDataFolder(const Directories& directories) {
    std::optional<FolderLock> lock = lockDataFolder(directories.data);
    if (!lock)
        throw StorageError(
            concat(directories.data.root(),
                   " is in use by another Velmora client: close that one first, or give this one "
                   "another folder with --data-dir"));
    // The claim passes to the caller and lasts as long as the returned object.
    return std::move(*lock);
}

// Plays one round, from start-up to the request that ends it, which the loop in playUntilQuit uses
// to choose between another round and the end.
ExitRequest play(Window& window, const Options& options) {
    const Ref<Stage> stage = make<Stage>();
    const Ref<Screen> screen = make<Screen>(window, stage);
    const Ref<Startup> startup = make<Startup>(*stage);
    // Start-up and the launch arguments share one scheduler turn, with run first, so that start-up
    // has been set going when a link is handed over.
    Scheduler::instance().runTurn([&] {
        startup->run();
        Application::instance().invoke(options.launchArguments);
    });
    const ExitRequest request = runEventLoop(window);
    startup->dispose();
    return request;
}

void playUntilQuit(const Options& options) {
    // What is wrong with the files is said before a window opens, and before the data folder is made.
    const Directories directories = findDirectories(options);
    ClientConfig config =
        options.configFile.empty() ? ClientConfig::find(directories) : ClientConfig::load(options.configFile);
    // Either source can turn the console on; the command line cannot turn it off.
    config.console = config.console || options.console;
    // Held outside the loop, so a restart does not give the folder up to another client in
    // between.
    const FolderLock lock = claimDataFolder(directories);

    // Added before the platform, so that what opening the sound device says reaches the terminal too.
    Logger::addHandler({nullptr, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }},
                       options.verbose ? Logger::DEBUG : Logger::WARNING);
    Window window({.title = "Velmora"});
    for (auto request = ExitRequest::Restart; request == ExitRequest::Restart;) {
        Platform platform(directories);
        platform.useDesktopServices(config.trustedCertificates);
        Application::instance().setBrowser({"xdg-open"});
        ClientConfig::install(config);
        request = play(window, options);
        // Scheduled work is cancelled first, as it may hold on to objects of the finished round.
        // Unreferenced objects are freed next, and the globals are reset last. The platform
        // outlives all three steps, since it is destroyed at the end of the loop body.
        Scheduler::instance().cancelAll();
        Object::freeUnreferenced();
        resetGlobals();
    }
    // In the last round resetGlobals ran after the freeing in the loop, so what it let go of is
    // collected here.
    Object::freeUnreferenced();
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    // CLI11 takes an empty result as approval and any other text as the error to show.
    const CLI::Validator aValue([](const std::string& value) { return optionValueFault(value); }, "");
    CLI::App app("Velmora: gather heroes and lead them into battle.", "velmora");
    app.set_version_flag("--version", "velmora " VELMORA_VERSION);
    app.add_option("--config", options.configFile,
                   "The server's addresses; by default velmora.json is looked for")
        ->type_name("FILE")
        ->check(aValue);
    app.add_option("--data-dir", options.dataDirectory, "Keep all files here instead of the XDG directories")
        ->type_name("DIR")
        ->check(aValue);
    app.add_flag("--verbose", options.verbose, "Print the whole log, not just warnings");
    app.add_flag("--console", options.console, "Open the log console with the backquote key");
    app.add_option("link", options.launchArguments, "A link or notification to start with");
    // The macro returns from main by itself on bad arguments, and also after --help or --version,
    // so no folder or window is touched then.
    CLI11_PARSE(app, argc, argv);

    try {
        playUntilQuit(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora: %s\n", error.what());
        return 1;
    }
}
