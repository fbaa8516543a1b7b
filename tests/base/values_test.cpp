/*
 * Checks the basic value types and helpers: JSON, number conversion, codecs, ordered collections,
 * text formatting, the logger and the game clock. Most tests compare small tables of inputs with
 * exact results. The clock tests work on the shared GameTimer and Scheduler instances and move
 * virtual time with advance, skip or sleepMachine, so they take no real waiting. Where alarms are
 * tested, the clock first gets a server time, then the alarms, and nextFrame rings those that are
 * due.
 */
#include "base/codecs.h"
#include "base/formatters.h"
#include "base/game_timer.h"
#include "base/hash_map.h"
#include "base/json.h"
#include "base/logger.h"
#include "base/strings.h"
#include "base/tree_map.h"
#include "support/client/device_zone.h"

#include <bit>
#include <cmath>
#include <functional>
#include <gmock/gmock.h>
#include <iomanip>
#include <map>
#include <random>

namespace velmora {
namespace {

using testing::ElementsAre;

TEST(Json, ReadsLeniently) {
    Json json =
        Json::parse(R"({"b": "12", "a": null, "list": {"0": 5, "1": 6}, "b": "0x10", "text": "\u0416\n"})");
    // The repeated b keeps its first place among the keys but takes its last value, the text 0x10,
    // which reads as 16.
    EXPECT_THAT(json.keys(), ElementsAre("b", "a", "list", "text"));
    EXPECT_EQ(json["b"].asInt(), 16);
    EXPECT_TRUE(json["a"].isNull());
    // Looking inside something absent gives absent again, at any depth here, whereas a member that
    // is present as null is null.
    EXPECT_TRUE(json["lost"]["deeper"][3].isAbsent());
    EXPECT_EQ(json["lost"].asInt(7), 7);
    // An object with the keys 0 and 1 can be read like an array.
    EXPECT_THAT(json["list"].asInts(), ElementsAre(5, 6));
    EXPECT_EQ(json["list"][1], 6);
    // The escaped letter is written back as itself, while the line break stays escaped.
    EXPECT_EQ(json["text"].dump(), "\"Ж\\n\"");

    // A large object finds the repeated key through its index, where a small one searches.
    std::string text = "{";
    // Each member ends with a comma, so the repeated 3 can close the object. The result still has
    // 40 members, with 3 in its old place and -3 as its value.
    for (int key = 0; key < 40; ++key)
        text += "\"" + std::to_string(key) + "\": " + std::to_string(key) + ", ";
    const Json large = Json::parse(text + R"("3": -3})");
    EXPECT_EQ(large.size(), 40);
    EXPECT_EQ(large.keys()[3], "3");
    EXPECT_EQ(large["3"], -3);
    EXPECT_EQ(large["39"], 39);
}

TEST(Json, CopiesShareAndClonesDoNot) {
    Json original = Json::object({{"bag", Json::object({{"gold", 1}})}});
    // A copy refers to the same object, while a clone has its own.
    Json shared = original, separate = original.clone();
    // The change is one level down, which tells a deep clone from one that copied just the outer
    // object.
    original.objectAt("bag").set("gold", 2);
    EXPECT_EQ(shared["bag"]["gold"], 2);
    EXPECT_EQ(separate["bag"]["gold"], 1);
    // An object takes members by key, so pushing onto it is an error.
    EXPECT_THROW(original["bag"].push(1), JsonError);
}

TEST(Json, FindsKeysOfALargeObjectThroughChanges) {
    Json json;
    // Number keys are stored as text, as the last check of this test shows.
    for (int key = 0; key < 500; ++key)
        json.set(key, key);
    // Removing a key near the front shifts the places of those behind it, so an index left as it
    // was would find wrong values. Setting 7 again puts it last.
    json.remove(7);
    json.set(7, -1);
    for (int key = 0; key < 500; ++key)
        ASSERT_EQ(json[key], key == 7 ? -1 : key);
    EXPECT_EQ(json.keys().back(), "7");
}

TEST(Json, RefusesBadText) {
    // In order: no text, an array cut off, something after a finished value, a byte that is not
    // valid UTF-8, and brackets that match but nest too deeply.
    for (const std::string& text : {std::string(), std::string("{\"a\": [1, 2"), std::string("[1] x"),
                                    std::string("\"\xff\""), std::string(5000, '[') + std::string(5000, ']')})
        EXPECT_THROW(Json::parse(text), JsonError) << text.substr(0, 20);
}

TEST(Json, EveryDoubleSurvivesBitForBit) {
    // Picked edges come first, among them negative zero, the smallest subnormal, the largest
    // double and integers beyond 2^53.
    std::vector<double> values = {-0.0,  0.1,  1e18,   1e19,       1e21,
                                  -1e20, 1e-7, 5e-324, 0x1p53 + 2, 1.7976931348623157e308};
    // The generator has its default seed, so each run tries the same values. Bit patterns of
    // infinities and NaN are skipped, as JSON has no numbers for them.
    for (std::mt19937_64 random; values.size() < 20'000;)
        if (double value = std::bit_cast<double>(random()); std::isfinite(value))
            values.push_back(value);
    std::vector<double> read = Json::parse(Json(values).dump()).asNumbers();
    // Compared as bits because == would take -0.0 for 0.0.
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(std::bit_cast<uint64_t>(read[i]), std::bit_cast<uint64_t>(values[i])) << values[i];
}

TEST(Json, TellsWhetherAnythingWithinHasChangedSinceAMark) {
    // The functions take their Json by value, yet their changes reach the caller's value, since
    // copies share their contents.
    const struct {
        const char* change;
        std::function<void(Json)> apply;
        bool changed;
    } cases[] = {
        {"reads", [](Json value) { value["a"]["b"][0]["c"].asInt(), value.objectAt("a"); }, false},
        {"sets a member to what it holds", [](Json value) { value["a"].set("name", "Ada").set("n", 0); },
         false},
        {"sets a member deep inside", [](Json value) { value["a"]["b"][0].set("c", 2); }, true},
        {"sets -0 over 0", [](Json value) { value["a"].set("n", -0.0); }, true},
        {"changes a member and back", [](Json value) { value["a"].set("n", 2).set("n", 0); }, true},
        {"sets an equal array that is another",
         [](Json value) { value["a"].set("b", value["a"]["b"].clone()); }, true},
        {"pushes", [](Json value) { value["a"]["b"].push(nullptr); }, true},
        {"removes an element", [](Json value) { value["a"]["b"].remove(int64_t{0}); }, true},
        {"removes a member", [](Json value) { value["a"].remove("n"); }, true},
        {"removes what is not there",
         [](Json value) { value["a"].remove("none"), value["a"]["b"].remove(int64_t{5}); }, false},
        {"sets an element", [](Json value) { value["a"]["b"].set(3, true); }, true},
        {"makes a missing object", [](Json value) { value.objectAt("new"); }, true},
    };
    for (const auto& [change, apply, changed] : cases) {
        // Parsed anew for each case, so that no change carries over into the next.
        const Json value = Json::parse(R"({"a": {"name": "Ada", "n": 0, "b": [{"c": 1}]}})");
        // Taken after the parsing, so that building the value does not count as a change.
        const uint32_t mark = jsonChangeMark();
        apply(value);
        EXPECT_EQ(changedSince(value, mark), changed) << change;
        // A mark taken now leaves the change behind it.
        EXPECT_FALSE(changedSince(value, jsonChangeMark())) << change << ", then nothing";
    }
}

TEST(Numbers, WrapAndRound) {
    // The fraction is cut toward zero and the rest wraps modulo 2^32: -1.9 gives -1, 2^31 gives
    // INT32_MIN, 2^32 + 5 gives 5. 1e112 is a multiple of 2^32 and so gives 0, as do NaN and
    // infinity.
    for (auto [value, expected] : {std::pair(-1.9, -1),
                                   {0x1p31, INT32_MIN},
                                   {0x1p32 + 5, 5},
                                   {-0x1p32 - 5, -5},
                                   {1e112, 0},
                                   {NaN, 0},
                                   {Infinity, 0}})
        EXPECT_EQ(toInt32(value), expected) << value;
    // Halves go up, so -2.5 gives -2 and 2.5 gives 3. The others are values for which adding 0.5
    // and taking the floor goes wrong: 0.49999999999999994 would reach 1, and 4503599627370497,
    // which is 2^52 + 1, would come out one too high, as no double holds its half.
    for (auto [value, expected] : {std::pair(-2.5, -2.0),
                                   {2.5, 3},
                                   {-0.5, 0},
                                   {0.49999999999999994, 0},
                                   {-0.49999999999999994, 0},
                                   {4503599627370497, 4503599627370497},
                                   {-4503599627370497, -4503599627370497},
                                   {1e300, 1e300},
                                   {Infinity, Infinity}})
        EXPECT_EQ(roundHalfUp(value), expected) << std::setprecision(17) << value;
    // Kept out of the table because NaN is not equal to itself.
    EXPECT_TRUE(std::isnan(roundHalfUp(NaN)));
    // Whole numbers have no decimal point, the exponent -7 has no padding zero, and the exact half
    // in 0.125 is rounded up.
    EXPECT_EQ(concat(3.0, ' ', 0.1, ' ', 1e21, ' ', 1e-7, ' ', toFixed(0.125, 2)), "3 0.1 1e+21 1e-7 0.13");
}

TEST(Codecs, RoundTripAndRefuseDamage) {
    Bytes plain = std::string(100'000, 'x') + "end";
    Bytes packed = gzip(plain), damaged = packed;
    // A gzip stream ends with a four-byte checksum and a four-byte length. The sixth byte from the
    // end lies in the checksum, so the data itself unpacks and the comparison alone can find the
    // damage.
    damaged[packed.size() - 6] ^= 1;
    EXPECT_EQ(gunzip(packed), plain);
    EXPECT_THROW(gunzip(damaged), DataError);
    EXPECT_THROW(gunzip(packed.substr(0, packed.size() / 2)), DataError);
    // The second argument limits the unpacked size; the text has 100,003 bytes.
    EXPECT_THROW(gunzip(packed, 1000), DataError);
    for (const char* text : {"", "a", "ab", "abc"})
        EXPECT_EQ(zlibUncompress(base64Decode(base64Encode(zlibCompress(text)))), text);
    EXPECT_THROW(base64Decode("ab!d"), DataError);
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(urlDecode(urlEncode("a b&ж%")), "a b&ж%");
    // A plus is a space, names are decoded as well as values, and the last of a repeated key wins.
    // An empty value is kept, but a name without an equals sign and a field with two of them are
    // left out.
    const std::map<std::string, std::string> expected = {{"info[x]", "a b"}, {"key", "2"}, {"empty", ""}};
    EXPECT_EQ(formFields("info%5Bx%5D=a+b&key=1&alone&a=b=c&empty=&key=2"), expected);
}

TEST(Bytes, AreBigEndianAndEndWithAnError) {
    ByteWriter writer;
    // As two bytes, high one first, -2 is fffe. The text then has its length in bytes before it:
    // 0002, as é takes c3 a9.
    writer.writeInt16(-2);
    writer.writeUtf("é");
    EXPECT_EQ(hexEncode(writer.bytes()), "fffe0002c3a9");
    ByteReader reader(writer.bytes());
    EXPECT_EQ(reader.readShort(), -2);
    EXPECT_EQ(reader.readUTF(), "é");
    // Everything has been read by now, so the next byte is an error and not a zero.
    EXPECT_THROW(reader.readUnsignedByte(), DataError);
}

TEST(Collections, KeepTheirOrders) {
    HashMap<char, int> swapping;
    OrderedMap<char, int> ordered;
    // Setting a again changes its value but not its place.
    for (char key : {'a', 'b', 'c', 'd', 'a'})
        swapping[key] = ordered[key] = key;
    // HashMap moves its last key into the gap, so a b c d becomes a d c; OrderedMap closes the gap
    // and gives a c d.
    swapping.remove('b');
    ordered.remove('b');
    EXPECT_THAT(swapping.keys(), ElementsAre('a', 'd', 'c'));
    EXPECT_THAT(ordered.keys(), ElementsAre('a', 'c', 'd'));
    // The key that was moved must still be found at its new place.
    EXPECT_EQ(swapping.getOrDefault('d'), 'd');
    EXPECT_EQ(ordered.getOrDefault('d'), 'd');
}

TEST(Collections, ATreeMapFindsTheNeighboursOfAKeyAndWalksARange) {
    TreeMap<int, int> times;
    // The second 200 replaces the first, which leaves three entries.
    for (int time : {100, 200, 200, 300})
        times[time] = time;
    EXPECT_EQ(times.size(), 3u);
    EXPECT_EQ(times.lastKey(), 300);
    // The higher and lower searches exclude the key itself, while floor and ceiling include it:
    // for 200 the higher key is 300 but the ceiling is 200. With no such key the result is empty.
    EXPECT_EQ(times.higherKey(150), 200);
    EXPECT_EQ(times.higherKey(200), 300);
    EXPECT_EQ(times.higherKey(300), std::nullopt);
    EXPECT_EQ(times.floorKey(150), 100);
    EXPECT_EQ(times.ceilingKey(150), 200);
    EXPECT_EQ(times.ceilingKey(200), 200);
    EXPECT_EQ(times.lowerKey(100), std::nullopt);
    EXPECT_EQ(times.floorKey(99), std::nullopt);
    EXPECT_EQ(times.lowerValue(200), 100);
    EXPECT_EQ(times.higherValue(300), std::nullopt);
    EXPECT_EQ(times.getOrDefault(400, -1), -1);

    const auto keys = [](auto range) { return std::vector<int>(range.begin(), range.end()); };
    // Both ends of a range belong to it, and an end without a value is open: up to 200 gives 100
    // and 200.
    EXPECT_THAT(keys(times.getRangeKeys(150, 250)), ElementsAre(200));
    EXPECT_THAT(keys(times.getRangeKeys(std::nullopt, 200)), ElementsAre(100, 200));
    EXPECT_TRUE(times.getRange(400, std::nullopt).empty());
    // A range whose start lies after its end is empty, not an error.
    EXPECT_TRUE(times.getRange(250, 150).empty());

    // Polling removes the entry that it returns, so 200 is left after one from each end.
    EXPECT_EQ(times.pollFirstEntry(), std::pair(100, 100));
    EXPECT_EQ(times.pollLastEntry(), std::pair(300, 300));
    EXPECT_THAT(keys(times.getRangeValues(std::nullopt, std::nullopt)), ElementsAre(200));
    times.clear();
    EXPECT_EQ(times.pollFirstEntry(), std::nullopt);

    // Keys less than one apart are one key by the difference cut toward zero.
    TreeMap<double, int, NumComparator> seconds;
    // 10.7 - 10.2 is 0.5, which is cut to 0, so the second write lands on the first key and
    // replaces its value. In the same way 1.7 - 3 is -1.3 and compares as -1.
    seconds[10.2] = 1;
    seconds[10.7] = 2;
    EXPECT_EQ(seconds.size(), 1u);
    EXPECT_EQ(seconds.getOrDefault(10.2), 2);
    EXPECT_EQ(NumComparator::compare(1.7, 3), -1);
}

TEST(Formatters, GiveTheirTexts) {
    using namespace TimeFormatter;
    // 90061 seconds are one day, one hour, one minute and one second: toMS2 counts the day into
    // the hours and gives 25:01:01, while toD gives 1 1 1. Negative times show as zero.
    for (const auto& [text, expected] : std::initializer_list<std::pair<std::string, const char*>>{
             {toMS2(90061), "25:01:01"},
             {toDH(3661, HMS, " "), "01 01 01"},
             {toD(90061), "1 1 1"},
             {toMS(65), "1:05"},
             {toMS(3725), "02:05"},
             {toDHorHMS(-5), "00:00:00"},
             {getTimerStringConstrainedShort(108000), "30:00:00"},
             {getTimerStringConstrainedShort(-5), "00:00:00"},
             // A clock text counts days into its hours: up to a day here, up to 30 hours when it stands for a
             // time left.
             {toMS2(86400), "24:00:00"},
             {toTypicalTime(86400), "24:00:00"},
             {toMS(59), "0:59"},
             {toMS(3600), "00:00"},
             {toMS(86465), "01:05"},
             {NumberUtils::format(0.5), "0,50"},
             {NumberUtils::format(1000), "1 000"},
             {NumberUtils::format(99, 2, true), "99,00"},
             {NumberUtils::numberToString(999), "999"},
             {NumberUtils::numberToString(-1234), "-1 234"},
             {NumberUtils::numberToString(1234567890123), "1234567890123"},
             {strPad("abcdef", 3), "abcdef"},
             {StringUtils::addPrefix("", "clanWarStart"), "clanWarStart"},
             {StringUtils::toUnderscore("specialShop"), "special_shop"},
             {timeStampToDateStr(1551787200), "5.03.2019"},
             // 7 March 2019, 09:05:30 on the tests' clock.
             {DateFormatter::HHMM(1551949530), "09:05"},
             {DateFormatter::HHMMSS(1551949530), "09:05:30"},
             {DateFormatter::DDMMYYYY(1551949530), "07-03-2019"},
             {DateFormatter::DDMMYYYY_HHMMSS(1551949530), "07-03-2019 09:05:30"},
             {DateFormatter::DDMMYY(1551949530), "07-03-19"},
             // The first second of 2000: no field loses its leading zero.
             {DateFormatter::DDMMYYYY_HHMMSS(946684800), "01-01-2000 00:00:00"},
             {DateFormatter::DDMMYY(946684800), "01-01-00"},
             {timeStampToDateStr(946684800), "1.01.2000"},
             {NumberUtils::format(999.999), "1 000,00"},
             {NumberUtils::format(-123456), "-123 456"},
             {NumberUtils::numberToString(1234567), "1 234 567"},
             {NumberUtils::groupDigits("-2211.95"), "-2 211.95"},
             {NumberUtils::groupDigits("999.5"), "999.5"},
             {strPad("жя", 5, '.', STR_PAD_BOTH), "..жя."},
             {StringUtils::addPrefix("global", "warStart"), "globalWarStart"},
             // A character beyond U+FFFF takes two units, and is never cut in half.
             {cutToUtf16Length("a\U00010330b", 2), "a"},
             {cutToUtf16Length("a\U00010330b", 3), "a\U00010330"},
             // Plain ASCII takes a shorter way than the rest, to the same letters.
             {toLower("Hero_ULT_2 @[`{"), "hero_ult_2 @[`{"},
             {toLower("ÀÉ Жar"), "àé жar"},
             // Greek too, and its final sigma stays itself.
             {toLower("ΩΜΕΓΑ ας"), "ωμεγα ας"},
             {toUpper("ωμεγα"), "ΩΜΕΓΑ"}})
        EXPECT_EQ(text, expected);
}

TEST(Logger, FiltersByLevelAndCategory) {
    struct : Object {
    } owner;
    std::vector<std::string> lines;
    // The handler takes errors and worse from the category assets, which covers a logger named
    // assets::Loader. The warning is too mild, and the fatal one comes from elsewhere.
    Logger::addHandler({&owner, [&](const std::string& line) { lines.push_back(line); }}, Logger::ERROR,
                       "assets");
    Logger("assets::Loader").error("lost", 3, nullptr);
    Logger("assets::Loader").warn("too mild");
    Logger("other").fatal("elsewhere");
    // The values are joined with commas, a null pointer is written as null, and the time has no
    // leading zeros.
    EXPECT_THAT(lines, ElementsAre("2027/1/15 8:0:0.0 | assets::Loader | [Error] lost, 3, null"));
}

TEST(GameTimer, RingsAlarmsInOrderAndAnnouncesOneMidnightAfterAPause) {
    GameTimer& clock = GameTimer::instance();
    clock.init();
    clock.initServerTime(1000.5, 0, -5);
    // With the offset -5 the server's day ends five hours after the clock's own, at 5 * 3600 =
    // 18000.
    EXPECT_EQ(clock.getNextServerMidnight(), 18000);
    // Asked at midnight itself, the answer is the following one.
    EXPECT_EQ(clock.getNextRelativeMidnight(18000), 18000 + GameTimer::ONE_DAY);

    std::string trace;
    auto alarm = [&](double time, const char* key) {
        return clock.addAlarm({time, key, {nullptr, [&trace, key] { trace += key; }}});
    };
    // 999 is over, while 1000, accepted below, is still the current second at 1000.5.
    EXPECT_FALSE(alarm(999, "past"));
    // Added out of order on purpose: they must ring by their times.
    EXPECT_TRUE(alarm(3000, "b") && alarm(1000, "a") && alarm(2000, "removed"));
    // The key is in use, so the alarm is refused although its time differs.
    EXPECT_FALSE(alarm(4000, "b"));
    clock.removeAlarm("removed");
    clock.onMidnightTimer.add(nullptr, [&] { trace += "|"; });
    // The product is in milliseconds and comes to three days, so several midnights pass in one
    // step but a single mark is expected.
    Scheduler::instance().skip(3000LL * GameTimer::ONE_DAY);
    // The clock's tick announces the midnight here; the alarms ring in nextFrame, so the mark
    // stands before their keys.
    Scheduler::instance().advance(3000);
    clock.nextFrame();
    EXPECT_EQ(trace, "|ab");
}

// A login with the time already held keeps the clock where it is; a counter that falls behind the last time
// handed out holds the clock there, and it goes on from that time.
TEST(GameTimer, NeverRunsBackAndKeepsItsAnchorForTheSameLoginTime) {
    GameTimer& clock = GameTimer::instance();
    clock.initServerTime(1000, 0, 3);
    // The offset is held as a positive part of a day with its sign turned: 86400 - 3 * 3600 =
    // 75600.
    EXPECT_EQ(clock.localTimeOffset(), 75600);
    Scheduler::instance().advance(2000);
    // The same time again leaves the clock at 1002, but the new offset is taken over.
    clock.initServerTime(1000, 0, 0);
    EXPECT_EQ(clock.localTimeOffset(), 0);
    EXPECT_DOUBLE_EQ(clock.currentServerTimeFrac(), 1002);

    // Within the margin nothing is corrected, so the next reading finds itself behind the control time.
    clock.adjustServerTime(1004'000, 5);
    EXPECT_DOUBLE_EQ(clock.currentServerTimeFrac(), 1004);
    Scheduler::instance().advance(500);
    EXPECT_DOUBLE_EQ(clock.currentServerTimeFrac(), 1004.5);

    // A different login time does set the clock anew.
    clock.initServerTime(2000, 0, 0);
    EXPECT_EQ(clock.currentServerTime(), 2000);
}

// A machine that slept wakes on the server's time: the timers that came due meanwhile run, the day's end
// that passed is announced once at the next tick, its alarm rings, and the next frame is a frame long.
TEST(GameTimer, RunsOnWhileTheMachineSleeps) {
    GameTimer& clock = GameTimer::instance();
    clock.init();
    clock.initServerTime(1000, 0, -5);
    int midnights = 0;
    bool rang = false;
    clock.onMidnightTimer.add(nullptr, [&] { ++midnights; });
    // 18000 is also the first midnight under the offset -5, so the alarm and the announcement fall
    // due together.
    EXPECT_TRUE(clock.addAlarm({18000, "reset", {nullptr, [&] { rang = true; }}}));
    Timer hourly;
    bool timerRan = false;
    hourly.start(3600 * 1000, {nullptr, [&] { timerRan = true; }});
    std::vector<double> frames;
    struct : Object {
    } listener;
    Scheduler& scheduler = Scheduler::instance();
    scheduler.signal_frame.add(&listener, [&](double seconds) { frames.push_back(seconds); });
    scheduler.advance(100);

    // Two midnights pass during the sleep, at 18000 and at 18000 + 86400, since the clock wakes at
    // 173800.
    scheduler.sleepMachine(2LL * GameTimer::ONE_DAY * 1000);
    EXPECT_EQ(clock.currentServerTime(), 1000 + 2 * GameTimer::ONE_DAY);
    // Keeps just the frames that follow the waking.
    frames.clear();
    scheduler.advance(1000);
    clock.nextFrame();
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(rang);
    // More ticks go by, so that a second announcement would show. With the 0.1 and 1 second from
    // before, the clock stands at 6.1 seconds past the sleep.
    scheduler.advance(5000);
    EXPECT_EQ(midnights, 1);
    EXPECT_EQ(clock.currentServerTime(), 1006 + 2 * GameTimer::ONE_DAY);
    ASSERT_FALSE(frames.empty());
    // At 60 frames a second one lasts about 0.017 seconds; a frame that took in the sleep would
    // last days.
    EXPECT_LT(*std::ranges::max_element(frames), 0.02);
}

TEST(GameTimer, AnAlarmOfTheCurrentSecondRingsAtTheNextFrameAndMaySetItselfAgain) {
    GameTimer& clock = GameTimer::instance();
    clock.init();
    clock.initServerTime(1000.5, 0, 3);
    int rings = 0;
    bool setAgain = false;
    // The callback uses its own key again, which is accepted only if the ringing alarm has given
    // the key up before its callback runs.
    EXPECT_TRUE(clock.addAlarm({1000, "again", {nullptr, [&] {
                                                    ++rings;
                                                    setAgain = clock.addAlarm(
                                                        {1010, "again", {nullptr, [&] { ++rings; }}});
                                                }}}));
    clock.nextFrame();
    // The new alarm is for 1010 and must not ring in the same frame.
    EXPECT_EQ(rings, 1);
    EXPECT_TRUE(setAgain);
    Scheduler::instance().advance(10'000);
    clock.nextFrame();
    EXPECT_EQ(rings, 2);
}

// Any minute of frames holds twelve five-second, six ten-second and one one-minute signal; a frame on which
// they meet gives them from the shortest up, and the frame's own signal last.
TEST(GameTimer, CountsItsPeriodicSignalsInFrames) {
    GameTimer& clock = GameTimer::instance();
    std::string frame;
    std::map<std::string, int> counts;
    std::string meeting;
    struct : Object {
    } listener;
    clock.fiveSecTimer.add(&listener, [&] { frame += "5"; });
    clock.tenSecTimer.add(&listener, [&] { frame += "10"; });
    clock.oneMinTimer.add(&listener, [&] { frame += "60"; });
    clock.oneFrameTimer.add(&listener, [&] { frame += "."; });
    // One minute's worth of frames is made by direct calls; the scheduler's time does not move.
    for (int n = 0; n < 60 * Scheduler::FRAME_RATE; ++n) {
        // Emptied each time, so that the text holds the signals of a single frame in the order
        // they came.
        frame.clear();
        clock.nextFrame();
        ++counts[frame];
        if (frame.find("60") != std::string::npos)
            meeting = frame;
    }
    // Of the twelve five-second signals six meet a ten-second one, and one of those six also meets
    // the minute. That leaves 6 alone, 5 in pairs and 1 with all three.
    EXPECT_EQ(counts["5."], 6);
    EXPECT_EQ(counts["510."], 5);
    EXPECT_EQ(meeting, "51060.");
}

// The device's zone may change while the game runs, as a traveller's does, and nothing tells the game: from
// the clock's next tick its local dates and clock times are the new zone's.
TEST(GameTimer, LocalTimesFollowAChangeOfTheDevicesZoneFromTheNextTick) {
    const test::DeviceZone utc(0);
    GameTimer::instance().init();
    EXPECT_EQ(DateFormatter::HHMM(1551949530), "09:05");
    // In a POSIX zone text the sign is turned, so LOC-14 is 14 hours ahead of UTC, and 09:05
    // becomes 23:05.
    setenv("TZ", "LOC-14", 1);
    // The new zone is taken up at the clock's tick, so a second has to pass first.
    Scheduler::instance().advance(1000);
    EXPECT_EQ(DateFormatter::HHMM(1551949530), "23:05");
    // One hour later it is 00:05 in the new zone, already the next day, though the date in UTC is
    // still the 7th.
    EXPECT_EQ(TimeFormatter::timeStampToDateStr(1551949530 + 3600), "8.03.2019");
}

} // namespace
} // namespace velmora
