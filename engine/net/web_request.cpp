#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace engine {

// The main thread's view of a request. A web request's transfer itself is a Job of the
// network thread; its result is copied in by PollAll.
struct WebRequest::Transfer {
    std::string url;
    WebRequestLimits limits;
    bool local = false;
    bool done = false;
    std::string pendingError;   // refused before it started: reported at the next poll
    std::string error;
    long status = 0;
    std::vector<std::uint8_t> body;
    std::shared_ptr<struct NetJob> job;   // the running transfer; null once done or cancelled
};

// One transfer on the network thread. Only that thread touches its curl handle and buffers;
// `cancelled` is the main thread's word that nobody waits for it any more.
struct NetJob {
    std::string url;
    WebRequestLimits limits;
    std::atomic<bool> cancelled{false};
    CURL* easy = nullptr;
    curl_slist* resolved = nullptr;   // the stand-in resolver's answer, handed to curl
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The result, read by the main thread once the job is in the finished list.
    std::string error;
    long status = 0;
    std::vector<std::uint8_t> body;
};

namespace {

using Transfer = WebRequest::Transfer;
using Job = std::shared_ptr<NetJob>;

struct NetState {
    std::vector<Transfer*> live;   // every transfer some WebRequest still owns
    std::vector<Job> finished;     // PollAll's scratch, kept for its capacity
};

NetState& Net() {
    static NetState state;
    return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsWebAddress(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

long Milliseconds(float seconds) {
    return seconds > 0.0f ? static_cast<long>(seconds * 1000.0f) : 0L;
}

std::string TooLargeText(const WebRequestLimits& limits) {
    return "response larger than " + std::to_string(limits.maxBytes) + " bytes";
}

void ReadLocal(Transfer& transfer) {
    namespace fs = std::filesystem;
    std::string path = transfer.url;
    if (StartsWithNoCase(path, "file://")) path.erase(0, 7);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || !fs::is_regular_file(path, ec)) {
        transfer.error = "cannot read file " + path;
    } else if (size > transfer.limits.maxBytes) {
        transfer.error = TooLargeText(transfer.limits);
    } else {
        std::ifstream in(path, std::ios::binary);
        transfer.body.resize(static_cast<std::size_t>(size));
        if (!in || !in.read(reinterpret_cast<char*>(transfer.body.data()), static_cast<std::streamsize>(size))) {
            transfer.body.clear();
            transfer.error = "cannot read file " + path;
        }
    }
    transfer.done = true;
}

// Name resolution, connecting and reading all happen on this thread, so that the frame loop
// never waits for the network: not for a host that is slow to resolve, and not for a transfer
// dropped half-way (releasing a curl handle waits for its resolver). The frame loop only
// hands jobs over and collects the finished ones, each under the mutex for a moment.
class NetThread {
public:
    static NetThread& Get() {
        // Never destroyed: at exit the thread may still wait on a resolver that hangs, and
        // the process must not wait for it.
        static NetThread* thread = new NetThread();
        return *thread;
    }

    bool usable() const { return _multi != nullptr; }

    void Start(Job job) {
        {
            std::lock_guard lock(_mutex);
            _toStart.push_back(std::move(job));
        }
        Wake();
    }
    void Cancel(Job job) {
        job->cancelled = true;
        {
            std::lock_guard lock(_mutex);
            _toCancel.push_back(std::move(job));
        }
        Wake();
    }
    // The jobs finished since the last call.
    void TakeFinished(std::vector<Job>& out) {
        std::lock_guard lock(_mutex);
        out.swap(_finished);
    }
    void SetResolver(WebRequest::Resolver resolver) {
        std::lock_guard lock(_mutex);
        _resolver = std::make_shared<WebRequest::Resolver>(std::move(resolver));
    }

private:
    NetThread() {
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (initialised) _multi = curl_multi_init();
        if (_multi) _thread = std::thread([this] { Run(); });
        if (_thread.joinable()) _thread.detach();
    }

    void Wake() {
        _wake.notify_one();
        if (_multi) curl_multi_wakeup(_multi);
    }

    void Run() {
        std::vector<Job> starting;
        std::vector<Job> cancelling;
        for (;;) {
            std::shared_ptr<WebRequest::Resolver> resolver;
            {
                std::unique_lock lock(_mutex);
                if (_active.empty())
                    _wake.wait(lock, [&] { return !_toStart.empty() || !_toCancel.empty(); });
                starting.swap(_toStart);
                cancelling.swap(_toCancel);
                resolver = _resolver;
            }
            for (Job& job : cancelling) Release(*job);
            cancelling.clear();
            for (Job& job : starting)
                if (!job->cancelled) Begin(std::move(job), resolver.get());
            starting.clear();
            if (_active.empty()) continue;
            int running = 0;
            curl_multi_perform(_multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                NetJob* done = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &done);
                if (done) Finish(*done, message->data.result);
            }
            curl_multi_poll(_multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
    }

    // Starts the job's transfer, or finishes it at once with the reason it cannot start.
    void Begin(Job job, const WebRequest::Resolver* resolver) {
        std::string failure;
        if (resolver && *resolver && !Resolve(*job, *resolver, failure)) {
            job->error = failure;
            Publish(job);
            return;
        }
        if (!StartCurl(*job)) {
            job->error = "the request could not be started";
            Publish(job);
            return;
        }
        _active.push_back(std::move(job));
    }

    // Asks the stand-in resolver for the address of the job's host and pins it for curl.
    static bool Resolve(NetJob& job, const WebRequest::Resolver& resolver, std::string& failure) {
        CURLU* parts = curl_url();
        char* host = nullptr;
        char* port = nullptr;
        bool ok = parts && curl_url_set(parts, CURLUPART_URL, job.url.c_str(), 0) == CURLUE_OK &&
                  curl_url_get(parts, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
                  curl_url_get(parts, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK;
        if (ok) {
            const std::string address = resolver(host);
            if (address.empty()) {
                failure = std::string("could not resolve host: ") + host;
                ok = false;
            } else if (!job.cancelled) {
                const std::string entry = std::string(host) + ":" + port + ":" + address;
                job.resolved = curl_slist_append(nullptr, entry.c_str());
            }
        } else {
            failure = "the request could not be started";
        }
        curl_free(host);
        curl_free(port);
        curl_url_cleanup(parts);
        return ok;
    }

    bool StartCurl(NetJob& job) {
        CURL* easy = curl_easy_init();
        if (!easy) return false;
        job.easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);   // with MAXREDIRS 0 a redirect is an error
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(job.limits.maxRedirects, 0)));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(job.limits.timeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(job.limits.connectTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limits.maxBytes));
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);   // no thread may get SIGALRM
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Stonefront");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
        if (job.resolved) curl_easy_setopt(easy, CURLOPT_RESOLVE, job.resolved);
        if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            job.easy = nullptr;
            return false;
        }
        return true;
    }

