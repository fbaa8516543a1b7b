/*
 * Runs the SQLite-backed stores, the secret store, Directory and FolderLock against real files in
 * a temporary folder. Many tests damage, block or link those files from outside, then look at what
 * a store or a directory makes of them. Stores tell of trouble through signal_problem, which a
 * test either collects or turns into a failure. A kill or a full disk is staged in a forked child,
 * so that the test process is spared, and the parent judges the files afterwards.
 */
#include "base/logger.h"
#include "platform/stores.h"
#include "support/base/temp_dir.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Storage : public testing::Test {
protected:
    // Looks at the raw bytes of each regular file in the folder, so any file beside the database
    // counts as much as the database itself.
    bool anyFileHolds(std::string_view text) const {
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            if (entry.is_regular_file() && readWholeFile(entry.path())->find(text) != std::string::npos)
                return true;
        return false;
    }

    TempDir dir;
    Directory data{dir.path()};
};

TEST_F(Storage, AKilledProcessKeepsEveryFlushedValueAndNoHalfOfAFlush) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    if (child == 0) {
        Stores stores(data);
        KeyValueStore& store = stores.open("game");
        for (int round = 1;; ++round) {
            store.set("first", round);
            store.set("second", Json::object({{"round", round}, {"padding", std::string(20000, 'x')}}));
            // The round goes into the pipe only after its flush, so the parent never hears of a
            // value that is not yet stored.
            if (!store.flush() || write(channel[1], &round, sizeof round) < 0)
                _exit(1);
        }
    }
    // While the parent held a write end of its own, read would never see the end of the pipe after
    // the child's death.
    close(channel[1]);
    int flushed = 0;
    // The loop goes on after the kill and drains what is left: if the child reported round 7
    // before it died, flushed ends at 7. Round 8 may be stored but untold, hence the comparison by
    // at least; the 5 catches a child that failed early.
    while (read(channel[0], &flushed, sizeof flushed) > 0)
        if (flushed == 5)
            kill(child, SIGKILL);
    close(channel[0]);
    waitpid(child, nullptr, 0);

    Stores stores(data);
    stores.signal_problem.add(nullptr, [](const std::string& problem) { ADD_FAILURE() << problem; });
    const KeyValueStore& store = stores.open("game");
    EXPECT_GE(store.get("first").asInt(), std::max(flushed, 5));
    EXPECT_EQ(store.get("second")["round"], store.get("first"));
}

TEST_F(Storage, ACorruptStoreIsSetAsideReportedAndStartedAfresh) {
    // The temporary Stores is gone by the end of the statement, and with no flush called its value
    // must be in the file by then, since the bytes are read next.
    Stores(data).open("game").set("old", std::string(30000, 'x'));
    const std::string sound = *data.read("stores/game.sqlite");

    for (const std::string& damaged : {std::string(5000, '?'), sound.substr(0, 6000)}) {
        data.write("stores/game.sqlite", damaged);
        std::vector<std::string> problems;
        {
            Stores stores(data);
            stores.signal_problem.add(nullptr,
                                      [&](const std::string& problem) { problems.push_back(problem); });
            KeyValueStore& store = stores.open("game");
            EXPECT_FALSE(store.has("old"));
            store.set("new", nullptr);
        }
        ASSERT_THAT(problems, ElementsAre(HasSubstr("is corrupt")));
        // The message ends with the path of the copy set aside, which must hold the damaged bytes
        // unchanged.
        EXPECT_EQ(readWholeFile(problems[0].substr(problems[0].find(dir.path()))), damaged);
        EXPECT_TRUE(Stores(data).open("game").get("new").isNull());
    }
}

TEST_F(Storage, AnEmptyStoreFileIsReportedAndStartedAfresh) {
    // SQLite takes an empty file for a new database without complaint, so the loss would go unseen
    // if the store did not look for it.
    data.write("stores/game.sqlite", "");
    std::vector<std::string> problems;
    {
        Stores stores(data);
        stores.signal_problem.add(nullptr, [&](const std::string& problem) { problems.push_back(problem); });
        stores.open("game").set("new", 1);
    }
    EXPECT_THAT(problems, ElementsAre(AllOf(HasSubstr("\"game\""), HasSubstr("empty"), HasSubstr("lost"))));
    EXPECT_EQ(Stores(data).open("game").get("new").asInt(), 1);
}

