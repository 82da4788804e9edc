/*
 * Runs HTTP requests one at a time on a worker thread and delivers the results on the thread that
 * calls Poll. Get and Send go through Queue, which keeps the callback under an id and passes the
 * job to Work; Run performs it, and Poll matches the finished result to its callback by that id.
 * Callbacks stay out of the worker's reach, while jobs and results cross between the threads under
 * the mutex.
 */
#include "platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <memory>

namespace platform {

namespace {

void InitCurlOnce() {
  // curl_global_init is not thread-safe and must run once per process, before any worker.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State of one request, shared by Run with the two curl callbacks through their user pointer. It
// lives on Run's stack, as does the use of it.
struct Transfer {
  std::string body;
  std::size_t limit = 0;
  bool tooLarge = false;
  const std::stop_token* stop = nullptr;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // A body of exactly the limit passes; the first chunk that would exceed it is dropped whole.
  if (transfer.body.size() + bytes > transfer.limit) {
    transfer.tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  transfer.body.append(data, bytes);
  return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<Transfer*>(user);
  // A nonzero return makes curl abort the transfer, so destroying the client need not wait for the
  // timeout.
  return transfer.stop->stop_requested() ? 1 : 0;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : options_(std::move(options)) {
  InitCurlOnce();
  worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
}

CurlHttpClient::~CurlHttpClient() {
  // The stop request ends an idle wait and, through Progress, a running transfer. The join then
  // waits for the worker to leave Work.
  worker_.request_stop();
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

namespace {

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

const char* const kNotFetchable = "not an http or https address";

}  // namespace

void CurlHttpClient::Get(std::string url, Callback callback) {
  // Checked before the url is moved into the job.
  const bool fetchable = IsFetchableAddress(url);
  Queue({0, std::move(url), std::nullopt}, std::move(callback), fetchable);
}

void CurlHttpClient::Send(Post request, PostCallback callback) {
  const bool fetchable = IsFetchableAddress(request.url);
  Queue({0, {}, std::move(request)}, std::move(callback), fetchable);
}

void CurlHttpClient::Queue(Job job, AnyCallback callback, bool fetchable) {
  job.id = nextId_++;
  const bool isPost = job.post.has_value();
  callbacks_.emplace(job.id, std::move(callback));
  std::lock_guard lock(mutex_);
  if (!fetchable) {
    // A refused address is queued as a result instead of being reported here, so the callback runs
    // from Poll and never inside Get or Send. The result type must match the kind of callback, as
    // Poll unpacks it by that kind.
    finished_.emplace_back(job.id, isPost ? Finished(PostReply(base::Error{kNotFetchable}))
                                          : Finished(Reply(base::Error{kNotFetchable})));
    return;
  }
  jobs_.push_back(std::move(job));
  wake_.notify_one();
}

void CurlHttpClient::Poll() {
  std::deque<std::pair<std::uint64_t, Finished>> ready;
  {
    std::lock_guard lock(mutex_);
    // The swap keeps the lock short. Callbacks run without it, so they may call Get or Send, which
    // lock the same mutex; results arriving meanwhile wait for the next Poll.
    ready.swap(finished_);
  }
  for (auto& [id, result] : ready) {
    const auto it = callbacks_.find(id);
    if (it == callbacks_.end()) continue;
    // Moved out and erased before the call, because a callback that starts a new request can
    // rehash the map and invalidate the iterator.
    AnyCallback callback = std::move(it->second);
    callbacks_.erase(it);
    if (auto* get = std::get_if<Callback>(&callback); get && *get) {
      (*get)(std::get<Reply>(std::move(result)));
    } else if (auto* post = std::get_if<PostCallback>(&callback); post && *post) {
      (*post)(std::get<PostReply>(std::move(result)));
    }
  }
}

void CurlHttpClient::Work(std::stop_token stop) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      // Returns false only when a stop is requested and the queue is empty. Jobs still queued at a
      // stop are taken in turn, and Progress then cuts their transfers short.
      if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Run without the lock, so the main thread can queue and poll during a slow transfer.
    Finished result = Run(job, stop);
    std::lock_guard lock(mutex_);
    finished_.emplace_back(job.id, std::move(result));
  }
}

CurlHttpClient::Finished CurlHttpClient::Run(const Job& job, const std::stop_token& stop) const {
  const auto failed = [&job](std::string why) -> Finished {
    if (job.post) return PostReply(base::Error{std::move(why)});
    return Reply(base::Error{std::move(why)});
  };
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) return failed("the HTTP library could not start a request");
  Transfer transfer;
  transfer.limit = options_.maxBodyBytes;
  transfer.stop = &stop;
  CURL* e = easy.get();
  const std::string& url = job.post ? job.post->url : job.url;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are limited as well, or a server could send a GET on to another protocol.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for timeouts, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
  // Progress callbacks are off by default; without this line Progress would not be called.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
  std::unique_ptr<curl_slist, SlistDeleter> headers;
  if (job.post) {
    curl_easy_setopt(e, CURLOPT_TIMEOUT, options_.postTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying the body, so job must stay unchanged until the
    // transfer ends. The explicit size below lets the body contain null bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, job.post->body.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(job.post->body.size()));
    curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/json");
    // No "Expect: 100-continue" round trip before a large body.
    if (list) list = curl_slist_append(list, "Expect:");
    for (const auto& [name, value] : job.post->headers) {
      if (list) list = curl_slist_append(list, (name + ": " + value).c_str());
    }
    if (!list) return failed("the HTTP library could not start a request");
    // curl does not copy the list either; headers owns it until after curl_easy_perform.
    headers.reset(list);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  } else {
    // Only a GET follows redirects. A POST gets the 3xx status back as its answer.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, options_.maxRedirects);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, options_.totalTimeoutSeconds);
  }

  const CURLcode code = curl_easy_perform(e);
  // Tested before code, since Collect's refusal would otherwise appear as a plain write error.
  if (transfer.tooLarge) {
    return failed("the reply is larger than " + std::to_string(options_.maxBodyBytes) + " bytes");
  }
  if (code != CURLE_OK) {
    // The generic text, never curl's detailed one, which can name the address.
    return failed(curl_easy_strerror(code));
  }
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  // A POST hands over any HTTP status with its body for the caller to judge, so a 404 is an Answer
  // here but a failure for a GET.
  if (job.post) return PostReply(Answer{status, std::move(transfer.body)});
  if (status < 200 || status >= 300) return failed("HTTP status " + std::to_string(status));
  return Reply(std::move(transfer.body));
}

}  // namespace platform
