/*
 * Checks the clips that the battle interface is built from, without fighting a battle. A login
 * loads the asset; the tests then call its factories, drive the clips by hand and read their
 * texts, transparency and selection. Complaints about clips that do not match their layout are
 * gathered from a signal into one list, which the test of all factories expects to be empty at its
 * end.
 */
#include "clip/gui/gui_animation.h"
#include "display/text/bitmap_font.h"
#include "features/battles/ui/hud/hud_elements.h"
#include "game/assets/battle_gui_asset.h"
#include "game/assets/font_storage.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/ui/popups/preloader_clip.h"
#include "support/client/player_driver.h"

#include <gmock/gmock.h>

#include <functional>

namespace velmora::test {
namespace {

class BattleInterface : public GameTest {
protected:
    BattleInterface() {
        // Connected before the login, so that mismatches reported while the assets load are caught
        // as well.
        GuiClipUtils::signal_contentMismatch().add(
            this, [this](const std::string& message) { mismatches.push_back(message); });
        login(Profile::Veteran);
    }

    static BattleGUIAsset& asset() { return *AssetStorage::rsx().battle_interface(); }

    std::vector<std::string> mismatches;
};

/// What a factory made, and what of it is shown.
struct Made {
    Ref<Object> clip;
    DisplayObject* graphics;
};

template <class T>
Made made(Ref<T> clip) {
    return {clip, clip ? clip->graphics() : nullptr};
}

template <class Block>
Made boundBy(void (BattleGUIAsset::*init)(Block&) const) {
    const auto block = make<Block>();
    (AssetStorage::rsx().battle_interface()->*init)(*block);
    return made(block);
}

TEST_F(BattleInterface, CompletesWithItsFontsAtTheStart) {
    // Fatal, because the checks after it use the fonts that a completed asset holds.
    ASSERT_TRUE(asset().completed());
    ASSERT_TRUE(asset().fonts->completed());
    const FontAssetStorage& fonts = AssetStorage::font();
    EXPECT_EQ(asset().fonts->forText("-1 234"), fonts.numbersLarge());
    EXPECT_EQ(asset().fonts->forText("Uncanny dodge!"), fonts.numbersLarge());
    // The large number font serves plain digits and letters but not the accented one, so such a
    // text must get another font.
    EXPECT_NE(asset().fonts->forText("Ausweichen\u00FC"), fonts.numbersLarge());
    // Being different would also be true of no font at all, so this makes sure that there is one.
    EXPECT_TRUE(asset().fonts->forText("Ausweichen\u00FC"));
}

TEST_F(BattleInterface, EveryFactoryFindsItsClipAndEveryChild) {
    const BattleGUIAsset& gui = asset();
    const std::vector<std::pair<const char*, std::function<Made()>>> factories = {
        {"waveCounter", [&] { return made(gui.create_waveCounter()); }},
        {"progressbarBlock", [&] { return made(gui.create_progressbarBlock()); }},
        {"portrait_hero", [&] { return made(gui.create_portrait_hero()); }},
        {"portrait_titan", [&] { return made(gui.create_portrait_titan()); }},
        {"portrait_back_glow", [&] { return made(gui.create_portrait_back_glow()); }},
        {"toggleLabeledButton", [&] { return made(gui.create_toggleLabeledButton()); }},
        {"toggleSpeedUpButton", [&] { return made(gui.create_toggleSpeedUpButton()); }},
        {"toggleSoundButton", [&] { return made(gui.create_toggleSoundButton()); }},
        {"togglePlayPauseButton", [&] { return made(gui.create_togglePlayPauseButton()); }},
        {"pausePopup", [&] { return made(gui.create_pausePopup()); }},
        {"preloaderPopup", [&] { return made(gui.create_preloaderPopup()); }},
        {"battleBarRed", [&] { return made(gui.create_battleBarRed()); }},
        {"battleBarGreen", [&] { return made(gui.create_battleBarGreen()); }},
        {"battleBarYellow", [&] { return made(gui.create_battleBarYellow()); }},
        {"ultTitle", [&] { return made(gui.create_ultTitle()); }},
        {"speechBubbleGreen", [&] { return made(gui.create_speechBubbleGreen()); }},
        {"speechBubbleRed", [&] { return made(gui.create_speechBubbleRed()); }},
        {"heroBrownBG", [&] { return made(gui.create_heroBrownBG()); }},
        {"teamEffectIcon", [&] { return made(gui.createTeamEffectIcon()); }},
        {"your_team_text_block", [&] { return made(gui.create_your_team_text_block()); }},
        {"block_replay_teams",
         [&] { return boundBy<BattleGuiReplayTeamsClip>(&BattleGUIAsset::init_block_replay_teams); }},
        {"block_replay_users",
         [&] { return boundBy<BattleGuiReplayUsersClip>(&BattleGUIAsset::init_block_replay_users); }},
        {"block_users", [&] { return boundBy<BattleGuiReplayUsersClip>(&BattleGUIAsset::init_block_users); }},
        {"block_replay_controls",
         [&] { return boundBy<BattleGuiReplayControlsClip>(&BattleGUIAsset::init_block_replay_controls); }},
    };
    for (const auto& [name, factory] : factories) {
        const Made first = factory();
        ASSERT_TRUE(first.graphics) << name;
        // The first object is still held while the second is made. If it had been released, the
        // new one could land at the same address and look like the same object.
        EXPECT_NE(first.clip, factory().clip) << name << " gives a new object each time";
    }
    // Looked at once after the loop, so one run lists the mismatches of all factories together.
    EXPECT_THAT(mismatches, testing::IsEmpty());
}

TEST_F(BattleInterface, ItsClipsSayWhatTheHudTellsThem) {
    const auto counter = asset().create_waveCounter();
    counter->setWaveNumber(2, 3);
    EXPECT_EQ(counter->tf_text->text(), "Wave 2/3");
    EXPECT_EQ(asset().create_your_team_text_block()->tf_text->text(), "Your team");

    const auto title = asset().create_ultTitle();
    title->addTitle("Starfall");
    EXPECT_EQ(title->graphics()->alpha(), 0);
    // Time is passed in by hand. Half a second after the title was added it is fully visible, and
    // at 2.5 seconds it has faded out again, with its text still in place.
    title->advanceTime(0.5);
    EXPECT_EQ(title->graphics()->alpha(), 1);
    title->advanceTime(2);
    EXPECT_EQ(title->graphics()->alpha(), 0);
    EXPECT_EQ(title->tf_text->text(), "Starfall");
}

TEST_F(BattleInterface, TheToggleButtonFollowsItsPropertyBothWays) {
    const auto button = asset().create_toggleLabeledButton();
    int toggles = 0;
    // The selection given at the start is set without a call to the handler, so the counter stays
    // at 0 until a click.
    button->initialize("Auto", {this, [&toggles](IToggleElement&) { ++toggles; }}, true);
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(toggles, 0);

    BooleanProperty automatic{false};
    std::vector<bool> heard;
    automatic.signal_update.add(this, [&heard](const bool& value) { heard.push_back(value); });
    // Binding takes over the property's value: the button was selected, the property is false, and
    // the button follows.
    button->setProperty(&automatic);
    EXPECT_FALSE(button->isSelected());
    automatic.setValue(true);
    EXPECT_TRUE(button->isSelected());
    // A change that comes from the property moves the button but is no toggle by the player, so
    // the handler is not called.
    EXPECT_EQ(toggles, 0);

    button->click();
    EXPECT_FALSE(automatic.value());
    EXPECT_EQ(toggles, 1);
    // One entry for setValue and one for the click. The binding itself wrote nothing to the
    // property.
    EXPECT_THAT(heard, testing::ElementsAre(true, false));

    // Binding the same property again changes nothing; unbinding keeps the selection.
    button->setIsSelectedSilently(true);
    button->setProperty(&automatic);
    EXPECT_TRUE(button->isSelected());
    button->setProperty(nullptr);
    automatic.setValue(false);
    EXPECT_TRUE(button->isSelected());
}

} // namespace
} // namespace velmora::test
