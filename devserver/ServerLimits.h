// Bounds on what the loopback server keeps of what its clients send: it is
// the peer of `make run` and of every test, and a client that keeps sending
// (or a broken one) must not make it grow without end. One set per server,
// read on the server's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ServerLimits {
  // Larger inbound frames are refused: ZeroMQ drops the sender's link.
  std::int64_t maxFrameBytes = 1 << 20;
  // Client connections kept per socket; further peers are not served.
  std::size_t maxPeers = 256;
  // Records of what clients sent (start-up reports, one-way calls): the
  // newest maxRecords, each cut to maxRecordBytes.
  std::size_t maxRecords = 64;
  std::size_t maxRecordBytes = 4096;
  // Accounts the Login service may add, and the longest device number,
  // user name or password digest it keeps.
  std::size_t maxAccounts = 4096;
  std::size_t maxAccountFieldBytes = 256;
  // Extra-data lists SetExData may add, the longest key and list.
  std::size_t maxExDataKeys = 256;
  std::size_t maxExDataKeyBytes = 256;
  std::size_t maxExDataValues = 4096;
};

// Appends the record, cut to the limit, dropping the oldest beyond it.
inline void AppendRecord(std::vector<std::string>& records, std::string record, const ServerLimits& limits) {
  if (limits.maxRecords == 0) return;
  if (record.size() > limits.maxRecordBytes) record.resize(limits.maxRecordBytes);
  if (records.size() >= limits.maxRecords) records.erase(records.begin(), records.end() - (limits.maxRecords - 1));
  records.push_back(std::move(record));
}
