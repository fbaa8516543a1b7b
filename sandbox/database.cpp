#include "sandbox/database.h"

#include "base/collections.h"
#include "base/strings.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace velmora::sandbox {

namespace {

/// The veteran's requests read some 300, most of them small or missing; a user's own is some 30 kB of text.
constexpr size_t MOST_KEPT_DOCUMENTS = 500;
/// Parts are a few small members each: every user and clan of a crowded server, some 7,000, fits many times.
constexpr size_t MOST_KEPT_PARTS = 50000;
/// Long enough for another program's look into the file, short enough that a client's call does not time out.
constexpr int BUSY_TIMEOUT_MS = 2000;

[[noreturn]] void failOn(sqlite3* handle) {
    throw std::runtime_error(concat("sandbox database: ", sqlite3_errmsg(handle)));
}

/// The database's own words for a file that it cannot open say nothing of why; these do.
void prepareFolderOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(path, error))
        throw std::runtime_error(concat("sandbox database: ", path,
                                        " is a folder; give --database a file, such as ",
                                        (fs::path(path) / "accounts.sqlite").string()));
    fs::create_directories(fs::absolute(path).parent_path(), error);
    if (error)
        throw std::runtime_error(
            concat("sandbox database: cannot make the folder of ", path, ": ", error.message()));
    // Links are resolved before the file is opened, so it is the real path that must fit.
    const fs::path real = fs::weakly_canonical(path, error);
    const size_t length = error ? fs::absolute(path).string().size() : real.string().size();
    const auto longest = static_cast<size_t>(sqlite3_vfs_find(nullptr)->mxPathname);
    if (length >= longest)
        throw std::runtime_error(concat("sandbox database: the path of ", path, " is too long (", length,
                                        " bytes, where the database allows ", longest - 1,
                                        "); give --database a shorter one"));
}

/// Each sandbox keeps documents parsed from one request to the next, so two on one file would write over each
/// other's players. The lock is the process's: other processes meet it, its own connections do not.
int holdAgainstOtherSandboxes(const std::string& path) {
    const std::string lockFile = path + ".lock";
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error(concat("sandbox database: cannot open ", lockFile, ": ",
                                        std::strerror(errno),
                                        "; give --database a file in a folder that can be written"));
    struct flock whole{};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &whole) == 0)
        return fd;
    const int failure = errno;
    ::close(fd);
    // Only these say that another process holds it, most often the sandbox of a game that ./run started on
    // the same data folder; the rest are the file system's, which takes no lock.
    if (failure == EAGAIN || failure == EACCES)
        throw std::runtime_error(
            concat("sandbox database: another sandbox has ", path,
                   " open; if it is that of a game still running on the same data folder, "
                   "close that game first, or give ./run another folder with --data-dir"));
    throw std::runtime_error(concat("sandbox database: cannot lock ", lockFile, ": ", std::strerror(failure),
                                    " (its file system may take no locks)"));
}

/// The sandbox writes its tables as it opens a file, so one that it made is never empty; an empty one is what
/// a full disk or a crash leaves of the players, and the database would take it for a new one, deleting any
/// write-ahead log beside it, and start every player afresh unsaid.
void refuseEmptyFile(const std::string& path) {
    std::error_code unknown;
    if (std::filesystem::is_regular_file(path, unknown) && std::filesystem::file_size(path, unknown) == 0)
        throw std::runtime_error("sandbox database: an empty file, as a full disk or a crash leaves one,");
}

} // namespace

Database::Database(const std::string& path) {
    const bool isFile = path != ":memory:";
    if (isFile) {
        prepareFolderOf(path);
        _lock = holdAgainstOtherSandboxes(path);
    }
    try {
        if (isFile)
            refuseEmptyFile(path);
        if (sqlite3_open(path.c_str(), &_handle) != SQLITE_OK)
            failOn(_handle);
        sqlite3_busy_timeout(_handle, BUSY_TIMEOUT_MS);
        query("PRAGMA journal_mode = WAL");
        query("PRAGMA synchronous = NORMAL");
        query("CREATE TABLE IF NOT EXISTS documents (kind TEXT, id TEXT, body TEXT, PRIMARY KEY (kind, id))");
        query("CREATE TABLE IF NOT EXISTS answers (key TEXT PRIMARY KEY, body TEXT)");
        query("CREATE TABLE IF NOT EXISTS pushes (account TEXT, confirmation INTEGER, frame TEXT)");
        query("CREATE INDEX IF NOT EXISTS pushes_by_account ON pushes (account, confirmation)");
        // A file that another process holds, or that is damaged past its first pages, says so here rather
        // than at the first request.
        query("BEGIN IMMEDIATE");
        query("ROLLBACK");
        if (const auto damage = query("PRAGMA quick_check"); damage != std::vector<std::string>{"ok"})
            throw std::runtime_error(concat("sandbox database: ", damage.front()));
    } catch (const std::runtime_error& error) {
        finalizeStatements();
        sqlite3_close(_handle);
        if (_lock >= 0)
            ::close(_lock);
        throw std::runtime_error(concat(error.what(), " in ", path,
                                        "; stop any other sandbox that uses the file, or move it aside, with "
                                        "the client's data folder, to start as a new player"));
    }
}

