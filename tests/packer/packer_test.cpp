/*
 * Runs the content packer on small sources written to a temporary folder and checks what comes
 * out: expression values, merged JSON data, error messages with file and line, clip layout, drawn
 * pixels and the sharing of texture pages. Most tests write sources, pack them and read the packed
 * files back, so they cover the packer together with the readers of its output. The window and art
 * kit tests go on to build display objects from the packed clips and put them on the stage. Two
 * tests need no folder: one evaluates expressions directly, the other narrows the process to two
 * cores and counts the threads that nested parallel calls use.
 */
#include "base/codecs.h"
#include "base/global.h"
#include "base/json.h"
#include "base/strings.h"
#include "clip/gui/gui_clip_utils.h"
#include "clip/model/resource_reader.h"
#include "display/bitmap.h"
#include "display/filters.h"
#include "display/stage.h"
#include "display/text/bitmap_font.h"
#include "display/text/text_block.h"
#include "packer/expression.h"
#include "packer/pack.h"
#include "packer/parallel.h"
#include "packer/static_data.h"
#include "support/base/temp_dir.h"
#include "support/display/stage_fixture.h"
#include "support/paths.h"

#include <gmock/gmock.h>
#include <mutex>
#include <numeric>
#include <sched.h>
#include <set>
#include <thread>

namespace velmora::packer {
namespace {

using testing::HasSubstr;

/// Binds the children that a window's own classes would: buttons, and windows that hold more of them.
struct AnyClip : GuiClipNestedContainer {
    static constexpr const char* BUTTONS[] = {"green", "brown", "blue",    "red",
                                              "slate", "up",    "pressed", "disabled"};
    // The type nests in itself so that buttons are reachable one level down: the art kit test
    // builds "sheet" as an AnyClip and takes the buttons from its window. Being optional, the
    // child may be absent, which ends the nesting.
    OptionalChild<AnyClip> window{this, "window"};
    std::map<std::string, OptionalChild<GuiClipNestedContainer>> buttons;

    AnyClip() {
        // Each child is built in place inside the map with this clip as its owner. Map nodes do
        // not move, so a child keeps its address while the others are added.
        for (const std::string name : BUTTONS)
            buttons.try_emplace(name, this, name);
    }
};

// GoogleTest makes a new fixture for each test, so sources and output never leak from one test
// into another. Within one test they do stay, and a second pack sees whatever was written before
// it.
class PackerTest : public test::StageTest {
protected:
    void pack(const std::string& into = "out") {
        // The cache lies inside the output folder, so packing into another folder starts without
        // the files of the first run.
        Path output = Path(folder.path()) / into;
        packContent(folder.path() + "/content", output, output / "cache");
    }
    void write(const std::string& name, const std::string& text) { folder.write("content/" + name, text); }
    // Reads from "out" alone; the result of packing into another folder has to be read by its
    // path.
    Bytes packed(const std::string& name) { return readFile(folder.path() + "/out/static/" + name); }
    Ref<ClipAsset> asset(const std::string& name) {
        return readClipAsset(name, packed("assets/me/gui/" + name + ".rsx"));
    }

    test::TempDir folder;
};

TEST(Expression, Evaluates) {
    Scope scope{Json::parse(R"({"n": 3, "text": "2", "hero": {"name": "Ada"}})")};
    // The cases pin precedence and conversion. Power binds tighter than the leading minus and
    // division runs from the left, so the second is -4 - 1 = -5. Text that holds a number adds as
    // one, while adding a number to other text joins them. The branch not chosen may name unknown
    // things. 2.5 rounds up to 3, giving 20 + 3 = 23, and half of ff, 127.5, becomes 80 in the
    // mixed colour.
    for (auto [source, expected] : std::initializer_list<std::pair<const char*, Json>>{
             {"1 + 2 * n ^ 2", 19},
             {"-2 ^ 2 - 8 / 4 / 2", -5},
             {"text + 1", 3},
             {"'x_' + n", "x_3"},
             {"n > 2 && n % 2 == 1 ? hero.name : nothing.at.all", "Ada"},
             {"[10, 20][n - 2] + max(1, round(2.5))", 23},
             {"mix('#000000', '#ff0080', .5)", "#800040"}})
        EXPECT_EQ(evaluate(source, scope).dump(), expected.dump()) << source;
}

// The process is let run on two cores, as `taskset -c 0,1` would; the items of eight calls made within the
// items of another are built on those two threads alone, and each call's results come in its items' order.
TEST(EachBuilt, BuildsOnTheCoresTheProcessMayRunOnHoweverTheCallsNest) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 2)
        GTEST_SKIP() << "a single core to run on";
    // The search below has no upper bound on the core number and ends only because at least two
    // cores were counted above.
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int core = 0, chosen = 0; chosen < 2; ++core)
        if (CPU_ISSET(core, &all)) {
            CPU_SET(core, &two);
            ++chosen;
        }
    // On Linux the mask belongs to the calling thread and is inherited by threads it starts
    // afterwards, so it has to be set before any work is handed out.
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    EXPECT_EQ(usableCores(), 2u);

    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<int> items(8);
    std::iota(items.begin(), items.end(), 0);
    const std::vector<std::vector<int>> built = eachBuilt(items, [&](int outer) {
        return eachBuilt(items, [&](int inner) {
            // The pause keeps a thread busy long enough for others to pick up items; without it
            // one thread might finish them all and hide a surplus of threads.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The set is shared by all the building threads, so inserting needs the lock. The
            // sleep stays outside it, or the items would run one after another.
            const std::scoped_lock lock(mutex);
            threads.insert(std::this_thread::get_id());
            return 10 * outer + inner;
        });
    });
    // The full mask is put back before the checks, so later tests in this process are not held to
    // two cores.
    sched_setaffinity(0, sizeof all, &all);

    // An upper limit rather than an exact count, since the scheduler may let one thread do all the
    // work.
    EXPECT_LE(threads.size(), 2u);
    for (int outer = 0; outer < 8; ++outer)
        for (int inner = 0; inner < 8; ++inner)
            EXPECT_EQ(built[outer][inner], 10 * outer + inner);
}

