#pragma once

#include "clip/gui/gui_clip.h"
#include "display/texture.h"

namespace velmora {

class Image;

/// Binds objects to clips, and finds textures by clip name.
class GuiClipUtils {
public:
    /// Fills the object's members from the clip's children, makes fitting elements for the children that it
    /// has no member for, runs the layouts and calls `setNode`. Throws for a null clip, for a clip that has
    /// no children to give to an object that wants them, and for one that lacks a required member's child.
    static void create(IGuiClip* object, const Clip* clip);
    static void initGuiClip(IGuiClip* object, std::string_view clipName, const ClipAsset& asset);
    template <class T, class... Args>
    static Ref<T> createByClass(std::string_view clipName, const ClipAsset& asset, Args&&... args) {
        Ref<T> object = make<T>(std::forward<Args>(args)...);
        initGuiClip(object.get(), clipName, asset);
        return object;
    }

    /// Of a clip that is one sliced picture.
    static std::optional<Rect> getScale9Grid(const Clip& clip);
    /// How much a matrix stretches a picture along its own axes, whatever its turn.
    static Point stretchOf(const Matrix& matrix);
    /// Whether two stretches draw the same picture, up to rounding.
    static bool isSameStretch(Point stretch, Point other);
    /// The missing texture when the asset has no such clip; null for a clip that is no picture.
    static Texture* getTexture(std::string_view textureName, const ClipAsset& asset);
    /// Throws unless the clip is a picture.
    static Ref<Image> getImage(std::string_view clipName, const ClipAsset& asset);
    /// Cut along the clip's grid, which must span the picture one way.
    static std::optional<Scale3Textures> getScale3Textures(std::string_view textureName,
                                                           const ClipAsset& asset);
    static std::optional<Scale3Textures> getScale3TexturesVertical(std::string_view textureName,
                                                                   double firstRegion, double secondRegion,
                                                                   const ClipAsset& asset);
    static std::optional<Scale9Textures> getScale9Textures(std::string_view textureName, const Rect& grid,
                                                           const ClipAsset& asset);
    static Ref<Bitmap> getBitmapData(std::string_view textureName, const ClipAsset& asset);

    /// A conspicuous square, and slices of it, for elements whose clip has no picture.
    static Texture* placeholder();
    static Scale3Textures placeholderScale3() { return {placeholder(), 0, 1}; }
    static Scale9Textures placeholderScale9() { return {placeholder(), {2, 2, 2, 2}}; }
    /// The picture that stands in for a name that an asset lacks; the placeholder until one is given.
    static Texture* missingTexture();
    static void setMissingTextureClip(const Clip* clip);

    /// Makes the element of a text field that has no member. Labels belong to the game, which supplies it.
    using LabelFactory = Ref<IGuiClip> (*)();
    static void setLabelFactory(LabelFactory factory);
    /// Whether children without a member are shown; they are unless this says otherwise.
    static void setCreateUnimplementedChildren(bool create);
    /// Logs what becomes of each child without a member.
    static void setVerbose(bool verbose);

    /// Says, in a sentence, that code asked for something that the content lacks: a required member's child,
    /// a texture, a grid, or the target of a link. The game carries on; tests listen and fail.
    static Signal<const std::string&>& signal_contentMismatch();
    static void reportMismatch(const std::string& message);

private:
    static void bindChildren(IGuiClip& object, const Clip& clip);
    static void bindChild(Sprite& container, IGuiClip& child, const Node& node);
    static IGuiClip* memberFor(const INeedNestedParsing& object, std::vector<bool>& bound, const Node& node,
                               bool& isClaimed);
};

} // namespace velmora
