// The pick of a reachable directory endpoint out of the list "ip.config"
// shipped with the application: endpoints are probed in random order with
// plain TCP connects, at most two new probes per attempt, and the first one
// that answered is returned.
//
// A DirectoryProbe owns the found list, shared with its probe threads; the
// threads are detached and keep that state alive until their one connect
// attempt ends, so the probe object may go first. find blocks its caller
// (the game thread) until an endpoint answered, except when the list has no
// usable line: that is a network error, reported as an empty result at once.
// getDirectoryServer uses one process-wide probe over the file utilities.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The usable endpoints of an "ip.config" text, in file order: white space is
// removed from each LF-ended line; empty lines and lines not of the form
// "tcp://host:port" are skipped (the latter logged).
std::vector<std::string> parseDirectoryList(const std::string& text);

// The host of a "tcp://host:port" endpoint; empty when it has no such form
// (isServerAddress: a host of letters, digits, '.' and '-', a port from 1 to
// 65535), which is all the network layer connects to.
std::string directoryHost(const std::string& endpoint);

class DirectoryProbe {
public:
  struct Options {
    // Every endpoint is probed on this port, whatever port its line names.
    int port = 8888;
    // A probe's connect gives up after this long.
    std::chrono::milliseconds connectTimeout{2500};
    // How long an attempt waits for its probes before the next attempt.
    std::chrono::milliseconds attemptWindow{2500};
    // Waits out the rest of an attempt's window once all its probes failed
    // early (refused connects), so unreachable lists are retried at the
    // window's pace; a test installs its own.
    std::function<void(std::chrono::milliseconds)> pause;
    // lrand48 unless set.
    std::function<long()> random;
  };

  DirectoryProbe();
  explicit DirectoryProbe(Options options);
  ~DirectoryProbe();

  // The first endpoint of `config` (an "ip.config" text) that answered, as
  // written there with white space removed; empty when the text has no
  // usable endpoint.
  std::string find(const std::string& config);
  // Probe threads started so far (tests).
  int probesStarted() const { return m_probesStarted; }

private:
  struct Shared;
  Options m_options;
  std::shared_ptr<Shared> m_shared;
  int m_probesStarted = 0;
};

// Reads "ip.config" through the file utilities' search paths and probes it.
// Empty: no usable endpoint (a network error for the caller).
std::string getDirectoryServer();
