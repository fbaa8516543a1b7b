#pragma once

#include "base/json.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace velmora::sandbox {

/// The sandbox's lasting state: JSON documents by kind and id, and the latest answers, in one SQLite file.
class Database {
public:
    /// ":memory:" keeps nothing. Throws when the file cannot be used.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// What a request with this key was answered before.
    std::optional<std::string> findAnswer(const std::string& key);

private:
    friend class Transaction;
    /// The first column of every row.
    std::vector<std::string> query(const char* sql, const std::vector<std::string>& parameters = {});

    sqlite3* _handle = nullptr;
};

/// Working copies of documents. Nothing reaches the database before `commit`, and then all of it does.
class Transaction {
public:
    explicit Transaction(Database& database) : _database(database) {}

    /// An empty object for a document that does not exist; empty documents are not stored.
    Json& document(const std::string& kind, const std::string& id);
    /// The ids of a kind's documents, oldest first.
    std::vector<std::string> ids(const std::string& kind);
    /// The ids of a kind's documents that this transaction has read or made.
    std::vector<std::string> loaded(const std::string& kind) const;
    /// Deletes a document. Handles to its value keep what they hold, for whatever else refers to it.
    void remove(const std::string& kind, const std::string& id);
    /// The next number of a named sequence, from 1.
    int nextId(const std::string& sequence);

    /// Stored with the documents, so that a request is never applied without its answer being kept.
    void keepAnswer(std::string key, std::string answer);
    void commit();

private:
    struct Entry {
        std::string stored;
        Json value;
    };

    void write();

    Database& _database;
    std::map<std::pair<std::string, std::string>, Entry> _documents;
    std::string _answerKey;
    std::string _answer;
};

} // namespace velmora::sandbox
