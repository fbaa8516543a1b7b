/*
 * Puts a clip on screen as a window, takes the window's size from the clip's frame, and changes
 * that layout while the window is open by closing bands or shortening lists. The fitting helpers
 * all work by moving sibling parts and then reading the frame again, so the amount that one call
 * returns has to be handed to the call that undoes it. The asynchronous window adds a loading
 * phase: `construct` collects assets, `load` requests them, `onReady` builds the clip, and
 * `onUnload` undoes whatever of this has happened so far.
 */
#include "game/ui/popups/clip_based_popup.h"

#include "base/global.h"
#include "base/logger.h"
#include "clip/gui/gui_animation.h"
#include "game/assets/battle_gui_asset.h"
#include "game/assets/loading/asset_loader.h"
#include "game/assets/popup_theme.h"
#include "game/assets/rsx_asset_storage.h"
#include "game/ui/popups/preloader_clip.h"
#include "game/ui/screen_data.h"
#include "game/ui/text/clip_label.h"
#include "game/ui/widgets/clip_button.h"
#include "game/ui/widgets/scrolled_list.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

/// The part whose size is the window's: the clip's frame, or its background where it has none.
DisplayObject* frameOf(PopupClipBase& clip) {
    // A clip without `dialog_frame` must have a `bg`, which is used unchecked.
    return clip.dialog_frame ? clip.dialog_frame->graphics() : clip.bg->graphics();
}

} // namespace

ClipBasedPopup::ClipBasedPopup(PopupMediator* mediator, std::optional<std::string> windowName)
    : PopupBase(std::move(windowName)) {
    _popupMediator = mediator;
    if (mediator)
        mediator->setPopup(*this);
}

// The member is emptied before the mediator is told, and the mediator's link back is cut too, so a
// call that comes back here finds no mediator and does not close it twice. The local reference
// keeps the mediator alive until its `close` has returned.
void ClipBasedPopup::close() {
    PopupBase::close();
    if (const Ref<PopupMediator> mediator = std::exchange(_popupMediator, nullptr)) {
        mediator->_popup.reset();
        mediator->close();
    }
}

RsxGameAsset& ClipBasedPopup::clipAsset() const {
    return popupTheme();
}

void ClipBasedPopup::showClip(PopupClipBase& clip) {
    addChild(clip.graphics());
    DisplayObject* frame = frameOf(clip);
    _frame = frame;
    // A frame without width leaves the popup's size as it was.
    if (frame && frame->width() > 0)
        setSize(frame->width(), frame->height());
    if (clip.button_close)
        clip.button_close->signal_click.add(this, &ClipBasedPopup::close);
}

DisplayObject* ClipBasedPopup::hitTestContent(Point point) {
    if (DisplayObject* hit = PopupBase::hitTestContent(point))
        return hit;
    // The frame counts only while it is visible and still inside this popup. Its bounds are taken
    // in the popup's coordinates, the ones `point` is given in.
    if (_frame && _frame->visible() && contains(_frame.get()) && _frame->getBounds(this).contains(point))
        return this;
    return nullptr;
}

// The band must not be empty, and its parts must share one parent, since the first part's parent
// stands for all of them.
double ClipBasedPopup::foldAway(PopupClipBase& clip, const std::vector<DisplayObject*>& band) {
    Sprite& root = *clip.container();
    Sprite& parts = band.front()->parent() ? *band.front()->parent() : root;
    // A band inside a nested clip closes there; around it, what lies below the band moves up as much. The
    // nested clip's own bounds would still count the parts that earlier folds hid.
    std::vector<std::pair<DisplayObject*, double>> nesting;
    // Every level is measured before `closeBand` moves anything, because the lower edge of the
    // open band decides which neighbours lie below it. Each edge is in the coordinates of that
    // level's parent, where its siblings are compared with it.
    for (DisplayObject* level = &parts; level != &root && level->parent(); level = level->parent()) {
        double bottom = -std::numeric_limits<double>::infinity();
        for (DisplayObject* part : band)
            bottom = std::max(bottom, part->getBounds(level->parent()).bottom());
        nesting.emplace_back(level, bottom);
    }
    const double rise = closeBand(parts, band);
    for (const auto& [level, bottom] : nesting)
        for (const Ref<DisplayObject>& part : level->parent()->children())
            if (part.get() != level && part->getBounds(level->parent()).y >= bottom)
                part->setY(part->y() - rise);
    resizeFrame(clip, -rise);
    return rise;
}