TEST_F(PackerTest, MergesDataAndExpandsItsRules) {
    write("data/a.json",
          R"({"level": {"$for": "n", "$to": 3, "$each": {"xp": "=10 * n", "key": "L${n}"}}, "list": [1]})");
    write("data/b.json",
          R"({"level": {"9": 0}, "list": [{"$for": "x", "$in": [2, 3], "$if": "=x > 2", "$each": "=x"}]})");
    pack();
    Json data = Json::parse(gunzip(packed("lib.json.gz")));
    // The rule yields the keys 1 to 3, counting from 1, and the other file adds 9 to the same
    // object: objects merge by key, whereas the lists below are joined.
    EXPECT_EQ(data["level"].keys(), (std::vector<std::string>{"1", "2", "3", "9"}));
    EXPECT_EQ(data["level"]["2"].dump(), R"({"xp":20,"key":"L2"})");
    // The first file gives 1; of 2 and 3 in the second file's rule only 3 passes the condition.
    EXPECT_EQ(data["list"].dump(), "[1,3]");
    // The sum is taken over the compressed bytes as packed, not over the JSON inside.
    EXPECT_EQ(Json::parse(gunzip(packed("index.json.gz")))["lib.json.gz"]["md5"],
              md5Hex(packed("lib.json.gz")));
}

TEST_F(PackerTest, RunsARuleOverTheRecordsOfAllFiles) {
    // The rule stands in the first file but needs a record from the second, so records of all
    // files must be gathered before any rule runs. The second id is itself computed, and
    // "$records" does not reach the result.
    write(
        "data/a.json",
        R"({"$records": {"units": [{"id": 1}]}, "ids": [{"$for": "u", "$in": "=records.units", "$each": "=u.id"}]})");
    write("data/b.json", R"({"$records": {"units": [{"id": "=1 + 1"}]}})");
    EXPECT_EQ(readStaticData(Path(folder.path()) / "content/data").dump(), R"({"ids":[1,2]})");
}

