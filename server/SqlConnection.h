#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/Expected.h"

namespace server {

// Every value from outside reaches SQL as a bound parameter of a prepared statement.
using SqlParam = std::variant<std::nullptr_t, std::int64_t, std::string>;

struct SqlResult {
  std::vector<std::vector<std::optional<std::string>>> rows;
  std::int64_t changes = 0;
};

enum class Dialect { Sqlite, Postgres };

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  // One statement with "?" placeholders.
  virtual base::Expected<SqlResult> run(const std::string& sql,
                                        std::initializer_list<SqlParam> params) = 0;
  virtual base::Expected<SqlResult> run(const std::string& sql,
                                        const std::vector<SqlParam>& params) = 0;
  // Several statements without parameters: schema scripts, BEGIN and COMMIT.
  virtual base::Status script(const std::string& sql) = 0;
  // Whether the last failure was contention (busy, serialization, lost connection) that a
  // fresh attempt of the whole transaction may overcome.
  virtual bool lastFailureRetryable() const = 0;
  virtual Dialect dialect() const = 0;
};

base::Expected<std::unique_ptr<SqlConnection>> openSqlite(const std::string& file);
base::Expected<std::unique_ptr<SqlConnection>> openPostgres(const std::string& uri);

}  // namespace server
