#pragma once

// The answers of our own wire format, spoken by the second service and the admin API (see
// server/README.md): {"status":"success",...} or {"status":"error","error":NAME,
// "message":TEXT}. Only the handler .cpp files include this.

#include <string>

#include "server/Http.h"
#include "server/JsonFields.h"

namespace server {

inline HttpResponse success(json fields = json::object()) {
  fields["status"] = "success";
  HttpResponse r;
  r.body = dumpJson(fields);
  return r;
}

inline HttpResponse refusal(int http, const char* error, const std::string& message) {
  HttpResponse r;
  r.status = http;
  r.body = dumpJson(json{{"status", "error"}, {"error", error}, {"message", message}});
  return r;
}

}  // namespace server
