/*
 * Turns an image key of the static data, or a texture at hand, into a shared record of where the
 * picture comes from. `ImageData::data` picks the kind by the members present, and the factories
 * fill in the fields that belong to it.
 */
#include "game/data/image_data.h"

#include "base/json.h"

namespace velmora {

// The order decides for keys with several members: "atlas" wins over the rest, and a "fileName"
// without an "ident" falls through to "imagePath". A true "empty" gives a record with
// `Mode::empty`, which is not null.
ImageDataRef ImageData::data(const Json& raw) {
    if (raw["atlas"].hasValue())
        return atlas(raw["atlas"].asInt(), raw["ident"].asString());
    if (raw["fileName"].hasValue() && raw["ident"].hasValue())
        return rsx(raw["fileName"].asString(), raw["ident"].asString());
    if (raw["imagePath"].hasValue())
        return simpleFile(raw["imagePath"].asString());
    return raw["empty"] ? std::make_shared<ImageData>() : nullptr;
}

ImageDataRef ImageData::staticTexture(Ref<Texture> texture) {
    return std::make_shared<ImageData>(ImageData{Mode::texture, 0, {}, {}, std::move(texture)});
}

ImageDataRef ImageData::atlas(int atlasId, std::string ident) {
    return std::make_shared<ImageData>(ImageData{Mode::atlas, atlasId, {}, std::move(ident)});
}

ImageDataRef ImageData::rsx(std::string fileName, std::string ident) {
    return std::make_shared<ImageData>(ImageData{Mode::rsx, 0, std::move(fileName), std::move(ident)});
}

ImageDataRef ImageData::simpleFile(std::string imagePath) {
    return std::make_shared<ImageData>(ImageData{Mode::file, 0, std::move(imagePath), {}});
}

} // namespace velmora
