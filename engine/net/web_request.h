// Web requests for the game: a GET over http or https with hard limits. Name resolution,
// connecting and reading run on a network thread (libcurl's multi interface); the main thread
// collects finished transfers once per frame (Engine::Step calls PollAll before the frame's
// callbacks), so a routine can start one and wait for it without blocking the frame:
//
//   engine::WebRequest www = engine::WebRequest::Get(url, limits);
//   co_await www.Done();
//   if (!www.error().empty()) ...
//
// A WebRequest owns its transfer: destroying it (also with the coroutine frame of a routine
// that was stopped half-way) cancels the transfer at once; the network thread releases the
// curl handle, however long its resolver still takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

struct WebRequestLimits {
    int maxRedirects = 3;
    float timeoutSeconds = 20.0f;        // the whole transfer, real time
    float connectTimeoutSeconds = 10.0f;
    std::size_t maxBytes = 1u << 20;     // body bytes; one more and the transfer fails
};

class WebRequest {
public:
    // An empty request: done, with the error "no request".
    WebRequest();
    // Starts a GET at once. Addresses other than http:// and https:// are refused (the error is
    // set and the request is done at the next poll); redirects are followed only to http and
    // https, at most limits.maxRedirects times. An HTTP status of 400 or more is an error too.
    static WebRequest Get(std::string url, WebRequestLimits limits = {});
    // Reads a file of this device as a request: a plain path or a "file://" address (the
    // prefix is dropped, so "file:///" + "/abs/path" reads "/abs/path"). It is done at the next
    // poll; a missing file or one larger than limits.maxBytes is an error.
    static WebRequest GetLocalFile(std::string pathOrFileUrl, WebRequestLimits limits = {});

    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();   // cancels a running transfer and releases its handle

    const std::string& url() const;
    bool isDone() const;
    const std::string& error() const;   // empty while running and after a success
    long responseCode() const;          // the last HTTP status; 0 when none was received
    const std::vector<std::uint8_t>& bytes() const;
    std::string text() const;           // the body as bytes in a string (no decoding)

    // `co_await request.Done()` resumes the routine in the first routine phase after the
    // request finished. Safe even if the request is destroyed while the routine waits.
    WaitUntil Done() const;

    // Advances every running transfer and finishes the ones that ended. Called by the frame
    // loop; tests that drive no frames may call it themselves.
    static void PollAll();
    // Transfers alive right now (running or finished but not yet released).
    static int LiveCount();

    // A stand-in for name resolution (tests): from then on every web request's host is
    // resolved by calling it on the network thread; it returns an IPv4 or IPv6 address, or ""
    // when the host has none. An empty function gives resolution back to libcurl.
    using Resolver = std::function<std::string(const std::string& host)>;
    static void SetResolver(Resolver resolver);

    struct Transfer;

private:
    std::shared_ptr<Transfer> _transfer;
};

}  // namespace engine
