/*
 * Checks how a key becomes the text a player sees, then sweeps the real English texts and the
 * sources. The early tests feed small JSON tables to a Locale or call the formatters directly, so
 * their results do not depend on the shipped texts. The last two read files under `sourceDir()`:
 * `englishKeys` gathers the keys that are defined, `literalKeys` pulls out those the code names,
 * and the second set must lie within the first.
 */
#include "base/formatters.h"
#include "game/config/locale.h"
#include "game/config/triggers.h"
#include "game/core/error_reports.h"
#include "platform/device_services.h"
#include "platform/platform.h"
#include "support/base/temp_dir.h"
#include "support/environment.h"
#include "support/paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <iterator>
#include <regex>
#include <set>

namespace velmora::test {
namespace {

class Texts : public testing::Test {
protected:
    void TearDown() override { resetProcess(); }

    TempDir dir;
    Platform platform{Directories::under(dir.path(), dir.path())};
};

TEST(Triggers, PickFormsByNumberAndGender) {
    // `value` is the number or gender that picks the form. English goes by the last digits: 21
    // takes the singular, 11 and 111 the plural, and so does the word "many". An argument after
    // the forms, as in `$m(a|b,1)`, replaces `value`. Russian has three forms, and 5 with just two
    // given falls back to the last. Gender ignores case, and a trigger may sit inside another's
    // form. Unknown or empty triggers and a lone `$` stay as written.
    const struct {
        const char *language, *text, *value, *result;
    } cases[] = {
        {"en", "$m(hero|heroes)", "21", "hero"},
        {"en", "$m(hero|heroes)", "11", "heroes"},
        {"en", "$m(hero|heroes)", "111", "heroes"},
        {"en", "$Mcoin(|s) and $m(a|b,1)", "many", "coins and a"},
        {"ru", "$m(a|b|c)", "101", "a"},
        {"ru", "$m(a|b|c)", "24", "b"},
        {"ru", "$m(a|b|c)", "2.5", "b"},
        {"ru", "$m(a|b|c)", "114", "c"},
        {"ru", "$m(a|b)", "5", "b"},
        {"en", "$g(he|she)", "F", "she"},
        {"en", "$g(he has $m(one|some,2)|she)", "m", "he has some"},
        {"en", "5$ (or $x(a|b)) $m() $", "1", "5$ (or $x(a|b)) $m() $"},
    };
    for (const auto& [language, text, value, result] : cases)
        EXPECT_EQ(applyTriggers(text, language, value), result) << text << " by " << value;
}

TEST_F(Texts, AreLookedUpFilledAndReportedOnce) {
    platform.language = "de";
    const auto locale = make<Locale>();
    // UI_EARLY has no German text, so the English one must serve. UI_GOLD has a packaged text that
    // the data set next overrides.
    locale->setStaticData(Json::parse(R"({"UI_EARLY": {"en": "Early"}, "UI_GOLD": {"de": "packaged"}})"));
    locale->setData(Json::parse(R"json({
        "UI_GOT": "You got %param1% $m(hero|heroes), UI_GOLD and %param2%%param3%",
        "UI_GOLD": "gold", "HTML_BR": "<br>", "UI_ALIAS": "UI_GOLD", "UI_LOOP": "UI_LOOP",
        "UI_LINES": "a\r\nb&#160;c"})json"));

    // 21 fills `%param1%` and then picks "hero". UI_GOLD in the text itself becomes "gold", but
    // inside an argument it stays a key, while HTML_BR is replaced even there. `%param3%` has no
    // argument and is left standing.
    EXPECT_EQ(Translate::translateArgs("UI_GOT", 21, "HTML_BR UI_GOLD"),
              "You got 21 hero, gold and <br> UI_GOLD%param3%");
    EXPECT_EQ(locale->translate("UI_GOT"), locale->dto()["UI_GOT"].asString());
    // The key is trimmed before the lookup, "\r\n" becomes "\n", and the numeric entity becomes a
    // no-break space.
    EXPECT_EQ(locale->translate(" UI_LINES\n"), "a\nb\u00A0c");
    EXPECT_EQ(locale->translate("UI_EARLY"), "Early");
    // `translate` goes on when a text is itself a key, whereas `translateOrValue` stops after one
    // step. A key that names itself must end the chase, not hang it.
    EXPECT_EQ(locale->translate("UI_ALIAS"), "gold");
    EXPECT_EQ(locale->translateOrValue("UI_ALIAS"), "UI_GOLD");
    EXPECT_EQ(locale->translate("UI_LOOP"), "UI_LOOP");
    EXPECT_EQ(locale->translateOrValue("NO_KEY %param1% UI_GOLD", {"x"}), "NO_KEY x gold");
    // Asked for twice on purpose: the single report expected below shows that the repeat is
    // dropped, and that neither UI_LOOP nor NO_KEY counts as missing.
    EXPECT_EQ(locale->translate("UI_ABSENT") + locale->translate("UI_ABSENT"), "UI_ABSENTUI_ABSENT");
    // Reported once, with the language, the key and the calls that asked for it.
    const auto& sent = ClientErrorManager::instance().sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].errorKey, "translate_missing");
    EXPECT_EQ(sent[0].request, "");
    EXPECT_THAT(sent[0].response, testing::StartsWith("de | UI_ABSENT\n"));
    EXPECT_GT(std::count(sent[0].response.begin(), sent[0].response.end(), '\n'), 2);
}

