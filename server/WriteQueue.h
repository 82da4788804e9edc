#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Expected.h"
#include "server/SqlConnection.h"

namespace server {

// The write transactions of one process on a SQLite file, run by one writer thread on its
// own connection in the order they came. What is waiting when the writer comes round is
// committed together, each job inside its own savepoint, so one disk sync serves them all
// and no writer ever sleeps in a lock-retry loop behind the others.
class WriteQueue {
 public:
  enum class Verdict {
    Keep,    // the job's changes are to be committed
    Undo,    // the job decided against its changes (a refusal): roll them back
    Failed,  // a statement failed: roll back; the job holds the error
  };
  using Job = std::function<Verdict(SqlConnection&)>;

  explicit WriteQueue(std::unique_ptr<SqlConnection> connection);
  ~WriteQueue();
  WriteQueue(const WriteQueue&) = delete;
  WriteQueue& operator=(const WriteQueue&) = delete;

  // Runs the job and returns once its transaction has ended: committed when the job said
  // Keep and the result is Ok. An error means the transaction could not be started or
  // committed, and nothing of the job was kept. A job may be run again from the start
  // (when the shared commit failed), so it must build its result afresh each time.
  base::Status run(const Job& job);

 private:
  struct Pending {
    const Job* job;
    Verdict verdict = Verdict::Failed;
    base::Status status = base::Ok();
    bool done = false;
    std::condition_variable finished;
  };

  void loop();
  void runTogether(const std::vector<Pending*>& batch);
  base::Status runInSavepoint(Pending& pending);
  base::Status step(const char* sql);

  std::unique_ptr<SqlConnection> connection_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Pending*> queue_;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace server
