/*
 * Starts the client repeatedly on one device and tells by its width which logo the preloader
 * shows, the packaged one or a downloaded seasonal one.
 */
#include "display/bitmap.h"
#include "display/image.h"
#include "display/stage.h"
#include "support/client/client_fixture.h"
#include "support/display/stage_fixture.h"

#include <filesystem>

namespace velmora::test {
namespace {

class StartImages : public ClientTest {
protected:
    /// Starts the client, and gives the width in pixels of the logo that its preloader shows.
    double startAndMeasureLogo() {
        network().answer("/season/", {.status = 200, .body = make<Bitmap>(30, 10)->toJpeg(90)});
        launch();
        const Texture* logo = nullptr;
        // The logo appears some time after launch, and its width is read before waitForGame()
        // moves on from the preloader.
        waitUntil([&] {
            const auto* place = as<Sprite>(StageDriver::stage().findByName("logo"));
            return logo = place ? as<Image>(place->getChildAt(0))->texture() : nullptr;
        });
        const double width = logo->width();
        waitForGame();
        return width;
    }
};

TEST_F(StartImages, ASeasonalLogoIsShownFromTheNextStartOnWhileItsFileIsThere) {
    // The index names the file with "en" where the replacement rule below has {lang}; the two must
    // agree for the logo to be found.
    clientConfig.indexOverrides["assets/me/gui/winter_en.jpg"] = server().origin() + "/season/logo.jpg";
    server().content().addSplit(Json::parse(R"({
        "requirement": {"winter": {"config": {"teamLevel": 1}}},
        "identReplacement": {"winter": {"source": "logo.png", "target": "winter_{lang}.jpg", "requirement": "winter"}}})"));

    // The first start has no seasonal file yet and shows the packaged logo. The second finds it
    // and measures 30, the width of the served picture; without the cache the packaged width
    // returns.
    const double packaged = startAndMeasureLogo();
    EXPECT_EQ(startAndMeasureLogo(), 30);
    std::filesystem::remove_all(deviceDirectory() + "/cache");
    EXPECT_EQ(startAndMeasureLogo(), packaged);
}

} // namespace
} // namespace velmora::test
