#pragma once

// A thin hold on SQLite's C interface: a connection and its prepared
// statements that close themselves, and every failing call turned into a
// SqliteFailure with SQLite's code and message, so that the log's store
// says in one place what each failure means to the user.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace logbook {

// A call into SQLite that failed: its extended result code and message.
class SqliteFailure : public std::runtime_error {
public:
    SqliteFailure(int code, const std::string& message)
        : std::runtime_error(message)
        , code_(code)
    {
    }
    int code() const { return code_; }
    // The primary result code (SQLITE_BUSY, SQLITE_CORRUPT, ...).
    int primary() const { return code_ & 0xFF; }

private:
    int code_;
};

class Statement;

class Connection {
public:
    // Opens a database with sqlite3_open_v2's flags. Throws SqliteFailure.
    Connection(const std::string& path, int flags);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    sqlite3* handle() const { return db_; }

    // Runs one or more statements that return nothing needed.
    void execute(std::string_view sql);

    // The first column of the first row of a query (nothing for no row).
    std::optional<std::int64_t> integer(std::string_view sql);
    std::optional<std::string> text(std::string_view sql);

    std::int64_t lastInsertId() const;

    // Throws SqliteFailure for a result code other than SQLITE_OK.
    void check(int code) const;

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement. Columns and parameters count as SQLite counts them:
// parameters from 1, columns from 0.
class Statement {
public:
    Statement(Connection& connection, std::string_view sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view value);
    Statement& bindNull(int index);
    template <class T>
    Statement& bind(int index, const std::optional<T>& value)
    {
        return value ? bind(index, *value) : bindNull(index);
    }

    // Steps once: true while there is a row.
    bool step();
    // Steps to the end of a statement that returns no rows.
    void run();
    // Ready to run again with new parameters.
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    std::optional<std::int64_t> optionalInteger(int column) const;
    std::optional<double> optionalReal(int column) const;
    std::optional<std::string> optionalText(int column) const;

private:
    Connection& connection_;
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace logbook
