/*
 * Collects what a caller wants to vary about a shop window and settles the rest at read time. The
 * shop type is fixed at construction, while the setters store overrides. The getters then hand
 * back the stored value, which may be unset, or put a default in its place.
 */
#pragma once

#include "features/shops/model/shop_data.h"
#include "game/tutorial/nodes.h"
#include "game/ui/popups/popup_base.h"

#include <functional>
#include <optional>

namespace velmora {

/// A shop in a window of its own look, without tabs or refresh: what the window key "single_shop" takes.
/// Each setter returns the data, so that calls chain.
class SingleShopPopupData : public Object {
public:
    using Filter = std::function<bool(const ShopSlotValueObject&)>;

    static constexpr TutorialNode DEFAULT_NODE{"single_shop"};
    static constexpr const char* DEFAULT_ASSET = "dialog_single_shop.rsx";
    static constexpr const char* DEFAULT_CLIP = "dialog_single_shop";

    explicit SingleShopPopupData(std::string shopType) : shop(std::move(shopType)) {}

    const std::string shop;

    // The returned reference keeps nothing alive, so a Ref to the data must outlast the chain of
    // calls.
    SingleShopPopupData& setSlot(Ref<ShopSlotValueObject> value) {
        _slot = std::move(value);
        return *this;
    }
    SingleShopPopupData& setTutorialNode(TutorialNode node) {
        _tutorialNode = node;
        return *this;
    }
    SingleShopPopupData& setBgData(PopupBgData value) {
        _bgData = std::move(value);
        return *this;
    }
    SingleShopPopupData& setFilter(Filter value) {
        _filter = std::move(value);
        return *this;
    }
    /// Either may be empty, which takes the default.
    SingleShopPopupData& setAssetData(std::string assetName, std::string clipName) {
        _asset = std::move(assetName);
        _clipName = std::move(clipName);
        return *this;
    }

    const Ref<ShopSlotValueObject>& slot() const { return _slot; }
    const std::optional<PopupBgData>& bgData() const { return _bgData; }
    // Empty until set; calling an empty std::function throws std::bad_function_call, so test it
    // first.
    const Filter& filter() const { return _filter; }
    // Asset and clip fall back independently: after setAssetData("", "x") this gives
    // "dialog_single_shop.rsx" while the clip name is "x".
    std::string asset() const { return _asset.empty() ? DEFAULT_ASSET : _asset; }
    // A node that was set wins over the argument, which counts only while none is stored.
    TutorialNode getOrDefaultTutorialNode(TutorialNode fallback = DEFAULT_NODE) const {
        return _tutorialNode.value_or(fallback);
    }
    std::string getOrDefaultClipName(std::string_view fallback = DEFAULT_CLIP) const {
        return _clipName.empty() ? std::string(fallback) : _clipName;
    }

private:
    Ref<ShopSlotValueObject> _slot;
    std::optional<TutorialNode> _tutorialNode;
    std::optional<PopupBgData> _bgData;
    Filter _filter;
    std::string _asset;
    std::string _clipName;
};

} // namespace velmora
