/*
 * Checks the console's command provider and the log store, both without a window. A provider
 * splits a line into tokens, fits them to the command's declared arguments, runs its method and
 * returns the text to show, keeping each distinct step of the history in a store on disk. The log
 * tests feed lines to the aggregator, which files them by package and class and announces each new
 * group, log and record. The last two bound what one class may keep, by number of records and by
 * bytes.
 */
#include "base/strings.h"
#include "features/debug/model/console_commands_provider.h"
#include "features/debug/model/log_aggregator.h"
#include "platform/stores.h"
#include "support/base/temp_dir.h"

#include <gmock/gmock.h>

namespace velmora::test {
namespace {

using testing::ElementsAre;
using Arg = ConsoleCommand::Arg;
using Args = std::vector<std::string>;

class ConsoleProvider : public testing::Test {
protected:
    ConsoleProvider() {
        // Defaults belong to the last arguments: testDialog_heroStarUp takes three and has one
        // default, so the third may be left out.
        provider.addCommands({
            {"testDialog_levelUp", record(), "", {Arg::Int, Arg::Int}, {}},
            {"testDialog_heroStarUp", record(), "", {Arg::Int, Arg::Int, Arg::Int}, {"2"}},
            {"testDialog_missionVictory", record(), "", {}, {}},
            {"teamGather", record(), "", {}, {}},
            {"log", [](const Args& args) { return std::optional(args[0]); }, "", {Arg::String}, {}},
            {"quiet", [](const Args&) { return std::optional<std::string>(); }, "", {}, {}},
        });
    }
    // The method stores its arguments in the fixture for the test to read and answers nothing,
    // which execute turns into an empty string.
    ConsoleCommand::Method record() {
        return [this](const Args& args) {
            called = args;
            return std::optional<std::string>();
        };
    }
    /// A new one over the same store, as after a restart.
    ConsoleSOStorage storage() { return ConsoleSOStorage(stores.open("console")); }

    // The order of these members matters: they are built from the top down, and the provider's
    // initializer calls storage(), which needs the stores, which need the directory. Destruction
    // runs the other way, so the directory goes after its users.
    TempDir device;
    Stores stores{Directory(device.path())};

