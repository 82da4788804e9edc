#pragma once

#include "base/Expected.h"
#include "server/Http.h"

namespace server {

// Serves the router over HTTP/1.1 with keep-alive until SIGTERM or SIGINT, then stops
// accepting, lets every request that has begun to arrive finish, a body still coming in
// included (at most 10 s in all), and returns.
base::Status serveHttp(const Settings& settings, Router& router, Logger& log);

}  // namespace server
