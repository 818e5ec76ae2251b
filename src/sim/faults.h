#pragma once
// Faults the virtual module can be told to show, to test how the host copes with a module or a
// line that misbehaves. A fault hits either the Nth frame received (counting every frame, valid
// or not, from 1), or the frames of one command: every one, or only its Nth.
//
//   refuse     answer with a refusal; the command is not carried out
//   silent     answer nothing; the command is not carried out
//   garbage    answer with junk of the answer's size (byte 1 never 0x06; a read gets junk ended
//              by 0x03); the command is not carried out
//   short      carry the command out, cut the answer short: an acknowledgement stops after 2 of
//              its 4 bytes; a read reply carries only the first half of the data asked for and
//              ends with its checksum and 0x03
//   early-end  carry the command out and answer normally, but put one stray 0x03 into a read
//              reply after its first 14 bytes (where the host must skip it); other answers are
//              unchanged
//
// A frame that is not valid is refused whatever the fault; only silent and short still change
// that refusal.
//
// Text form (the program's --fault option): KIND@N, KIND@COMMAND or KIND@COMMAND#N, where
// COMMAND is probe, erase, write, read, data or a command byte such as 0x10.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledsign::sim {

enum class FaultKind { kRefuse, kSilent, kGarbage, kShort, kEarlyEnd };

struct Fault {
  FaultKind kind = FaultKind::kRefuse;
  int frame = 0;                        // the Nth frame received (1-based), 0: not by frame
  std::optional<std::uint8_t> command;  // by command
  int occurrence = 0;                   // with a command: its Nth frame (1-based), 0: every one
};

// nullopt and a message in `error` when the text is not a fault.
std::optional<Fault> ParseFault(std::string_view text, std::string& error);
const char* FaultKindName(FaultKind kind);

// Counts the frames as they arrive and tells which fault, if any, hits each.
class FaultPlan {
 public:
  explicit FaultPlan(std::vector<Fault> faults = {});
  // Called once per frame received; `command` is nullopt for a frame that is not valid. The
  // first matching fault in the order given wins.
  std::optional<FaultKind> NextFrame(std::optional<std::uint8_t> command);

 private:
  std::vector<Fault> faults_;
  int frames_ = 0;
  int per_command_[256] = {};
};

}  // namespace ledsign::sim
