/*
 * Keeps a figure's health and energy bars, its text and its speech bubble in one sprite lifted
 * above the head, while the root sprite stays at the feet. The setters change widths, colours and
 * words at once but leave the motion to `advanceTime`, which has to run on each frame. It fades
 * the bars, drains the pale strip of lost health and counts down the speech. `_shown` and
 * `_fading` together decide which way the bars fade.
 */
#include "features/battles/ui/scene/hero_status_overlay.h"

#include "display/image.h"
#include "display/sprite.h"
#include "display/text/bitmap_font.h"
#include "display/text/text_block.h"
#include "game/assets/asset_storage.h"
#include "game/assets/font_storage.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

constexpr double BAR_WIDTH = 52;
constexpr double HP_HEIGHT = 6;
constexpr double ENERGY_HEIGHT = 3;
constexpr double BORDER = 1.5;
constexpr double FADE_TIME = 0.4;
/// Shares of the bar a second.
constexpr double DRAIN_SPEED = 0.35;
constexpr double SPEECH_TIME = 4.5;
constexpr Color INK = 0x14101C;

// Bars are plain quads, which join any draw call.
Quad* addBar(Sprite& parent, double y, double height, Color color) {
    Quad* bar = parent.add<Quad>(BAR_WIDTH, height, color);
    // The left edge is fixed, so a bar that gets narrower shrinks towards the left.
    bar->setPosition(-BAR_WIDTH / 2, y);
    return bar;
}

Ref<BitmapText> wrappedText(const std::string& words, int size, Color color) {
    Ref<BitmapText> text = make<BitmapText>(BitmapTextFormat{.font = AssetStorage::font().getBitmapFont(size),
                                                             .size = static_cast<double>(size),
                                                             .color = color,
                                                             .align = TextAlign::Center},
                                            words);
    text->setWordWrap(true);
    text->setMaxWidth(220);
    // The pivot at the bottom centre makes wrapped lines grow upwards, away from the bars.
    text->alignPivot(0.5, 1);
    return text;
}

} // namespace

HeroStatusOverlay::HeroStatusOverlay() : _graphics(make<Sprite>()) {
    _top = _graphics->add<Sprite>();
    _bars = _top->add<Sprite>();
    _bars->setAlpha(0);
    _frame = _bars->add<Quad>(BAR_WIDTH + 2 * BORDER, HP_HEIGHT + 2 * BORDER, INK);
    _frame->setPosition(-BAR_WIDTH / 2 - BORDER, -BORDER);
    // Added before `_hp` and so drawn beneath it: just the part that is wider than the health left
    // can be seen.
    _lost = addBar(*_bars, 0, HP_HEIGHT, 0xFFF1C8);
    _hp = addBar(*_bars, 0, HP_HEIGHT, COLOR_WHITE);
    _energy = addBar(*_bars, HP_HEIGHT + BORDER, ENERGY_HEIGHT, COLOR_WHITE);
    _energy->setWidth(0);
    setHostile(false);
}

void HeroStatusOverlay::setLean(double dx) {
    _top->setX(std::trunc(dx));
}

void HeroStatusOverlay::setHeight(double height) {
    _top->setY(-height - 10);
}

void HeroStatusOverlay::setHostile(bool hostile) {
    _hp->setColor(hostile ? 0xC9271F : 0x35A82A);
    for (const Quad::Corner corner : {Quad::TopLeft, Quad::TopRight})
        _hp->setCornerColor(corner, hostile ? 0xFF7A62 : 0x9BF062);
}

// The first value sets both shares alike, so nothing drains. If 100 of 200 is followed by 50 of
// 200, `_share` drops to 0.25 at once while `_lostShare` starts at 0.5 and takes about 0.7 seconds
// to follow. Healing lifts both. A maximum of 0 gives an empty bar.
void HeroStatusOverlay::setHpValue(double value, double maximum) {
    _share = maximum > 0 ? std::clamp(value / maximum, 0.0, 1.0) : 0;
    _lostShare = std::exchange(_shown, true) ? std::max(_lostShare, _share) : _share;
    _hp->setWidth(BAR_WIDTH * _share);
}

void HeroStatusOverlay::setEnergy(double share) {
    // Makes room for the second bar: 6 + 3 and three borders of 1.5 come to 13.5, against 9 for
    // health alone.
    _frame->setHeight(HP_HEIGHT + ENERGY_HEIGHT + 3 * BORDER);
    _energy->setWidth(BAR_WIDTH * std::clamp(share, 0.0, 1.0));
    _energy->setColor(share >= 1 ? 0xFFF7B0 : 0xF0B428);
}

void HeroStatusOverlay::setText(const std::string& text) {
    if (_text ? _text->text() == text : text.empty())
        return;
    _top->removeChild(_text, true);
    _text = wrappedText(text, 14, COLOR_WHITE);
    _text->setY(-6);
    _top->addChild(_text);
}

void HeroStatusOverlay::addSpeechText(const std::string& text) {
    constexpr Color PAPER = 0xFDF0D2;
    constexpr double TAIL = 16;
    _top->removeChild(_speech, true);
    _speech = _top->add<Sprite>();
    _speechTime = SPEECH_TIME;

    Quad* tail = _speech->add<Quad>(TAIL, TAIL, PAPER);
    tail->alignPivot();
    tail->setRotation(PI / 4);
    tail->setY(-TAIL - 2);
    const Ref<BitmapText> words = wrappedText(text, 18, INK);
    words->setY(-TAIL - 10);
    // Measured after `setY`, so the box already has the offset, and the bubble fits round the
    // words where they stand.
    const Rect box = words->bounds().inflated(14, 10);
    auto* bubble = _speech->add<Scale9Image>(popupTheme().getScale9Textures("rounded", {12, 12, 8, 8}));
    bubble->setColor(PAPER);
    bubble->setPosition(box.topLeft());
    bubble->setSize(box.width, box.height);
    _speech->addChild(words);
}

void HeroStatusOverlay::hide() {
    _graphics->setVisible(false);
}

void HeroStatusOverlay::hideHpBar() {
    _bars->setVisible(false);
}

bool HeroStatusOverlay::hpBarHidden() const {
    return !_bars->visible();
}

bool HeroStatusOverlay::hpBarShown() const {
    return _graphics->visible() && !hpBarHidden() && _bars->alpha() >= 1;
}

// With `_shown` cleared, the next `setHpValue` counts as a first value again. Bars hidden by
// `hideHpBar` stay hidden.
void HeroStatusOverlay::cleanUpBattle() {
    _fading = _shown = false;
    _bars->setAlpha(0);
    setText({});
}

void HeroStatusOverlay::advanceTime(double seconds) {
    _bars->setAlpha(_bars->alpha() + (_shown && !_fading ? seconds : -seconds) / FADE_TIME);
    _lostShare = std::max(_share, _lostShare - seconds * DRAIN_SPEED);
    _lost->setWidth(BAR_WIDTH * _lostShare);
    if (!_speech)
        return;
    _speechTime -= seconds;
    // The quotient is 1 or more until the last 0.4 seconds, so the bubble fades only at its end:
    // 0.2 seconds left give 0.5.
    _speech->setAlpha(_speechTime / FADE_TIME);
    if (_speechTime <= 0)
        std::exchange(_speech, nullptr)->removeFromParent(true);
}

} // namespace velmora
