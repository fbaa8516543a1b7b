/*
 * Keeps one shared list of labelled textures and reports the bytes that their bitmaps hold. The
 * references are weak, and both add and report first remove the entries of freed or disposed
 * textures, so dead ones don't pile up.
 */
#include "game/assets/loading/texture_memory.h"

#include "base/global.h"
#include "display/bitmap.h"
#include "display/texture.h"

#include <algorithm>

namespace velmora {

namespace {

struct Registered {
    WeakRef<Texture> texture;
    std::string label;
};

std::vector<Registered>& liveTextures() {
    auto& textures = global<std::vector<Registered>>();
    std::erase_if(textures,
                  [](const Registered& entry) { return !entry.texture || entry.texture->isDisposed(); });
    return textures;
}

} // namespace

void TextureMemoryManager::add(Texture& texture, std::string label) {
    liveTextures().push_back({&texture, std::move(label)});
}

std::vector<TextureMemoryManager::Entry> TextureMemoryManager::report() {
    std::vector<Entry> entries;
    // The list has just been pruned, so each texture still exists and can be asked for its bitmap.
    for (const auto& [texture, label] : liveTextures())
        entries.push_back({label, texture->bitmap()->bytes().size()});
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.bytes > b.bytes; });
    return entries;
}

} // namespace velmora
