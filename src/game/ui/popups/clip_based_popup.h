#pragma once

#include "game/assets/rsx_game_asset.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_mediator.h"
#include "game/ui/widgets/popup_clip_base.h"

#include <functional>

namespace velmora {

class AssetProgressProvider;
class BattlePreloaderPopupClip;
class ClipLabel;
class GameScrolledClipBase;
class GameScrolledListClip;

/// A popup that is drawn from a clip and, as a rule, driven by a mediator, which ends when it closes.
class ClipBasedPopup : public PopupBase {
public:
    explicit ClipBasedPopup(PopupMediator* mediator = nullptr, std::optional<std::string> windowName = {});

    void close() override;

protected:
    /// Builds a `PopupClipBase` from the popup's asset and shows it. The popup takes the size of its frame,
    /// and its close button closes the popup.
    template <class T, class... Args>
    Ref<T> setupClip(std::string_view clipName, Args&&... args) {
        Ref<T> clip = clipAsset().create<T>(clipName, std::forward<Args>(args)...);
        showClip(*clip);
        return clip;
    }
    /// The same for the clip that `factory` makes, or, without a factory, for the one named `clipName`.
    template <class T, class Factory>
    Ref<T> setupClipFrom(const Factory& factory, std::string_view clipName) {
        if (!factory)
            return setupClip<T>(clipName);
        Ref<T> clip = factory();
        showClip(*clip);
        return clip;
    }
    /// The popup theme, unless the popup has an asset of its own.
    virtual RsxGameAsset& clipAsset() const;

    /// Calls back once, on the next frame.
    void whenDisplayed(const Delegate<>& callback);
    /// Sizes the popup so that the object sits in its middle.
    void centerPopupBy(const DisplayObject* graphics, double offsetX = 0, double offsetY = 0);
    /// Shows a clip that the popup has made, as `setupClip` does.
    void showClip(PopupClipBase& clip);
    /// Hides parts of a shown clip that have a band of the frame to themselves, and closes the band: what
    /// lies below it moves up, and the frame and the popup shorten by as much. Returns how far it closed.
    /// Parts of a nested clip close their band there, and what lies below each clip around them moves up.
    double foldAway(PopupClipBase& clip, const std::vector<DisplayObject*>& band);
    /// Opens again a band that `foldAway` closed by `rise`: the parts show, what lies below them moves down,
    /// and the frame and the popup grow by as much.
    void unfold(PopupClipBase& clip, const std::vector<DisplayObject*>& band, double rise);
    /// Takes `by` out of a shown clip's height across the middle of one of its parts, such as a list that
    /// needs less room than its layout gives it: what spans that line gets shorter, what lies below it
    /// moves up, and the popup shortens with its frame.
    void shortenAcross(PopupClipBase& clip, const DisplayObject& part, double by);
    /// The same across the middle of a scrolling area, which resizes its frame, bar and view instead of
    /// squeezing its rows.
    void shortenAcross(PopupClipBase& clip, GameScrolledClipBase& area, double by);
    /// Shortens the scrolling area of an empty list to the words that stand in for its rows, with room above
    /// and below them, and keeps the words in its middle. Returns how far it shortened, which
    /// `fitListAgain` takes to give the area back its room when rows come.
    double fitEmptyList(PopupClipBase& clip, GameScrolledClipBase& area, ClipLabel& words);
    void fitListAgain(PopupClipBase& clip, GameScrolledClipBase& area, ClipLabel& words, double shortened);
    /// For a list that often holds only a few rows: gives back `shortened`, what the last fit took, then
    /// shortens the scrolling area to its rows, or without rows to its words as `fitEmptyList` does, so that
    /// the window does not stand mostly empty. Rows that need the whole area keep it. Returns how far it
    /// shortened, which the next fit takes.
    double fitListToRows(PopupClipBase& clip, GameScrolledListClip& area, ClipLabel& words, double shortened);

    /// The frame takes no touches of its own, yet a tap on it is the window's: were it to reach the overlay,
    /// it would close the window as a tap beside it does.
    DisplayObject* hitTestContent(Point point) override;

private:
    /// Hides the band's parts and lifts the parts below them within `parts`; returns how far.
    static double closeBand(Sprite& parts, const std::vector<DisplayObject*>& band);
    void resizeFrame(PopupClipBase& clip, double delta);

    Ref<DisplayObject> _frame;
};

/// A popup whose assets load when it opens, behind a progress bar if that takes a while.
class AsyncClipBasedPopup : public ClipBasedPopup {
public:
    static constexpr int PROGRESS_DELAY_MS = 200;

    /// Throws for a null asset.
    AsyncClipBasedPopup(PopupMediator* mediator, RsxGameAsset* asset,
                        std::optional<std::string> windowName = {});

    RsxGameAsset* asset() const { return _asset; }
    IExpectant loaded() override { return _loaded; }
    void onScreenResize() override;
    void dispose() override;

protected:
    /// Only before the popup first loads.
    void addRequiredAsset(Ref<RequestableAsset> asset);
    /// The same by the asset's name; a name that the index lacks adds nothing, and the window does without
    /// it.
    void addRequiredAsset(const std::string& name);
    /// Build the clip here.
    virtual void onAssetLoaded() {}

