#pragma once

#include "base/Expected.h"
#include "server/Http.h"

namespace server {

// Serves the router over HTTP/1.1 with keep-alive until SIGTERM or SIGINT, then stops
// accepting, lets requests in flight finish (at most 10 s) and returns.
base::Status serveHttp(const Settings& settings, Router& router, Logger& log);

}  // namespace server