TEST_F(PackerTest, NamesTheFileAndLineOfAMistake) {
    struct Case {
        const char *file, *text, *error;
    };
    // Each error is only a part of the expected message. In the case of the row that is too
    // narrow, the two spaces take 160 of 100 pixels, which is 60 too many; the remaining 8 come
    // from spacing that the row does not state.
    for (auto [file, text, error] :
         {Case{"data/a.json", "{\n\"a\": [1,\n2 3],\n\"b\": 1}\n", "a.json:3:"},
          Case{"data/a.json", "{\n\"a\": \"=1 + oops\"}", "a.json:2: error: unknown name 'oops'"},
          // A condition outside a rule would keep what it means to skip.
          Case{"data/a.json", "{\"a\": [1,\n{\"$if\": \"=0\", \"b\": 2}]}",
               "a.json:2: error: \"$if\" is read only in a rule"},
          Case{"locale/en/a.txt", "A = a\nno key here", "a.txt:2:"},
          Case{"clips/a.xml", "<clips>\n<asset file='a'>\n</clips>", "a.xml:3:"},
          Case{"clips/a.xml",
               "<clips><asset file='a'><row clip='r'>\n<use clip='lost'/></row></asset></clips>",
               "a.xml:2: error: <use> names the clip 'lost'"},
          Case{"clips/a.xml",
               "<clips><asset file='a'><row clip='r'>\n\n<box widht='3'/></row></asset></clips>",
               "a.xml:3: error: <box> does not know widht"},
          Case{"clips/a.xml", "<clips><asset file='a'><row clip='r'><use clip='r'/></row></asset></clips>",
               "contain itself"},
          Case{"clips/a.xml",
               "<clips><asset file='a'>\n<row clip='r' width='100'>"
               "<space width='80'/><space width='80'/></row></asset></clips>",
               "a.xml:2: error: <row> holds children 68 pixels wider than itself"},
          Case{"clips/a.xml",
               "<clips><asset file='a'>\n<row clip='r' items='start'><space/></row></asset></clips>",
               "a.xml:2: error: <row> items=\"start\" does not know 'start'; it takes top, bottom, center"},
          Case{"clips/a.xml",
               "<clips><asset file='a'><row clip='r'><column>\n<column "
               "items='top'/></column></row></asset></clips>",
               "a.xml:2: error: <column> items=\"top\" does not know 'top'; it takes left, right, center"},
          Case{"clips/a.xml",
               "<clips><asset file='a'><stack clip='r'>\n<box at='top middle'/></stack></asset></clips>",
               "a.xml:2: error: <box> at=\"top middle\" does not know 'middle'"},
          Case{"clips/a.xml", "<clips><asset file='a'>\n<row clip='r' justify='left'/></asset></clips>",
               "a.xml:2: error: <row> justify=\"left\" does not know 'left'"}}) {
        // The sources of the case before are broken on purpose; left in place, their error could
        // be thrown instead of the one expected.
        std::filesystem::remove_all(folder.path() + "/content");
        write(file, text);
        EXPECT_THAT([&] { pack(); }, testing::ThrowsMessage<SourceError>(HasSubstr(error)));
    }
}

TEST_F(PackerTest, LaysOutLinksAndDrawsAWindowTheSameEveryTime) {
    write("clips/a.xml", R"(<clips>
        <asset file="dialog_basic">
          <picture clip="frame" width="30" height="30" grid="10">
            <rect width="30" height="30" fill="#f00"/><rect x="10" y="10" width="10" height="10" fill="#00f"/>
          </picture>
        </asset>
        <asset file="window">
          <sound name="ding"><tone notes="69"/></sound>
          <animation clip="blink" seconds=".5" width="10" height="10">
            <use clip="frame" x="0; 20"/><play sound="ding" at=".5"/>
          </animation>
          <column clip="window" width="300" padding="20" gap="10">
            <use clip="frame" float="1" width="fill" height="fill"/>
            <row gap="10"><box name="left" width="50" height="40"/><box name="rest"/></row>
            <use name="blink" clip="blink" at="right"/>
          </column>
        </asset></clips>)");
    pack();
    pack("again");
    // The index carries checksums of packed files, so comparing the two indexes also compares
    // content without reading every file.
    EXPECT_EQ(packed("index.json.gz"), readFile(folder.path() + "/again/static/index.json.gz"));

    Ref<ClipAsset> common = asset("dialog_basic"), own = asset("window");
    // The window draws "frame", which lives in the other asset, so the link has to be resolved
    // before the clip is built.
    own->resolveLinks(*common);
    auto window = GuiClipUtils::createByClass<GuiClipNestedContainer>("window", *own);
    stage().addChild(window->graphics());
    // Padding 20, the left box's 50 and the gap of 10 make 80. The blink sits at 300 - 20 - 10 =
    // 270 across and 20 + 40 + 10 = 70 down. The floating frame takes no place in the column.
    EXPECT_EQ(window->container()->getChildByName("rest")->x(), 80);
    EXPECT_EQ(window->container()->getChildByName("blink")->x(), 270);
    EXPECT_EQ(window->container()->getChildByName("blink")->y(), 70);

    // The frame is 300 by 100, and its border has stayed 10 wide.
    Ref<Bitmap> pixels = picture();
    EXPECT_EQ(pixels->pixel(150, 95) & 0xffffff, 0xff0000);
    // This point tells a kept border from a stretched one: 16 lies past a border of 10, but
    // scaling the whole picture tenfold would put it at 1.6 of the source, still in the red.
    EXPECT_EQ(pixels->pixel(16, 50) & 0xffffff, 0x0000ff);
}

