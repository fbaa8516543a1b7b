#pragma once

#include "base/json.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace velmora::battle {
class BattleTables;
}

namespace velmora::sandbox {

/// The packed content, which the sandbox serves and takes its rules from.
class Content {
public:
    static constexpr const char* INDEX_FILE = "index.json.gz";

    /// Takes the packer's output folder. Throws when that holds no index or no static data.
    explicit Content(const std::string& directory);
    ~Content();

    /// Nothing for a file that is not there or not inside the folder.
    std::optional<std::string> read(std::string_view path) const;
    /// Changes whenever any file does.
    const std::string& version() const { return _version; }
    /// The asset descriptions that a client needs before it has the static data.
    const Json& assetLib() const { return _assetLib; }
    /// Whether any language's texts hold the key. A client shows a user named so by that text.
    bool isTextKey(const std::string& key) const;
    /// The English text of a key, if there is one.
    std::optional<std::string> englishText(const std::string& key) const;

    /// The static data, with the splits merged in.
    const Json& lib() const { return _lib; }
    const Json& splits() const { return _splits; }
    /// The records of a section of the static data whose `field` holds `value`, in the section's order.
    const std::vector<Json>& recordsWith(std::string_view section, std::string_view field, int value) const;
    using Steps = std::vector<std::pair<double, Json>>;
    /// The rows of a table of the static data, such as `lib()["rune"]["level"]`, in its order, each with its
    /// `field` as a number; made at first use and dropped by a split. The sandbox looks up the level of every
    /// rune of every hero whose power it works out, and a server's power rating works out thousands.
    const Steps& steps(std::string_view section, std::string_view table, std::string_view field) const;
    /// What battles take from the static data, made at first use and dropped by a split.
    const battle::BattleTables& battleTables() const;
    /// Overrides part of the static data, here and in every client that logs in later. Use objects and plain
    /// values only: a client merges lists position by position.
    void addSplit(const Json& split);

private:
    std::string require(std::string_view path) const;
    /// Throws when the file is missing, or is not packed JSON, with its name and what to do.
    Json requireJson(std::string_view path) const;

    std::string _directory;
    std::string _version;
    Json _assetLib;
    /// Read at first use: only a rename asks.
    mutable std::optional<std::set<std::string, std::less<>>> _textKeys;
    /// Read at first use: only a refusal that names a currency asks.
    mutable std::optional<Json> _englishTexts;
    Json _lib;
    Json _splits = Json::array();
    /// By section and field, made at first use and dropped by a split: the sandbox looks up a hero's skills
    /// among all of them for every power it works out, and the offers of its schedule after every call, so
    /// a lookup builds no key.
    using Index = std::unordered_map<int, std::vector<Json>>;
    mutable std::map<std::string, std::map<std::string, Index, std::less<>>, std::less<>> _indexes;
    /// By section, table and field.
    mutable std::map<std::string, Steps, std::less<>> _steps;
    /// Every battle that the sandbox fights or checks reads them; making them reads every skill.
    mutable std::unique_ptr<const battle::BattleTables> _battleTables;
};

} // namespace velmora::sandbox