    void Finish(NetJob& job, CURLcode result) {
        curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &job.status);
        if (job.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            job.error = TooLargeText(job.limits);
        } else if (result != CURLE_OK) {
            job.error = job.errorBuffer[0] != '\0' ? job.errorBuffer : curl_easy_strerror(result);
        } else if (job.status >= 400) {
            job.error = "HTTP " + std::to_string(job.status);
        }
        if (!job.error.empty() && job.error.find_first_not_of(' ') == std::string::npos) {
            job.error = "request failed";   // never report a failure as a blank
        }
        Job owned = Release(job);
        if (owned && !owned->cancelled) Publish(owned);
    }

    // Takes the job off curl and out of the running list; returns the list's hold on it.
    Job Release(NetJob& job) {
        if (job.easy) {
            curl_multi_remove_handle(_multi, job.easy);
            curl_easy_cleanup(job.easy);
            job.easy = nullptr;
        }
        if (job.resolved) {
            curl_slist_free_all(job.resolved);
            job.resolved = nullptr;
        }
        Job owned;
        for (auto it = _active.begin(); it != _active.end(); ++it) {
            if (it->get() != &job) continue;
            owned = std::move(*it);
            _active.erase(it);
            break;
        }
        return owned;
    }

    void Publish(const Job& job) {
        std::lock_guard lock(_mutex);
        _finished.push_back(job);
    }

    // The size cap is counted here, so a server that lies about (or omits) its length still
    // cannot make the body grow past it.
    static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* job = static_cast<NetJob*>(user);
        const std::size_t bytes = size * count;
        if (job->cancelled) return 0;   // nobody reads it any more
        if (bytes > job->limits.maxBytes - std::min(job->body.size(), job->limits.maxBytes)) {
            job->tooLarge = true;
            return 0;   // curl ends the transfer with a write error
        }
        job->body.insert(job->body.end(), data, data + bytes);
        return bytes;
    }

    static constexpr int kPollMilliseconds = 50;   // at most this long before a cancel is seen

    CURLM* _multi = nullptr;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<Job> _toStart;                    // guarded by _mutex
    std::vector<Job> _toCancel;                   // guarded by _mutex
    std::vector<Job> _finished;                   // guarded by _mutex
    std::shared_ptr<WebRequest::Resolver> _resolver;  // guarded by _mutex
    std::vector<Job> _active;                     // the thread's own
};

