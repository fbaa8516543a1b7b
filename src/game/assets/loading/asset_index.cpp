/*
 * Turns the entries of the content server's index into `AssetFile` objects, held one per bare file
 * name. `run` fetches the overrides and the static address, then `continueExecute` works through
 * the entries in slices with a timer between them. Each key goes through `parseKey` for its name,
 * local path and quality, and `registerFile` decides whether the result enters the index and notes
 * any language. Overrides that no entry claimed are registered last, just before `eventComplete`,
 * so the index is whole only from that event on.
 */
#include "game/assets/loading/asset_index.h"

#include "base/logger.h"
#include "game/assets/loading/asset_index_parser.h"
#include "game/config/client_config.h"
#include "game/config/game_context.h"
#include "game/config/locale.h"
#include "platform/files.h"

#include <cctype>

namespace velmora {

namespace {

constexpr Logger logger("engine.context.index::AssetIndex");

constexpr int FRAME_DELAY = 100;
constexpr int PAUSE_MS = 20;
constexpr size_t npos = std::string_view::npos;

/// The end of the run of letters, digits and `extra` characters that starts at `from`.
size_t endOfRun(std::string_view text, size_t from, std::string_view extra) {
    while (from < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[from])) || extra.find(text[from]) != npos))
        ++from;
    return from;
}

/// Where "assets/", then `prefix` and at least one more folder stand in a key's folders; `npos` if nowhere.
size_t findAssetsFolder(std::string_view folders, std::string_view prefix) {
    const std::string wanted = concat("assets/", prefix);
    // The match may start no later than the first hyphen and must leave two more characters,
    // enough for a folder name and its slash. For "assets/" in "assets/ui/" the limit is 10 - 7 -
    // 2 = 1, so the match at 0 counts. With shorter folders the subtraction wraps round, but the
    // next line then does not use the result.
    const size_t latest = std::min(folders.find('-'), folders.size() - wanted.size() - 2);
    return folders.size() < wanted.size() + 2 ? npos : folders.rfind(wanted, latest);
}

std::optional<Quality> qualityOf(std::string_view folders) {
    // The order of `ALL_QUALITIES` decides when a key holds more than one quality folder.
    for (const Quality quality : ALL_QUALITIES)
        if (findAssetsFolder(folders, concat(aliasOf(quality), "/")) != npos)
            return quality;
    return std::nullopt;
}

/// The "en" or "zh-cn" of a key that holds "locale/<language>.json"; otherwise empty.
std::string languageOf(std::string_view key) {
    constexpr std::string_view FOLDER = "locale/";
    const auto isCode = [](std::string_view code) {
        // Position 2 must be a hyphen and the others lower-case letters, so "zh-cn" passes and
        // "eng" fails at its third character. The length test then drops "e" and "en-".
        for (size_t i = 0; i < code.size(); ++i)
            if (i == 2 ? code[i] != '-' : !std::islower(static_cast<unsigned char>(code[i])))
                return false;
        return code.size() == 2 || code.size() == 5;
    };
    // Each "locale/" is tried in turn. In "locale/old/locale/en.json" the first leaves
    // "old/locale/en", which is no code, and the second gives "en".
    for (size_t at = key.find(FOLDER); at != npos; at = key.find(FOLDER, at + 1)) {
        const std::string_view rest = key.substr(at + FOLDER.size());
        if (const size_t end = rest.find(".json"); end != npos && isCode(rest.substr(0, end)))
            return std::string(rest.substr(0, end));
    }
    return {};
}

/// An override is a complete URL. It has no digest, so it is never checked and never served from the cache.
void applyOverride(FileDataDto& file, const std::string& url) {
    file.relativeURL = url;
    file.assetPath = {};
    file.remoteHash.clear();
}

} // namespace

Ref<AssetFile> AssetIndex::findAssetFile(const std::string& fileName) const {
    const auto found = _files.find(fileName);
    return found == _files.end() ? nullptr : found->second;
}

Ref<AssetFile> AssetIndex::getAssetFile(const std::string& fileName) const {
    Ref<AssetFile> file = findAssetFile(fileName);
    if (!file)
        logger.error("no AssetFile found, id:", fileName);
    return file;
}

void AssetIndex::registerFile(Ref<AssetFile> file) {
    _files[file->fileName()] = file;
}

AssetIndexParser::AssetIndexParser(Ref<AssetIndex> index, const Json& data, Quality quality,
                                   Ref<Locale> locale)
    : _index(std::move(index)), _entries(data.members()), _quality(quality), _locale(std::move(locale)) {}

