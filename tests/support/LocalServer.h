#pragma once
// A TCP server on 127.0.0.1 for the online check: it listens (the system completes the
// connections), and with `answer` a thread accepts them and writes `reply`, or stays silent.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace testing_support {

class LocalServer {
 public:
  // Listens on a free port; ok() says whether it could.
  explicit LocalServer(bool answer = false, std::string reply = "HTTP/1.0 200 OK\r\n\r\n")
      : answer_(answer), reply_(std::move(reply)) {
    Listen(0);
  }
  ~LocalServer() { Stop(); }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  bool ok() const { return fd_ >= 0; }
  std::uint16_t port() const { return port_; }

  // Listens (again) on `port`, 0 for any free one.
  bool Listen(std::uint16_t port) {
    Stop();
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    const int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    socklen_t len = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      Stop();
      return false;
    }
    port_ = ntohs(a.sin_port);
    if (answer_) {
      stop_ = false;
      thread_ = std::thread([this] { Serve(); });
    }
    return true;
  }
  // Stops listening: connections are refused from now on.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      char buf[512];
      pollfd in{c, POLLIN, 0};
      if (poll(&in, 1, 500) > 0) (void)recv(c, buf, sizeof buf, 0);
      if (!reply_.empty()) (void)send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      close(c);
    }
  }
  bool answer_;
  std::string reply_;
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{true};
  std::thread thread_;
};

}  // namespace testing_support
