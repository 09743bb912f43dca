#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the web tests, on a port the system picks. Each
// connection gets one answer by path:
//   /text    200 "hello, world"
//   /png     200 a 2 x 1 PNG picture: red, then blue
//   /echo    200 "<method> <path and query> <body>"
//   /missing 404
//   /late    200 "late reply" after 800 ms
//   /slow    no answer until the server stops
// Every request line and body it saw is recorded.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalServer {
public:
    LocalServer();
    ~LocalServer();
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> seen();

private:
    void serve();
    void answer(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::vector<std::thread> clients_;
    std::mutex mutex_;
    std::vector<std::string> seen_;
    std::string png_;
};
