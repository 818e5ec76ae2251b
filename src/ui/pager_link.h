#pragma once
// What the pager message sender needs from the module link: the module search, one page, the
// link error flag and the main window's progress bar.

#include "ui/pager_page.h"

namespace ledsign {

class PagerLink {
 public:
  virtual ~PagerLink() = default;
  // The module search; true leaves the module's port open.
  virtual bool ConnectModule() = 0;
  virtual void ClosePort() = 0;
  virtual void ClearLinkError() = 0;
  virtual bool LinkError() const = 0;
  // The bytes the data frame carrying this page puts on the line. The link advances the progress
  // bar by the bytes it writes, so this is the bar's maximum during the send.
  virtual int PageFrameLength(const PageRequest& page) const = 0;
  // One page to the module; a refused or unanswered frame sets the link error flag.
  virtual void SendPage(const PageRequest& page) = 0;
  virtual void SetProgressMax(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
};

}  // namespace ledsign
