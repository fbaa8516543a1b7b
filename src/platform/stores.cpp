#include "platform/stores.h"

#include "base/logger.h"
#include "base/strings.h"

#include <cctype>
#include <filesystem>
#include <sqlite3.h>

namespace velmora {

namespace {

namespace fs = std::filesystem;

constexpr int BUSY_TIMEOUT_MS = 2000;
/// What a store's file needs below the folder: "stores/", and more than the longest name that the game gives.
constexpr size_t STORE_PATH_ROOM = 80;

class CorruptStore : public StorageError {
public:
    using StorageError::StorageError;
};

/// Store names are free text; a file name is not.
std::string fileNameOf(std::string name) {
    for (char& letter : name)
        if (!std::isalnum(static_cast<unsigned char>(letter)) && letter != '.' && letter != '-')
            letter = '_';
    return name + ".sqlite";
}

/// Keeps the damaged file for whoever wants to rescue it, and says under which name.
std::string setAside(const std::string& path) {
    std::string kept = path + ".corrupt";
    for (int number = 2; fs::exists(kept); ++number)
        kept = concat(path, ".corrupt", number);
    fs::rename(path, kept);
    std::error_code absent;
    fs::rename(path + "-journal", kept + "-journal", absent);
    return kept;
}

/// A store's table is made as its file is, so an empty file is what a full disk or a crash leaves.
bool isEmptyFile(const std::string& path) {
    std::error_code unknown;
    return fs::is_regular_file(path, unknown) && fs::file_size(path, unknown) == 0;
}

} // namespace

class KeyValueStore::Database {
public:
    explicit Database(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        sqlite3* connection = nullptr;
        const int result = sqlite3_open(path.c_str(), &connection);
        _connection.reset(connection);
        check(result);
        // Before the first write, which a full disk fails, leaving the file behind.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        sqlite3_busy_timeout(connection, BUSY_TIMEOUT_MS);
        // With a rollback journal and secure deletion, no file keeps a value that was removed.
        execute("PRAGMA secure_delete = ON; PRAGMA synchronous = NORMAL;"
                "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    }

    std::map<std::string, std::string> readAll() {
        std::map<std::string, std::string> values;
        const Statement select = prepare("SELECT key, value FROM entries");
        while (check(sqlite3_step(select.get())) == SQLITE_ROW) {
            std::string value = column(select, 1);
            try {
                Json::parse(value);
            } catch (const std::runtime_error&) {
                throw CorruptStore("a value is not JSON");
            }
            values[column(select, 0)] = std::move(value);
        }
        return values;
    }

    void write(const std::set<std::string>& keys, const std::map<std::string, std::string>& values) {
        execute("BEGIN IMMEDIATE");
        try {
            for (const std::string& key : keys) {
                if (const auto found = values.find(key); found != values.end())
                    run("INSERT OR REPLACE INTO entries VALUES (?, ?)", {key, found->second});
                else
                    run("DELETE FROM entries WHERE key = ?", {key});
            }
            execute("COMMIT");
        } catch (const StorageError&) {
            sqlite3_exec(_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

private:
    using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

    int check(int result) {
        if (result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE)
            return result;
        const char* message = sqlite3_errmsg(_connection.get());
        // Our statements are fixed, so a plain error means that the table is not the one we made.
        if (result == SQLITE_CORRUPT || result == SQLITE_NOTADB || result == SQLITE_ERROR)
            throw CorruptStore(message);
        throw StorageError(message);
    }

    void execute(const char* sql) { check(sqlite3_exec(_connection.get(), sql, nullptr, nullptr, nullptr)); }

    Statement prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        check(sqlite3_prepare_v2(_connection.get(), sql, -1, &statement, nullptr));
        return {statement, sqlite3_finalize};
    }

    void run(const char* sql, std::initializer_list<std::string_view> arguments) {
        const Statement statement = prepare(sql);
        int position = 0;
        for (const std::string_view text : arguments)
            check(sqlite3_bind_text(statement.get(), ++position, text.data(), static_cast<int>(text.size()),
                                    SQLITE_STATIC));
        check(sqlite3_step(statement.get()));
    }

    static std::string column(const Statement& row, int index) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.get(), index));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row.get(), index))) : "";
    }

    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> _connection{nullptr, sqlite3_close};
};

