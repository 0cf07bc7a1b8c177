#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace engine {

struct WebRequest::Transfer {
    std::string url;
    WebRequestLimits limits;
    bool local = false;
    bool done = false;
    bool tooLarge = false;
    std::string pendingError;   // refused before it started: reported at the next poll
    std::string error;
    long status = 0;
    std::vector<std::uint8_t> body;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

using Transfer = WebRequest::Transfer;

struct NetState {
    CURLM* multi = nullptr;
    std::vector<Transfer*> live;   // every transfer some WebRequest still owns
    ~NetState() {
        if (multi) curl_multi_cleanup(multi);
    }
};

NetState& Net() {
    static NetState state;
    return state;
}

CURLM* Multi() {
    NetState& net = Net();
    if (!net.multi) {
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (initialised) net.multi = curl_multi_init();
    }
    return net.multi;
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

// The size cap is counted here, so a server that lies about (or omits) its length still
// cannot make the body grow past it.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > transfer->limits.maxBytes - std::min(transfer->body.size(), transfer->limits.maxBytes)) {
        transfer->tooLarge = true;
        return 0;   // curl ends the transfer with a write error
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

std::string TooLargeText(const Transfer& transfer) {
    return "response larger than " + std::to_string(transfer.limits.maxBytes) + " bytes";
}

void ReleaseHandle(Transfer& transfer) {
    if (!transfer.easy) return;
    if (CURLM* multi = Net().multi) curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
}

void FinishCurl(Transfer& transfer, CURLcode result) {
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.status);
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        transfer.error = TooLargeText(transfer);
    } else if (result != CURLE_OK) {
        transfer.error = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(result);
    } else if (transfer.status >= 400) {
        transfer.error = "HTTP " + std::to_string(transfer.status);
    }
    if (!transfer.error.empty() && transfer.error.find_first_not_of(' ') == std::string::npos) {
        transfer.error = "request failed";   // never report a failure as a blank
    }
    ReleaseHandle(transfer);
    transfer.done = true;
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
        transfer.error = TooLargeText(transfer);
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

bool StartCurl(Transfer& transfer) {
    CURLM* multi = Multi();
    CURL* easy = multi ? curl_easy_init() : nullptr;
    if (!easy) return false;
    transfer.easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);   // with MAXREDIRS 0 a redirect is an error
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(transfer.limits.maxRedirects, 0)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(transfer.limits.timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(transfer.limits.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.limits.maxBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);   // the main thread must never get SIGALRM
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Stonefront");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        transfer.easy = nullptr;
        return false;
    }
    return true;
}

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
    } else if (!StartCurl(transfer)) {
        transfer.pendingError = "the request could not be started";
    }
    Net().live.push_back(&transfer);
    return request;
}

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
    ReleaseHandle(*_transfer);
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
        if (transfer->done || transfer->easy) continue;
        if (transfer->local) {
            ReadLocal(*transfer);
        } else {
            transfer->error = transfer->pendingError;
            transfer->done = true;
        }
    }
    if (!net.multi) return;
    int running = 0;
    curl_multi_perform(net.multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(net.multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer) FinishCurl(*transfer, message->data.result);
    }
}

int WebRequest::LiveCount() { return static_cast<int>(Net().live.size()); }

}  // namespace engine