// With a band from 100 to 140, a part above ending at 90 and the next one starting at 150, the
// rise is 150 - 100 = 50: the next part lands at 100 and the gap of 10 above stays. With nothing
// below, the rise is 140 - 90 = 50, so the foot keeps its margin.
double ClipBasedPopup::closeBand(Sprite& parts, const std::vector<DisplayObject*>& band) {
    double top = std::numeric_limits<double>::infinity();
    double bottom = -top;
    for (DisplayObject* part : band) {
        const Rect box = part->getBounds(&parts);
        top = std::min(top, box.y);
        bottom = std::max(bottom, box.bottom());
        part->setVisible(false);
    }
    // The band goes with one of the gaps beside it: the one below, or at the foot the one above.
    std::vector<DisplayObject*> below;
    double next = std::numeric_limits<double>::infinity();
    double above = -next;
    for (const Ref<DisplayObject>& part : parts.children()) {
        // A label that has not measured its text yet has no height, and would count as below itself.
        if (std::ranges::find(band, part.get()) != band.end())
            continue;
        const Rect box = part->getBounds(&parts);
        if (box.y >= bottom) {
            below.push_back(part.get());
            next = std::min(next, box.y);
        } else if (box.y < top && box.bottom() <= bottom) {
            // What lies above may reach into the band's own overhang, such as the glow of its button.
            above = std::max(above, box.bottom());
        }
    }
    const double rise = below.empty() ? bottom - above : next - top;
    for (DisplayObject* part : below)
        part->setY(part->y() - rise);
    return rise;
}

// `rise` must be what `foldAway` returned for the same band. In its example the part that landed
// at 100, level with the hidden band's top, goes back to 150.
void ClipBasedPopup::unfold(PopupClipBase& clip, const std::vector<DisplayObject*>& band, double rise) {
    Sprite& parts = *clip.container();
    double top = std::numeric_limits<double>::infinity();
    for (DisplayObject* part : band)
        top = std::min(top, part->getBounds(&parts).y);
    // What rose to the band's top moves back down; at the foot nothing did, and only the frame grows.
    for (const Ref<DisplayObject>& part : parts.children())
        if (std::ranges::find(band, part.get()) == band.end() && part->getBounds(&parts).y >= top)
            part->setY(part->y() + rise);
    for (DisplayObject* part : band)
        part->setVisible(true);
    resizeFrame(clip, rise);
}

void ClipBasedPopup::shortenAcross(PopupClipBase& clip, const DisplayObject& part, double by) {
    Sprite& parts = *clip.container();
    // The line is fixed before the loop, which also changes `part` itself. For a part at 100 with
    // height 200 the line is 200; with `by` 60 that part becomes 140 high, a child at 320 moves to
    // 260, and one that ends above 200 stays as it is. A negative `by` stretches the layout in the
    // same way.
    const double line = part.y() + part.height() / 2;
    for (const Ref<DisplayObject>& child : parts.children()) {
        const Rect box = child->getBounds(&parts);
        if (box.y >= line)
            child->setY(child->y() - by);
        else if (box.bottom() > line)
            child->setHeight(child->height() - by);
    }
    // The frame's height is only read here, unlike in `resizeFrame`: the loop has already
    // shortened it as a part that spans the line.
    DisplayObject* frame = frameOf(clip);
    setSize(frame->width(), frame->height());
}

void ClipBasedPopup::shortenAcross(PopupClipBase& clip, GameScrolledClipBase& area, double by) {
    DisplayObject& graphics = *area.graphics();
    shortenAcross(clip, graphics, by);
    // The general pass has set the height of the graphics like that of any other part. Resetting
    // the scale undoes the squeeze before the area takes its new height properly.
    graphics.setScaleY(1);
    area.setHeight(area.height() - by);
}

double ClipBasedPopup::fitEmptyList(PopupClipBase& clip, GameScrolledClipBase& area, ClipLabel& words) {
    // Room above and below the words.
    constexpr double MARGIN = 40;
    // The label has to measure its text first, or the height read next would be out of date.
    words.validate();
    const double height = words.height();
    const DisplayObject& graphics = *area.graphics();
    // An area of 400 with words of 60 has 400 - 60 - 80 = 260 to spare. It shrinks to 140, and the
    // words start 40 below its top.
    const double spare = graphics.height() - height - 2 * MARGIN;
    if (spare <= 0)
        return 0;
    shortenAcross(clip, area, spare);
    // The words span the line that the area shortens across: they keep their height, in its middle.
    words.setHeight(height);
    words.setY(graphics.y() + (graphics.height() - height) / 2);
    return spare;
}

