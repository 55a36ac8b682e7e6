/*
 * Wraps SQLite's C calls. Connection owns the database handle and Statement owns one prepared
 * statement on it, and each releases its own in its destructor. Every failing result becomes a
 * SqliteFailure carrying SQLite's code and message, and Connection::check is the shared test
 * behind the prepare and bind calls. A Statement holds a reference to its Connection, so it must
 * be destroyed before that Connection.
 */
#include "sqlite_connection.h"

namespace logbook {

Connection::Connection(const std::string& path, int flags)
{
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    // The handle is closed here and db_ reset before throwing, because a throwing constructor
    // never reaches the destructor.
    if (code != SQLITE_OK) {
        // A failed open may still leave a handle, which holds the message.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SqliteFailure(code, message);
    }
    // Results then carry extended codes; SqliteFailure::primary masks them back to the primary
    // code.
    sqlite3_extended_result_codes(db_, 1);
}

Connection::~Connection() { sqlite3_close_v2(db_); }

// SQLITE_ROW and SQLITE_DONE also pass, so step results could go through the same test.
void Connection::check(int code) const
{
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE)
        throw SqliteFailure(code, sqlite3_errmsg(db_));
}

void Connection::execute(std::string_view sql)
{
    char* message = nullptr;
    // sqlite3_exec needs a NUL-terminated string, hence the copy of the view; it runs each
    // statement of the text in turn.
    const int code = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        // The message sqlite3_exec allocated is freed before throwing; the code thrown is the
        // handle's extended code rather than code.
        const std::string text = message ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        throw SqliteFailure(sqlite3_extended_errcode(db_), text);
    }
}

// Prepares, steps once and drops the statement, so only the first row's first column is read; a
// NULL value gives the same nothing as no row.
std::optional<std::int64_t> Connection::integer(std::string_view sql)
{
    Statement statement(*this, sql);
    if (!statement.step() || statement.isNull(0))
        return std::nullopt;
    return statement.integer(0);
}

std::optional<std::string> Connection::text(std::string_view sql)
{
    Statement statement(*this, sql);
    if (!statement.step() || statement.isNull(0))
        return std::nullopt;
    return statement.text(0);
}

std::int64_t Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

Statement::Statement(Connection& connection, std::string_view sql)
    : connection_(connection)
{
    // Passing the view's size lets SQLite read sql without a terminating NUL; only the first
    // statement in sql is prepared.
    connection_.check(sqlite3_prepare_v2(connection.handle(), sql.data(), static_cast<int>(sql.size()), &statement_,
                                         nullptr));
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, std::int64_t value)
{
    connection_.check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    connection_.check(sqlite3_bind_double(statement_, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
    connection_.check(
        sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement& Statement::bindNull(int index)
{
    connection_.check(sqlite3_bind_null(statement_, index));
    return *this;
}

bool Statement::step()
{
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Any other code, such as a busy or constraint failure, throws with the handle's extended code
    // and message.
    throw SqliteFailure(sqlite3_extended_errcode(connection_.handle()), sqlite3_errmsg(connection_.handle()));
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(statement_);
    // Without clearing, parameters left unbound on the next run would keep their old values;
    // clearing sets them to NULL.
    sqlite3_clear_bindings(statement_);
}

bool Statement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

double Statement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string Statement::text(int column) const
{
    // A NULL column gives a null pointer and so an empty string; the length is asked after the
    // text, which keeps embedded NUL bytes.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                 : std::string();
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const
{
    return isNull(column) ? std::nullopt : std::optional(integer(column));
}

std::optional<double> Statement::optionalReal(int column) const
{
    return isNull(column) ? std::nullopt : std::optional(real(column));
}

std::optional<std::string> Statement::optionalText(int column) const
{
    return isNull(column) ? std::nullopt : std::optional(text(column));
}

} // namespace logbook
