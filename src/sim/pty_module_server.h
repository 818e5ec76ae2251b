#pragma once
// The virtual module on a pseudo-terminal: the host opens the slave device like any serial port;
// this side serves the master end. It runs either in the calling thread (Serve, the
// ledsign-vmodule program) or in a background thread (Start/Stop, tests and the GUI's demo).
//
// Paced, it answers no faster than a 19200-baud line would carry the bytes (1920 bytes per
// second each way) and adds the erase time of each sector before acknowledging an erase.

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/virtual_module.h"

namespace ledsign::sim {

struct ServeOptions {
  bool pace = false;
  // End serving once the host has opened the device and closed it again.
  bool exit_on_host_close = false;
  bool verbose = false;  // print a line for every frame, not only pages and refusals
};

class PtyModuleServer {
 public:
  // Opens the pseudo-terminal (raw, 19200 baud); throws std::runtime_error when it cannot.
  explicit PtyModuleServer(const ModuleSetup& setup, ServeOptions options = {});
  ~PtyModuleServer();
  PtyModuleServer(const PtyModuleServer&) = delete;
  PtyModuleServer& operator=(const PtyModuleServer&) = delete;

  // The device the host opens, such as /dev/pts/3.
  const std::string& device_path() const { return device_path_; }

  // Where printed lines go, besides Printed(); set it before serving. Called on the serving
  // thread with the module locked, so it must not call back into the server.
  void SetPrinter(VirtualModule::LinePrinter printer);

  void Start();  // serve in a background thread
  void Stop();   // end serving and join the thread; safe to call more than once
  // Serves in the calling thread until RequestStop or, with exit_on_host_close, the host closes.
  // Throws std::runtime_error when the pseudo-terminal fails.
  void Serve();
  // Async-signal-safe: may be called from a signal handler.
  void RequestStop() noexcept;

  // Looks at the module between frames (thread-safe).
  TransferBlock Bank(int b) const;
  std::vector<PageRecord> Pages() const;
  std::vector<std::string> Printed() const;
  void Inspect(const std::function<void(const VirtualModule&)>& look) const;
  // Why the background thread stopped serving on its own; empty while all is well.
  std::string Error() const;

 private:
  using TimePoint = std::chrono::steady_clock::time_point;

  void HandleBytes(const std::uint8_t* bytes, std::size_t count);
  void SendAnswer(const ModuleAnswer& answer, TimePoint due);
  bool WriteAll(const std::uint8_t* bytes, std::size_t count);
  // Waits until `until` unless a stop is requested; false when it was.
  bool WaitUntil(TimePoint until);
  void DrainWake();

  ServeOptions options_;
  mutable std::mutex mutex_;
  VirtualModule module_;
  int master_ = -1;
  int wake_[2] = {-1, -1};
  std::string device_path_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::string error_;
  TimePoint rx_line_free_{};  // when the paced line has carried everything received so far
  TimePoint tx_line_free_{};
};

}  // namespace ledsign::sim