FileDataDto AssetIndexParser::parseKey(const std::string& key) {
    // The first run of folders and a stem that is followed by a dot and an extension.
    for (size_t begin = 0, dot = 0; begin < key.size(); begin = dot + 1) {
        dot = endOfRun(key, begin, "_-/");
        // The empty run is ruled out first, since `key[dot - 1]` would otherwise read before the
        // string when `dot` is 0. A run that reaches the end of the key meets the terminating
        // null, which is not a dot.
        if (dot == begin || key[dot] != '.' || key[dot - 1] == '/')
            continue;
        // Further dots belong to the extension, so "app.min.js?2" yields "app.min.js".
        const size_t end = endOfRun(key, dot + 1, "_-.");
        if (end == dot + 1)
            continue;
        const std::string path = key.substr(begin, end - begin);
        // Without a slash `rfind` gives `npos`, and adding 1 wraps it to 0, which leaves the
        // folders empty.
        const std::string folders = path.substr(0, path.rfind('/') + 1);
        const std::optional<Quality> quality = qualityOf(folders);
        // Without a quality, a key with no folders or with an assets folder stays whole as the
        // local path; otherwise only the matched part is used. So "logo.png?2" keeps that local
        // path, while "img/logo.png?2" becomes "img/logo.png". The file name is "logo.png" in both
        // cases.
        const bool keepsKey = !quality && (folders.size() < 2 || findAssetsFolder(folders, "") != npos);
        return {.fileName = path.substr(folders.size()),
                .localPath = keepsKey ? key : path,
                .fileQuality = quality};
    }
    return {.fileName = key, .localPath = key};
}

void AssetIndexParser::run() {
    // Both members must be set before the first slice, which runs inside this call and already
    // reads them.
    _overrides = IndexOverrideData::getData();
    _staticPath = {GameContext::instance().staticUrl()};
    continueExecute();
}

double AssetIndexParser::progress() const {
    // An empty index counts as done, which also avoids dividing by zero.
    return _entries.empty() ? 1 : static_cast<double>(_next) / static_cast<double>(_entries.size());
}

void AssetIndexParser::continueExecute() {
    const Scheduler& clock = Scheduler::instance();
    // `_next` outlives the call, so the following slice resumes at the entry where the time ran
    // out.
    for (const int64_t start = clock.now(); _next < _entries.size() && clock.now() - start < FRAME_DELAY;) {
        const auto& [key, entry] = _entries[_next++];
        checkEntry(key, entry);
        eventProgress.dispatch(this);
    }
    progressSignal.dispatch();
    if (_next < _entries.size())
        return _pause.start(PAUSE_MS, {this, &AssetIndexParser::continueExecute});

    // `checkEntry` has removed the overrides it applied, so only keys without an entry are left.
    // They have no size to read and get 1.
    for (const auto& [key, url] : _overrides) {
        FileDataDto file = parseKey(key);
        file.size = 1;
        applyOverride(file, url);
        registerFile(key, std::move(file));
    }
    eventComplete.dispatch(this);
}

void AssetIndexParser::checkEntry(const std::string& key, const Json& entry) {
    FileDataDto file = parseKey(key);
    file.assetPath = _staticPath;
    file.relativeURL = entry["path"].asString();
    file.size = entry["size"].asInt();
    // Lower case, because digests are later compared as plain strings.
    file.remoteHash = toLower(entry["md5"].asString());
    // Taking the override out of the map keeps it from being registered a second time after the
    // last entry. The size from the index stays.
    if (const auto override = _overrides.extract(key))
        applyOverride(file, override.mapped());
    registerFile(key, std::move(file));
}

void AssetIndexParser::registerFile(const std::string& key, FileDataDto file) {
    // Tested before anything is recorded, so a refused key adds no language either.
    if (!isContainedPath(key) || !isContainedPath(file.localPath))
        return logger.error("refused an index key that leaves the cache:", key);
    if (file.relativeURL.empty())
        return logger.error("an index entry has no path:", key);

    // The language counts even if the file itself then loses to another variant.
    if (const std::string language = languageOf(key); !language.empty()) {
        _index->addLanguage(language);
        _locale->addLanguage(language);
    }
    const Ref<AssetFile> existing = _index->findAssetFile(file.fileName);
    const std::optional<Quality> quality = file.fileQuality;
    // The first file of a name is taken, and one without a quality replaces whatever is there.
    // Otherwise the newcomer must be of the wanted quality or `ME`, and the present file must not
    // be of the wanted one. Among variants with a quality, the wanted one therefore wins in any
    // order of keys, and `ME` is the next choice.
    if (!existing || !quality ||
        (existing->quality() != _quality && (quality == _quality || quality == Quality::ME)))
        _index->registerFile(AssetFile::create(std::move(file)));
}

} // namespace velmora
