/*
 * Turns a typed address into host, port and path, then tests whether a TCP connection to it opens
 * before a short deadline. Parsing is pure text work and touches no network. The check turns its
 * timeout into one fixed time point, and name lookup, connecting and the HTTP exchange all draw on
 * it, so a slow step leaves less for the next. Lookups that miss the deadline go into a
 * process-wide list, which later lookups clean up.
 */
#include "engine/platform/OnlineCheck.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <memory>

namespace eng::net {

namespace {

using Clock = std::chrono::steady_clock;

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

// A trailing dot passes, as in a fully qualified "example.com.", while a leading dot or a hyphen
// at either end does not. IPv4 addresses pass as names too, being only digits and dots.
bool ValidName(std::string_view h) {
  if (h.empty() || h.size() > 253 || h.front() == '-' || h.front() == '.' || h.back() == '-')
    return false;
  return std::all_of(h.begin(), h.end(), IsNameChar);
}

bool ValidIpv6(const std::string& h) {
  in6_addr a{};
  return inet_pton(AF_INET6, h.c_str(), &a) == 1;
}

// Printable ASCII without spaces: a path can never break the request line.
bool ValidPath(std::string_view p) {
  return std::all_of(p.begin(), p.end(), [](char c) { return c > ' ' && c < 127; });
}

std::optional<std::uint16_t> ParsePort(std::string_view s) {
  // Five digits at most keep the sum at 99999 or below, so it cannot overflow before the range
  // check. "00080" gives 80; "65536" is refused below.
  if (s.empty() || s.size() > 5) return std::nullopt;
  unsigned v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  if (v == 0 || v > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(v);
}

// Rounds down to whole milliseconds and never goes negative, because poll takes a negative timeout
// as "wait forever".
int MillisLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

// A name lookup that may outlast its deadline: the system library still writes into it until
// it finishes, so it is kept here until then and reaped by a later check.
struct Lookup {
  std::string host, service;
  addrinfo hints{};
  gaicb request{};
};
std::list<std::unique_ptr<Lookup>>& Abandoned() {
  static std::list<std::unique_ptr<Lookup>> list;
  return list;
}
void ReapAbandoned() {
  auto& list = Abandoned();
  for (auto it = list.begin(); it != list.end();) {
    // Only finished requests may be freed; one still in progress has the library writing into it.
    // A failed lookup can end without a result, hence the null check.
    if (gai_error(&(*it)->request) != EAI_INPROGRESS) {
      if ((*it)->request.ar_result) freeaddrinfo((*it)->request.ar_result);
      it = list.erase(it);
    } else {
      ++it;
    }
  }
}

struct AddrList {
  addrinfo* list = nullptr;
  ~AddrList() {
    if (list) freeaddrinfo(list);
  }
};

// Numeric hosts resolve at once; names go through the asynchronous lookup, waited for only
// until the deadline.
bool Resolve(const NetAddress& a, Clock::time_point deadline, AddrList& out) {
  const std::string service = std::to_string(a.port);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  if (getaddrinfo(a.host.c_str(), service.c_str(), &hints, &out.list) == 0) return true;
  // After a failure the pointer's value is not to be relied on, and the AddrList destructor would
  // free whatever is there.
  out.list = nullptr;

  ReapAbandoned();
  // On the heap, because the request points into this object's own strings and hints. Moving the
  // unique_ptr to the abandoned list leaves those addresses unchanged.
  auto lookup = std::make_unique<Lookup>();
  lookup->host = a.host;
  lookup->service = service;
  lookup->hints.ai_socktype = SOCK_STREAM;
  lookup->hints.ai_flags = AI_NUMERICSERV;
  lookup->request.ar_name = lookup->host.c_str();
  lookup->request.ar_service = lookup->service.c_str();
  lookup->request.ar_request = &lookup->hints;
  gaicb* requests[] = {&lookup->request};
  if (getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr) != 0) return false;
  for (;;) {
    const int ms = MillisLeft(deadline);
    // The wait is split into seconds and nanoseconds: 1000 ms gives {1, 0}, 250 ms gives {0,
    // 250000000}.
    const timespec wait{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    const gaicb* const pending[] = {&lookup->request};
    gai_suspend(pending, 1, &wait);
    const int state = gai_error(&lookup->request);
    if (state == 0) {
      // Ownership of the result passes to the AddrList here; Lookup has no destructor that would
      // free it as well.
      out.list = lookup->request.ar_result;
      return true;
    }
    if (state != EAI_INPROGRESS && state != EAI_INTR) return false;
    // Tested after the state, so a lookup that finishes right at the deadline still counts.
    if (ms == 0) break;
  }
  // Once cancelled, the library is done with the request and it can be freed on return. Otherwise,
  // even if it has just finished, it is kept and the next reaping frees it with its result.
  if (gai_cancel(&lookup->request) != EAI_CANCELED) Abandoned().push_back(std::move(lookup));
  return false;
}

struct Socket {
  int fd = -1;
  ~Socket() {
    if (fd >= 0) close(fd);
  }
};

bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, MillisLeft(deadline));
    // An error or hang-up counts as ready: the caller's next call on the socket then reports what
    // happened, instead of waiting out the deadline.
    if (n > 0) return (p.revents & events) != 0 || (p.revents & (POLLERR | POLLHUP)) != 0;
    if (n == 0) return false;
    // A signal only restarts the wait, with the time left worked out anew.
    if (errno != EINTR) return false;
  }
}

