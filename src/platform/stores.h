#pragma once

#include "base/json.h"
#include "base/signal.h"
#include "platform/files.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace velmora {

/// A persistent map from text to JSON. Reads and writes are in memory; `flush` makes them survive a kill.
class KeyValueStore {
public:
    ~KeyValueStore();

    bool has(const std::string& key) const;
    /// A copy of the value; absent when there is none.
    Json get(const std::string& key) const;
    void set(const std::string& key, const Json& value);
    /// Once flushed, the value is gone from the disk too.
    void remove(const std::string& key);
    void clear();
    /// Writes all changes or none. A failure is reported through `Stores`, and the next flush tries again; a
    /// file damaged since it was read is set aside and written afresh.
    bool flush();
    /// False when the file could not be opened: the values then last for this run only.
    bool persistent() const { return _database != nullptr || _afreshDue; }

private:
    friend class Stores;
    class Database;

    KeyValueStore(class Stores& owner, std::string name);
    void load();
    /// Throws `StorageError` when the directory has no root.
    std::string file() const;
    /// The changes, or, when the file has been damaged since it was read, every value to a new one.
    void writeChanges();
    /// Every value to a new file, in place of one set aside; until it is written, each flush tries again.
    void writeAfresh();

    Stores& _owner;
    std::string _name;
    std::unique_ptr<Database> _database;
    std::map<std::string, std::string> _values;
    std::set<std::string> _changed;
    bool _afreshDue = false;
};

/// The named stores of one directory. A corrupt one is set aside, reported and started afresh.
class Stores {
public:
    /// Says in words that a store was corrupt, or could not be opened or written. It is logged as well.
    Signal<const std::string&> signal_problem;

    explicit Stores(Directory directory);
    /// Throws `StorageError` when the folder's path is too long for a store's file below it to be opened.
    static void checkPathLength(const Directory& directory);
    /// Flushes every store.
    ~Stores();

    /// The same name gives the same store, which lives as long as this object.
    KeyValueStore& open(const std::string& name);

private:
    friend class KeyValueStore;
    void report(const std::string& problem);

    Directory _directory;
    std::map<std::string, std::unique_ptr<KeyValueStore>> _stores;
};

/// Seals secrets for keeping in an ordinary store: AES-256-GCM, under a key that only the user can read.
class SecretStore {
public:
    explicit SecretStore(Directory directory) : _directory(std::move(directory)) {}

    /// Printable text that only this user's key opens. Throws `StorageError` when no key can be kept.
    std::string protect(std::string_view secret);
    /// Nothing when the text was altered or sealed under another key.
    std::optional<std::string> reveal(std::string_view sealed);
    /// Tells a result of `protect` from a secret that an earlier version left in the clear.
    static bool isProtected(std::string_view text);

private:
    std::optional<std::string> storedKey() const;

    Directory _directory;
};

} // namespace velmora
