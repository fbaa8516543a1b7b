/*
 * Runs the start-up chain that brings in the packaged data, the file index, the lib and the
 * locale. ConfigManager::load starts the packaged file and then the index, whose loader asks the
 * server for the current one and takes it from the device or downloads it. Index::setData parses
 * the result into an AssetIndex, installs that in the asset storage and reports ready. The lib and
 * the locale load only after that, because the lib looks its file up in that storage.
 */
#include "game/config/config_manager.h"

#include "base/logger.h"
#include "game/assets/asset_storage.h"
#include "game/assets/loading/asset_index.h"
#include "game/assets/loading/asset_index_parser.h"
#include "game/config/client_config.h"
#include "game/config/config_file_loader.h"
#include "game/config/game_context.h"
#include "game/config/lib.h"
#include "game/config/locale.h"
#include "game/config/settings.h"
#include "game/core/critical_error.h"
#include "game/core/game_core.h"
#include "game/server/command.h"
#include "platform/platform.h"

#include <cctype>

namespace velmora {

namespace {

constexpr Logger logger("gameCore.config::MobileIndexLoader");

constexpr const char* INDEX_VERSION_SETTING = "develop-indexVersion";
constexpr const char* INDEX_URL = "currentVersionIndex";
constexpr const char* STATIC_URL = "staticVersionUrl";
constexpr int NOMINAL_INDEX_SIZE = 20;

/// The "index.json.gz" of an index URL; empty when it holds nothing that can serve as a plain file name.
std::string indexFileName(const std::string& url) {
    const auto inName = [&](size_t at) {
        return std::isalnum(static_cast<unsigned char>(url[at])) || url[at] == '_' || url[at] == '.';
    };
    for (size_t json = url.find("json", 2); json != std::string::npos; json = url.find("json", json + 1)) {
        size_t begin = json - 1;
        size_t end = json;
        while (begin > 0 && inName(begin - 1))
            --begin;
        while (end < url.size() && inName(end))
            ++end;
        // No name stands before the separator, as in "//json.gz", so a later "json" is tried.
        if (begin == json - 1)
            continue;
        const std::string name = url.substr(begin, end - begin);
        // The character just before "json" was taken unchecked, so it can be a slash: "a/json"
        // gives the name "a/json", which is refused here.
        return name.find('/') == std::string::npos && isContainedPath(name) ? name : "";
    }
    return {};
}

void asParseStep(const std::function<void()>& step) {
    try {
        // A CriticalError passes unchanged and keeps its own name; other standard exceptions are
        // reported as a failed index parse.
        step();
    } catch (const CriticalError&) {
        throw;
    } catch (const std::exception& error) {
        throw CriticalError("Index parse failed", error.what());
    }
}

/// Asks the server which index is current, and loads it from the device when the copy there is that one.
class MobileIndexLoader : public GZIPLoaderThread {
public:
    MobileIndexLoader(Index& index, Ref<GameContext> context)
        : _index(&index), _context(std::move(context)) {}

    // Only asks for the index. The base class's run has to wait for the answer, since the file to
    // load is not known before onIndexNamed.
    void run() override {
        eventError.add(this, [] { throw CriticalError("cant load index file"); });
        sendCommand("indexGet")->onClientExecute(this, &MobileIndexLoader::onIndexNamed);
    }

private:
    void onIndexNamed(RPCCommandBase& command) {
        const Json& body = command.body();
        // Both addresses are required of the server even when overrides replace them.
        if (!body[INDEX_URL].hasValue() || !body[STATIC_URL].hasValue())
            throw CriticalError("illegal data format! key:indexGet", body.dump());
        _assetSection = body["assetLib"]["asset"];

        const auto& overrides = IndexOverrideData::getData();
        _url = overrides.contains(INDEX_URL)
                   ? concat(overrides.at(INDEX_URL), '?', toInt32(randomUnit() * INT32_MAX))
                   : body[INDEX_URL].asString();
        _context->setStaticUrl(overrides.contains(STATIC_URL) ? overrides.at(STATIC_URL)
                                                              : body[STATIC_URL].asString());
        _fileName = indexFileName(_url);

        // The base class's run is skipped on this path, so completion is dispatched by hand. A
        // copy that is absent or not an object falls through to the download.
        if (const Json copy = readCopy(); copy.isObject()) {
            asParseStep([&] { handOver(copy); });
            eventComplete.dispatch(this);
            return;
        }
        setFile(make<RawDataFile>(FileDataDto{
            .fileName = _url, .relativeURL = _url, .size = NOMINAL_INDEX_SIZE, .localPath = _fileName}));
        GZIPLoaderThread::run();
    }