TEST_F(Texts, DurationsBeyondTheirClockTextsAreToldInDaysAndUnits) {
    const auto locale = make<Locale>();
    locale->setData(Json::parse(R"({"COMMON_UI_DAY_CHAR": "d", "COMMON_UI_HOUR_CHAR": "h",
        "COMMON_UI_MIN_CHAR": "m", "UI_DIALOG_BILLING_SUBSCRIPTION_DAYS": "%param1% days"})"));
    using namespace TimeFormatter;
    EXPECT_EQ(toTypicalTime(86401), "01d 00h 00m");
    // 90061 is 86400 + 3600 + 60 + 1, one day, one hour, one minute and one second; the minute and
    // second are dropped.
    EXPECT_EQ(toDHorHMS(90061), "01d 01h");
    // A part of a day counts as a whole one.
    EXPECT_EQ(getTimerStringConstrainedShort(108001), "2 days");
    // An exact day is not rounded up, while the 108001 above, a day and a quarter, gives 2.
    EXPECT_EQ(getDaysLeftStringShort(86400), "1 days");
}

TEST_F(Texts, TheDevicesScriptRefinesChinese) {
    struct Taiwan : NativeExtension {
        Json call(const std::string&, const std::vector<Json>&) override { return "zh_Hant_TW"; }
    };
    platform.language = "zh-CN";
    platform.deviceDataExtension = make<Taiwan>();
    // The device's answer outweighs the platform's "zh-CN".
    EXPECT_EQ(make<Locale>()->localeId(), "zh-tw");
}

TEST(EnglishTexts, SpeakOfTheMouseThatThePlayerHolds) {
    // The word boundaries let "tape" pass, and since just the first letter may be a capital, a key
    // written in capitals does not match either.
    const std::regex touchWords(R"(\b[Tt]ap(s|ped|ping)?\b)");
    for (const auto& file : std::filesystem::directory_iterator(sourceDir() + "/content/locale/en")) {
        std::ifstream lines(file.path());
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number)
            EXPECT_FALSE(std::regex_search(line, touchWords)) << file.path().filename() << ":" << number;
    }
}

/// The keys of the English locale's sources.
std::set<std::string> englishKeys() {
    std::set<std::string> keys;
    for (const auto& file : std::filesystem::directory_iterator(sourceDir() + "/content/locale/en")) {
        std::ifstream lines(file.path());
        // The key is what stands before the first `=`, so a text may hold further ones. A line
        // counts as a comment when `#` is its very first character.
        for (std::string line; std::getline(lines, line);)
            if (const size_t equals = line.find('='); !line.starts_with('#') && equals != line.npos)
                keys.insert(trim(line.substr(0, equals)));
    }
    return keys;
}

/// The whole keys that `code` hands to `translate` or `translateArgs` as a literal. A literal that is only
/// the start of a key, joined to more or ending in "_" as the descriptions' prefixes do, is left out.
std::vector<std::string> literalKeys(std::string_view code) {
    static constexpr std::string_view KEY_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    std::vector<std::string> keys;
    for (size_t at = code.find("translate"); at != code.npos; at = code.find("translate", at + 1)) {
        // Skips a match that is the tail of a longer identifier.
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_'))
            continue;
        size_t next = at + std::string_view("translate").size();
        if (code.substr(next).starts_with("Args"))
            next += 4;
        // Any other suffix fails here, so `translateOrValue(` is passed over: its argument need
        // not be a key.
        if (next >= code.size() || code[next] != '(')
            continue;
        next = code.find_first_not_of(" \n", next + 1);
        if (next == code.npos || code[next] != '"')
            continue;
        // For `translate("UI_GOLD")`, `next` is 10 at the opening quote, `end` is 18 at the
        // closing one and `after` is 19 at the bracket, so 7 characters are taken from 11. A
        // lowercase letter stops `end` short of the quote and rules the literal out.
        const size_t end = code.find_first_not_of(KEY_CHARACTERS, next + 1);
        const size_t after = end == code.npos ? code.npos : code.find_first_not_of(" \n", end + 1);
        if (end != code.npos && end > next + 1 && code[end] == '"' && code[end - 1] != '_' &&
            after != code.npos && (code[after] == ')' || code[after] == ','))
            keys.emplace_back(code.substr(next + 1, end - next - 1));
    }
    return keys;
}

TEST(EnglishTexts, HaveEveryKeyThatTheCodeNames) {
    // Layouts hold no words, so the code is where keys are named; one without a text is drawn bare.
    const std::set<std::string> keys = englishKeys();
    // Stops here if the locale was barely read, as every key below would then be reported.
    ASSERT_GT(keys.size(), 1000u);
    size_t named = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceDir() + "/src")) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path());
        const std::string code{std::istreambuf_iterator<char>(file), {}};
        for (const std::string& key : literalKeys(code)) {
            ++named;
            EXPECT_TRUE(keys.contains(key))
                << entry.path().lexically_relative(sourceDir()) << " names " << key;
        }
    }
    // Guards against a scan that finds next to nothing and so passes without checking.
    EXPECT_GT(named, 1000u);
}

} // namespace
} // namespace velmora::test
