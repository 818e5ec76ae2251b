#pragma once
// The pager message sender's "Direct Send" without its window: one test page through the module.

#include "protocol/operations.h"
#include "protocol/page.h"

namespace ledsign {

// The bytes the data frame carrying `request` puts on the line: the progress bar's maximum while
// it is sent, since the link advances the bar by the bytes it writes. 0 when the request is
// rejected.
int PageFrameLength(DeviceContext& context, const PageRequest& request);

// Searches the module, sends the page and shows "Send Error!" or "Send Success!". The port stays
// open afterwards; the next module search closes it. A request that SendPage rejects shows its
// message and fails without a send result.
Outcome DirectSend(DeviceContext& context, const PageRequest& request);

}  // namespace ledsign
