#pragma once
// Where the pager message sender's "Direct Send" hands its page: the main window sends it through
// the module as one device operation; tests record it.

#include <functional>

#include "protocol/page.h"

namespace ledsign {

class PagerLink {
 public:
  virtual ~PagerLink() = default;
  // The module search, the page, "Send Success!" or "Send Error!" (or why no page went out), the
  // progress bar scaled to the page's frame and reset afterwards. The port stays open; the next
  // module search closes it. Nothing happens while another device operation runs. `done` runs
  // on the GUI thread once the send has ended or was not started; this may return before.
  virtual void DirectSend(const PageRequest& page, std::function<void()> done) = 0;
};

}  // namespace ledsign