TEST_F(Storage, AStoreDamagedWhileOpenIsWrittenAfreshWithEveryValue) {
    std::vector<std::string> problems;
    {
        Stores stores(data);
        stores.signal_problem.add(nullptr, [&](const std::string& problem) { problems.push_back(problem); });
        KeyValueStore& store = stores.open("game");
        store.set("settings", Json::object({{"sound", false}}));
        // After this flush the settings are already stored, so the rewrite has to bring back every
        // value, not just the ones changed since.
        ASSERT_TRUE(store.flush());
        // In place, as another program would, under the open connection.
        std::ofstream(data.resolve("stores/game.sqlite"), std::ios::binary) << std::string(5000, '?');
        store.set("progress", 2);
        EXPECT_TRUE(store.flush());
    }
    EXPECT_THAT(problems, ElementsAre(HasSubstr("set aside")));

    Stores stores(data);
    stores.signal_problem.add(nullptr, [](const std::string& problem) { ADD_FAILURE() << problem; });
    const KeyValueStore& store = stores.open("game");
    EXPECT_EQ(store.get("settings").dump(), R"({"sound":false})");
    EXPECT_EQ(store.get("progress"), Json(2));
}

TEST_F(Storage, AStoreDamagedWhileOpenThatTheDiskCannotTakeAfreshIsWrittenAtTheNextFlush) {
    const pid_t child = fork();
    if (child == 0) {
        // Ignored, the signal no longer kills the process, and a write beyond the limit fails with
        // an error, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        Stores stores(data);
        KeyValueStore& store = stores.open("game");
        store.set("settings", 1);
        const bool sound = store.flush();
        std::ofstream(data.resolve("stores/game.sqlite"), std::ios::binary) << std::string(5000, '?');
        store.set("progress", 2);
        // The disk is full as the damaged file is set aside, and has room again by the next flush.
        rlimit room{};
        getrlimit(RLIMIT_FSIZE, &room);
        // Only the soft limit drops to zero; with the hard limit kept, the process may raise it
        // again below.
        const rlimit full{0, room.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        const bool whileFull = store.flush();
        setrlimit(RLIMIT_FSIZE, &room);
        // _exit runs no destructors, so the child leaves the shared folder to the parent. The last
        // flush is tried only if the first succeeded and the one on the full disk failed.
        _exit(sound && !whileFull && store.flush() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Stores stores(data);
    stores.signal_problem.add(nullptr, [](const std::string& problem) { ADD_FAILURE() << problem; });
    const KeyValueStore& store = stores.open("game");
    EXPECT_EQ(store.get("settings"), Json(1));
    EXPECT_EQ(store.get("progress"), Json(2));
}

TEST_F(Storage, AStoreThatCannotOpenWorksInMemoryAndSaysSo) {
    dir.write("stores", "a file where the folder should be");
    Stores stores(data);
    std::vector<std::string> problems;
    stores.signal_problem.add(nullptr, [&](const std::string& problem) { problems.push_back(problem); });
    KeyValueStore& store = stores.open("game");
    store.set("key", 1);

    EXPECT_THAT(problems,
                ElementsAre(AllOf(HasSubstr(data.resolve("stores")), HasSubstr("for this run only"))));
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.get("key"), Json(1));
}

TEST_F(Storage, AStoreThatAFullDiskStoppedIsStillTheUsersAlone) {
    const pid_t child = fork();
    if (child == 0) {
        // The disk is full from the first byte on.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit full{0, 0};
        setrlimit(RLIMIT_FSIZE, &full);
        // This mask lets group and others read new files, so the private permissions checked below
        // have to come from the store.
        umask(022);
        Stores stores(data);
        bool reported = false;
        stores.signal_problem.add(nullptr, [&] { reported = true; });
        _exit(!stores.open("game").persistent() && reported ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The size limit stops a file from growing, not from being made, so there is a file to check.
    EXPECT_EQ(fs::status(data.resolve("stores/game.sqlite")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Storage, ARemovedOrReplacedValueLeavesNoTraceOnDisk) {
    Stores stores(data);
    KeyValueStore& store = stores.open("game");
    store.set("a", "first-secret");
    store.set("b", "second-secret");
    store.flush();
    // Shows that the text lies readable on disk at first; without this the last check could pass
    // for nothing.
    ASSERT_TRUE(anyFileHolds("first-secret"));

    store.remove("a");
    store.set("b", std::string(100, 'x'));
    store.flush();
    EXPECT_FALSE(anyFileHolds("-secret"));
}

TEST_F(Storage, ASecretOpensOnlyUnalteredAndUnderItsOwnPrivateKey) {
    // The temporary store seals the text and is gone, so revealing it with the next one shows that
    // the key was read back from disk.
    const std::string sealed = SecretStore(data).protect("open sesame");
    SecretStore secrets(data);
    EXPECT_EQ(secrets.reveal(sealed), "open sesame");
    EXPECT_NE(secrets.protect("open sesame"), sealed);
    EXPECT_EQ(fs::status(data.resolve("secret.key")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    std::string altered = sealed;
    altered[20] = altered[20] == 'A' ? 'B' : 'A';
    for (const std::string& text : {altered, sealed.substr(0, 16), sealed + "!", std::string("open sesame")})
        EXPECT_EQ(secrets.reveal(text), std::nullopt) << text;

    SecretStore stranger(Directory(dir.path() + "/other"));
    stranger.protect("");
    EXPECT_EQ(stranger.reveal(sealed), std::nullopt);
}

// A damaged key was replaced without a word, while every other damaged file of the folder is logged.
TEST_F(Storage, ADamagedKeyIsLoggedAsItIsReplacedAndAMissingOneIsNot) {
    struct Listener : Object {};
    const Ref<Listener> listener = make<Listener>();
    std::vector<std::string> lines;
    Logger::addHandler({listener, [&](const std::string& line) { lines.push_back(line); }}, Logger::ERROR,
                       "platform::SecretStore");
    SecretStore secrets(data);
    secrets.protect("first");
    secrets.protect("again");
    EXPECT_THAT(lines, IsEmpty()) << "a first start and a sound key say nothing";

    // Too short, empty and too long. The same object has already used a sound key, so a logged
    // line here means that it looks at the file again.
    for (const std::string& damaged : {std::string(16, 'k'), std::string(), std::string(200, 'p')}) {
        SCOPED_TRACE(damaged.size());
        lines.clear();
        data.write("secret.key", damaged);
        const std::string sealed = secrets.protect("open sesame");
        EXPECT_THAT(lines, ElementsAre(AllOf(HasSubstr(data.resolve("secret.key")), HasSubstr("damaged"),
                                             HasSubstr(concat(damaged.size(), " bytes")))));
        EXPECT_EQ(secrets.reveal(sealed), "open sesame");
    }
}

TEST_F(Storage, NoPathLeavesItsDirectory) {
    const Directory cache(dir.path() + "/cache");
    for (const std::string& path :
         std::vector<std::string>{"../x", "a/../../x", dir.path() + "/x", "", "a/", "a\\b", {"a\0b", 3}}) {
        EXPECT_THROW(cache.write(path, "bytes"), StorageError) << path;
        EXPECT_FALSE(cache.exists(path));
    }
    // A refused path must not even make the cache folder.
    EXPECT_TRUE(fs::is_empty(dir.path()));

    // Two dots within a name are no way up, so b..c is allowed.
    cache.write("a/b..c/d.png", "old");
    cache.write("a/b..c/d.png", "new");
    EXPECT_EQ(cache.read("a/b..c/d.png"), "new");
    EXPECT_EQ(cache.read("a/absent"), std::nullopt);
}

TEST_F(Storage, AFolderInUseIsRefusedToAnotherUntilItsHolderLetsGo) {
    const Directory folder(dir.path() + "/not yet made");
    std::optional<FolderLock> first = FolderLock::take(folder);
    ASSERT_TRUE(first);
    // Another process is refused; the lock is the open file's, so a second one of this process stands in.
    EXPECT_FALSE(FolderLock::take(folder));
    // Moving the optional leaves first engaged with a moved-from lock; resetting it runs that
    // lock's destructor, which must not let go of the folder.
    const std::optional<FolderLock> moved = std::move(first);
    first.reset();
    EXPECT_FALSE(FolderLock::take(folder)) << "a moved lock still holds";

    dir.write("a file", "");
    EXPECT_THAT([&] { FolderLock::take(Directory(dir.path() + "/a file/data")); },
                testing::ThrowsMessage<StorageError>(HasSubstr(dir.path() + "/a file/data")));
}

TEST_F(Storage, AFolderWhosePathIsTooLongForTheStoresIsRefusedBeforeAnyIsOpened) {
    // The length counts UTF-8 bytes: each piece adds 22, so fits ends between 400 and 421. Its
    // spaces and quotes would trip code that pastes the path into SQL unescaped.
    std::string fits = dir.path();
    while (fits.size() < 400)
        fits += "/ünïcødé 'name' $x";
    EXPECT_NO_THROW(Stores::checkPathLength(Directory(fits)));
    Stores stores{Directory(fits)};
    stores.signal_problem.add(nullptr, [](const std::string& problem) { ADD_FAILURE() << problem; });
    stores.open("game.mediator.gui.popup.AutoPopupMediator").set("key", 1);

    // Through a link, the real path is the one that counts.
    const std::string tooLong = fits + "/" + std::string(100, 'x');
    fs::create_directories(tooLong);
    fs::create_symlink(tooLong, dir.path() + "/link");
    for (const std::string& root : {tooLong, dir.path() + "/link"})
        EXPECT_THAT([&] { Stores::checkPathLength(Directory(root)); },
                    testing::ThrowsMessage<StorageError>(AllOf(HasSubstr(root), HasSubstr("too long"))));
}

TEST_F(Storage, AFolderGivenAsALinkToOneNotMadeYetIsMadeWhereItPoints) {
    // A link of a link, the first one relative; the stores and the files alike keep their values in it.
    fs::create_symlink("second link", dir.path() + "/first link");
    // The chain ends at a folder that does not exist, and making a directory at a dangling link
    // fails because the name is taken. The links have to be followed first, and the missing
    // folders made where they point.
    fs::create_symlink(dir.path() + "/not made/yet", dir.path() + "/second link");
    const Directory linked(dir.path() + "/first link/data");
    linked.write("device-id", "1234");
    {
        Stores stores(linked);
        stores.signal_problem.add(nullptr, [](const std::string& problem) { ADD_FAILURE() << problem; });
        stores.open("game").set("key", 1);
    }
    EXPECT_EQ(readWholeFile(dir.path() + "/not made/yet/data/device-id"), "1234");
    EXPECT_EQ(Stores(Directory(dir.path() + "/first link/data")).open("game").get("key"), Json(1));
}

TEST_F(Storage, AFileIsReadWholeWhateverSizeItTells) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65537}, std::size_t{300000}}) {
        std::string bytes(size, 'x');
        // Marks at uneven steps, such as 244 at byte 997 and 237 at byte 1994, show a chunk that
        // was repeated or put in the wrong place.
        for (std::size_t i = 0; i < size; i += 997)
            bytes[i] = static_cast<char>(i % 251);
        data.write("blob", bytes);
        EXPECT_EQ(data.read("blob"), bytes) << size;
    }
    // The kernel's files say that their size is nought; this one is longer than a first guess.
    const std::optional<std::string> maps = readWholeFile("/proc/self/maps");
    ASSERT_TRUE(maps);
    EXPECT_GT(maps->size(), 4096U);
    EXPECT_THAT(*maps, HasSubstr("[stack]"));
    EXPECT_EQ(maps->back(), '\n');
}

} // namespace
} // namespace velmora::test
