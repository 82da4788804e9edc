/*
 * Runs SQL over one libpq connection for the transaction code that holds it. Both run overloads
 * meet in runSpan, which reconnects if needed, prepares a statement the first time its text is
 * seen, binds the values as text and copies the answer out of libpq's memory. Each failure path
 * also sets retryable_, which lastFailureRetryable reports until the next call overwrites it, so a
 * caller has to read it before sending anything else, a ROLLBACK included. Nothing here locks: one
 * thread at a time may use a connection.
 */
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "server/SqlConnection.h"

namespace server {
namespace {

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// "?" placeholders become "$1", "$2", ... Our statements hold no "?" inside literals.
std::string numberPlaceholders(const std::string& sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  // Numbers follow the order of the marks: "a = ? AND b = ?" becomes "a = $1 AND b = $2". A value
  // used twice in a statement therefore has to be passed twice.
  int n = 0;
  for (char c : sql) {
    if (c == '?') {
      out += '$';
      out += std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

class PostgresConnection final : public SqlConnection {
 public:
  explicit PostgresConnection(PGconn* conn) : conn_(conn) {}
  ~PostgresConnection() override { PQfinish(conn_); }

  base::Expected<SqlResult> run(const std::string& sql,
                                std::initializer_list<SqlParam> params) override {
    return runSpan(sql, params.begin(), params.size());
  }
  base::Expected<SqlResult> run(const std::string& sql,
                                const std::vector<SqlParam>& params) override {
    return runSpan(sql, params.data(), params.size());
  }

  base::Status script(const std::string& sql) override {
    if (!ensureConnected()) return lostConnection();
    // PQexec takes several statements in one string and hands back the last result. A null result
    // reads as PGRES_FATAL_ERROR, so it takes the failure path too.
    ResultPtr res(PQexec(conn_, sql.c_str()));
    auto status = PQresultStatus(res.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return failure(res.get());
    retryable_ = false;
    return base::Ok();
  }

  bool lastFailureRetryable() const override { return retryable_; }
  Dialect dialect() const override { return Dialect::Postgres; }

 private:
  bool ensureConnected() {
    if (PQstatus(conn_) == CONNECTION_OK) return true;
    PQreset(conn_);
    // Prepared statements live in the server session that PQreset has just replaced. A name kept
    // here would be executed in a session that does not know it.
    prepared_.clear();
    return PQstatus(conn_) == CONNECTION_OK;
  }

  base::Error lostConnection() {
    retryable_ = true;
    return base::Error{std::string("postgresql: connection lost: ") + PQerrorMessage(conn_)};
  }

  base::Error failure(PGresult* res) {
    // A null result carries no SQLSTATE, so the state of the connection decides about a retry and
    // its message is used.
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    std::string code = state ? state : "";
    // Serialization failure, deadlock, or a connection that went away mid-call.
    retryable_ = code == "40001" || code == "40P01" || code.rfind("08", 0) == 0 ||
                 PQstatus(conn_) != CONNECTION_OK;
    std::string message = res ? PQresultErrorMessage(res) : PQerrorMessage(conn_);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
      message.pop_back();
    }
    return base::Error{"postgresql: " + message};
  }

  base::Expected<SqlResult> runSpan(const std::string& sql, const SqlParam* params,
                                    std::size_t count) {
    if (!ensureConnected()) return lostConnection();
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
      // Names count up from "s1". The entry is added after the server accepted the statement, so a
      // failed prepare leaves its name free for the next one.
      std::string name = "s" + std::to_string(prepared_.size() + 1);
      ResultPtr res(PQprepare(conn_, name.c_str(), numberPlaceholders(sql).c_str(), 0, nullptr));
      if (PQresultStatus(res.get()) != PGRES_COMMAND_OK) return failure(res.get());
      found = prepared_.emplace(sql, std::move(name)).first;
    }
    // These own the digits of the integer parameters while values points into them, so both must
    // live until PQexecPrepared returns. A slot left null is sent as SQL NULL.
    std::vector<std::string> texts(count);
    std::vector<const char*> values(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
      if (auto* n = std::get_if<std::int64_t>(&params[i])) {
        texts[i] = std::to_string(*n);
        values[i] = texts[i].c_str();
      } else if (auto* s = std::get_if<std::string>(&params[i])) {
        // A text parameter ends at its first NUL: refuse rather than store a shorter text.
        if (s->find('\0') != std::string::npos) {
          retryable_ = false;
          return base::Error{"postgresql: a text parameter holds a NUL character"};
        }
        values[i] = s->c_str();
      }
    }
    ResultPtr res(PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(count),
                                 values.data(), nullptr, nullptr, 0));
    auto status = PQresultStatus(res.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) return failure(res.get());
    SqlResult result;
    const int rows = PQntuples(res.get());
    const int columns = PQnfields(res.get());
    result.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
      auto& row = result.rows.emplace_back();
      row.reserve(columns);
      for (int c = 0; c < columns; ++c) {
        // PQgetvalue gives an empty string for NULL as well, so this test is what keeps the two
        // apart.
        if (PQgetisnull(res.get(), r, c)) {
          row.emplace_back(std::nullopt);
        } else {
          row.emplace_back(std::string(PQgetvalue(res.get(), r, c), PQgetlength(res.get(), r, c)));
        }
      }
    }
    // Empty for statements that count no rows, such as CREATE TABLE; those report 0 changes.
    const char* changed = PQcmdTuples(res.get());
    result.changes = (changed && *changed) ? std::stoll(changed) : 0;
    retryable_ = false;
    return result;
  }

  PGconn* conn_;
  std::unordered_map<std::string, std::string> prepared_;
  bool retryable_ = false;
};

}  // namespace

base::Expected<std::unique_ptr<SqlConnection>> openPostgres(const std::string& uri) {
  PGconn* conn = PQconnectdb(uri.c_str());
  if (!conn) return base::Error{"cannot reach PostgreSQL: out of memory"};
  if (PQstatus(conn) != CONNECTION_OK) {
    // The message names host and database but never the password of the address.
    std::string message = PQerrorMessage(conn);
    // The message was copied first because PQfinish frees libpq's own text.
    PQfinish(conn);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    return base::Error{"cannot reach PostgreSQL: " + message};
  }
  auto connection = std::make_unique<PostgresConnection>(conn);
  auto setup = connection->script("SET client_min_messages = warning");
  if (!setup) return setup.error();
  return std::unique_ptr<SqlConnection>(std::move(connection));
}

}  // namespace server
