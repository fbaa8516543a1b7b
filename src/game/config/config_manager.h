#pragma once

#include "base/expectant.h"
#include "base/json.h"
#include "base/object.h"

namespace velmora {

class AssetIndexParser;
class GameContext;
class Lib;
class Locale;
class Thread;

/// The content server's list of files, which it hands to the asset storage once parsed.
class Index : public Object {
public:
    Index(Ref<Locale> locale, Ref<GameContext> context);

    const Json& dto() const { return _dto; }
    IExpectant ready() const { return _ready; }

    /// Asks the server which index is current, and loads that one. Gives the running task.
    Ref<Thread> load();
    void setData(Json index, Json assetSection);

private:
    Ref<Locale> _locale;
    Ref<GameContext> _context;
    Expectant _ready;
    Ref<Thread> _loader;
    Ref<AssetIndexParser> _parser;
    Json _dto;
};

/// Owns the client's configuration sources, and the chain of loads that fills them at start-up.
class ConfigManager : public Object {
public:
    explicit ConfigManager(Ref<GameContext> context);

    Lib& lib() const { return *_lib; }
    Locale& locale() const { return *_locale; }
    Index& index() const { return *_index; }
    /// The packaged texts and rules are in.
    IExpectant staticReady() const { return _staticReady; }
    /// The locale file is in.
    IExpectant ready() const { return _ready; }

    /// Starts the whole chain, once the command manager exists. Gives the index's task.
    Ref<Thread> load();

private:
    Ref<Lib> _lib;
    Ref<Locale> _locale;
    Ref<Index> _index;
    Expectant _staticReady;
    Expectant _ready;
    Ref<Thread> _staticLoader;
};

} // namespace velmora