TEST_F(PackerTest, PutsAGroupsPicturesOnPagesOfTheirOwn) {
    write("clips/a.xml", R"(<clips><asset file="dialog_basic">
          <picture clip="plain" width="8" height="8"><rect width="8" height="8" fill="#f00"/></picture>
          <picture clip="shared" width="8" height="8"><rect width="8" height="8" fill="#0f0"/></picture>
          <picture clip="badge" page="town" width="8" height="8"><rect width="8" height="8"/></picture>
          <stack clip="button" page="town">
            <picture width="8" height="8"><rect width="8" height="8" fill="#0f0"/></picture>
          </stack>
          <picture clip="gift" page="items" width="8" height="8"><rect width="8" height="8"/></picture>
          <stack clip="gift_button" page="items">
            <picture width="8" height="8"><rect width="8" height="8" fill="#0f0"/></picture>
          </stack>
        </asset></clips>)");
    pack();
    Ref<ClipAsset> common = asset("dialog_basic");
    auto pageOf = [&](const char* clip) { return common->getClipByName(clip)->frame()->image->id; };
    // A stack has no frame of its own, so the page is taken from the first picture inside it.
    auto pageWithin = [&](const char* clip) {
        return common->getClipByName(clip)->container()->nodes.at(0)->clip->frame()->image->id;
    };
    // One page for the pictures without a group, one for "town" and one for "items".
    ASSERT_EQ(common->images().size(), 3U);
    // The button draws what "shared" draws, so "shared" comes along to the town's page.
    EXPECT_EQ(pageOf("shared"), pageOf("badge"));
    EXPECT_NE(pageOf("plain"), pageOf("badge"));
    // A drawing that the town's page has is copied onto the page of another group that draws it, by name or
    // within a clip, rather than taking that group's screens to the town's page.
    EXPECT_NE(pageOf("gift"), pageOf("badge"));
    // "gift" repeats the drawing of "badge", and this button repeats that of "button", so both
    // ways of sharing are covered.
    EXPECT_EQ(pageWithin("gift_button"), pageOf("gift"));
    EXPECT_EQ(pageWithin("button"), pageOf("badge"));
}

/// Shows a text field's name as its text.
struct NameLabel : GuiClipObject {
    using Fonts = std::map<int, Ref<BitmapFont>>;
    Ref<BitmapText> text;

    DisplayObject* graphics() override { return text; }
    void setNode(const Node& node) override {
        const ClipTextField& field = *node.clip->textField();
        BitmapTextFormat format;
        // Only sizes 26 and 32 are registered, by the test below, and that must happen before any
        // label is built: indexing the map with a missing size would add an empty font.
        format.font = global<Fonts>()[field.fontHeight > 18 ? 32 : 26];
        format.size = field.fontHeight;
        format.color = field.textColor;
        // The text must exist before the base class takes the node, because graphics() returns it
        // and is null until then.
        text = make<BitmapText>(format, field.name);
        GuiClipObject::setNode(node);
        // Centring comes after the base call and adds to the position already there. In a field
        // 104 wide, text 60 wide moves right by (104 - 4 - 60) / 2 = 20.
        if (field.align == ClipTextField::ALIGN_CENTER)
            text->setX(text->x() + (node.clip->bounds.width - 4 - text->width()) / 2);
    }
};

TEST_F(PackerTest, DrawsTheArtKit) {
    for (std::string name : {"art/kit.xml", "art/popups.xml", "art/fonts.xml", "clips/parts.xml"})
        write(name, readFile(test::sourceDir() + "/content/" + name));
    write("clips/sheet.xml", readFile(test::sourceDir() + "/tests/packer/art_kit_sheet.xml"));
    pack();

    Ref<ClipAsset> fonts = asset("font"), common = asset("dialog_basic"), sheet = asset("art_kit_sheet");
    sheet->resolveLinks(*common);
    for (int size : {26, 32})
        global<NameLabel::Fonts>()[size] =
            make<BitmapFont>(GuiClipUtils::getTexture(concat("roboto_", size, "_0"), *fonts),
                             packed(concat("assets/me/gui/font/roboto_", size, ".fnt")));
    // The factory, like the fonts above, has to be in place before the sheet is created, since its
    // labels are made during that call.
    GuiClipUtils::setLabelFactory([]() -> Ref<IGuiClip> { return make<NameLabel>(); });
    // A mismatch is reported through a signal and not by an exception, so without this handler the
    // test would pass over it.
    GuiClipUtils::signal_contentMismatch().add(nullptr,
                                               [](const std::string& text) { ADD_FAILURE() << text; });
    const auto sheetClip = GuiClipUtils::createByClass<AnyClip>("sheet", *sheet);
    // The looks that a ClipButton and the theme give a pressed and a disabled button.
    const auto& buttons = sheetClip->window->buttons;
    buttons.at("pressed")->graphics()->setFilter(ColorMatrixFilter::brightness(0.1));
    buttons.at("disabled")->graphics()->setFilter(ColorMatrixFilter::tint(0xA58D6F, 1));
    stage().addChild(sheetClip->graphics());
    frames();
    savePicture("art_kit");
}

} // namespace
} // namespace velmora::packer
