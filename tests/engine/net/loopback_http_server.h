// A tiny HTTP/1.1 server on 127.0.0.1 for tests that need real web requests without a network.
// Each route answers with a fixed status, headers and body; a route may stall before answering
// (timeouts) or send a body larger than it declares. Stops and joins its threads when destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace stonefront::testing {

// An acceptor thread takes connections and gives each its own worker thread, which answers one
// request and closes the socket. Tests may add routes and read the hit counts meanwhile, because
// those maps are used under _mutex. No thread blocks for long on a quiet socket: each waits in
// short polls and looks at _stopping in between, which is what lets the destructor join them.
class LoopbackHttpServer {
public:
    struct Response {
        // Has to be asked for, as the other constructor removes the implicit one, and
        // _routes[path] needs it to create an entry.
        Response() = default;
        Response(int statusCode, std::string content, std::vector<std::string> extraHeaders = {},
                 float stall = 0.0f)
            : status(statusCode), body(std::move(content)), headers(std::move(extraHeaders)), stallSeconds(stall) {}

        int status = 200;
        std::string body;
        std::vector<std::string> headers;   // extra "Name: value" lines
        float stallSeconds = 0.0f;          // wait this long (or until stopped) before answering
        bool omitLength = false;            // no Content-Length: the body ends when the socket closes
    };

    LoopbackHttpServer() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so servers running at the same time do not
        // collide. getsockname below reads back which one it was.
        address.sin_port = 0;
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last, when _listener and _port are set. The socket is already listening, so a
        // client may connect as soon as the constructor returns.
        _acceptor = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackHttpServer() {
        _stopping = true;
        // The acceptor goes first: once it has ended, no new worker can appear behind the swap
        // below.
        if (_acceptor.joinable()) _acceptor.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(_mutex);
            // Workers are taken out under the lock but joined without it. Serve needs _mutex to
            // count its hit, so joining while holding it could wait for ever.
            workers.swap(_workers);
        }
        for (auto& worker : workers) worker.join();
        ::close(_listener);
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

    void Route(const std::string& path, Response response) {
        std::lock_guard lock(_mutex);
        // A second Route for the same path replaces the first. Paths are matched whole, a query
        // string included.
        _routes[path] = std::move(response);
    }
    void Redirect(const std::string& path, const std::string& location, int status = 302) {
        Route(path, Response{status, "", {"Location: " + location}});
    }

    // Requests are counted once read, before any stall, and also when no route matches.
    int Hits(const std::string& path) const {
        std::lock_guard lock(_mutex);
        auto it = _hits.find(path);
        return it == _hits.end() ? 0 : it->second;
    }
    int TotalHits() const {
        std::lock_guard lock(_mutex);
        int total = 0;
        for (const auto& [path, count] : _hits) total += count;
        return total;
    }

private:
    void AcceptLoop() {
        while (!_stopping) {
            pollfd pfd{_listener, POLLIN, 0};
            // The timeout of 10 ms bounds how long the destructor waits for this loop.
            if (::poll(&pfd, 1, 10) <= 0) continue;
            const int client = ::accept(_listener, nullptr, nullptr);
            if (client < 0) continue;
            std::lock_guard lock(_mutex);
            // A finished worker stays in the list until the destructor joins it.
            _workers.emplace_back([this, client] { Serve(client); });
        }
    }

    void Serve(int client) {
        std::string request;
        char buffer[2048];
        // Reads up to the blank line that ends the request head; a request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && !_stopping) {
            pollfd pfd{client, POLLIN, 0};
            if (::poll(&pfd, 1, 10) <= 0) continue;
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t start = request.find(' ');
        const std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
        // The path lies between the first two spaces. In "GET /a HTTP/1.1" these are at 3 and 6,
        // so two characters from 4 on give "/a". Without two spaces the path is empty and counts
        // as such.
        const std::string path = end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
        Response response{404, "<html><body>Not found</body></html>"};
        {
            std::lock_guard lock(_mutex);
            ++_hits[path];
            // Copies the response, so the lock is free during the stall and the sending, and a
            // slow route holds up no other request.
            if (auto it = _routes.find(path); it != _routes.end()) response = it->second;
        }
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int>(response.stallSeconds * 1000.0f));
        // Sleeps in 5 ms steps so that a 30 s stall ends soon after the server is told to stop.
        while (!_stopping && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " Status\r\nConnection: close\r\n";
        if (!response.omitLength) head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        for (const auto& header : response.headers) head += header + "\r\n";
        head += "\r\n";
        SendAll(client, head + response.body);
        ::shutdown(client, SHUT_RDWR);
        ::close(client);
    }

    void SendAll(int client, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size() && !_stopping) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error result; the signal would otherwise end the test process.
            const ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;   // the client gave up (a size cap): nothing more to do
            sent += static_cast<std::size_t>(n);
        }
    }

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _acceptor;
    // Guards _workers, _routes and _hits. Mutable because the const counters lock it too.
    mutable std::mutex _mutex;
    std::vector<std::thread> _workers;
    std::map<std::string, Response> _routes;
    std::map<std::string, int> _hits;
};

}  // namespace stonefront::testing
