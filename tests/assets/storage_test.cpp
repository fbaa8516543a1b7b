/*
 * Drives the asset storages from served bytes and section JSON to finished textures, clips and
 * fonts. A test first registers its files, then feeds the JSON, then requests an asset and pumps
 * frames while the open downloads are answered from memory. The cases under the fixture share one
 * storage, one index and a list of logged errors, so a test can demand silence or one expected
 * message. The last case needs none of that and checks a filter on plain sprites.
 */
#include "base/logger.h"
#include "clip/display/clip_display_node.h"
#include "clip/gui/gui_animation.h"
#include "clip/gui/gui_clip_utils.h"
#include "clip/gui/gui_elements.h"
#include "clip/model/clip_textures.h"
#include "display/bitmap.h"
#include "display/filters.h"
#include "display/sprite.h"
#include "display/stage.h"
#include "display/text/bitmap_font.h"
#include "features/teams/ui/gather_popups.h"
#include "game/assets/atlas_storages.h"
#include "game/assets/disabled_color_filter.h"
#include "game/assets/font_storage.h"
#include "game/assets/hero_assets.h"
#include "game/assets/item_textures.h"
#include "game/assets/loading/asset_file.h"
#include "game/assets/loading/asset_index.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/assets/typed_assets.h"
#include "game/config/client_config.h"
#include "game/core/game_core.h"
#include "game/data/enum_storage.h"
#include "game/data/inventory.h"
#include "game/data/item_description.h"
#include "game/tutorial/message_clip.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_progress_bar.h"
#include "platform/platform.h"
#include "support/base/temp_dir.h"
#include "support/clip/clip_builder.h"
#include "support/display/stage_fixture.h"
#include "support/paths.h"
#include "support/platform/scripted_http.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace velmora::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The asset storage over a content server that holds whatever a test serves.
class Storages : public StageTest {
protected:
    // The scripted HTTP and a blank config are in place before the managers are created. The index
    // given to the storage is the same object that serve() fills later, so files registered after
    // construction are still found.
    Storages() {
        _platform.http = _http;
        ClientConfig::install({});
        core().createManagers();
        storage().setIndex(_index);
        // The lambda holds a bare this, so it may run only while the fixture lives. Tests compare
        // the collected lines with an empty list, which turns an unexpected logged error into a
        // failure.
        Logger::addHandler({_index, [this](const std::string& line) { errors.push_back(line); }},
                           Logger::ERROR);
    }

    static AssetStorage& storage() { return AssetStorage::instance(); }

    // Keeps the bytes under the full URL, because load() looks its answers up by the URL that the
    // loader opened, while the index knows the file by its bare name. Serving a name again
    // replaces the bytes. Nothing is downloaded until something requests the file.
    void serve(const std::string& name, std::string bytes) {
        _files[SERVER + name] = std::move(bytes);
        _index->registerFile(AssetFile::create(
            {.fileName = name, .relativeURL = name, .assetPath = {SERVER}, .localPath = "assets/" + name}));
    }
    void serve(const std::string& name, const ClipBuilder& clips) {
        serve(name, writeClipFile(clips.document));
    }

    // Plays the network for ten rounds of two frames, answering whatever is open in each round.
    // Several rounds are needed because one asset can take more than one file. It returns after 20
    // frames whether or not the asset is complete, so callers check that themselves. A URL that
    // was not served makes _files.at() throw std::out_of_range.
    void load(RequestableAsset* asset) {
        storage().globalLoader->requestAsset(*asset);
        for (int round = 0; round < 10; ++round) {
            frames(2);
            for (const std::string& url : _http->openUrls())
                _http->answer(url, _files.at(url));
        }
    }

    /// The start-up's steps, over the packed content.
    void startUp() {
        // The walk covers the whole tree but keeps only the bare file name, so two files with the
        // same name in different folders would share one entry in _files, the later one winning.
        const std::string root = contentDir() + "/static";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "/assets"))
            if (entry.is_regular_file())
                serve(entry.path().filename(), *readWholeFile(entry.path()));
        // The files must be registered before this, as an entry that names a file unknown to the
        // index is logged as an error.
        storage().initData(Json::parse(*readWholeFile(root + "/asset_lib.json")));
        // All mandatory files are requested before the first is passed to load(), whose rounds
        // answer every open URL and so bring in the rest too. The call to front() needs at least
        // one mandatory file.
        for (AssetFile* file : storage().getMandatoryAssets())
            storage().globalLoader->requestAsset(*file);
        load(storage().getMandatoryAssets().front());
        storage().complete();
    }

    std::vector<std::string> errors;