KeyValueStore::KeyValueStore(Stores& owner, std::string name) : _owner(owner), _name(std::move(name)) {}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::load() {
    const auto openFile = [this](const std::string& path) {
        auto database = std::make_unique<Database>(path);
        _values = database->readAll();
        _database = std::move(database);
    };
    try {
        const std::string path = file();
        // The database would take it for a new one and say nothing; there is nothing in it to set aside.
        if (isEmptyFile(path))
            _owner.report(concat("The store \"", _name,
                                 "\" was an empty file, as a full disk or a crash leaves one: ",
                                 "what it held is lost, and it starts afresh"));
        try {
            openFile(path);
        } catch (const CorruptStore& damage) {
            _owner.report(concat("The store \"", _name, "\" is corrupt (", damage.what(),
                                 ") and was set aside as ", setAside(path)));
            openFile(path);
        }
    } catch (const std::runtime_error& error) {
        _owner.report(concat("The store \"", _name, "\" cannot be opened (", error.what(),
                             "): its values last for this run only. Check that ", _owner._directory.root(),
                             "/stores/ can be read and written."));
    }
}

std::string KeyValueStore::file() const {
    return _owner._directory.resolve("stores/" + fileNameOf(_name));
}

bool KeyValueStore::has(const std::string& key) const {
    return _values.contains(key);
}

Json KeyValueStore::get(const std::string& key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? Json() : Json::parse(found->second);
}

void KeyValueStore::set(const std::string& key, const Json& value) {
    if (value.isAbsent())
        return remove(key);
    std::string text = value.dump();
    if (std::string& stored = _values[key]; stored != text) {
        stored = std::move(text);
        _changed.insert(key);
    }
}

void KeyValueStore::remove(const std::string& key) {
    if (_values.erase(key))
        _changed.insert(key);
}

void KeyValueStore::clear() {
    for (const auto& [key, value] : _values)
        _changed.insert(key);
    _values.clear();
}

bool KeyValueStore::flush() {
    if (_changed.empty() || (!_database && !_afreshDue))
        return _changed.empty();
    try {
        if (_afreshDue)
            writeAfresh();
        else
            writeChanges();
    } catch (const std::runtime_error& error) {
        _owner.report(concat("The store \"", _name, "\" cannot be written (", error.what(),
                             "): its changes are tried again at the next save. Check that ", file(),
                             " and its folder can be written and that the disk has room."));
        return false;
    }
    _changed.clear();
    return true;
}

void KeyValueStore::writeChanges() {
    try {
        _database->write(_changed, _values);
    } catch (const CorruptStore& damage) {
        // Every value is still here, so a file damaged since it was read loses nothing. One that cannot be
        // set aside stays open, for the next flush to try again.
        const std::string kept = setAside(file());
        _database.reset();
        _afreshDue = true;
        _owner.report(concat("The store \"", _name, "\" is corrupt (", damage.what(),
                             ") and was set aside as ", kept, "; it is written afresh"));
        writeAfresh();
    }
}

void KeyValueStore::writeAfresh() {
    auto database = std::make_unique<Database>(file());
    std::set<std::string> keys;
    for (const auto& [key, value] : _values)
        keys.insert(key);
    database->write(keys, _values);
    _database = std::move(database);
    _afreshDue = false;
}

Stores::Stores(Directory directory) : _directory(std::move(directory)) {}

void Stores::checkPathLength(const Directory& directory) {
    // The database resolves links before it opens a file, so it is the real path that must fit.
    std::error_code unresolved;
    const fs::path real = fs::weakly_canonical(directory.root(), unresolved);
    const size_t length = unresolved ? directory.root().size() : real.string().size();
    const auto longest = static_cast<size_t>(sqlite3_vfs_find(nullptr)->mxPathname);
    if (length + STORE_PATH_ROOM > longest)
        throw StorageError(concat("the path of ", directory.root(), " is too long for the stores below it (",
                                  length, " bytes, where they allow ", longest - STORE_PATH_ROOM, ")"));
}

Stores::~Stores() {
    for (const auto& [name, store] : _stores)
        store->flush();
}

KeyValueStore& Stores::open(const std::string& name) {
    auto& store = _stores[name];
    if (!store) {
        store.reset(new KeyValueStore(*this, name));
        store->load();
    }
    return *store;
}

void Stores::report(const std::string& problem) {
    Logger::getLogger("platform::Stores").error(problem);
    signal_problem.dispatch(problem);
}

} // namespace velmora