bool ConnectOne(const addrinfo& ai, Clock::time_point deadline, Socket& s) {
  s.fd = socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol);
  if (s.fd < 0) return false;
  if (connect(s.fd, ai.ai_addr, ai.ai_addrlen) != 0) {
    if (errno != EINPROGRESS) return false;
    if (!WaitFor(s.fd, POLLOUT, deadline)) return false;
    int err = 0;
    socklen_t len = sizeof(err);
    // A refused connection also makes the socket writable, so only SO_ERROR tells success from
    // failure.
    if (getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return false;
  }
  return true;
}

// The first bytes of an answer to a HEAD request: the server is really there.
bool HttpAnswers(const NetAddress& a, int fd, Clock::time_point deadline) {
  const std::string request = "HEAD " + a.path + " HTTP/1.1\r\nHost: " + a.host +
                              "\r\nConnection: close\r\nUser-Agent: sole-trader\r\n\r\n";
  std::size_t sent = 0;
  while (sent < request.size()) {
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
    // MSG_NOSIGNAL turns a connection closed by the peer into an error return; without it SIGPIPE
    // could end the process. A short send moves the offset on and the loop sends the rest.
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (n > 0) sent += static_cast<std::size_t>(n);
  }
  for (;;) {
    if (!WaitFor(fd, POLLIN, deadline)) return false;
    char buf[64];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    // The status is not looked at, so a 404 or 500 proves the server is there as well as a 200.
    if (n > 0) return true;
    if (n == 0) return false;  // closed without a word
    if (errno != EAGAIN && errno != EINTR) return false;
  }
}

}  // namespace

std::optional<NetAddress> ParseNetAddress(std::string_view text, std::string* error) {
  NetAddress a;
  std::string_view rest = text;
  if (const std::size_t p = rest.find("://"); p != std::string_view::npos) {
    const std::string_view scheme = rest.substr(0, p);
    if (scheme == "http") {
      a.scheme = "http";
      a.port = 80;
    } else if (scheme == "https") {
      a.scheme = "https";
      a.port = 443;
    } else {
      Fail(error, "only http:// and https:// addresses, or host:port, can be checked");
      return std::nullopt;
    }
    rest.remove_prefix(p + 3);
  }
  if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
    if (a.scheme.empty()) {
      Fail(error, "a host:port address has no path");
      return std::nullopt;
    }
    a.path = std::string(rest.substr(slash));
    rest = rest.substr(0, slash);
    if (!ValidPath(a.path)) {
      Fail(error, "the path holds spaces or characters that are not plain ASCII");
      return std::nullopt;
    }
  }
  std::string_view portText;
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) {
      Fail(error, "an IPv6 address needs its closing ]");
      return std::nullopt;
    }
    a.host = std::string(rest.substr(1, close - 1));
    if (!ValidIpv6(a.host)) {
      Fail(error, "'" + a.host + "' is no IPv6 address");
      return std::nullopt;
    }
    rest.remove_prefix(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') {
        Fail(error, "only a :port may follow an IPv6 address");
        return std::nullopt;
      }
      portText = rest.substr(1);
      if (portText.empty()) {
        Fail(error, "the port after ':' is missing");
        return std::nullopt;
      }
    }
  } else {
    // An IPv6 address without brackets fails here: "::1" splits into host ":" and port "1", and a
    // colon is no name character.
    const std::size_t colon = rest.rfind(':');
    if (colon != std::string_view::npos) {
      portText = rest.substr(colon + 1);
      if (portText.empty()) {
        Fail(error, "the port after ':' is missing");
        return std::nullopt;
      }
      rest = rest.substr(0, colon);
    }
    if (!ValidName(rest)) {
      Fail(error, "the host must be a name of letters, digits, dots and hyphens, or an IP address");
      return std::nullopt;
    }
    a.host = std::string(rest);
  }
  if (!portText.empty()) {
    const auto port = ParsePort(portText);
    if (!port) {
      Fail(error, "the port must be a number from 1 to 65535");
      return std::nullopt;
    }
    a.port = *port;
  }
  // Only an address with neither scheme nor port gets here with 0, since ParsePort refuses a
  // written 0.
  if (a.port == 0) {
    Fail(error, "an address without http:// or https:// needs a :port");
    return std::nullopt;
  }
  return a;
}

bool CanReach(const NetAddress& address, double timeoutSeconds) {
  const double seconds = std::clamp(timeoutSeconds, 0.05, 1.0);
  const auto deadline =
      Clock::now() + std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
  AddrList list;
  if (!Resolve(address, deadline, list)) return false;
  // The first address that connects decides the result; an http server that then stays silent
  // gives false without trying the rest. For https an open connection is enough, with no TLS
  // handshake.
  for (const addrinfo* ai = list.list; ai; ai = ai->ai_next) {
    if (MillisLeft(deadline) == 0) return false;
    Socket s;
    if (!ConnectOne(*ai, deadline, s)) continue;
    return address.scheme != "http" || HttpAnswers(address, s.fd, deadline);
  }
  return false;
}

}  // namespace eng::net