    ConsoleCommandsProvider provider{storage()};
    Args called;
};

TEST_F(ConsoleProvider, SplitsALineAsAShellWould) {
    // A backslash goes when it escapes a quote, but stays before a letter, at the end of the line,
    // and before a space, which it still keeps from splitting the token. Quoted text joins what
    // touches it, an empty pair of quotes gives no token, and an unclosed quote runs to the end.
    const std::pair<std::string, Args> cases[] = {
        {R"(log "two words")", {"log", "two words"}},
        {R"(log it\'s)", {"log", "it's"}},
        {R"(log a\b)", {"log", R"(a\b)"}},
        {R"(log 'say "hi"')", {"log", R"(say "hi")"}},
        {R"(a\ b)", {R"(a\ b)"}},
        {"  a   ''  b ", {"a", "b"}},
        {R"(pre"quoted part"post)", {"prequoted part", "post"}},
        {R"(log "unclosed quote)", {"log", "unclosed quote"}},
        {"end\\", {"end\\"}},
    };
    for (const auto& [line, tokens] : cases)
        EXPECT_EQ(ConsoleCommandsProvider::parseConsoleString(line), tokens) << line;
}

TEST_F(ConsoleProvider, ReadsIntegersAsTheConsoleDoes) {
    // Values wrap to 32 bits: 4294967297 is 2^32 + 1 and gives 1, and 2147483648 is 2^31 and gives
    // the lowest int. Fractions are cut towards zero, and a token that is not a number as a whole
    // gives 0, so "12abc" is not 12.
    const std::pair<std::string, int> cases[] = {
        {"abc", 0},   {"0x10", 16},  {"7.9", 7},        {"-7.9", -7},
        {" 12 ", 12}, {"1e3", 1000}, {"4294967297", 1}, {"2147483648", -2147483648},
        {"12abc", 0}, {"", 0},       {"0xzz", 0},
    };
    for (const auto& [token, value] : cases)
        EXPECT_EQ(ConsoleCommandsProvider::toInt(token), value) << token;
}

TEST_F(ConsoleProvider, RunsACommandWithItsArgumentsAndDefaults) {
    // The "!" is dropped rather than read as 0, which leaves the two integers that the command
    // takes.
    EXPECT_EQ(provider.execute("testDialog_levelUp 5 ! 4"), "");
    EXPECT_THAT(called, ElementsAre("5", "4"));
    // An integer argument reaches the method in decimal, so 0x3 arrives as "3"; the "2" is the
    // default.
    provider.execute("testDialog_heroStarUp 1 0x3");
    EXPECT_THAT(called, ElementsAre("1", "3", "2"));
    EXPECT_EQ(provider.execute(R"(log "two words")"), "two words");
    EXPECT_EQ(provider.execute("quiet"), "");

    const std::pair<std::string, std::string> wrongCounts[] = {
        {"testDialog_levelUp 5", "testDialog_levelUp takes (int, int), not 1 argument"},
        {"teamGather 1", "teamGather takes no arguments, not 1"},
    };
    for (const auto& [line, error] : wrongCounts)
        EXPECT_THAT([&] { provider.execute(line); }, testing::ThrowsMessage<std::invalid_argument>(error));
}

TEST_F(ConsoleProvider, AnswersALineThatNamesNoCommand) {
    EXPECT_EQ(provider.execute("nothing here"), "Command not found: nothing here");
    // The line is echoed untrimmed. Three spaces count as a line, which is answered and
    // remembered, while an empty one is neither.
    EXPECT_EQ(provider.execute("   "), "Command not found:    ");
    EXPECT_EQ(provider.execute(""), "");
    EXPECT_THAT(provider.lastCommands(), ElementsAre("nothing here", "   "));
}

TEST_F(ConsoleProvider, WalksAHistoryThatOutlastsTheProvider) {
    EXPECT_EQ(provider.askPreviousCommand(), std::nullopt);
    // A line equal to the one just before it is not stored again, so four lines leave three. Lines
    // that name no command are remembered too.
    for (const char* line : {"A", "A", "B", "A"})
        provider.execute(line);
    EXPECT_THAT(provider.lastCommands(), ElementsAre("A", "B", "A"));
    EXPECT_EQ(provider.askNextCommand(), std::nullopt);
    EXPECT_EQ(provider.askPreviousCommand(), "A");
    EXPECT_EQ(provider.askPreviousCommand(), "B");
    EXPECT_EQ(provider.askPreviousCommand(), "A");
    // Asking past the oldest line leaves the position there, so the next step forward gives B and
    // not A.
    EXPECT_EQ(provider.askPreviousCommand(), std::nullopt);
    EXPECT_EQ(provider.askNextCommand(), "B");
    EXPECT_EQ(provider.askNextCommand(), "A");
    EXPECT_EQ(provider.askNextCommand(), std::nullopt);

    // A new provider starts past the newest stored line, whatever position the first one has
    // reached.
    ConsoleCommandsProvider later{storage()};
    EXPECT_THAT(later.lastCommands(), ElementsAre("A", "B", "A"));
    EXPECT_EQ(later.askPreviousCommand(), "A");
}

TEST_F(ConsoleProvider, CompletesAPrefixInTurnWhateverItsCase) {
    // Matches come in alphabetical order, not in the order they were added. An answer passed back
    // in gives the next match for the prefix first typed, and the last one leads round to the
    // first.
    EXPECT_EQ(provider.askSimilarCommand("testd"), "testDialog_heroStarUp");
    EXPECT_EQ(provider.askSimilarCommand("testDialog_heroStarUp"), "testDialog_levelUp");
    EXPECT_EQ(provider.askSimilarCommand("testDialog_levelUp"), "testDialog_missionVictory");
    EXPECT_EQ(provider.askSimilarCommand("testDialog_missionVictory"), "testDialog_heroStarUp");
    EXPECT_EQ(provider.askSimilarCommand("TESTD"), "testDialog_heroStarUp");
    EXPECT_EQ(provider.askSimilarCommand("zz"), std::nullopt);
    EXPECT_EQ(provider.askSimilarCommand(""), std::nullopt);
}

TEST_F(ConsoleProvider, PromptsForTheArgumentsWithTheOptionalOnesMarked) {
    // With three arguments and two defaults, the optional ones start at index 3 - 2 = 1.
    const ConsoleCommand command{"x", nullptr, "", {Arg::String, Arg::Int, Arg::String}, {"0", "a"}};
    EXPECT_EQ(command.argsPrompt(), "(String, <int>, <String>)");
    EXPECT_EQ(ConsoleCommand{}.argsPrompt(), "");
    // Without defaults the index is the largest int, which no argument's position reaches, so none
    // is marked optional.
    EXPECT_EQ(ConsoleCommand{}.optionalIndex(), 2147483647);
}

TEST(LogAggregation, FilesALineByPackageAndClassKeepingTheWholeText) {
    // The aggregator is shared by the whole process, and the group count below includes whatever
    // was filed in it earlier.
    LogAggregator& logs = LogAggregator::instance();
    std::vector<std::string> events;
    struct Listener : Object {};
    const Ref<Listener> owner = make<Listener>();
    // Each listener is added inside the announcement of its parent. That catches the first record
    // as well, because a group is announced before its log, and a log before its record.
    logs.onGroupAdded.add(owner, [&](LogGroup& group) {
        events.push_back("group " + group.name);
        group.onLogAdded.add(owner, [&](Log& log) {
            events.push_back("log " + log.name);
            log.onRecordAdded.add(owner,
                                  [&](LogRecord& record) { events.push_back("record " + record.message); });
        });
    });
    // The message is all that follows the level, even further bars and brackets. The first "::"
    // ends the package, so Inner stays in the class name, and a name without a package goes to the
    // group "other".
    LogAggregator::onLogHandler("2026/1/1 1:2:3.4 | game.shop::ShopModel | [DEBUG] bought | sold ] at [x] y");
    LogAggregator::onLogHandler("2026/1/1 1:2:3.5 | game.shop::ShopView::Inner | [ERROR] shown");
    LogAggregator::onLogHandler("2026/1/1 1:2:3.6 | AssetLoadError | [ERROR] missing");

    EXPECT_THAT(events, ElementsAre("group game.shop", "log ShopModel", "record bought | sold ] at [x] y",
                                    "log ShopView::Inner", "record shown", "group other",
                                    "log AssetLoadError", "record missing"));
    ASSERT_EQ(logs.getLogs().size(), 2u);
    EXPECT_EQ(logs.getLogs()[1]->name, "other");
    EXPECT_EQ(logs.getLogs()[1]->getLogs()[0]->getRecords()[0]->toString(), "AssetLoadError: missing");
    const LogRecord& first = *logs.getLogs()[0]->getLogs()[0]->getRecords()[0];
    EXPECT_EQ(LogRecord::compareFunction(first, first), 0);
}

TEST(LogAggregation, AClassThatLogsWithoutEndKeepsItsNewestLines) {
    Log log("Flood");
    size_t announced = 0;
    struct Listener : Object {};
    const Ref<Listener> owner = make<Listener>();
    log.onRecordAdded.add(owner, [&](LogRecord&) { ++announced; });
    for (size_t i = 0; i < Log::MAX_RECORDS + 5; ++i)
        log.addLog("Flood", concat("line ", i));

    EXPECT_EQ(announced, Log::MAX_RECORDS + 5);
    ASSERT_EQ(log.getRecords().size(), Log::MAX_RECORDS);
    EXPECT_EQ(log.getRecords().front()->message, "line 5");
    EXPECT_EQ(log.getRecords().back()->message, concat("line ", Log::MAX_RECORDS + 4));
}

/// The text that the log's records hold.
size_t textBytes(const Log& log) {
    // The type name counts too, 13 bytes for each record of "ReplayPrinter".
    size_t bytes = 0;
    for (const Ref<LogRecord>& record : log.getRecords())
        bytes += record->type.size() + record->message.size();
    return bytes;
}

// A thousand battle listings of some 7.6 KB each were kept: that class alone held 7.6 MB.
TEST(LogAggregation, AClassOfLongLinesKeepsTheNewestThatFitItsBytes) {
    Log log("ReplayPrinter");
    const std::string listing(7600, 'x');
    for (size_t i = 0; i < Log::MAX_RECORDS; ++i)
        log.addLog("ReplayPrinter", concat(i, listing));

    const auto& records = log.getRecords();
    EXPECT_LE(textBytes(log), Log::MAX_BYTES);
    // A record here is 13 + 7600 bytes and the digits of its number, less than 7700, so one more
    // would not have fitted.
    EXPECT_GT(textBytes(log) + 7700, Log::MAX_BYTES) << "no more is dropped than needed";
    ASSERT_GT(records.size(), 10u);
    EXPECT_EQ(records.back()->message, concat(Log::MAX_RECORDS - 1, listing));
    // The oldest go first and without gaps: if 100 of 1000 were kept, the front one would be
    // number 900.
    EXPECT_EQ(records.front()->message, concat(Log::MAX_RECORDS - records.size(), listing));

    // A line longer than the whole bound stays as the newest, alone; a short one after it pushes it out.
    log.addLog("ReplayPrinter", std::string(Log::MAX_BYTES * 2, 'y'));
    ASSERT_EQ(records.size(), 1u);
    log.addLog("ReplayPrinter", "short");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front()->message, "short");
}

} // namespace
} // namespace velmora::test