private:
    // Serves both as the key prefix in _files and as the asset path of each registered file. The
    // two must agree, or load() finds no answer for the URL it is asked for.
    static inline const std::string SERVER = "https://content.test/";

    // Must stay above _platform, which is built from its path. Members are destroyed in reverse
    // order, so the folder also outlives the platform.
    TempDir _home;
    Platform _platform{Directories::under(_home.path(), contentDir() + "/app")};
    Ref<ScriptedHttp> _http = make<ScriptedHttp>();
    Ref<AssetIndex> _index = make<AssetIndex>();
    std::map<std::string, std::string> _files;
};

// The builder is returned unserved, so a caller can go on adding to it, as the hero test does with
// its marker.
ClipBuilder withPictures(std::initializer_list<const char*> names) {
    ClipBuilder clips;
    for (const char* name : names)
        clips.picture(name);
    return clips;
}

TEST_F(Storages, PackagedFontsServeUntilTheContentsArrive) {
    FontAssetStorage& fonts = AssetStorage::font();
    // Before preInit() there is no font of any kind, and the lookup gives null.
    EXPECT_EQ(fonts.getBitmapFont(20), nullptr);
    const IExpectant packaged = fonts.preInit();
    frames(10);
    ASSERT_TRUE(packaged.isReady());
    // Held across the start-up on purpose. While this reference lives, the replacing font cannot
    // take the same address, so the later pointer comparison means something, and the old texture
    // can still be asked whether it was disposed.
    const Ref<BitmapFont> early = fonts.getBitmapFont(20);

    startUp();
    EXPECT_THAT(errors, ElementsAre());
    EXPECT_NE(fonts.getBitmapFont(20), early.get());
    EXPECT_FALSE(early->texture()->isDisposed());
    EXPECT_TRUE(fonts.monospace() && fonts.numbersMedium() && fonts.numbersLarge());
    // Requested sizes fall into bands: 14 and 18 give the font of 26, 19 and 26 the one of 32, and
    // 27 the one of 52. The pairs sit on both sides of the steps after 18 and after 26.
    for (const auto [size, fontSize] : {std::pair{14, 26}, {18, 26}, {19, 32}, {26, 32}, {27, 52}})
        EXPECT_EQ(fonts.getBitmapFont(size)->size(), fontSize) << size;
    // The second argument selects another set with its own steps: 16 still has a line height of
    // 24, 18 has 25 and 20 has 32.
    for (const auto [size, lineHeight] : {std::pair{14, 24}, {16, 24}, {18, 25}, {20, 32}})
        EXPECT_EQ(fonts.getBitmapFont(size, true)->lineHeight(), lineHeight) << size;
    EXPECT_NE(fonts.getBitmapFont(16, true), fonts.getBitmapFont(16));
    // Line breaks do not count as lacking symbols, while a single character outside the font is
    // enough for true.
    EXPECT_FALSE(fonts.lacksSymbols("Gold: 100\r\n"));
    EXPECT_TRUE(fonts.lacksSymbols("金"));
}

