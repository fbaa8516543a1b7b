/*
 * The tests draw real widgets with the fonts and popup theme from the build's content, which the
 * fixture loads before each test. They cover the art and sound that widgets look up, the width a
 * list gains when its scroll bar hides, and the fonts that labels choose by line mode and locale.
 * Loading has to finish before a widget is made, so the fixture stops a test whose assets are not
 * ready.
 */
#include "base/strings.h"
#include "clip/model/clip_sound.h"
#include "controls/layout.h"
#include "display/stage.h"
#include "game/assets/font_storage.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_index.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/popup_theme.h"
#include "game/config/locale.h"
#include "game/core/app_activity.h"
#include "game/core/game_core.h"
#include "game/ui/text/game_label.h"
#include "game/ui/text/markup.h"
#include "game/ui/theme/label_style.h"
#include "game/ui/widgets/clip_progress_bar.h"
#include "game/ui/widgets/popup_clip_base.h"
#include "game/ui/widgets/scrolled_list.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "support/base/temp_dir.h"
#include "support/display/stage_fixture.h"
#include "support/paths.h"

namespace velmora {
namespace {

/// The packed fonts and popup theme, read from the build's content.
class ThemeTest : public test::StageTest {
protected:
    // The order matters: the storage gets its index and then the data that names the asset, and
    // only after that is the theme requested. The asset name in the JSON matches the file name
    // registered in the index, which ties the two together.
    void SetUp() override {
        core().activity = make<AppActivity>();
        const auto index = make<AssetIndex>();
        index->registerFile(
            AssetFile::create({.fileName = "dialog_basic.rsx",
                               .relativeURL = test::contentDir() + "/static/assets/me/gui/dialog_basic.rsx",
                               .assetPath = AssetPath::LOCAL_PATH}));
        AssetStorage& assets = AssetStorage::instance();
        assets.setIndex(index);
        assets.initData(Json::parse(
            R"({"rsx": {"dialog_basic": {"ident": "dialog_basic", "asset": "dialog_basic.rsx"}}})"));
        assets.globalLoader->requestAsset(popupTheme());
        const IExpectant fonts = AssetStorage::font().preInit();
        wait(1);
        // A fatal failure in SetUp keeps the test's body from running, so no test goes on with
        // half a theme.
        ASSERT_TRUE(fonts.isReady() && popupTheme().completed());
        // A mismatch between a widget and its clip is reported through this signal, and here it
        // fails the running test.
        GuiClipUtils::signal_contentMismatch().add(nullptr,
                                                   [](const std::string& what) { ADD_FAILURE() << what; });
    }

    // Declared before the platform, which takes its path, and so destroyed after it.
    test::TempDir _home;
    Platform _platform{Directories::under(_home.path(), test::contentDir() + "/app")};
};

TEST_F(ThemeTest, TheWidgetsFindTheirArt) {
    stage().setColor(0x1E2748);
    auto* column = stage().add<LayoutGroup>(Layout::vertical(16).aligned(HAlign::Center).padded(24));
    column->setWidth(Stage::DESIGN_WIDTH);

    const auto window = make<PopupClipBase>();
    // The title is put into this container, so it is set by hand before the first title.
    window->header_layout_container = make<GuiClipLayoutContainer>();
    window->setTitle("First");
    window->setTitle("The Hall of Heroes");
    // The second title replaces the first instead of joining it.
    EXPECT_EQ(window->header_layout_container->container()->numChildren(), 1);
    column->addChild(window->header_layout_container->graphics());

    const auto button = button_label18();
    button->setLabel("Collect");
    const auto bar = create_component_progressbar();
    bar->setValue(0.6);
    auto* row = column->add<LayoutGroup>(Layout::horizontal(24).centered());
    row->addChild(button->graphics());
    row->addChild(button_settings()->graphics());
    row->addChild(bar->graphics());

    const auto slider = make<GameScrollBar>();
    slider->setHeight(300);
    auto* area = column->add<LayoutGroup>(Layout::horizontal(8));
    auto* scroller = area->add<GameScrollContainer>(slider);
    scroller->setSize(500, 300);
    area->addChild(slider);
    // Latin, Cyrillic and Chinese subjects go through the same kind of label, each with a coloured
    // run and an inline icon.
    for (const char* subject : {"Strength", "Сила", "力量", "Agility", "Intelligence", "Armour"}) {
        const auto line =
            LabelStyle::createSpecialLabel(20, VelmoraAssetFontColors::LIGHT_BROWN, TextAlign::Left, true);
        line->setWidth(500);
        line->setText(
            concat(subject, " ", ColorUtils::colored("+120", VelmoraAssetFontColors::GREEN),
                   " ^{sprite:skin_plus}^ grows with every level, and faster for a hero of many stars."));
        scroller->viewPort().addChild(line);
    }
    frames();

    EXPECT_FALSE(button->guiClipLabel->isTruncated());
    // Above zero only when the lines together are taller than the 300 of the view, so the bar has
    // something to scroll.
    EXPECT_GT(slider->maximum(), 0);
    savePicture("widgets");

    // A button's click starts 30 ms into the theme's sound, so a shorter one is never heard.
    ClipSound* click = popupTheme().getSound("click_v5_2ch_21db");
    // Stops here when the sound is missing, since the next line reads through both pointers.
    ASSERT_TRUE(click && click->sound());
    EXPECT_GT(click->sound()->lengthMs(), 30);
}

/// A plate of the width given, 50 high.
class Plate : public ListItemRenderer<int> {
public:
    explicit Plate(double width) : _width(width) {}

private:
    void initialize() override { add<Quad>(_width, 50); }