// Passing the negated amount to `shortenAcross` grows the area again. That would stretch the words
// as well, so their height is saved first and put back before they are centred.
void ClipBasedPopup::fitListAgain(PopupClipBase& clip, GameScrolledClipBase& area, ClipLabel& words,
                                  double shortened) {
    if (shortened <= 0)
        return;
    const double height = words.height();
    shortenAcross(clip, area, -shortened);
    words.setHeight(height);
    const DisplayObject& graphics = *area.graphics();
    words.setY(graphics.y() + (graphics.height() - height) / 2);
}

double ClipBasedPopup::fitListToRows(PopupClipBase& clip, GameScrolledListClip& area, ClipLabel& words,
                                     double shortened) {
    // The earlier fit is undone first so that the rows are measured against the full area;
    // otherwise a list that had once been shortened could not grow past that size when rows are
    // added.
    fitListAgain(clip, area, words, shortened);
    List& list = *area.list;
    // Brings the content size up to date with the current rows before it is compared with the
    // view: a view of 500 over 180 of rows leaves 320 to take out.
    list.validate();
    if (list.length() == 0)
        return fitEmptyList(clip, area, words);
    const double spare = list.vertical().viewSize() - list.vertical().contentSize();
    if (spare <= 0)
        return 0;
    // The hidden words span the area's middle too: they keep their height for when the last row goes.
    const double height = words.height();
    shortenAcross(clip, area, spare);
    words.setHeight(height);
    return spare;
}

// A negative `delta` shortens. The popup's size follows the frame, so that both stay the same.
void ClipBasedPopup::resizeFrame(PopupClipBase& clip, double delta) {
    DisplayObject* frame = frameOf(clip);
    frame->setHeight(frame->height() + delta);
    setSize(frame->width(), frame->height());
}

void ClipBasedPopup::whenDisplayed(const Delegate<>& callback) {
    signal_enterFrame.addOnce(this, [callback] { callback(); });
}

// For an object at x 30 with width 200 the popup becomes 260 wide, and its middle, 130, is the
// object's. An `offsetX` of 10 gives 240, which leaves the object 10 to the right of the middle.
void ClipBasedPopup::centerPopupBy(const DisplayObject* graphics, double offsetX, double offsetY) {
    const Rect box = graphics->getBounds(this);
    setSize(box.width + 2 * (box.x - offsetX), box.height + 2 * (box.y - offsetY));
}

AsyncClipBasedPopup::AsyncClipBasedPopup(PopupMediator* mediator, RsxGameAsset* asset,
                                         std::optional<std::string> windowName)
    : ClipBasedPopup(mediator, std::move(windowName)),
      _asset(asset),
      _loadTarget(make<GroupRequestableAsset>()) {
    ensure(asset, "the window's asset is not in the index");
    _loadTarget->addAsset(asset);
}

// The controller's assets are added here, ahead of `load`, because `addRequiredAsset` refuses them
// once loading has begun. Without a factory, or if it makes no controller, the window needs only
// its own assets.
void AsyncClipBasedPopup::construct() {
    ClipBasedPopup::construct();
    if (const auto& make = global<WindowControllerFactory>().make)
        _adventureEasterEggsController = make();
    if (!_adventureEasterEggsController)
        return;
    for (Ref<RequestableAsset>& asset : _adventureEasterEggsController->init(getWindowName().value_or("")))
        addRequiredAsset(std::move(asset));
}

void AsyncClipBasedPopup::addRequiredAsset(Ref<RequestableAsset> asset) {
    // `_isRequested` is not reset on unload, so the set of assets stays fixed when the window
    // loads again.
    ensure(!_isRequested, "assets must be required before the window loads");
    _loadTarget->addAsset(std::move(asset));
}

void AsyncClipBasedPopup::addRequiredAsset(const std::string& name) {
    addRequiredAsset(Ref<RequestableAsset>(AssetStorage::rsx().getByName(name)));
}