// Follows one window file through its whole life: loaded, bound to typed members, drawn, released
// while still on the stage, and loaded again.
TEST_F(Storages, AWindowIsServedLinkedBoundDrawnAndDropped) {
    // The string given to each child is the instance name that placed() sets below; the two must
    // match for the member to be bound.
    struct WindowClip : GuiClipNestedContainer {
        Child<GuiClipScale9Image> bg{this, "bg"};
        Child<GuiClipImage> linked{this, "linked"};
        Child<ClipLabel> tf{this, "tf"};
        Child<GuiAnimation> spark{this, "spark"};
    };
    ClipBuilder clips;
    auto bg = placed(clips.slices("panel", {0, 0, 30, 30}, {10, 10, 10, 10}), "bg");
    // Scaled by ten, the 30 by 30 panel covers 300 by 300, so the pixel at 290, 290 lies inside it
    // and is white only while the panel is drawn at the right size.
    bg.matrix.a = bg.matrix.d = 10;
    const auto spark = clips.counter("spark", 10);
    clips.soundAt(spark, 5, "ping");
    // The link is written as asset, @ and clip: it asks for missing_texture in dialog_basic, the
    // theme's asset. The link and the text are placed at 400, outside the panel, and so do not
    // touch the pixel checked later.
    clips.group("window", {bg, placed(clips.link("dialog_basic@missing_texture"), "linked", 400),
                           placed(clips.textField("tf"), "tf", 0, 400), placed(spark, "spark")});
    serve("window.rsx", clips);

    // Before the theme, so that its link has to wait.
    RsxGameAsset* asset = AssetStorage::rsx().getByName("window.rsx");
    // No section JSON names this file; the lookup by file name works from the index alone. The
    // usage is keyed by this, and the matching dropUsage(this) below is what lets the asset go.
    asset->addUsage(this);
    load(asset);
    startUp();
    const auto window = asset->create<WindowClip>("window");
    stage().addChild(window->graphics());
    window->tf->setText("Hello");
    window->spark->animation()->playSoundsToEvent();
    int pings = 0;
    // The double negation turns the result of sound() into 0 or 1, so an event whose sound has no
    // data adds nothing to the count.
    stage().on<AnimationSoundEvent>().add(nullptr,
                                          [&](auto& event) { pings += !!event.soundEvent.sound->sound(); });
    // Eight frames are enough to reach the sound placed at 5, and it has to be heard once, not on
    // each frame after it.
    frames(8);
    EXPECT_EQ(pings, 1);
    EXPECT_EQ(window->linked->image()->texture(), popupTheme().missing_texture());
    EXPECT_EQ(picture()->pixel(290, 290), 0xFFFFFFFF);

    asset->dropUsage(this);
    // The checks come twelve frames after the last usage ended, so they do not demand that the
    // release happens inside dropUsage().
    frames(12);
    EXPECT_FALSE(asset->completed());
    EXPECT_EQ(picture()->pixel(290, 290), 0xFF000000);
    // The linked texture belongs to the theme, so dropping the window's file must leave it alive
    // for its other users. The window's own panel is gone from the picture by now, and creating a
    // clip from the released asset throws.
    EXPECT_FALSE(window->linked->image()->texture()->isDisposed());
    EXPECT_THROW(asset->create<WindowClip>("window"), std::logic_error);

    // The storage keeps one asset object per file name, even after a release, and that object can
    // be loaded anew. The theme is present this time, so the link has nothing to wait for.
    EXPECT_EQ(AssetStorage::rsx().getByName("window.rsx"), asset);
    load(asset);
    EXPECT_EQ(asset->create<WindowClip>("window")->linked->image()->texture(),
              popupTheme().missing_texture());
    EXPECT_THAT(errors, ElementsAre());
}

TEST_F(Storages, TheFirstSectionStaysAndMandatoryFilesAreListedPerMention) {
    serve("a.rsx", withPictures({"dot"}));
    // The remap has to be set before initData(), so that the skeleton old.rsx in the section below
    // is taken as a.rsx.
    storage().devAssetRemaping["old.rsx"] = "a.rsx";
    storage().initData(Json::parse(R"({
        "rsx": {"one": {"ident": "one", "asset": "a.rsx", "mandatory": true, "permanent": true, "mobile_priority": 9},
                "lazy": {"id": 7, "asset": "a.rsx"}},
        "other": {"two": {"ident": "two", "skeleton": "old.rsx", "xml": "gone.xml", "mandatory": true}}})"));
    // A second section of the same name is not merged into the first: the key late is not found
    // afterwards, and the keys of the first call remain.
    storage().initData(Json::parse(R"({"rsx": {"late": {"ident": "late", "asset": "a.rsx"}}})"));

    AssetFile* file = storage().getAssetFile("a.rsx");
    // The file is listed twice: once as the asset of one and once as the remapped skeleton of two.
    // The entry lazy names it as well but is not mandatory, and gone.xml yields only an error
    // line.
    EXPECT_THAT(storage().getMandatoryAssets(), ElementsAre(file, file));
    // One entry gives the shared file a priority of 9, yet it ends at 0; the other entries that
    // mention it give none.
    EXPECT_EQ(file->mobile_priority, 0);
    EXPECT_THAT(errors, ElementsAre(HasSubstr("gone.xml")));
    RSXAssetStorage& rsx = AssetStorage::rsx();
    // An entry without an ident takes its id as text, so 7 becomes "7".
    EXPECT_EQ(rsx.getByKey("lazy")->ident(), "7");
    EXPECT_EQ(rsx.getByKey("late"), nullptr);
    EXPECT_EQ(rsx.getByName("nothing.rsx"), nullptr);
    // The picture dot exists in a.rsx, but an unknown key leads to the missing picture and not to
    // null.
    EXPECT_EQ(rsx.getTexture("dot", "late"), rsx.missing());

    RsxGameAsset* permanent = rsx.getByKey("one");
    load(permanent);
    const Ref<Texture> dot = permanent->getTexture("dot");
    // Adding and dropping a usage brings the count back to none, which would release an ordinary
    // asset. A permanent one must survive that and the explicit drop below, whose list also has to
    // tolerate a bare file and a null.
    permanent->addUsage(this);
    permanent->dropUsage(this);
    AssetStorage::dropUnusedAssets({permanent, file, nullptr});
    EXPECT_TRUE(permanent->completed() && !dot->isDisposed());
}

