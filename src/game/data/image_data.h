#pragma once

#include "base/object.h"

#include <memory>
#include <string>

namespace velmora {

class Json;
class Texture;
struct ImageData;

/// Shared, so that showing the same icon twice can be told by the pointer.
using ImageDataRef = std::shared_ptr<const ImageData>;

/// Says where a picture comes from.
struct ImageData {
    enum class Mode { empty, atlas, rsx, file, texture };

    /// Parses an image key; null for an absent or unrecognised one.
    static ImageDataRef data(const Json& raw);
    static ImageDataRef staticTexture(Ref<Texture> texture);
    static ImageDataRef atlas(int atlasId, std::string ident);
    static ImageDataRef rsx(std::string fileName, std::string ident);
    static ImageDataRef simpleFile(std::string imagePath);

    Mode mode = Mode::empty;
    int atlasId = 0;
    /// The packed clip's asset name, or the picture file.
    std::string fileName;
    /// The texture's name in the atlas or the packed clip.
    std::string ident;
    /// A picture that is at hand.
    Ref<Texture> texture = {};
};

} // namespace velmora