void AsyncClipBasedPopup::load() {
    _isRequested = true;
    _loadTarget->addUsage(this);
    // The timer starts before the request, so that `onReady` can stop it even if the loader should
    // answer at once.
    _progressCheck.start(PROGRESS_DELAY_MS, {this, &AsyncClipBasedPopup::checkAndShowProgress});
    AssetStorage::instance().globalLoader->requestAssetWithCallback(*_loadTarget,
                                                                    {this, &AsyncClipBasedPopup::onReady});
}

void AsyncClipBasedPopup::checkAndShowProgress() {
    if (!_showPreloader)
        return;
    _preloader = AssetStorage::rsx().battle_interface()->create_preloaderPopup();
    _preloader->button_close->signal_click.add(this, &AsyncClipBasedPopup::closeWithMediator);
    addChild(_preloader->graphics());
    // `_preloader` is set by now, so this call places the preloader and not the window.
    onScreenResize();

    _progress = AssetStorage::instance().globalLoader->getAssetProgress(*_loadTarget);
    _progress->signal_onProgress.add(this, &AsyncClipBasedPopup::handler_assetProgressUpdated);
    // Shows the progress made so far without waiting for the next signal.
    handler_assetProgressUpdated(*_progress);
}

void AsyncClipBasedPopup::handler_assetProgressUpdated(AssetProgressProvider& progress) {
    const double total = progress.progressTotal();
    _preloader->setProgress(total > 0 ? progress.progressCurrent() / total : 0);
}

void AsyncClipBasedPopup::onBackActionWhileLoading() {
    // The asset may never come, so a player who has been kept waiting can leave.
    if (!_progressCheck.running())
        closeWithMediator();
}

// The wait ends first: with `_preloader` gone, `onScreenResize` lays out the window itself.
// Building may dispose of the popup, in which case nothing after it may run. The logged time
// covers the building, not the loading.
void AsyncClipBasedPopup::onReady() {
    const int64_t start = Scheduler::instance().now();
    stopWaiting();
    buildOrClose([this] { onAssetLoaded(); });
    if (disposed())
        return;
    onScreenResize();
    if (_adventureEasterEggsController)
        _adventureEasterEggsController->start(_rewardAnimations);
    _loaded.setReady();
    sendTimeLog("createTime", start);
}

// May run at any stage and more than once: each member is emptied as it is taken, so what was not
// created or is already gone is skipped.
void AsyncClipBasedPopup::stopWaiting() {
    _progressCheck.stop();
    if (const auto progress = std::exchange(_progress, nullptr))
        progress->signal_onProgress.removeAll(this);
    if (const auto preloader = std::exchange(_preloader, nullptr))
        preloader->graphics()->removeFromParent(true);
}

void AsyncClipBasedPopup::onUnload() {
    // Cancelled first, so that an asset arriving late does not build a clip in a window that has
    // unloaded.
    AssetStorage::instance().globalLoader->cancelCallback({this, &AsyncClipBasedPopup::onReady});
    stopWaiting();
    _loaded.destroy();
    // A fresh one lets the next load be awaited anew.
    _loaded = Expectant();
    ClipBasedPopup::onUnload();
    _loadTarget->dropUsage(this);
    _loadTarget->dropData();
}

void AsyncClipBasedPopup::onScreenResize() {
    if (!_preloader)
        return ClipBasedPopup::onScreenResize();
    // While the preloader is up, the popup sits unscaled at the origin and only the preloader is
    // centred. An area of 1000 and a frame of 401 give 299.5, rounded to 300.
    setScale(1);
    setPosition(0, 0);
    const ScreenArea& area = screenData().appArea();
    const DisplayObject& frame = *_preloader->dialog_frame->graphics();
    _preloader->graphics()->setPosition(roundHalfUp((area.width - frame.width()) / 2),
                                        roundHalfUp((area.height - frame.height()) / 2));
}

void AsyncClipBasedPopup::dispose() {
    if (const auto controller = std::exchange(_adventureEasterEggsController, nullptr))
        controller->dispose();
    ClipBasedPopup::dispose();
}

// Unlike a name given to `addRequiredAsset`, one that the index lacks fails here, as the base
// constructor refuses a null asset.
AsyncPopupBase::AsyncPopupBase(const std::string& assetName, PopupMediator* mediator, bool showPreloader,
                               std::optional<std::string> windowName)
    : AsyncClipBasedPopup(mediator, AssetStorage::rsx().getByName(assetName), std::move(windowName)) {
    _showPreloader = showPreloader;
}

} // namespace velmora