TEST_F(Storages, TheContentsArtComesAsItsOwnClass) {
    startUp();
    RSXAssetStorage& rsx = AssetStorage::rsx();
    // Pairs each typed accessor with a clip that its file must contain, so an accessor tied to the
    // wrong asset fails by name.
    const std::pair<RsxGameAsset*, std::string_view> art[] = {
        {rsx.chest_graphics(), "chest_popup_graphic"},
        {rsx.event_chest_graphics(), "chest_garland"},
        {rsx.birth_day_graphics(), "birthday_cake"},
        {rsx.dungeon_floors(), "parallaxLayerTest_front"},
        {rsx.tower_floors(), "tower_door"},
        {rsx.rune_icons(), "physicalattack"},
        {rsx.world_map(), "point_animation_big"},
    };
    for (const auto& [asset, clip] : art) {
        // Stops the test here on null, because load() dereferences the pointer.
        ASSERT_NE(asset, nullptr) << clip;
        load(asset);
        EXPECT_NE(asset->getClip(clip), nullptr) << clip;
    }
    EXPECT_THAT(errors, ElementsAre());
}

TEST_F(Storages, AHeroHasOneProviderForEachLookUntilItIsDropped) {
    // There is a wolf_RUN but no wolf_IDLE, which gives the prefix lookup below one hit and one
    // fallback.
    ClipBuilder clips = withPictures({"IDLE", "RUN", "wolf_RUN", "skin_defender", "FX1", "wolf_FX1"});
    clips.marker("marker_skin_defender");
    serve("hero.rsx", clips);
    storage().initData(Json::parse(R"({"hero": {"ada": {"id": 3, "asset": "hero.rsx", "mirrored": true}}})"));
    HeroRsxAsset* hero = AssetStorage::hero().getByKey("ada");
    EXPECT_EQ(AssetStorage::hero().getByString("hero.rsx"), hero);
    load(hero);

    // Look 1 without a prefix is the default look, so both calls must return the same cached
    // object.
    const Ref<HeroClipAssetDataProvider> plain = hero->getHeroData();
    EXPECT_EQ(hero->getHeroData(1), plain.get());
    EXPECT_TRUE(plain->mirrored);
    // A prefixed clip is preferred and the plain one is the fallback: RUN becomes wolf_RUN, while
    // IDLE stays IDLE. Effects follow the same rule.
    EXPECT_EQ(hero->getHeroData(1, "wolf_")->getClipByName("RUN")->className, "wolf_RUN");
    EXPECT_EQ(hero->getHeroData(1, "wolf_")->getClipByName("IDLE")->className, "IDLE");
    EXPECT_EQ(hero->getHeroData(1, "wolf_")->getEffectProvider("FX1")->clip()->className, "wolf_FX1");
    EXPECT_EQ(plain->getEffectProvider("FX1")->clip()->className, "FX1");
    // An unknown effect still gets a provider; only its clip is null.
    EXPECT_EQ(plain->getEffectProvider("FX2")->clip(), nullptr);
    // The marker is named marker_ plus the picture's name. Only the look requested with true as
    // the third argument has a part for it.
    const Clip& marker = *hero->getClip("marker_skin_defender");
    EXPECT_FALSE(plain->createSkin()->getSkinPart(marker));
    EXPECT_TRUE(hero->getHeroData(1, {}, true)->createSkin()->getSkinPart(marker));

    // A usage on the provider also holds the hero's file: clear() leaves the asset complete until
    // dropUsage(), and from then on the provider has no frames to give.
    plain->addUsage(this);
    AssetStorage::hero().clear();
    EXPECT_TRUE(hero->completed());
    plain->dropUsage(this);
    EXPECT_EQ(plain->frameProvider()->getClipFrame(0), nullptr);
    load(hero);
    // The old provider is still referenced, so a new one cannot have its address, and the
    // inequality proves that the cache was renewed.
    EXPECT_NE(hero->getHeroData(), plain.get());
}

