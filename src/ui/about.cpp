/*
 * Assembles the About text line by line: the title and version, the commit only when one is known,
 * the build and running Qt version, the licence and a description. It is shown with an information
 * icon.
 */
#include "ui/about.h"

#include <QtGlobal>

#include "common/build_info.h"

namespace ledsign {

Message AboutMessage() {
  std::string text = std::string(kAppTitle) + "\n\nVersion " + ProgramVersion();
  if (*SourceCommit() != '\0')
    text += std::string(" (commit ") + SourceCommit() + ")";
  text += "\nBuild: " + BuildDescription() + ", Qt " + qVersion();
  text += std::string("\nLicence: ") + kLicence;
  text +=
      "\n\nReads, edits, writes and verifies the paging receiver module (VRXM.S) of wireless "
      "LED signs.";
  return Message{text, kAboutCaption, Icon::Information};
}

}  // namespace ledsign