    /// Absent when the copy is of another index, is missing or is damaged.
    Json readCopy() const {
        const Directory& cache = Platform::instance().directories.cache;
        // The setting holds the full address of the index last saved, so a copy counts only if
        // that address equals the one just named.
        if (settings().get(INDEX_VERSION_SETTING, {}, true) != Json(_url) || !cache.exists(_fileName))
            return {};
        try {
            return decode(cache.read(_fileName).value_or(""));
        } catch (const std::runtime_error& error) {
            logger.warn("the copy of the index is damaged:", error.what());
            return {};
        }
    }

    void onAssetLoaded() override {
        // Comes before the version is stored: an index that fails to parse throws here and leaves
        // the setting as it was.
        asParseStep([this] { handOver(decodeFile()); });
        // Without a copy of this index on the device, the next start would take an older one for it.
        if (file()->isLocal())
            settings().setValue(INDEX_VERSION_SETTING, _url, true);
        file()->dispose();
    }

    // Both callers wrap this in asParseStep, which turns the JsonError into a CriticalError.
    void handOver(const Json& index) {
        if (!index.isObject())
            throw JsonError("the index is not a JSON object");
        setData(index);
        _index->setData(index, _assetSection);
    }

    static LocalSettings& settings() { return core().settings->local(); }

    // Weak, because the Index holds this loader in turn and two strong references would keep both
    // alive.
    WeakRef<Index> _index;
    Ref<GameContext> _context;
    std::string _url;
    std::string _fileName;
    Json _assetSection;
};

} // namespace

Index::Index(Ref<Locale> locale, Ref<GameContext> context)
    : _locale(std::move(locale)), _context(std::move(context)) {}

Ref<Thread> Index::load() {
    _loader = make<MobileIndexLoader>(*this, _context);
    _loader->run();
    return _loader;
}

void Index::setData(Json index, Json assetSection) {
    _dto = std::move(index);
    const auto files = make<AssetIndex>();
    _parser = make<AssetIndexParser>(files, _dto, _context->quality(), _locale);
    // Added before the parser runs, so that its completion is not missed. The storage gets the
    // index and the asset section before ready is set, since those waiting for ready look files up
    // there.
    _parser->eventComplete.add(this, [this, files, assetSection] {
        AssetStorage::instance().setIndex(files);
        AssetStorage::instance().initData(assetSection);
        _ready.setReady();
    });
    _parser->run();
}

/// Reads the packaged texts and rules, which serve before anything is downloaded.
class StaticConfigLoader : public ConfigFileLoader {
public:
    // Passes no receiver, because receive is overridden here and the default one, which would call
    // it, is never used.
    StaticConfigLoader(Lib& lib, Locale& locale, Expectant& staticReady)
        : ConfigFileLoader(AssetFile::fromFile(ClientConfig::STARTUP_FILE), "static config loading error",
                           nullptr),
          _lib(lib),
          _locale(locale),
          _staticReady(staticReady) {}

private:
    void receive(const Json& config) override {
        _locale.setStaticData(config["translate"]);
        _lib.setStaticData(config["rule"]);
        // Set last, so that whoever waits for it finds both the texts and the rules in place.
        _staticReady.setReady();
    }

    Lib& _lib;
    Locale& _locale;
    Expectant& _staticReady;
};

// The locale is declared before the index in the class, so it already exists when the index is
// built with it.
ConfigManager::ConfigManager(Ref<GameContext> context)
    : _lib(make<Lib>()), _locale(make<Locale>()), _index(make<Index>(_locale, std::move(context))) {}

Ref<Thread> ConfigManager::load() {
    _staticLoader = ConfigFileLoader::start(make<StaticConfigLoader>(*_lib, *_locale, _staticReady));
    _index->ready().isReady(this, [this] {
        _lib->load();
        // The manager's ready follows the locale alone; the lib reports its own progress through
        // loaded and ready.
        _locale->load({this, [this] { _ready.setReady(); }});
    });
    return _index->load();
}

} // namespace velmora