Database::~Database() {
    finalizeStatements();
    sqlite3_close(_handle);
    if (_lock >= 0)
        ::close(_lock);
}

std::optional<std::string> Database::findAnswer(const std::string& key) {
    auto rows = query("SELECT body FROM answers WHERE key = ?", {key});
    return rows.empty() ? std::nullopt : std::optional(std::move(rows.front()));
}

void Database::keepPushes(const std::vector<WaitingPush>& pushes) {
    if (pushes.empty())
        return;
    Json rows = Json::array();
    for (const WaitingPush& push : pushes)
        rows.push(Json::array({push.accountId, push.confirmationId, push.frame}));
    // The rows of the array, in its order, so that an account's pushes come back as they were sent.
    query("INSERT INTO pushes SELECT value ->> 0, value ->> 1, value ->> 2 FROM json_each(?) ORDER BY key",
          {rows.dump()});
}

std::vector<std::string> Database::unconfirmedPushes(const std::string& accountId) {
    return query("SELECT frame FROM pushes WHERE account = ? ORDER BY rowid", {accountId});
}

void Database::dropPush(const std::string& accountId, int confirmationId) {
    query("DELETE FROM pushes WHERE account = ? AND confirmation = ?", {accountId, toText(confirmationId)});
}

void Database::dropPushes(const std::string& accountId) {
    query("DELETE FROM pushes WHERE account = ?", {accountId});
}

