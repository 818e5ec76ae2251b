/*
 * Checks serial ports one by one: PortsToCheck picks them, CheckPorts opens each at the module's
 * rate, probes it when asked and reads an answering module's model and version, then closes it and
 * looks up other holders. PortReportLines turns a report into the user's text and
 * PortCheckSucceeded judges the list. Every port goes through the context's one port and link, so
 * each is closed before the next is opened.
 */
#include "protocol/port_check.h"

#include <filesystem>
#include <system_error>

#include "link/comm_error.h"
#include "protocol/identification.h"
#include "protocol/module_search.h"

namespace ledsign {
namespace {

// The same device under another name (a by-id link given with --port) keeps its description.
std::string CanonicalPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? path : canonical.string();
}

std::vector<PortInfo> PortsToCheck(DeviceContext& context) {
  const std::vector<PortInfo> present = context.enumerator().Enumerate();
  // Named ports are checked in the order given, even those the enumeration misses, which keep an
  // empty description; since the inner loop does not stop at a match, the last matching entry's
  // description wins.
  if (context.port_list().empty())
    return present;
  std::vector<PortInfo> ports;
  for (const std::string& path : context.port_list()) {
    PortInfo info{path, ""};
    for (const PortInfo& known : present) {
      if (known.path == path || CanonicalPath(known.path) == CanonicalPath(path))
        info.description = known.description;
    }
    ports.push_back(info);
  }
  return ports;
}

void CloseQuietly(TCommPort& port) {
  try {
    port.Close();
  } catch (const ECommError&) {
    // Marked closed either way.
  }
}

// The piece of an identification text ("Model : POCSAG  Version = 2.43") after `label` and up to
// `end`, without trailing blanks; empty when the block could not be read.
std::string Piece(const std::string& text, const std::string& label, const std::string& end) {
  // A text without the label comes back whole, so an unreadable (empty) block stays empty.
  if (text == kOldVersionText)
    return "blank (an old module)";
  const std::size_t start = text.find(label);
  if (start == std::string::npos)
    return text;
  const std::size_t from = start + label.size();
  // An empty or absent `end` makes the unsigned count run past the text, so substr keeps the rest.
  // Example: "Model : POCSAG  Version = 2.43" gives from 8 and the end mark at 14, so the piece is
  // "POCSAG"; the version label gives from 26 and "2.43".
  std::string piece =
      text.substr(from, end.empty() ? std::string::npos : text.find(end, from) - from);
  while (!piece.empty() && piece.back() == ' ')
    piece.pop_back();
  return piece;
}

void Identify(DeviceContext& context, PortReport& report) {
  report.model = Piece(ReadModelBlock(context), "Model : ", "  Version = ");
  // Clears any link error the model read left before the version block is read.
  context.link().ClearLinkError();
  report.version = Piece(ReadVersionBlock(context), "  Version = ", "");
}

}  // namespace

std::vector<PortReport> CheckPorts(DeviceContext& context, PortFactsSource& facts, bool probe) {
  std::vector<PortReport> reports;
  for (const PortInfo& info : PortsToCheck(context)) {
    PortReport report;
    report.path = info.path;
    report.description = info.description;
    if (probe)
      context.clock().SleepMs(kPortSettleMs);
    try {
      context.port().Reopen(kModuleBaud, info.path);
      report.opens = true;
    } catch (const ECommError& error) {
      report.trouble =
          OpenTrouble(error.code(), error.os_error(), info.path, facts.FactsAbout(info.path));
    }
    if (report.opens && probe) {
      try {
        report.probe =
            ProbeOpenPort(context) ? PortReport::Probe::kAnswered : PortReport::Probe::kNoAnswer;
        // Only a module that answered is asked for its blocks; a communication error in the probe
        // or the reads marks the probe failed, with trouble built without holder facts.
        if (report.probe == PortReport::Probe::kAnswered)
          Identify(context, report);
      } catch (const ECommError& error) {
        report.probe = PortReport::Probe::kFailed;
        report.trouble = OpenTrouble(error.code(), error.os_error(), info.path, {});
      }
      context.link().set_probe_mode(false);
    }
    CloseQuietly(context.port());
    // Holders are looked up after the port is closed, and only for a port that opened.
    if (report.opens)
      report.holders = facts.FactsAbout(info.path).holders;
    reports.push_back(std::move(report));
  }
  return reports;
}

std::vector<std::string> PortReportLines(const PortReport& report) {
  std::string first = report.path;
  if (!report.description.empty())
    first += " (" + report.description + ")";
  std::vector<std::string> lines;
  std::string fix = report.trouble.fix;
  if (!report.opens) {
    lines.push_back(first + ": does not open: " + report.trouble.cause);
  } else {
    switch (report.probe) {
      case PortReport::Probe::kNotAsked:
        first += ": opens";
        break;
      case PortReport::Probe::kAnswered:
        first += ": opens; the module answers: model " +
                 (report.model.empty() ? "unreadable" : report.model) + ", version " +
                 (report.version.empty() ? "unreadable" : report.version);
        break;
      case PortReport::Probe::kNoAnswer:
        first += ": opens; no module answers";
        break;
      case PortReport::Probe::kFailed:
        first += ": opens; the probe failed: " + report.trouble.cause;
        break;
    }
    lines.push_back(first);
    if (!report.holders.empty()) {
      lines.push_back("  also open in: " + HoldersText(report.holders));
      // The trouble's own fix comes first; failing that, the first holder with a non-empty
      // HolderFix supplies it.
      for (const PortHolder& holder : report.holders) {
        if (fix.empty())
          fix = HolderFix(holder);
      }
    }
  }
  if (!fix.empty())
    lines.push_back("  fix: " + fix);
  return lines;
}

bool PortCheckSucceeded(const std::vector<PortReport>& reports, bool probe) {
  for (const PortReport& report : reports) {
    // With the probe only an answering module counts; an empty list always fails.
    if (probe ? report.probe == PortReport::Probe::kAnswered : report.opens)
      return true;
  }
  return false;
}

}  // namespace ledsign