TEST_F(Storages, TypedAssetsKnowTheirContent) {
    ClipBuilder clips = withPictures({"symbol50", "icon_sword"});
    const auto ok = clips.group("ok", {placed(clips.textField("label"), "guiClipLabel")});
    const auto panel = clips.slices("panel", {0, 0, 30, 30}, {10, 10, 10, 10});
    // Only the left_big and right messages are built. The plain left one is left out, so its
    // factory has to throw further down.
    for (const char* message : {"tutorial_message_left_big", "tutorial_message_right"})
        clips.group(message, {placed(clips.textField("text"), "tf_text"), placed(ok, "button_ok"),
                              placed(clips.group("icons"), "icon_container"), placed(panel, "panel")});
    clips.document.invertedResolution = 0.5;
    clips.picture("palette", {0, 0, 4, 1}, 0xFFFF0000);
    for (const char* name : {"art.rsx", "ground.rsx", "fog.rsx"})
        serve(name, clips);
    serve("sheet.png", solidPng(32, 32, 0xFFFFFFFF));
    serve("sheet.xml",
          R"(<TextureAtlas><SubTexture name="gem" x="2" y="2" width="8" height="9"/></TextureAtlas>)");
    // The idents c and t differ from the section keys, so the typed accessors below can find their
    // assets only by key.
    storage().initData(Json::parse(R"({
        "gui": {"bank": {"ident": "bank", "atlas": "sheet.xml", "texture": "sheet.png"}},
        "rsx": {"clan_icons": {"ident": "c", "asset": "art.rsx"}, "dialog_tutorial": {"ident": "t", "asset": "art.rsx"}},
        "battleground": {"1": {"id": 1, "asset": "ground.rsx",
                               "data": {"fogOfDepth": {"asset": "fog.rsx", "clip": "palette"}, "sideOffset": "12"}}}})"));

    RsxClanIconsAsset* clan = AssetStorage::rsx().clan_icons();
    load(clan);
    // The palette is 4 wide and 1 high, which makes four colours with 3 as the last index. The
    // alpha byte is cut off: 0xFFFF0000 is read as 0xFF0000.
    EXPECT_EQ(clan->numColors(), 4);
    EXPECT_EQ(clan->getColor(3), 0xFF0000u);
    // Icon indices start at zero and clip names at one, so 49 leads to symbol50.
    EXPECT_EQ(clan->getIconTexture(49)->name(), "symbol50");
    TutorialGuiAsset* tutorial = AssetStorage::rsx().dialog_tutorial();
    // The name gets the prefix icon_, so sword finds icon_sword. An unknown name gives an empty
    // clip instead of null.
    EXPECT_EQ(tutorial->getIcon("sword")->graphics()->numChildren(), 1);
    EXPECT_EQ(tutorial->getIcon("none")->graphics()->numChildren(), 0);
    EXPECT_TRUE(tutorial->create_tutorialMessage(false, true)->tf_text);
    EXPECT_TRUE(tutorial->create_tutorialMessageRight()->tf_text);
    EXPECT_ANY_THROW(tutorial->create_tutorialMessageLeft());

    BattlegroundAsset* ground = AssetStorage::battleground().defaultAsset();
    // The ground file alone does not complete the asset, which also needs the fog file named in
    // its data. Requesting the asset itself brings in both.
    load(ground->file());
    EXPECT_FALSE(ground->completed());
    load(ground);
    EXPECT_TRUE(ground->completed() && ground->fogOfDepth->clip() && !ground->animatedLayers);
    // The internal name is the file name without its extension, and the offset written as the text
    // "12" is read as a number.
    EXPECT_EQ(ground->internalName(), "ground");
    EXPECT_EQ(ground->sideOffset, 12);

    GUIAssetStorage& gui = AssetStorage::gui();
    // An atlas that has not been loaded yields the missing picture, as does an unknown name in a
    // loaded one. The gem is 8 wide and 9 high, so a mix-up of the two would show.
    EXPECT_EQ(gui.getTexture("gem", "bank"), gui.missing());
    load(gui.getAsset("bank"));
    EXPECT_EQ(gui.getTexture("gem", "bank")->height(), 9);
    EXPECT_EQ(gui.getTexture("coin", "bank"), gui.missing());
}

