/*
 * Checks the battle log in both directions: a writer packs events into a zlib-compressed body sent
 * as Base64 text, and a reader turns that text back into events or an indented listing. The format
 * tests pin down the bytes, the listing and the error messages. The report tests wrap such logs in
 * a second encoding, cut it into rows and rebuild it. Both groups share one sample log and its
 * expected listing, so an edit to one needs the matching edit in the other.
 */
#include "base/codecs.h"
#include "base/strings.h"
#include "battle/log/log_format.h"
#include "battle/log/log_report.h"

#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

std::string sampleLog() {
    BattleLogWriter log;
    log.write(0, BattleLogEventInputAuto{true});
    log.write(0, BattleLogEventHeroMove{-3, -160.0005, 700});
    log.write(1.5, BattleLogEventHeroEffect{{3, -3, "Stun", 2}});
    log.write(1.5, BattleLogEventHeroDamage{-3, 3, 1, 70, 95, DamageType::MAGIC});
    log.write(1.5, BattleLogEventHeroDamageEvent{DamageEventType::TYPE_DODGE});
    log.write(12.345, BattleLogEventHeroEffectRemove{3, "Stun"});
    log.write(12.345, BattleLogEventHeroEnergy{3, 950, -30});
    log.write(299.996, BattleLogEventTimesUp{{1, 1003}, {2}});
    return log.getEncodedString();
}

// Some values come back changed: 12.345 is listed as 12.35, and 1003 in the timesUp teams as 235,
// its low byte (1003 - 3 * 256). The entry written at 299.996 stands under "0:", so headings need
// not rise.
constexpr std::string_view SAMPLE_LISTING = R"(0:
   auto ATK
   speed -3 -160 at 700
1.5:
   effect 3 Stun from -3:2
   Dmg -3:1 > 3 70m of 95
      dodge
12.35:
   effect 3 Stun remove
   E  3 950+=-30
0:
   timesUp 1,235 vs 2)";

TEST(BattleLogFormat, IsLittleEndianWithATableOfTexts) {
    BattleLogWriter log;
    EXPECT_EQ(hexEncode(log.body()), "0000");
    EXPECT_EQ(BattleLogReader::decodeToString(log.getEncodedString()), "");

    log.write(0, BattleLogEventString{"Hi"});
    log.write(2.58, BattleLogEventHeroHp{-2, 1000, -1});
    log.write(2.58, BattleLogEventHeroEffectRemove{1, "Hi"});
    // The body opens with the number of texts, then the text table, then the records. 2.58 is
    // stored as 258 hundredths, 0x0102, hence "0201" after the ff marker. It appears once for the
    // two records sharing that time, and time 0 has no marker at all. Both uses of "Hi" point to
    // entry 0.
    EXPECT_EQ(
        hexEncode(BattleLogReader::body(log.getEncodedString())),
        replaceAll("0100 0000 02 4869  00 0000  ff 0201  0b feff e8030000 ffffffff  0e 0100 0000", " ", ""));
}

TEST(BattleLogFormat, ReadsBackAsListings) {
    std::string text = sampleLog();
    // Index 2 is the third event written, so time markers do not count as entries.
    EXPECT_EQ(BattleLogReader::read(text)[2].toString({}), "Effect Stun put on hero 3 by skill 2 of hero -3");
    EXPECT_TRUE(ReplayPrinter::listing(text).starts_with("STRING_LOG:\n" + text +
                                                         "\nBATTLE_LOG:\n0:\n   auto ATK\n"));
    EXPECT_EQ(ReplayPrinter::listing(BattleLogWriter().getEncodedString()), "");
    // A log whose first event comes late has no "0:" heading before it.
    BattleLogWriter late;
    late.write(20.12, BattleLogEventHeroDead{{4}});
    EXPECT_TRUE(
        ReplayPrinter::listing(late.getEncodedString()).ends_with("\nBATTLE_LOG:\n20.12:\n   dead 4"));
    // A line break inside the encoded text must not disturb decoding. The insert alters the string
    // itself, so this check comes last.
    EXPECT_EQ(BattleLogReader::decodeToString(text.insert(20, "\n")), SAMPLE_LISTING);
}

