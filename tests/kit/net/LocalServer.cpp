/*
 * Runs a loopback HTTP server on a background thread. The constructor binds port 0 and starts
 * serve(), which accepts connections and hands each one to its own thread running answer().
 * answer() reads one request, records its method, target and body under the mutex for seen(), and
 * writes one reply chosen by path. Both loops poll the atomic stopping_ flag every 20 ms, which
 * lets the destructor end all threads before joining them.
 */
#include "LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "kit/display/BitmapData.h"

LocalServer::LocalServer() {
    // A two-pixel picture, left pixel one colour and right pixel another, encoded once and served
    // for /png.
    kit::BitmapData picture(2, 1, true, static_cast<int32_t>(0xFFFF0000u));
    picture.setPixel32(1, 0, static_cast<int32_t>(0xFF0000FFu));
    const std::vector<uint8_t> encoded = picture.encodePng();
    png_.assign(encoded.begin(), encoded.end());
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back.
    addr.sin_port = 0;
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listenFd_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LocalServer::~LocalServer() {
    stopping_ = true;
    // The accept thread is joined before the client threads because only it appends to clients_,
    // so once it has stopped the vector no longer changes.
    thread_.join();
    for (auto& t : clients_) t.join();
    ::close(listenFd_);
}

std::vector<std::string> LocalServer::seen() {
    // Returns a copy taken under the lock, since client threads append concurrently.
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

void LocalServer::serve() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms timeout brings the loop back regularly to check stopping_.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        clients_.emplace_back([this, fd] {
            answer(fd);
            ::close(fd);
        });
    }
}

void LocalServer::answer(int fd) {
    std::string in;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    size_t want = 0;
    while (!stopping_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // If the peer closed or recv failed, nothing is recorded or sent.
        if (n <= 0) return;
        in.append(buf, static_cast<size_t>(n));
        if (headerEnd == std::string::npos) {
            headerEnd = in.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            size_t cl = in.find("Content-Length: ");
            // 16 is the length of "Content-Length: ", and without that header the body length
            // stays 0.
            if (cl != std::string::npos && cl < headerEnd) want = std::stoul(in.substr(cl + 16));
        }
        // Stops reading once the headers, their blank line and the declared body have all arrived.
        if (in.size() >= headerEnd + 4 + want) break;
    }
    if (stopping_) return;
    std::string requestLine = in.substr(0, in.find("\r\n"));
    std::string body = in.substr(headerEnd + 4, want);
    std::string method = requestLine.substr(0, requestLine.find(' '));
    std::string target = requestLine.substr(method.size() + 1);
    target = target.substr(0, target.find(' '));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(method + " " + target + " " + body);
    }
    std::string status = "200 OK", reply;
    if (target == "/text") {
        reply = "hello, world";
    } else if (target == "/png") {
        reply = png_;
    } else if (target.rfind("/echo", 0) == 0) {
        reply = method + " " + target + " " + body;
    } else if (target == "/late") {
        // Waits 800 ms in 10 ms steps so that stopping cuts the wait short.
        for (int waited = 0; waited < 800 && !stopping_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reply = "late reply";
    } else if (target == "/slow") {
        while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Returns without replying, and the connection thread then closes the socket.
        return;
    } else {
        status = "404 Not Found";
        reply = "no such page";
    }
    // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE.
    std::string out = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(reply.size()) +
                      "\r\nConnection: close\r\n\r\n" + reply;
    ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
}
