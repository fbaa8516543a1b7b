#pragma once

#include "packer/element.h"
#include "packer/layout.h"

#include <map>
#include <string>

namespace velmora::packer {

/// Everything that the sources define for one packed clip file.
struct AssetSource {
    /// The `<asset>` elements of this file, with their attributes and children joined.
    Element element;
    /// Clips, pictures and animations by lower-case name, since the client ignores case.
    std::map<std::string, const Element*> clips;

    void indexClips();
};

/// What all assets are built with.
struct BuildContext {
    const Cache& cache;
    /// The asset that others link to for clips that they lack.
    const AssetSource* common;
    std::string sharedDefs;
};

/// The bytes of an asset's packed clip file.
Bytes buildAsset(const AssetSource& source, const BuildContext& context);
/// The PNG file of a `<picture>`.
Bytes buildPicture(const Element& picture, double scale, const BuildContext& context);
/// The BMFont XML of a `<font>`, whose glyph page is the clip "<name>_0" of its asset.
std::string buildFontDescription(const Element& font, const BuildContext& context);

} // namespace velmora::packer
