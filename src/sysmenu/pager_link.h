#pragma once
// Where the pager message sender's "Direct Send" hands its page: the main window sends it through
// the module as one device operation; tests record it.

#include "protocol/page.h"

namespace ledsign {

class PagerLink {
 public:
  virtual ~PagerLink() = default;
  // The module search, the page, "Send Success!" or "Send Error!" (or why no page went out), the
  // progress bar scaled to the page's frame and reset afterwards. The port stays open; the next
  // module search closes it. Nothing happens while another device operation runs.
  virtual void DirectSend(const PageRequest& page) = 0;
};

}  // namespace ledsign