TEST(BattleLogFormat, AnOverlongTextIsCutBetweenCharacters) {
    BattleLogWriter log;
    // The letter takes two bytes in UTF-8, making 256 in all, one more than a one-byte length can
    // hold. Cutting at 255 would split it, so 254 bytes remain and the next record still reads
    // correctly.
    log.write(0, BattleLogEventString{std::string(254, 'a') + "ж"});
    log.write(0, BattleLogEventHeroDead{{4}});
    EXPECT_EQ(BattleLogReader::decodeToString(log.getEncodedString()),
              "0:\n   " + std::string(254, 'a') + "\n   dead 4");
}

TEST(BattleLogFormat, ABrokenLogSaysHowItIsBroken) {
    const auto packed = [](const std::string& body) { return base64Encode(zlibCompress(body)); };
    const std::string body = BattleLogReader::body(sampleLog());
    // The first two fail while unpacking. The other two are packed again properly, so the fault
    // shows only when records are read: one lacks its last byte, the other ends with kind 0x14,
    // which is 20.
    const std::pair<std::string, const char*> cases[] = {
        {"not a log!", "cannot be unpacked"},
        {sampleLog().substr(0, 40), "cannot be unpacked"},
        {packed(body.substr(0, body.size() - 1)), "ends inside a record"},
        {packed(body + '\x14'), "unknown kind 20"},
    };
    for (const auto& [text, cause] : cases) {
        try {
            BattleLogReader::read(text);
            ADD_FAILURE() << cause;
        } catch (const DataError& error) {
            EXPECT_NE(std::string(error.what()).find(cause), std::string::npos) << error.what();
        }
    }
}

TEST(BattleLogReport, PacksTextsOfEveryLength) {
    for (std::string text; text.size() < 12; text += static_cast<char>('a' + text.size())) {
        const std::string packed = BattleLogEncoder::encode(text);
        const std::size_t compressed = rawDeflate(text).size();
        EXPECT_EQ(packed[0] - '0', compressed % 4);
        // Each started group of 4 compressed bytes becomes 6 characters after the leading digit.
        // Both 5 and 6 bytes give 1 + 2 * 6 = 13 characters, so only the digit, 1 or 2, tells them
        // apart.
        EXPECT_EQ(packed.size(), 1 + (compressed + 3) / 4 * 6);
        EXPECT_EQ(BattleLogEncoder::decode(packed), text);
    }
}

TEST(BattleLogReport, IsRebuiltFromItsPiecesInAnErrorList) {
    const std::string packed = BattleLogEncoder::encode("17 2 # " + sampleLog() + "\n" + sampleLog());
    const auto row = [](const std::string& piece) { return "arena, " + piece + "\tyesterday\n"; };
    std::string clipboard;
    const auto rebuild = [&](const std::string& errorList) {
        return BattleLogEncoder::printLogFromErrorList(errorList,
                                                       [&](const std::string& text) { clipboard = text; });
    };

    EXPECT_EQ(rebuild(row(packed.substr(0, 50))), "Could not decode");
    EXPECT_EQ(clipboard, "");
    // Rows arrive with the last piece on top, so the text has to be joined from the bottom row
    // upwards.
    EXPECT_EQ(rebuild(row(packed.substr(100)) + row(packed.substr(50, 50)) + row(packed.substr(0, 50))),
              "Decoded");
    EXPECT_EQ(clipboard, concat("17 2", SAMPLE_LISTING, SAMPLE_LISTING));

    // An unreadable log does not spoil the report: its error message takes the place of its
    // listing and the log after it is still listed.
    const std::string broken = BattleLogEncoder::encode("17 2 # not a log\n" + sampleLog());
    EXPECT_EQ(rebuild(row(broken)), "Decoded");
    EXPECT_EQ(clipboard,
              concat("17 2\nthe battle log cannot be unpacked: Corrupt Base64 text", SAMPLE_LISTING));
}

} // namespace
} // namespace velmora::battle
