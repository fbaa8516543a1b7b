#pragma once

#include "base/json.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora::sandbox {

/// The sandbox's lasting state: JSON documents by kind and id, the latest answers and the pushes that wait
/// for their confirmation, in one SQLite file.
class Database {
public:
    /// ":memory:" keeps nothing. Throws when the file cannot be used.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// What a request with this key was answered before.
    std::optional<std::string> findAnswer(const std::string& key);

    /// A push as it was sent, kept until its account confirms it, so that it reaches him after a restart.
    struct WaitingPush {
        std::string accountId;
        int confirmationId = 0;
        std::string frame;
    };
    /// Keeps pushes in the order given, in one write, as a launch of fireworks sends to a whole server.
    void keepPushes(const std::vector<WaitingPush>& pushes);
    /// The account's pushes that wait for their confirmation, as they were sent, oldest first.
    std::vector<std::string> unconfirmedPushes(const std::string& accountId);
    void dropPush(const std::string& accountId, int confirmationId);
    void dropPushes(const std::string& accountId);

private:
    friend class Transaction;
    using Key = std::pair<std::string, std::string>;
    /// A document as the database holds it, already parsed.
    struct Kept {
        Json value;
        /// Whether the database has a row for it; an empty document has none.
        bool stored = false;
    };

    /// The first column of every row.
    std::vector<std::string> query(const char* sql, const std::vector<std::string>& parameters = {});
    /// The statement of a query's text, compiled at its first use.
    sqlite3_stmt* compiled(const char* sql);
    void finalizeStatements();
    /// Takes a kept document out, so that no other transaction shares it while one changes it.
    std::optional<Kept> take(const Key& key);
    void keep(const Key& key, Kept document);
    /// Forgets the kept parts of a document that a transaction writes.
    void forget(const Key& key);

    sqlite3* _handle = nullptr;
    /// Compiled once for each text, which the sandbox's own code writes, so they are few: a request reads
    /// some hundreds of documents by the same query, and compiling it each time cost as much as the reading.
    std::map<std::string, sqlite3_stmt*, std::less<>> _statements;
    /// Held while the sandbox runs, so that another process's sandbox stops at its start.
    int _lock = -1;
    /// The documents that the latest requests read and left as they were, so that the next ones need not
    /// parse them again. Nothing else changes them: a transaction takes one out and brings it back unchanged.
    std::map<Key, Kept> _kept;
    /// The members that `Transaction::parts` handed over of documents that no request has written since, by
    /// name, null for a member that the document lacks: the figures summed over a whole server come from
    /// here, not from every row again.
    std::map<Key, Json> _keptParts;
    /// What `Transaction::keepFigure` was given of documents that no request has written since, by name.
    std::map<Key, std::map<std::string, int64_t>> _keptFigures;
};

/// Working copies of documents. Nothing reaches the database before `commit`, and then all that changed does.
class Transaction {
public:
    explicit Transaction(Database& database) : _database(database) {}

    /// An empty object for a document that does not exist; empty documents are not stored.
    Json document(const std::string& kind, const std::string& id);
    /// The ids of a kind's documents, oldest first.
    std::vector<std::string> ids(const std::string& kind);
    /// The ids of a kind's documents whose member `key` (a plain name) holds the text `value`, in the order
    /// of `ids`; the database picks them out without handing over the others. One that this transaction has
    /// read is judged as it stands now, and comes after the stored ones if it matches only now.
    std::vector<std::string> idsWhere(const std::string& kind, const std::string& key,
                                      const std::string& value);
    /// The ids of a kind's documents that have, or lack, a member at `path` (plain names joined by dots), in
    /// the order of `ids`; the database picks them out without handing over the others, and judges one that
    /// this transaction has read as it stands now.
    std::vector<std::string> idsWith(const std::string& kind, const std::string& path);
    std::vector<std::string> idsWithout(const std::string& kind, const std::string& path);
    /// Only the members `keys` (plain names) of each of these documents, as this transaction sees it, in the
    /// order of `ids`; one that does not exist gives an empty object. The database hands over no more of
    /// those that the transaction has not read, for figures summed over many documents, and they stay unread.
    std::vector<Json> parts(const std::string& kind, const std::vector<std::string>& ids,
                            const std::vector<std::string>& keys);
    /// A figure worked out of a stored document and the static data alone, such as a user's strongest power,
    /// that the database keeps until a request writes the document: a rating over a whole server then need
    /// not work it out, nor read what it comes from, for every player on every call. None for a document
    /// that this transaction has read, as it may have changed it.
    std::optional<int64_t> keptFigure(const std::string& kind, const std::string& id,
                                      const std::string& name);
    /// Keeps the figure unless this transaction has read the document.
    void keepFigure(const std::string& kind, const std::string& id, const std::string& name, int64_t value);
    /// The ids of a kind's documents that this transaction has read or made.
    std::vector<std::string> loaded(const std::string& kind) const;
    /// Deletes a document. Handles to its value keep what they hold, for whatever else refers to it.
    void remove(const std::string& kind, const std::string& id);
    /// The next number of a named sequence, from 1.
    int nextId(const std::string& sequence);

    /// Stored with the documents, so that a request is never applied without its answer being kept.
    void keepAnswer(std::string key, std::string answer);
    /// For a caller that may hold on to the documents' handles, and change them, after the commit: the
    /// database then keeps none of them parsed.
    void handOut() { _handedOut = true; }
    void commit();

private:
    struct Entry {
        Json value;
        bool stored = false;
        /// Taken as the document was read, to tell whether the request changed it.
        uint32_t read = 0;
    };

    Entry& entry(const std::string& kind, const std::string& id);
    std::vector<std::string> idsByMember(const std::string& kind, const std::string& path, bool present);
    /// What `parts` finds of documents that neither this transaction nor the database holds.
    void readParts(const std::string& kind, const Json& ids, const std::vector<std::string>& keys,
                   std::map<std::string, Json>& found);
    bool changed(const Entry& entry) const;
    void write();
    void keepUnchanged();

    Database& _database;
    std::map<Database::Key, Entry> _documents;
    std::string _answerKey;
    std::string _answer;
    bool _handedOut = false;
};

} // namespace velmora::sandbox
