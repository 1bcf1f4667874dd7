// The online check: which addresses it accepts, and what a connection attempt answers.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/OnlineCheck.h"
#include "support/LocalServer.h"

namespace {

using eng::net::CanReach;
using eng::net::ParseNetAddress;

TEST(OnlineCheck, ParsesTheAddressesItCanCheck) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;
    int port;
    const char* path;
  };
  const Case cases[] = {
      {"http://example.com", "http", "example.com", 80, "/"},
      {"http://example.com:8080/generate_204", "http", "example.com", 8080, "/generate_204"},
      {"https://check.example.org/x?y=1", "https", "check.example.org", 443, "/x?y=1"},
      {"10.0.0.1:53", "", "10.0.0.1", 53, "/"},
      {"[::1]:8080", "", "::1", 8080, "/"},
      {"http://[2001:db8::1]/", "http", "2001:db8::1", 80, "/"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto a = ParseNetAddress(c.text, &error);
    ASSERT_TRUE(a) << c.text << ": " << error;
    EXPECT_EQ(a->scheme, c.scheme) << c.text;
    EXPECT_EQ(a->host, c.host) << c.text;
    EXPECT_EQ(a->port, c.port) << c.text;
    EXPECT_EQ(a->path, c.path) << c.text;
  }
}

// Anything but a host to connect to is refused with a reason: no spaces, no line breaks, no
// other schemes, no commands.
TEST(OnlineCheck, RefusesWhatIsNoPlainAddress) {
  const char* bad[] = {
      "example.com",  // no scheme and no port
      "ftp://example.com",
      "file:///etc/passwd",
      "http://",
      "http://exa mple.com",
      "http://example.com/a b",
      "http://example.com/\r\nX-Injected: 1",
      "example.com:80; rm -rf /",
      "$(reboot):80",
      "`id`:80",
      "-example.com:80",
      "example.com:0",
      "example.com:65536",
      "example.com:",
      "example.com:http",
      "[::1",
      "[nonsense]:80",
      "[::1]x",
      "host:80/path",
      "http://user@example.com",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(ParseNetAddress(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(OnlineCheck, AListeningPortAnswersAndAClosedOneDoesNot) {
  testing_support::LocalServer server;
  ASSERT_TRUE(server.ok());
  const auto open = ParseNetAddress("127.0.0.1:" + std::to_string(server.port()));
  ASSERT_TRUE(open);
  EXPECT_TRUE(CanReach(*open, 0.5));
  server.Stop();
  EXPECT_FALSE(CanReach(*open, 0.5));
}

TEST(OnlineCheck, AnHttpAddressMustBeginAnAnswer) {
  testing_support::LocalServer web(/*answer=*/true);
  ASSERT_TRUE(web.ok());
  EXPECT_TRUE(
      CanReach(*ParseNetAddress("http://127.0.0.1:" + std::to_string(web.port()) + "/"), 1));
  // Connected, but the server never says a word: the check gives up at its timeout.
  testing_support::LocalServer silent(/*answer=*/true, /*reply=*/"");
  ASSERT_TRUE(silent.ok());
  EXPECT_FALSE(
      CanReach(*ParseNetAddress("http://127.0.0.1:" + std::to_string(silent.port())), 0.2));
  // A name resolves from the hosts file.
  EXPECT_TRUE(CanReach(*ParseNetAddress("http://localhost:" + std::to_string(web.port())), 1));
}

}  // namespace
