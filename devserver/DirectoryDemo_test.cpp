#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "DirectoryDemo.h"
#include "NetworkManager.h"

// The desktop host's road end to end: a server thread, the generated
// requester, the three replies printed; nothing left connected.
TEST(DirectoryDemo, PrintsTheThreeReplies) {
  NetworkManager manager;
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  ASSERT_NE(out, nullptr);
  const int status = RunDirectoryDemo(manager, out);
  std::fclose(out);
  const std::string printed(text, size);
  std::free(text);

  EXPECT_EQ(status, 0) << printed;
  EXPECT_NE(printed.find("GetVersion: game 1.0.0, resource 1\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("GetUniqueNumber: 100000001\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("GetServerList: 1 server(s)\n  Loopback at tcp://127.0.0.1:"), std::string::npos) << printed;
  EXPECT_NE(printed.find(", recommended, id 1\n"), std::string::npos) << printed;
  EXPECT_EQ(manager.GetSocket("Directory"), nullptr);
}

// With a resource server the list carries its "Resource" entry after the
// game server, and the replies come back to the caller.
TEST(DirectoryDemo, KeepsTheRepliesAndTheResourceEntry) {
  NetworkManager manager;
  std::FILE* out = std::fopen("/dev/null", "w");
  ASSERT_NE(out, nullptr);
  DevWorld world;
  world.version = "1.0.0;2";
  world.resourceUrl = "http://127.0.0.1:1";
  DirectoryReplies replies;
  const int status = RunDirectoryDemo(manager, out, world, &replies);
  std::fclose(out);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(replies.version, "1.0.0;2");
  ASSERT_EQ(replies.servers.servers_size(), 2);
  EXPECT_EQ(replies.servers.servers(0).name(), "Loopback");
  EXPECT_EQ(replies.servers.servers(1).name(), "Resource");
  EXPECT_EQ(replies.servers.servers(1).address(), "http://127.0.0.1:1");
}
