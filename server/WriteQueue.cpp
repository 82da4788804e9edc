#include "server/WriteQueue.h"

namespace server {
namespace {

// Enough to share one sync among every worker of a busy instance, few enough that the
// first job of a batch does not wait long for the last.
constexpr std::size_t kMaxBatch = 64;

}  // namespace

WriteQueue::WriteQueue(std::unique_ptr<SqlConnection> connection)
    : connection_(std::move(connection)), writer_([this] { loop(); }) {}

WriteQueue::~WriteQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

base::Status WriteQueue::run(const Job& job) {
  Pending pending;
  pending.job = &job;
  std::unique_lock lock(mutex_);
  queue_.push_back(&pending);
  wake_.notify_one();
  pending.finished.wait(lock, [&] { return pending.done; });
  return pending.status;
}

void WriteQueue::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nobody is left waiting
    std::vector<Pending*> batch;
    while (!queue_.empty() && batch.size() < kMaxBatch) {
      batch.push_back(queue_.front());
      queue_.pop_front();
    }
    lock.unlock();
    runTogether(batch);
    lock.lock();
    for (Pending* p : batch) {
      p->done = true;
      p->finished.notify_one();
    }
  }
}

base::Status WriteQueue::step(const char* sql) {
  auto done = connection_->run(sql, {});
  if (!done) return done.error();
  return base::Ok();
}

base::Status WriteQueue::runInSavepoint(Pending& pending) {
  auto opened = step("SAVEPOINT job");
  if (!opened) return opened;
  pending.verdict = (*pending.job)(*connection_);
  if (pending.verdict != Verdict::Keep) {
    auto undone = step("ROLLBACK TO job");
    if (!undone) return undone;
  }
  return step("RELEASE job");
}

void WriteQueue::runTogether(const std::vector<Pending*>& batch) {
  auto fail = [&](const base::Status& why) {
    for (Pending* p : batch) p->status = why;
  };
  // Another process on the same file may hold the write lock: the connection's busy
  // handler waits for it.
  auto began = step("BEGIN IMMEDIATE");
  if (!began) return fail(began);
  for (Pending* p : batch) {
    auto ran = runInSavepoint(*p);
    if (!ran) {
      (void)step("ROLLBACK");
      // The transaction is gone: the ones before this job are lost with it, so each job
      // runs again in a transaction of its own.
      if (batch.size() == 1) return fail(ran);
      for (Pending* q : batch) runTogether({q});
      return;
    }
  }
  auto committed = step("COMMIT");
  if (committed) return;
  (void)step("ROLLBACK");
  if (batch.size() == 1) return fail(committed);
  for (Pending* p : batch) runTogether({p});
}

}  // namespace server