// An atlas without its picture stays incomplete; the icon atlases are of the heroes' kind under their key.
TEST_F(Storages, AtlasesTakeTheirKindFromTheirSectionAndKey) {
    serve("sheet.png", solidPng(32, 32, 0xFFFFFFFF));
    serve("sheet.xml",
          R"(<TextureAtlas><SubTexture name="gem" x="2" y="2" width="8" height="9"/></TextureAtlas>)");
    const Json atlas = Json::parse(R"({"ident": "sheet", "atlas": "sheet.xml", "texture": "sheet.png"})");
    // The entry names an XML but no texture, so even after loading it cannot complete.
    storage().initData(
        Json::object({{"gui", Json::parse(R"({"half": {"ident": "half", "atlas": "sheet.xml"}})")}}));

    GUIAssetStorage& gui = AssetStorage::gui();
    load(gui.getAsset("half"));
    EXPECT_FALSE(gui.getAsset("half")->completed());
    EXPECT_EQ(gui.getTexture("gem", "half"), gui.missing());
    EXPECT_EQ(gui.missing()->width(), 100);
    EXPECT_EQ(GUIAssetStorage::missingScale9().texture, gui.missing());

    InventoryAssetStorage& icons = AssetStorage::inventory();
    EXPECT_EQ(icons.getTexture(InventoryAssetStorage::KEY_HERO_ICONS, "gem"), GuiClipUtils::missingTexture())
        << "no icon atlas until a section is given";
    // Both sections get the same entry, so the difference in class can come only from the key. The
    // keys are text in the JSON and numbers in the lookups: "5" is found as 5.
    icons.init(Json::object({{"2", atlas}, {"5", atlas}}));
    EXPECT_TRUE(dynamic_cast<HeroIconAssetStorage*>(icons.getAsset(InventoryAssetStorage::KEY_HERO_ICONS)));
    // A dynamic_cast of null gives null too, so without this check the next expectation would also
    // pass for an absent atlas.
    ASSERT_TRUE(icons.getAsset(5));
    EXPECT_FALSE(dynamic_cast<HeroIconAssetStorage*>(icons.getAsset(5)));
    load(icons.getAsset(5));
    EXPECT_EQ(icons.getTexture(5, "gem")->height(), 9);
}

TEST_F(Storages, ItemsAreFramedByKindAndThenByRarity) {
    serve("theme.rsx", withPictures({"missing_texture", "SimpleFrame", "border_super_white",
                                     "border_item_skin", "border_fragment_hero_blue", "whole", "piece"}));
    storage().initData(
        Json::parse(R"({"rsx": {"dialog_basic": {"ident": "dialog_basic", "asset": "theme.rsx"}}})"));
    // Frames are looked up among the theme's pictures, so the theme must be loaded first, and
    // initData() must have made its entry before popupTheme() is used.
    load(&popupTheme());
    InventoryItemColor rarity(Json::object({{"id", 1}, {"ident", "white"}}));
    rarity.frameAssetTexture = "whole";
    rarity.fragmentFrameAssetTexture = "piece";

    using enum InventoryItemType;
    // Gear takes both frames from its rarity. A coin has its own frame when whole, a skin when a
    // fragment, and a hero in both states; where the kind names none, the rarity's frame fills in.
    for (const auto [type, whole, fragment] : {std::tuple{GEAR, "whole", "piece"},
                                               {COIN, "SimpleFrame", "piece"},
                                               {SKIN, "whole", "border_item_skin"},
                                               {HERO, "border_super_white", "border_fragment_hero_blue"}}) {
        InventoryItemDescription item(type);
        // The item keeps a bare pointer, so rarity has to outlive it.
        item.color = &rarity;
        EXPECT_EQ(AssetStorageUtil::getItemFrameTexture(InventoryItem(&item))->name(), whole);
        EXPECT_EQ(AssetStorageUtil::getItemFrameTexture(InventoryFragmentItem(&item))->name(), fragment);
        // No icon is served for these items, so each kind falls back to missing_texture.
        EXPECT_EQ(AssetStorageUtil::getItemGUIIcon(item)->name(), "missing_texture");
    }
}

