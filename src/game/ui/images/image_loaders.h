#pragma once

#include "base/expectant.h"
#include "game/data/image_data.h"

#include <map>

namespace velmora {

class RequestableAsset;
class Texture;

/// Fetches one picture, and keeps it in memory until disposed. A disposed loader never becomes ready.
class GameImageLoader : public Object {
public:
    /// A started loader of the kind that the picture needs.
    static Ref<GameImageLoader> load(const ImageData& data);

    IExpectant ready() const { return _ready; }
    /// The theme's missing texture when there is no other.
    Texture* texture() const;
    /// The file or packed clip asset that it uses, if any.
    virtual RequestableAsset* asset() const { return nullptr; }

    void setTexture(Ref<Texture> texture);

private:
    Ref<Texture> _texture;
    Expectant _ready;
};

/// Keeps every picture that loads while an owner is started in memory, until that owner completes.
class GameImageCacheLocker {
public:
    static GameImageCacheLocker& instance();

    void start(const Object* owner) { _owners[owner].paused = false; }
    void pause(const Object* owner);
    void complete(const Object* owner);
    void onLoad(const GameImageLoader& loader);

private:
    struct Holding {
        std::vector<Ref<RequestableAsset>> assets;
        bool paused = false;
    };

    std::map<const Object*, Holding> _owners;
};

} // namespace velmora