const std::string kNoText;
const std::vector<std::uint8_t> kNoBytes;
const std::string kNoRequest = "no request";

}  // namespace

WebRequest::WebRequest() : _transfer(std::make_shared<Transfer>()) {
    _transfer->done = true;
    _transfer->error = kNoRequest;
}

WebRequest WebRequest::Get(std::string url, WebRequestLimits limits) {
    WebRequest request;
    Transfer& transfer = *request._transfer;
    transfer.done = false;
    transfer.error.clear();
    transfer.url = std::move(url);
    transfer.limits = limits;
    if (!IsWebAddress(transfer.url)) {
        transfer.pendingError = "only http and https addresses are requested";
    } else if (!NetThread::Get().usable()) {
        transfer.pendingError = "the request could not be started";
    } else {
        transfer.job = std::make_shared<NetJob>();
        transfer.job->url = transfer.url;
        transfer.job->limits = limits;
        NetThread::Get().Start(transfer.job);
    }
    Net().live.push_back(&transfer);
    return request;
}

void WebRequest::SetResolver(Resolver resolver) { NetThread::Get().SetResolver(std::move(resolver)); }

WebRequest WebRequest::GetLocalFile(std::string pathOrFileUrl, WebRequestLimits limits) {
    WebRequest request;
    Transfer& transfer = *request._transfer;
    transfer.done = false;
    transfer.error.clear();
    transfer.url = std::move(pathOrFileUrl);
    transfer.limits = limits;
    transfer.local = true;
    Net().live.push_back(&transfer);
    return request;
}

WebRequest::WebRequest(WebRequest&& other) noexcept : _transfer(std::move(other._transfer)) {}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        WebRequest dropped(std::move(*this));
        _transfer = std::move(other._transfer);
    }
    return *this;
}

WebRequest::~WebRequest() {
    if (!_transfer) return;
    // Returns at once: the network thread lets go of the transfer in its own time.
    if (_transfer->job) NetThread::Get().Cancel(std::move(_transfer->job));
    std::erase(Net().live, _transfer.get());
    if (!_transfer->done) {
        // A routine still waiting on a copy of the state sees a finished, failed request.
        _transfer->done = true;
        _transfer->error = "request cancelled";
    }
}

const std::string& WebRequest::url() const { return _transfer ? _transfer->url : kNoText; }
bool WebRequest::isDone() const { return !_transfer || _transfer->done; }
const std::string& WebRequest::error() const { return _transfer ? _transfer->error : kNoRequest; }
long WebRequest::responseCode() const { return _transfer ? _transfer->status : 0; }
const std::vector<std::uint8_t>& WebRequest::bytes() const { return _transfer ? _transfer->body : kNoBytes; }

std::string WebRequest::text() const {
    const auto& body = bytes();
    return std::string(body.begin(), body.end());
}

WaitUntil WebRequest::Done() const {
    return WaitUntil{[transfer = _transfer] { return !transfer || transfer->done; }};
}

void WebRequest::PollAll() {
    NetState& net = Net();
    if (net.live.empty()) return;
    // Finishing never adds or removes live transfers, so walking the list is safe.
    for (Transfer* transfer : net.live) {
        if (transfer->done || transfer->job) continue;
        if (transfer->local) {
            ReadLocal(*transfer);
        } else {
            transfer->error = transfer->pendingError;
            transfer->done = true;
        }
    }
    NetThread::Get().TakeFinished(net.finished);
    for (Job& job : net.finished) {
        for (Transfer* transfer : net.live) {
            if (transfer->job != job) continue;
            transfer->status = job->status;
            transfer->error = std::move(job->error);
            transfer->body = std::move(job->body);
            transfer->job.reset();
            transfer->done = true;
            break;
        }
    }
    net.finished.clear();
}

int WebRequest::LiveCount() { return static_cast<int>(Net().live.size()); }

}  // namespace engine
