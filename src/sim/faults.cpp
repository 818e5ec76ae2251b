/*
 * Turns --fault text into Fault values and counts incoming frames to decide which fault, if any,
 * hits each one. ParseFault splits the text at '@', looks up the kind, and reads the trigger first
 * as a frame number, then as a command name or byte with an optional "#N". FaultPlan keeps two
 * running counts across calls: all frames, and frames per command byte.
 */
#include "sim/faults.h"

#include "common/integer_text.h"
#include "common/text.h"

namespace ledsign::sim {

namespace {

struct Named {
  const char* name;
  FaultKind kind;
};
// Used both ways: text to kind in ParseFault and kind to text in FaultKindName.
constexpr Named kKinds[] = {{"refuse", FaultKind::kRefuse},
                            {"silent", FaultKind::kSilent},
                            {"garbage", FaultKind::kGarbage},
                            {"short", FaultKind::kShort},
                            {"early-end", FaultKind::kEarlyEnd}};

struct NamedCommand {
  const char* name;
  std::uint8_t command;
};
constexpr NamedCommand kCommands[] = {
    {"erase", 0x10}, {"write", 0x11}, {"read", 0x12}, {"data", 0x16}, {"probe", 0x18}};

// Used for both the frame number and the number after '#'; a text it rejects gives nullopt, and
// the parsed value is narrowed to int.
std::optional<int> PositiveNumber(std::string_view text) {
  const auto value = ParseIntegerText(text, kCountFromOne);
  return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

std::optional<std::uint8_t> CommandByte(std::string_view text) {
  for (const auto& c : kCommands) {
    if (text == c.name)
      return c.command;
  }
  // Exactly four characters means "0x" plus two hex digits, so the value always fits a byte:
  // "0x10" gives 0x10, while "0x1" and "0x010" are rejected.
  if (text.size() == 4 && (text.starts_with("0x") || text.starts_with("0X"))) {
    if (const auto value = ParseHex(text.substr(2)))
      return static_cast<std::uint8_t>(*value);
  }
  return std::nullopt;
}

}  // namespace

const char* FaultKindName(FaultKind kind) {
  for (const auto& k : kKinds) {
    if (k.kind == kind)
      return k.name;
  }
  // Reached only by a value outside the table, such as an integer cast to FaultKind.
  return "?";
}

std::optional<Fault> ParseFault(std::string_view text, std::string& error) {
  const auto at = text.find('@');
  if (at == std::string_view::npos) {
    error = Format("fault '%.*s': expected KIND@N, KIND@COMMAND or KIND@COMMAND#N",
                   static_cast<int>(text.size()), text.data());
    return std::nullopt;
  }
  Fault fault;
  const auto kind_text = text.substr(0, at);
  bool known = false;
  // No break, but the names are distinct, so at most one entry matches.
  for (const auto& k : kKinds) {
    if (kind_text == k.name) {
      fault.kind = k.kind;
      known = true;
    }
  }
  if (!known) {
    error = Format("fault kind '%.*s': use refuse, silent, garbage, short or early-end",
                   static_cast<int>(kind_text.size()), kind_text.data());
    return std::nullopt;
  }
  const auto when = text.substr(at + 1);
  // The number is tried first, so "refuse@3" triggers on the third frame; only when that fails is
  // the trigger read as a command.
  if (const auto n = PositiveNumber(when)) {
    fault.frame = *n;
    return fault;
  }
  // Without '#', hash is npos and the substr below takes the whole trigger: "silent@read#2" gives
  // command "read" with occurrence 2, and "silent@read" gives every read frame.
  const auto hash = when.find('#');
  fault.command = CommandByte(when.substr(0, hash));
  if (!fault.command) {
    error = Format(
        "fault trigger '%.*s': use a frame number, or probe, erase, write, read, data "
        "or a command byte like 0x10, optionally followed by #N",
        static_cast<int>(when.size()), when.data());
    return std::nullopt;
  }
  // Without "#N", occurrence stays 0, so the fault hits every frame of that command.
  if (hash != std::string_view::npos) {
    const auto n = PositiveNumber(when.substr(hash + 1));
    if (!n) {
      error = Format("fault trigger '%.*s': the number after # must be 1 or more",
                     static_cast<int>(when.size()), when.data());
      return std::nullopt;
    }
    fault.occurrence = *n;
  }
  return fault;
}

FaultPlan::FaultPlan(std::vector<Fault> faults) : faults_(std::move(faults)) {}

std::optional<FaultKind> FaultPlan::NextFrame(std::optional<std::uint8_t> command) {
  // Counted before matching, so the first frame is 1, matching the 1-based Fault::frame; the
  // counts advance even on frames that a fault hits.
  ++frames_;
  int seen = 0;
  // Only valid frames advance a command's count. For frames write, invalid, write, frames_ reaches
  // 3 and the write count 2, so "short@write#2" hits the third frame.
  if (command)
    seen = ++per_command_[*command];
  for (const auto& f : faults_) {
    // A command-only fault has frame 0, which never equals frames_, since frames_ is at least 1
    // here.
    if (f.frame > 0 && f.frame == frames_)
      return f.kind;
    if (f.command && command && *f.command == *command &&
        (f.occurrence == 0 || f.occurrence == seen))
      return f.kind;
  }
  return std::nullopt;
}

}  // namespace ledsign::sim
