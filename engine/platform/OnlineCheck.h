#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng::net {

// An address to check the connection with: "http://host[:port][/path]",
// "https://host[:port][/path]" or "host:port". The host is a name (letters, digits, dots,
// hyphens), an IPv4 address or an IPv6 address in brackets. Nothing else is accepted, so a
// setting can never smuggle in spaces, line breaks or anything but a host to connect to.
struct NetAddress {
  std::string scheme;  // "http", "https" or empty (a bare host and port)
  std::string host;
  std::uint16_t port = 0;
  std::string path = "/";  // what an http check asks for
};

// The address, or nothing with `error` saying what is wrong with it.
std::optional<NetAddress> ParseNetAddress(std::string_view text, std::string* error = nullptr);

// Blocks until the address answers or `timeoutSeconds` (clamped to 0.05 to 1) are up, name
// lookup included: true when a connection opened (and, for http, the server began an answer).
// Any failure (no such host, refused, no route, timeout) is false.
bool CanReach(const NetAddress& address, double timeoutSeconds);

}  // namespace eng::net
