/*
 * Runs PtyModuleServer against a host that connects through HostPort to its pseudo-terminal
 * device. The first test plays a full session: a probe, two erases, a bank written in two
 * overlapping blocks, a read-back and a page. It then reconnects after the host has closed the
 * device. The other tests check that serving ends when the host closes if asked to, and that paced
 * answers take real line and erase time.
 */
#include "sim/pty_module_server.h"

#include <gtest/gtest.h>

#include <future>

#include "support/hex.h"
#include "unit/sim/host_frames.h"
#include "unit/sim/host_port.h"

namespace ledsign::sim {
namespace {

using testing::Bytes;
using testing::Hex;
using Ms = std::chrono::milliseconds;

TEST(PtyModuleServer, ServesAHostOverAPseudoTerminal) {
  PtyModuleServer server(DemoSetup());
  // Start serves in the background, so this thread can play the host.
  server.Start();
  {
    testing::HostPort host(server.device_path());
    host.Send(testing::Probe(0x81));
    EXPECT_EQ(host.Read(4), Hex("81 06 18 00"));

    // Erase and write bank 1 the way the host does, then read it back.
    auto bank = SealedBank(DefaultConfiguration());
    // An end byte at offset 0 makes the write carry 0x03 stuffed and the read reply return it
    // stuffed.
    bank[0] = 0x03;  // an end byte inside the data must travel stuffed
    // Four bytes past the 4100-byte bank pad the data to 4104, so each of the two writes sends
    // 2054 bytes.
    const Bytes tail = {0x77, 0x11, 0x00, 0x00};
    Bytes padded(bank.begin(), bank.end());
    padded.insert(padded.end(), tail.begin(), tail.end());
    // Both erases are sent before either acknowledgement is read, and the two answers come back in
    // order.
    host.Send(testing::Erase(0xA8000, 0x82));
    host.Send(testing::Erase(0xB0000, 0x83));
    EXPECT_EQ(host.Read(8), Hex("82 06 10 00 83 06 10 00"));
    host.Send(testing::Write(0xA8000, Bytes(padded.begin(), padded.begin() + 2054), 0x84));
    EXPECT_EQ(host.Read(4), Hex("84 06 11 00"));
    // The second block starts at 2050 and so overlaps the first by four bytes.
    host.Send(testing::Write(0xA8000 + 2050, Bytes(padded.begin() + 2050, padded.end()), 0x85));
    EXPECT_EQ(host.Read(4), Hex("85 06 11 00"));
    EXPECT_EQ(server.Bank(1), bank);

    host.Send(testing::Read(0xA8000, 4100, 0x86));
    // ReadReply reads up to the final end byte rather than a fixed count.
    const Bytes reply = host.ReadReply();
    EXPECT_EQ(testing::ReplyData(reply, 4100), Bytes(bank.begin(), bank.end()));

    // Page record sequence 0x86 goes inside data frame 0x87; its text is the reset command that
    // the last printed line reports.
    host.Send(testing::Data(testing::PageRecord(0, 'a', "TXLEDDEFAULT", 0x86), 0x87));
    EXPECT_EQ(host.Read(4), Hex("87 06 16 00"));
  }
  // The host closed the device; the module waits for its next operation.
  testing::HostPort again(server.device_path());
  // A second HostPort on the same path must still be served after the first one closed.
  again.Send(testing::Probe(0x88));
  EXPECT_EQ(again.Read(4), Hex("88 06 18 00"));

  ASSERT_EQ(server.Pages().size(), 1u);
  EXPECT_NE(server.Printed().back().find("sign reset"), std::string::npos);
  server.Stop();
  EXPECT_TRUE(server.Error().empty()) << server.Error();
}

TEST(PtyModuleServer, EndsWhenTheHostClosesIfAskedTo) {
  PtyModuleServer server(DemoSetup(), ServeOptions{.exit_on_host_close = true});
  // Serve blocks until serving ends, so the future becomes ready only then.
  auto served = std::async(std::launch::async, [&server] { server.Serve(); });
  // Not before the host has come at all.
  EXPECT_EQ(served.wait_for(Ms(300)), std::future_status::timeout);
  {
    testing::HostPort host(server.device_path());
    host.Send(testing::Probe());
    EXPECT_EQ(host.Read(4).size(), 4u);
  }
  const bool ended = served.wait_for(Ms(3000)) == std::future_status::ready;
  // Without RequestStop, the std::async future's destructor would block the test while the server
  // runs on.
  if (!ended)
    server.RequestStop();
  EXPECT_TRUE(ended);
}

TEST(PtyModuleServer, PacedAnswersTakeTheLineTimeAndTheEraseTime) {
  PtyModuleServer server(DemoSetup(), ServeOptions{.pace = true});
  server.Start();
  testing::HostPort host(server.device_path());
  const auto start = std::chrono::steady_clock::now();
  host.Send(testing::Erase(0x88000));
  EXPECT_EQ(host.Read(4).size(), 4u);
  const auto erased = std::chrono::steady_clock::now();
  host.Send(testing::Read(0x88000, 1000));
  EXPECT_EQ(host.ReadReply().back(), 0x03);
  const auto read = std::chrono::steady_clock::now();
  // 26 + 4 bytes on the line plus one sector erase; 26 + about 1016 bytes at 1920 bytes/s.
  EXPECT_GE(erased - start, Ms(kSectorEraseMs + 15));
  // 540 ms is a little under the roughly 1042 bytes that 1920 bytes/s need.
  EXPECT_GE(read - erased, Ms(540));
  server.Stop();
}

}  // namespace
}  // namespace ledsign::sim