    void construct() override;
    void load() override;
    void onUnload() override;
    void onBackActionWhileLoading() override;
    RsxGameAsset& clipAsset() const override { return *_asset; }
    virtual void checkAndShowProgress();
    virtual void handler_assetProgressUpdated(AssetProgressProvider& progress);

    bool _showPreloader = true;
    Ref<IWindowController> _adventureEasterEggsController;

private:
    void onReady();
    void stopWaiting();

    Ref<RsxGameAsset> _asset;
    Ref<GroupRequestableAsset> _loadTarget;
    Ref<AssetProgressProvider> _progress;
    Ref<BattlePreloaderPopupClip> _preloader;
    Timer _progressCheck;
    Expectant _loaded;
    bool _isRequested = false;
};

/// An `AsyncClipBasedPopup` whose asset is named by its file, such as "dialog_rules.rsx", or handed over.
class AsyncPopupBase : public AsyncClipBasedPopup {
public:
    explicit AsyncPopupBase(const std::string& assetName, PopupMediator* mediator = nullptr,
                            bool showPreloader = true, std::optional<std::string> windowName = {});
    AsyncPopupBase(RsxGameAsset* asset, PopupMediator* mediator, std::optional<std::string> windowName)
        : AsyncClipBasedPopup(mediator, asset, std::move(windowName)) {}
};

/// The usual window: one clip of the popup theme, filled in by `build`. The clip comes from its factory,
/// which is declared beside the clip's class, or else by its name. The item window's sale, shortened:
///
///     class ItemAmountPopup : public ThemePopup<SellItemPopupClip, ItemAmountMediator> {
///     public:
///         explicit ItemAmountPopup(ItemAmountMediator* owner)
///             : ThemePopup(owner, owner->clip(), "inventory_" + owner->name()) {}
///
///     private:
///         void build() override {
///             clip->button_sell->initialize(action, {mediator, &ItemAmountMediator::action_confirm});
///         }
///     };
template <class WindowClip, class Mediator = PopupMediator>
class ThemePopup : public ClipBasedPopup {
public:
    using Factory = Ref<WindowClip> (*)();

    ThemePopup(Mediator* owner, std::string clipName, std::optional<std::string> windowName = {})
        : ClipBasedPopup(owner, std::move(windowName)), mediator(owner), _clipName(std::move(clipName)) {}
    ThemePopup(Mediator* owner, Factory factory, std::optional<std::string> windowName = {})
        : ClipBasedPopup(owner, std::move(windowName)), mediator(owner), _factory(factory) {}

protected:
    virtual void build() = 0;

    /// Stays usable after the window has closed, for the rest of a handler that closed it.
    const Ref<Mediator> mediator;
    Ref<WindowClip> clip;

private:
    void load() final {
        clip = setupClipFrom<WindowClip>(_factory, _clipName);
        build();
    }

    std::string _clipName;
    Factory _factory = nullptr;
};

/// The same for a window with a packed clip file of its own; `clip` is null until `build` runs.
template <class WindowClip, class Mediator = PopupMediator>
class AssetPopup : public AsyncPopupBase {
public:
    AssetPopup(Mediator* owner, const std::string& assetName, std::string clipName,
               std::optional<std::string> windowName = {})
        : AsyncPopupBase(assetName, owner, true, std::move(windowName)),
          mediator(owner),
          _clipName(std::move(clipName)) {}
    /// The same for an asset at hand, such as a typed one or an offer's own.
    AssetPopup(Mediator* owner, RsxGameAsset* asset, std::string clipName,
               std::optional<std::string> windowName = {})
        : AsyncPopupBase(asset, owner, std::move(windowName)),
          mediator(owner),
          _clipName(std::move(clipName)) {}
    /// The same for a typed asset whose factory makes the window's clip.
    template <class Asset>
    AssetPopup(Mediator* owner, Asset* asset, Ref<WindowClip> (Asset::*factory)() const,
               std::optional<std::string> windowName = {})
        : AsyncPopupBase(asset, owner, std::move(windowName)),
          mediator(owner),
          _factory([asset, factory] { return (asset->*factory)(); }) {}

    void onScreenResize() override {
        AsyncPopupBase::onScreenResize();
        if (clip)
            placeOnScreen();
    }

protected:
    virtual void build() = 0;
    /// Places the parts that keep to the screen's edges. The window calls it while it builds, and it is
    /// called again after every resize from then on; a window with no such parts has nothing to place.
    virtual void placeOnScreen() {}

    const Ref<Mediator> mediator;
    Ref<WindowClip> clip;

private:
    void onAssetLoaded() final {
        clip = setupClipFrom<WindowClip>(_factory, _clipName);
        build();
    }

    std::string _clipName;
    std::function<Ref<WindowClip>()> _factory;
};

} // namespace velmora