    double _width;
};

// A list short enough to hide its bar takes the bar's column, rows, taps and all, so that centred rows keep
// the middle of the whole area; grown taller than its view, it gives the column back to the bar.
TEST_F(ThemeTest, AShortListTakesTheColumnOfItsHiddenBar) {
    auto* bar = stage().add<GameScrollBar>();
    bar->setHeight(200);
    bar->setX(304);
    auto* list = stage().add<GameScrolledList>(bar);
    list->setSize(300, 200);
    list->setLayout(Layout::vertical().aligned(HAlign::Center));
    showBarWhileScrollable(*list, *bar);
    frames();
    // The bar's right edge measured from the list's own: the gap of 4 and the bar's width. The
    // check below shows that the bar has a width by now.
    const double column = bar->getBounds(list).right() - 300;
    ASSERT_GT(column, 4);
    list->setItemRenderer<Plate>(300.0);
    const auto rowAt = [&](int index) { return list->rendererAt(index)->getBounds(list); };

    // Rows of 50 in a view of 200: two leave room, twenty overflow, and four fill it exactly,
    // which still counts as short. Going from short to long and back tests the change both ways on
    // one list.
    for (const auto& [rows, shortList] : {std::pair(2, true), std::pair(20, false), std::pair(4, true)}) {
        list->setItems(std::vector(rows, 0));
        frames();
        EXPECT_EQ(bar->visible(), !shortList) << rows;
        // A row of 300 centred in 300 + column starts at column / 2; without the extra column it
        // starts at 0.
        EXPECT_NEAR(rowAt(0).x, shortList ? column / 2 : 0, 1e-9) << rows;
        EXPECT_NEAR(list->viewWidth(), shortList ? 300 + column : 300, 1e-9) << rows;
        // The point lies past the list's old edge at 300 but inside the row, which now ends at 300
        // + column / 2, and halfway down the first row. The hit is the row's quad, so its parent
        // is the renderer.
        if (shortList)
            EXPECT_EQ(stage().hitTest({300 + column / 4, 25})->parent(), list->rendererAt(0)) << rows;
    }
}

TEST_F(ThemeTest, AClipTextTakesTheFontOfItsLineModeAndABoldSystemLook) {
    const ClipTextField entry{.fontHeight = 20, .textColor = 0xFCE5B7, .align = ClipTextField::ALIGN_RIGHT};
    ClipTextField multiline = entry;
    multiline.multiline = true;
    const FontAssetStorage& fonts = AssetStorage::font();
    // The two fonts must differ, or the comparisons below could not tell one line mode from the
    // other.
    ASSERT_NE(fonts.getBitmapFont(20), fonts.getBitmapFont(20, true));
    EXPECT_EQ(LabelStyle::fromClipTextField(entry).font.get(), fonts.getBitmapFont(20));
    EXPECT_EQ(LabelStyle::fromClipTextField(multiline).font.get(), fonts.getBitmapFont(20, true));
    // A label made by size keeps the single-line font, even when it wraps.
    EXPECT_EQ(LabelStyle::label_size16_multiline()->textFormat().font.get(), fonts.getBitmapFont(16));
    EXPECT_EQ(LabelStyle::getNativeTextFormat(multiline),
              (SystemTextFormat{.size = 20, .color = 0xFCE5B7, .align = TextAlign::Right, .bold = true}));
}

// In the Chinese texts a theme's label draws in the system font, plain, unless it holds only numbers and asks
// to keep the game's font; a label made by size draws in the system font too, but bold.
TEST_F(ThemeTest, AnAsianLocaleDrawsTheThemesLabelsInThePlainSystemFont) {
    // Set before the locale is made, as the locale takes its language from the platform. The
    // labels are made after both.
    _platform.language = "zh-CN";
    const Ref<Locale> locale = make<Locale>();
    ASSERT_TRUE(locale->isAsian());
    struct Case {
        const char* what;
        Ref<GameLabel> label;
        bool systemFont;
        bool bold;
    };
    // All three labels show the same digits, so the first two differ only in the flag that asks to
    // keep the game's font for numbers.
    const Case cases[] = {
        {"theme look", GameLabel::label(VelmoraThemeBase::STYLE_LABEL_GRAY, "120"), true, false},
        {"theme look, numbers", GameLabel::label(VelmoraThemeBase::STYLE_LABEL_GRAY, "120", true), false,
         false},
        {"by size", LabelStyle::createLabel(20), true, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        each.label->setText("120");
        EXPECT_EQ(each.label->useTextFieldTextRenderer(), each.systemFont);
        EXPECT_EQ(each.label->textFormat().bold, each.bold);
        // The format holds the game's font of size 20 even where the system font does the drawing.
        EXPECT_EQ(each.label->textFormat().font.get(), AssetStorage::font().getBitmapFont(20));
    }
}

} // namespace
} // namespace velmora