TEST_F(Storages, TheThemesFactoriesMakeTheClipsTheyName) {
    ClipBuilder clips;
    // The widths differ so that they tell which clip was made: 200 for the default name, 360 for
    // the name passed in.
    for (const auto& [bar, width] :
         {std::pair{"hero_xp_progressbar", 200.0}, {"campaign_progress_bar", 360.0}})
        clips.group(bar, {placed(clips.picture(concat(bar, "_bg"), {0, 0, width, 20}), "bg"),
                          placed(clips.picture(concat(bar, "_fill"), {0, 0, width, 20}), "fill")});
    // The two pickers share a class; only the arena's clip shows an enemy.
    const auto label = clips.textField("label");
    const ClipBuilder::Children gather = {
        placed(clips.group("list", {placed(clips.group("rows"), "list_container")}), "list_clip"),
        placed(clips.group("team"), "team_list_container"),
        placed(label, "tf_label_my_power"),
        placed(label, "tf_my_power"),
        placed(label, "tf_label_empty_team"),
        placed(clips.group("start", {placed(label, "guiClipLabel")}), "button_start")};
    clips.group("dialog_tower_team_gather", gather);
    // Copied after the tower's clip was built, so the enemy label added next reaches only the
    // arena's clip.
    ClipBuilder::Children arena = gather;
    arena.push_back(placed(label, "tf_label_enemy_team"));
    clips.group("dialog_arena_team_gather", arena);
    serve("dialog_basic.rsx", clips);
    storage().initData(
        Json::parse(R"({"rsx": {"dialog_basic": {"ident": "dialog_basic", "asset": "dialog_basic.rsx"}}})"));
    load(&popupTheme());

    EXPECT_EQ(create_component_progressbar()->graphics()->width(), 200);
    EXPECT_EQ(create_component_progressbar("campaign_progress_bar")->graphics()->width(), 360);
    EXPECT_ANY_THROW(create_component_progressbar("no_such_bar"));
    EXPECT_TRUE(create_dialog_arena_team_gather()->tf_label_enemy_team);
    // A child that the clip lacks leaves its member empty and does not make the factory fail,
    // whereas an unknown clip name throws.
    EXPECT_FALSE(create_dialog_tower_team_gather()->tf_label_enemy_team);
}

TEST(PopupTheme, TheDisabledLookGoesOnlyOnABareObjectAndOffOnlyWhereItIs) {
    // Each call makes a new filter, so the disabled look cannot be recognised by comparing
    // pointers; the checks below go by class.
    EXPECT_NE(RsxPopupTheme::filter_disabled(), RsxPopupTheme::filter_disabled());

    enum After { NONE, THE_SAME, A_NEW_DISABLED };
    const Ref<Filter> glow = make<GlowFilter>(0xFFFFFF);
    const Ref<Filter> grey = ColorMatrixFilter::saturation(-1); // the same base, not the disabled look
    const Ref<Filter> disabled = RsxPopupTheme::filter_disabled();
    struct Case {
        Ref<Filter> before;
        bool value;
        After after;
    };
    // Four starting filters, each with true and false. Switching on acts only where there is no
    // filter, and switching off removes only the disabled look, so glow and grey survive both.
    for (const Case& test : {Case{nullptr, true, A_NEW_DISABLED},
                             {nullptr, false, NONE},
                             {glow, true, THE_SAME},
                             {glow, false, THE_SAME},
                             {grey, true, THE_SAME},
                             {grey, false, THE_SAME},
                             {disabled, true, THE_SAME},
                             {disabled, false, NONE}}) {
        const auto object = make<Sprite>();
        object->setFilter(test.before);
        RsxPopupTheme::setDisabledFilter(object.get(), test.value);
        SCOPED_TRACE(testing::Message() << test.before.get() << " " << test.value);
        // A new filter can be checked only by class. The other outcomes compare pointers, so
        // replacing one disabled filter with another that looks the same would fail.
        if (test.after == A_NEW_DISABLED)
            EXPECT_TRUE(as<DisabledColorFilter>(object->filter()));
        else
            EXPECT_EQ(object->filter(), test.after == NONE ? nullptr : test.before.get());
    }
}

} // namespace
} // namespace velmora::test
