#pragma once
// A serial device in memory: bytes the test (or a scripted module) queues for the host, a record
// of what the host wrote, and an error to inject into any call. Waiting for bytes passes the
// time on the test's clock: a whole wait when nothing comes, or up to the moment a scheduled
// arrival lands, as a real wait wakes.

#include <cerrno>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "link/serial_device.h"
#include "support/recording_clock.h"

namespace ledsign::testing {

class FakeSerialDevice : public SerialDevice {
 public:
  // Called with each block the host writes; a scripted module answers through Queue().
  std::function<void(const std::string& path, std::span<const std::uint8_t>)> on_write;
  // Called after each read, e.g. to keep a line talking or to let time pass per byte.
  std::function<void()> on_read;
  // Where waits for bytes pass their time; without one they take none.
  RecordingClock* clock = nullptr;
  // Bytes that land `at_ms` into the next wait that starts with nothing waiting.
  struct Arrival {
    int at_ms;
    std::vector<std::uint8_t> bytes;
  };
  std::deque<Arrival> arrivals;

  std::map<std::string, int> open_errors;  // per device path
  int read_settings_error = 0;
  int apply_error = 0;
  int waiting_error = 0;
  int read_error = 0;
  int write_error = 0;
  int purge_error = 0;
  int close_error = 0;

  std::vector<std::string> opened;  // every successful Open, in order
  std::vector<int> applied_bauds;
  std::vector<std::uint8_t> written;
  int purges = 0;

  void Queue(std::span<const std::uint8_t> bytes) {
    incoming_.insert(incoming_.end(), bytes.begin(), bytes.end());
  }
  void Queue(std::initializer_list<std::uint8_t> bytes) {
    incoming_.insert(incoming_.end(), bytes);
  }
  std::size_t pending() const { return incoming_.size(); }
  bool is_open() const { return open_; }
  const std::string& path() const { return path_; }

  int Open(const std::string& path) override {
    if (open_)
      return EBUSY;
    if (const auto it = open_errors.find(path); it != open_errors.end() && it->second != 0)
      return it->second;
    open_ = true;
    path_ = path;
    opened.push_back(path);
    return 0;
  }
  int ReadLineSettings() override { return read_settings_error; }
  int ApplyLineSettings(int baud) override {
    if (apply_error != 0)
      return apply_error;
    applied_bauds.push_back(baud);
    return 0;
  }
  int BytesWaiting(int& count) override {
    count = static_cast<int>(incoming_.size());
    return waiting_error;
  }
  int WaitReadable(int timeout_ms, bool& readable) override {
    readable = false;
    if (waiting_error != 0)
      return waiting_error;
    if (incoming_.empty()) {
      if (!arrivals.empty() && arrivals.front().at_ms <= timeout_ms) {
        Pass(arrivals.front().at_ms);
        Queue(arrivals.front().bytes);
        arrivals.pop_front();
      } else {
        Pass(timeout_ms);  // the clock's on_wait may queue bytes meanwhile
      }
    }
    readable = !incoming_.empty();
    return 0;
  }
  int Read(std::uint8_t* buffer, std::size_t size, std::size_t& got) override {
    got = 0;
    if (read_error != 0)
      return read_error;
    while (got < size && !incoming_.empty()) {
      buffer[got++] = incoming_.front();
      incoming_.pop_front();
    }
    if (on_read)
      on_read();
    return 0;
  }
  int Write(const std::uint8_t* buffer, std::size_t size) override {
    if (write_error != 0)
      return write_error;
    written.insert(written.end(), buffer, buffer + size);
    if (on_write)
      on_write(path_, std::span<const std::uint8_t>(buffer, size));
    return 0;
  }
  int Purge() override {
    ++purges;
    incoming_.clear();
    return purge_error;
  }
  int Close() override {
    open_ = false;
    return close_error;
  }

 private:
  void Pass(int ms) {
    if (clock != nullptr)
      clock->SleepMs(ms);
  }

  bool open_ = false;
  std::string path_;
  std::deque<std::uint8_t> incoming_;
};

}  // namespace ledsign::testing
