/*
 * Reads the packed static data from the "static" folder of a content directory and answers lookups
 * in it. The constructor loads the index, the asset library and the main library at once and
 * throws when one is absent; texts, indexes, step tables and battle tables are built at first use
 * and kept. `addSplit` merges more data into the library and drops what was derived from it, so a
 * reference that a lookup returned must not be held across that call.
 */
#include "sandbox/content.h"

#include "base/codecs.h"
#include "base/collections.h"
#include "base/strings.h"
#include "battle/headless/battle_tables.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora::sandbox {

namespace {

// Gzip is told by the bytes, not by the file's name, so a file may be packed either way.
Json unpack(const std::string& bytes) {
    return Json::parse(isGzip(bytes) ? gunzip(bytes) : bytes);
}

} // namespace

Content::Content(const std::string& directory) : _directory(directory + "/static") {
    // A mistyped folder is not one that was never packed.
    if (!std::filesystem::is_directory(directory))
        throw std::runtime_error(concat("there is no folder ", directory,
                                        "; --content names the packed content, such as build/play/content"));
    // Digests the raw bytes of the index alone: a change elsewhere shows in the version only if
    // the index changes with it.
    _version = md5Hex(require(INDEX_FILE));
    _assetLib = requireJson("asset_lib.json");
    _lib = requireJson("lib.json.gz");
}

// Adds the file's path to an unpacking error; a missing file throws before the `try` and keeps its
// own message.
Json Content::requireJson(std::string_view path) const {
    const std::string bytes = require(path);
    try {
        return unpack(bytes);
    } catch (const std::runtime_error& damage) {
        throw std::runtime_error(
            concat(_directory, "/", path, " is damaged (", damage.what(), "); pack the content again"));
    }
}

// A key counts if the texts of at least one language have it. Without a locale folder the set
// stays empty.
bool Content::isTextKey(const std::string& key) const {
    if (!_textKeys) {
        _textKeys.emplace();
        std::error_code error;
        for (const auto& file : std::filesystem::directory_iterator(_directory + "/locale", error))
            if (const auto texts = read(concat("locale/", file.path().filename().string())))
                for (const std::string& text : unpack(*texts).keys())
                    _textKeys->insert(text);
    }
    return _textKeys->contains(key);
}

std::optional<std::string> Content::englishText(const std::string& key) const {
    if (!_englishTexts) {
        const std::optional<std::string> bytes = read("locale/en.json.gz");
        // A missing file is kept as an empty object, so it is looked for only once.
        _englishTexts = bytes ? unpack(*bytes) : Json::object();
    }
    if (!(*_englishTexts)[key].isString())
        return std::nullopt;
    return (*_englishTexts)[key].asString();
}

Content::~Content() = default;

std::optional<std::string> Content::read(std::string_view path) const {
    const std::string file = concat(_directory, "/", path);
    std::error_code error;
    // Refuses ".." as a whole path part, which could lead out of the folder: "a/../b" is refused,
    // "a..b" is not.
    if (contains(split(path, "/"), "..") || path.find('\0') != path.npos ||
        !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    std::ostringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return std::move(bytes).str();
}

void Content::addSplit(const Json& split) {
    // Cloned twice, so that later merges into the library change neither the kept split nor the
    // caller's.
    _splits.push(split.clone());
    _lib.mergeDeep(split.clone());
    _indexes.clear();
    _steps.clear();
    _battleTables.reset();
}

const std::vector<Json>& Content::recordsWith(std::string_view section, std::string_view field,
                                              int value) const {
    auto bySection = _indexes.find(section);
    if (bySection == _indexes.end())
        bySection = _indexes.emplace(section, std::map<std::string, Index, std::less<>>()).first;
    auto byField = bySection->second.find(field);
    if (byField == bySection->second.end()) {
        byField = bySection->second.emplace(field, Index()).first;
        // Files the whole section by this field in one pass, so other values of it need no further
        // scan.
        for (const Json& record : _lib[section].items())
            byField->second[record[field].asInt()].push_back(record);
    }
    static const std::vector<Json> none;
    const auto records = byField->second.find(value);
    return records == byField->second.end() ? none : records->second;
}

const Content::Steps& Content::steps(std::string_view section, std::string_view table,
                                     std::string_view field) const {
    const std::string key = concat(section, "/", table, "/", field);
    auto found = _steps.find(key);
    if (found == _steps.end()) {
        Steps steps;
        for (const Json& row : _lib[section][table].items())
            steps.emplace_back(row[field].asNumber(), row);
        found = _steps.emplace(key, std::move(steps)).first;
    }
    return found->second;
}

const battle::BattleTables& Content::battleTables() const {
    if (!_battleTables)
        _battleTables = std::make_unique<const battle::BattleTables>(_lib);
    return *_battleTables;
}

std::string Content::require(std::string_view path) const {
    auto bytes = read(path);
    if (!bytes)
        throw std::runtime_error(
            concat("there is no ", path, " in ", _directory, "; pack the content first"));
    return std::move(*bytes);
}

} // namespace velmora::sandbox