sqlite3_stmt* Database::compiled(const char* sql) {
    if (const auto found = _statements.find(std::string_view(sql)); found != _statements.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        failOn(_handle);
    _statements.emplace(sql, statement);
    return statement;
}

void Database::finalizeStatements() {
    for (const auto& [sql, statement] : _statements)
        sqlite3_finalize(statement);
    _statements.clear();
}

namespace {

/// Readies a kept statement for its next use however this one ended, and lets go of the parameters' texts.
struct Rewind {
    void operator()(sqlite3_stmt* statement) const {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

} // namespace

std::vector<std::string> Database::query(const char* sql, const std::vector<std::string>& parameters) {
    sqlite3_stmt* const statement = compiled(sql);
    const std::unique_ptr<sqlite3_stmt, Rewind> rewound(statement);

    int index = 0;
    for (const std::string& parameter : parameters)
        sqlite3_bind_text64(statement, ++index, parameter.data(), parameter.size(), SQLITE_STATIC,
                            SQLITE_UTF8);

    std::vector<std::string> rows;
    int status = SQLITE_OK;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    if (status != SQLITE_DONE)
        failOn(_handle);
    return rows;
}

std::optional<Database::Kept> Database::take(const Key& key) {
    const auto found = _kept.find(key);
    if (found == _kept.end())
        return std::nullopt;
    Kept document = std::move(found->second);
    _kept.erase(found);
    return document;
}

void Database::keep(const Key& key, Kept document) {
    // A plain bound on what a long run keeps: the documents in use come back with the next requests.
    if (_kept.size() >= MOST_KEPT_DOCUMENTS)
        _kept.clear();
    _kept.insert_or_assign(key, std::move(document));
}

void Database::forget(const Key& key) {
    _keptParts.erase(key);
    _keptFigures.erase(key);
}

Transaction::Entry& Transaction::entry(const std::string& kind, const std::string& id) {
    Database::Key key(kind, id);
    auto found = _documents.find(key);
    if (found != _documents.end())
        return found->second;
    Entry entry;
    if (std::optional<Database::Kept> kept = _database.take(key)) {
        entry.value = std::move(kept->value);
        entry.stored = kept->stored;
    } else {
        const auto rows = _database.query("SELECT body FROM documents WHERE kind = ? AND id = ?", {kind, id});
        entry.value = rows.empty() ? Json::object() : Json::parse(rows.front());
        entry.stored = !rows.empty();
    }
    entry.read = jsonChangeMark();
    return _documents.emplace(std::move(key), std::move(entry)).first->second;
}

Json Transaction::document(const std::string& kind, const std::string& id) {
    return entry(kind, id).value;
}

std::vector<std::string> Transaction::ids(const std::string& kind) {
    auto ids = _database.query("SELECT id FROM documents WHERE kind = ? ORDER BY rowid", {kind});
    for (const auto& [key, entry] : _documents) {
        if (key.first != kind)
            continue;
        if (entry.value.empty())
            std::erase(ids, key.second);
        else if (!entry.stored)
            ids.push_back(key.second);
    }
    return ids;
}

std::vector<std::string> Transaction::idsWhere(const std::string& kind, const std::string& key,
                                               const std::string& value) {
    auto ids = _database.query(
        "SELECT id FROM documents WHERE kind = ? AND json_extract(body, ?) = ? ORDER BY rowid",
        {kind, concat("$.", key), value});
    const Json wanted(value);
    for (const auto& [document, entry] : _documents) {
        if (document.first != kind)
            continue;
        const bool listed = contains(ids, document.second);
        if (listed && entry.value[key] != wanted)
            std::erase(ids, document.second);
        else if (!listed && entry.value[key] == wanted)
            ids.push_back(document.second);
    }
    return ids;
}

std::vector<std::string> Transaction::idsWith(const std::string& kind, const std::string& path) {
    return idsByMember(kind, path, true);
}

std::vector<std::string> Transaction::idsWithout(const std::string& kind, const std::string& path) {
    return idsByMember(kind, path, false);
}

namespace {

bool hasMemberAt(Json value, const std::string& path) {
    for (const std::string& key : split(path, ".")) {
        if (!value.has(key))
            return false;
        value = value[key];
    }
    return true;
}

} // namespace

std::vector<std::string> Transaction::idsByMember(const std::string& kind, const std::string& path,
                                                  bool present) {
    const std::string sql = concat("SELECT id FROM documents WHERE kind = ? AND json_type(body, ?) IS ",
                                   present ? "NOT NULL" : "NULL", " ORDER BY rowid");
    auto ids = _database.query(sql.c_str(), {kind, concat("$.", path)});
    for (const auto& [document, entry] : _documents) {
        if (document.first != kind)
            continue;
        const bool listed = contains(ids, document.second);
        // A removed document is no longer there to have or lack anything.
        const bool matches = !entry.value.empty() && hasMemberAt(entry.value, path) == present;
        if (listed && !matches)
            std::erase(ids, document.second);
        else if (!listed && matches)
            ids.push_back(document.second);
    }
    return ids;
}

namespace {

Json partOf(const Json& document, const std::vector<std::string>& keys) {
    Json part = Json::object();
    for (const std::string& key : keys)
        if (document.has(key))
            part.set(key, document[key].clone());
    return part;
}

/// The part of a document that the database keeps, if it holds every member asked for; a copy, as the
/// caller may change it.
std::optional<Json> keptPart(const Json& kept, const std::vector<std::string>& keys) {
    Json part = Json::object();
    for (const std::string& key : keys) {
        if (!kept.has(key))
            return std::nullopt;
        if (!kept[key].isNull())
            part.set(key, kept[key].clone());
    }
    return part;
}

} // namespace

std::vector<Json> Transaction::parts(const std::string& kind, const std::vector<std::string>& ids,
                                     const std::vector<std::string>& keys) {
    std::map<std::string, Json> found;
    Json unread = Json::array();
    for (const std::string& id : ids) {
        const Database::Key key(kind, id);
        if (const auto read = _documents.find(key); read != _documents.end())
            found.insert_or_assign(id, partOf(read->second.value, keys));
        else if (const auto kept = _database._kept.find(key); kept != _database._kept.end())
            found.insert_or_assign(id, partOf(kept->second.value, keys));
        else if (const auto held = _database._keptParts.find(key); held != _database._keptParts.end())
            if (std::optional<Json> part = keptPart(held->second, keys))
                found.insert_or_assign(id, std::move(*part));
            else
                unread.push(id);
        else
            unread.push(id);
    }
    if (!unread.empty())
        readParts(kind, unread, keys, found);
    return mapped(ids, [&](const std::string& id) {
        const auto part = found.find(id);
        return part == found.end() ? Json::object() : part->second;
    });
}

void Transaction::readParts(const std::string& kind, const Json& ids, const std::vector<std::string>& keys,
                            std::map<std::string, Json>& found) {
    // One row for each document: its id, then each member's value, or null where it has none.
    std::string columns = "id";
    std::vector<std::string> parameters = {kind, ids.dump()};
    for (const std::string& key : keys) {
        parameters.push_back(concat("$.", key));
        columns += concat(", body -> ?", parameters.size());
    }
    const std::string sql =
        concat("SELECT json_array(", columns,
               ") FROM documents WHERE kind = ?1 AND id IN (SELECT value FROM json_each(?2))");
    auto& keptParts = _database._keptParts;
    for (const std::string& row : _database.query(sql.c_str(), parameters)) {
        const Json values = Json::parse(row);
        const std::string id = values[0].asString();
        // A plain bound, as for the documents kept parsed.
        if (keptParts.size() >= MOST_KEPT_PARTS)
            keptParts.clear();
        Json& kept = keptParts.try_emplace({kind, id}, Json::object()).first->second;
        Json part = Json::object();
        for (size_t index = 0; index < keys.size(); ++index) {
            const Json value = values[index + 1];
            kept.set(keys[index], value);
            if (!value.isNull())
                part.set(keys[index], value.clone());
        }
        found.insert_or_assign(id, std::move(part));
    }
}

std::optional<int64_t> Transaction::keptFigure(const std::string& kind, const std::string& id,
                                               const std::string& name) {
    const Database::Key key(kind, id);
    const auto& keptFigures = _database._keptFigures;
    if (_documents.contains(key))
        return std::nullopt;
    if (const auto held = keptFigures.find(key); held != keptFigures.end())
        if (const auto figure = held->second.find(name); figure != held->second.end())
            return figure->second;
    return std::nullopt;
}

void Transaction::keepFigure(const std::string& kind, const std::string& id, const std::string& name,
                             int64_t value) {
    const Database::Key key(kind, id);
    if (_documents.contains(key))
        return;
    auto& keptFigures = _database._keptFigures;
    // A plain bound, as for the parts kept.
    if (keptFigures.size() >= MOST_KEPT_PARTS)
        keptFigures.clear();
    keptFigures[key].insert_or_assign(name, value);
}

std::vector<std::string> Transaction::loaded(const std::string& kind) const {
    std::vector<std::string> ids;
    for (const auto& [key, entry] : _documents)
        if (key.first == kind)
            ids.push_back(key.second);
    return ids;
}

void Transaction::remove(const std::string& kind, const std::string& id) {
    entry(kind, id).value = Json::object();
}

int Transaction::nextId(const std::string& sequence) {
    Json last = document("sequence", sequence);
    const int id = last["value"].asInt() + 1;
    last.set("value", id);
    return id;
}

void Transaction::keepAnswer(std::string key, std::string answer) {
    _answerKey = std::move(key);
    _answer = std::move(answer);
}

void Transaction::commit() {
    _database.query("BEGIN IMMEDIATE");
    try {
        write();
        _database.query("COMMIT");
    } catch (...) {
        _database.query("ROLLBACK");
        throw;
    }
    keepUnchanged();
}

bool Transaction::changed(const Entry& entry) const {
    // A removed document is a new empty object, which no change has stamped.
    return entry.value.empty() ? entry.stored : !entry.stored || changedSince(entry.value, entry.read);
}

void Transaction::write() {
    for (const auto& [key, entry] : _documents) {
        if (!changed(entry))
            continue;
        _database.forget(key);
        if (entry.value.empty())
            _database.query("DELETE FROM documents WHERE kind = ? AND id = ?", {key.first, key.second});
        else
            // A change that came back to the stored text leaves the row alone.
            _database.query("INSERT INTO documents VALUES (?1, ?2, ?3) ON CONFLICT DO UPDATE SET body = ?3 "
                            "WHERE body IS NOT ?3",
                            {key.first, key.second, entry.value.dump()});
    }
    if (!_answerKey.empty()) {
        _database.query("INSERT INTO answers VALUES (?, ?)", {_answerKey, _answer});
        // A client repeats only its latest request, so a short memory is enough.
        _database.query("DELETE FROM answers WHERE rowid <= last_insert_rowid() - 500");
    }
}

void Transaction::keepUnchanged() {
    if (_handedOut)
        return;
    // A changed document may share values with another that the request changed, so it is read again.
    for (auto& [key, entry] : _documents)
        if (!changed(entry))
            _database.keep(key, {std::move(entry.value), entry.stored});
    _documents.clear();
}

} // namespace velmora::sandbox
