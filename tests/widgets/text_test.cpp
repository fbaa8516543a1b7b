#include "base/strings.h"
#include "display/image.h"
#include "display/stage.h"
#include "display/text/bitmap_font.h"
#include "game/ui/text/clip_input.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/text/markup.h"
#include "game/ui/text/special_text_renderer.h"
#include "game/ui/widgets/game_button.h"
#include "widgets/widget_fixture.h"

#include "display/text/text_block.h"

namespace velmora {
namespace {

using TextTest = test::WidgetTest;

TEST(Markup, CutsATextIntoCharactersAndMarkers) {
    struct Case {
        const char* text;
        const char* plain;
        size_t markers;
    };
    const Case cases[] = {
        {"a^b^^c^", "a^b^^c^", 0},
        {"^{1 2 3}^Red^{/COLOR}^ more", "Red more", 2},
        {"^{sprite:Gold}^ 100^{shift:-4}^", " 100", 2},
        {"{word}", "", 0},
        {"a^{1 2}^b^{1 2 3 }^c^{1  2 3}^d^{-1 2 3}^^{}^", "abcd", 0},
    };
    for (const Case& c : cases) {
        const SpecialCharData data = SpecialCharData::parse(c.text);
        EXPECT_EQ(data.plainText, c.plain) << c.text;
        EXPECT_EQ(data.parts.size(), c.markers) << c.text;
    }
    const SpecialChar part = SpecialCharData::parse("жук" + ColorUtils::hexToRGBFormat(0x0A141E)).parts.at(0);
    EXPECT_EQ(part.position, 3u);
    EXPECT_EQ(part.color, 0x0A141Eu);
}

// What a player wrote shows as typed in a label that draws markup: a clan's title in a window's header, say.
TEST(Markup, APlayersCaretsOpenNothing) {
    for (const std::string typed :
         {"^{255 0 0}^Red", "^{sprite:gem}^ and ^{shift:-40}^", "plain <b>text</b>"}) {
        const SpecialCharData data = SpecialCharData::parse(escapeMarkup(typed));
        EXPECT_TRUE(data.parts.empty()) << typed;
        EXPECT_EQ(data.plainText, escapeMarkup(typed)) << typed;
    }
    EXPECT_EQ(escapeMarkup("^{255 0 0}^Red"), "\u02C6{255 0 0}\u02C6Red");
}

TEST(Markup, BecomesFontTagsAndNothingElseDoes) {
    const std::pair<const char*, const char*> cases[] = {
        {"^{255 0 0}^^{0 255 0}^a^{/color}^b",
         R"(<font color="#ff0000"></font><font color="#ff00">a</font><font color="#ff0000">b</font>)"},
        {"^{/color}^a^{/COLOR}^^{sprite:<x>}^", "a{/COLOR}{sprite:&lt;x&gt;}"},
        {R"(<font color="#f00">R&D)", R"(&lt;font color="#f00"&gt;R&amp;D)"},
    };
    for (const auto& [text, html] : cases)
        EXPECT_EQ(markupToHtml(text), html);
}

/// The lines as a grid of cells 10 wide: '#' is a white glyph or icon, 'r' and 'b' are red and blue ones.
std::string draw(const std::string& text, TextBox box = {}, TextAlign align = TextAlign::Left) {
    const auto renderer =
        make<SpecialTextRenderer>([](const std::string&) { return Texture::fromColor(20, 20, 0xFFFFFFFF); });
    renderer->layOut(text, {.font = test::makeBlockFont(), .align = align}, box);
    std::vector<std::string> lines;
    for (const QuadBatch::Entry& quad : renderer->quads().quads()) {
        const auto row = static_cast<size_t>(quad.placement.ty / 20);
        const auto column = static_cast<size_t>(quad.placement.tx / 10);
        lines.resize(std::max(lines.size(), row + 1));
        lines[row].resize(std::max(lines[row].size(), column + 1), ' ');
        lines[row][column] = quad.color == 0xFF0000 ? 'r' : quad.color == 0x0000FF ? 'b' : '#';
    }
    return join(lines, "|");
}

TEST(SpecialTextRenderer, ColoursWrapsAlignsAndShortens) {
    const TextBox wrapped{{60}, true};
    EXPECT_EQ(draw("^{255 0 0}^a^{0 0 255}^b^{/color}^c^{/color}^d^{/color}^e"), "rbr##");
    EXPECT_EQ(draw("aa bbb c^{255 0 0}^cc", wrapped), "## ###|#rr");
    EXPECT_EQ(draw("aaaaaaaa b", wrapped), "########|#");
    // A last word takes company from the line before where lines as many, narrower, can give it.
    EXPECT_EQ(draw("aa bb cc dd", {{80}, true}), "## ##|## ##");
    EXPECT_EQ(draw("aa   bbbb", wrapped, TextAlign::Center), "  ##| ####");
    EXPECT_EQ(draw("a\r\nbbb", {}, TextAlign::Right), "  #||###");
    EXPECT_EQ(draw("a^{shift:20}^b^{255 0 0}^^{sprite:x}^c"), "#  ## r");
    EXPECT_EQ(draw("aaaaa^{sprite:x}^b", wrapped), "#####|# #");
    EXPECT_EQ(draw("a b ccccc", {{60}}), "# ####");
    EXPECT_EQ(draw("a b cc", {{60}}), "# # ##");
    EXPECT_EQ(draw("aaaaa", {{10}}), "###");
    EXPECT_EQ(draw("aжb"), "##");
    EXPECT_EQ(draw("^{sprite:x}^"), "");
}

// A last word is not left alone on its line while narrower lines, as many, can give it company.
TEST(SpecialTextRenderer, ALastWordTakesCompanyFromTheLineBefore) {
    const TextBox wrapped{{80}, true};
    EXPECT_EQ(draw("aa bb cc dd", wrapped), "## ##|## ##");
    EXPECT_EQ(draw("aa bb ^{255 0 0}^cc dd", wrapped), "## ##|rr rr");
    // The narrowest two lines still break before the last word: the first gives it its own last word, where
    // the last line then still holds them.
    EXPECT_EQ(draw("aaaa bb ccccc", wrapped), "####|## #####");
    EXPECT_EQ(draw("aaaa bb cccccccc", wrapped), "#### ##|########");
    // No narrower two lines hold it, or it stands alone by a line break or after an icon: the breaks stay.
    EXPECT_EQ(draw("aaaaaaa b", wrapped), "#######|#");
    EXPECT_EQ(draw("aa bb cc\ndd", wrapped), "## ## ##|##");
    EXPECT_EQ(draw("aa bb cc^{sprite:x}^d", wrapped), "## ## ##|# #");
    // A text against a side keeps its measure and gives the last word only what it needs; a centred one
    // balances its lines.
    EXPECT_EQ(draw("aa bb cc dd ee ff", {{140}, true}), "## ## ## ##|## ##");
    EXPECT_EQ(draw("aa bb cc dd ee ff", {{140}, true}, TextAlign::Center), "   ## ## ##|   ## ## ##");
    // A centred one balances them where its last word has company already.
    EXPECT_EQ(draw("a a a a a a a", {{90}, true}), "# # # # #|# #");
    EXPECT_EQ(draw("a a a a a a a", {{90}, true}, TextAlign::Center), " # # # #|  # # #");
}

TEST_F(TextTest, AClipLabelSitsInItsFieldAndShrinksToFit) {
    const auto label = show<ClipLabel>(put("", field(100, 30, ClipTextField::ALIGN_CENTER), {10, 20}));
    EXPECT_EQ(label->bounds(), (Rect{10, 20, 96, 28}));

    label->setText("twelve chars");
    label->validate();
    EXPECT_TRUE(label->isTruncated());
    label->adjustSizeToFitWidth();
    EXPECT_EQ(label->textFormat().size, 16);
    EXPECT_FALSE(label->isTruncated());

    label->setText("short");
    label->adjustSizeToFitWidth();
    EXPECT_EQ(label->textFormat().size, 20);
    EXPECT_EQ(label->width(), 96);
}

TEST_F(TextTest, ALabelChangesFontsWithoutMoving) {
    const auto label = show<SpecialClipLabel>(put("", field(200, 30), {10, 20}));
    for (const char* text : {"Bob", "Боб", "Bob", "<html/>Bob"}) {
        label->setText(text);
        frames();
        const bool plain = text == std::string("Bob");
        EXPECT_EQ(as<SpecialTextRenderer>(label->textRenderer()) != nullptr, plain) << text;
        EXPECT_EQ(label->position(), (Point{10, 20}));
        EXPECT_NEAR(label->baseline(), 16, 1.5);
    }
}

TEST_F(TextTest, ANameCannotBringItsOwnTags) {
    const auto label = GameLabel::size20(R"(<html/><font color="#ff0000">Eve</font>)");
    const auto shown = [&] {
        label->validate();
        return as<SystemText>(label->textRenderer()->getChildAt(0))->text();
    };
    EXPECT_EQ(shown().find('<'), std::string::npos);
    label->setAllowsHtml(true);
    EXPECT_EQ(shown(), R"(<font color="#ff0000">Eve</font>)");
}

// A label that draws no markup shows a player's text as typed in the system font too, which a letter that the
// game font lacks, or an Asian locale, brings: a clan's title in Chinese in the clan list, a chat message.
TEST_F(TextTest, OnlyAMarkupLabelColoursTheSystemFont) {
    const std::string typed = "^{255 0 0}^夜梟 <3";
    const auto shown = [&](const Ref<GameLabel>& label) {
        label->setText(typed);
        label->validate();
        return as<SystemText>(label->textRenderer()->getChildAt(0))->text();
    };
    EXPECT_EQ(shown(GameLabel::size20()), "\u02C6{255 0 0}\u02C6夜梟 &lt;3");
    EXPECT_EQ(shown(GameLabel::special20()), R"(<font color="#ff0000">夜梟 &lt;3</font>)");
}

TEST_F(TextTest, AnInputsPromptShowsLateAndHidesAtOnce) {
    const auto input = show<ClipInput>(put("", field(200, 40), {10, 20}));
    EXPECT_EQ(input->bounds(), (Rect{10, 20, 198, 38}));
    input->setPromptShowDelay(0.3);
    input->setPrompt("Say something");
    wait(0.2);
    EXPECT_FALSE(input->promptLabel().visible());
    wait(0.2);
    EXPECT_TRUE(input->promptLabel().visible());

    tap(input);
    EXPECT_FALSE(input->promptLabel().visible());
    input->clearFocus();
    frames();
    input->setFocus();
    wait(1);
    EXPECT_FALSE(input->promptLabel().visible());
}

using EarlyScreenTest = test::StageTest;

TEST_F(EarlyScreenTest, LabelsAndButtonsWorkBeforeAnyFontOrTheme) {
    const auto label = GameLabel::special24();
    label->setText("^{255 0 0}^No connection");
    label->setY(200);
    stage().addChild(label);
    int clicks = 0;
    const auto button = GameButton::staticButton("Reload", {nullptr, [&] { ++clicks; }});
    stage().addChild(button);
    frames();

    tap(button);

    EXPECT_GT(label->width(), 50);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace velmora
