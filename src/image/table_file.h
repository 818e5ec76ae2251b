#pragma once
// Table files (*.tbl): a byte-for-byte dump of the 4096-byte configuration image, with no header
// and no trailer. These functions do the file side of Open and Save; choosing the name, the
// refresh and re-packing the selected profile belong to the main window.

#include <optional>
#include <string>

#include "common/message.h"
#include "image/config_image.h"

namespace ledsign {

// Reads the file at `path` into `image`: at most the first 4096 bytes are read, the signature is
// tested, and only an accepted file replaces the image, which then gets the fields every opened
// file is given (sign output on, 19200 baud, serial output on). On failure the image is unchanged
// and the message to show is returned; `cause`, when given, gets why a file could not be read
// (a named pipe or a device is refused without waiting for it).
std::optional<Message> LoadTableFile(const std::string& path, ConfigImage& image,
                                     std::string* cause = nullptr);

// Writes the image's 4096 bytes over the start of the file at `path`, creating it if needed. A
// longer existing file keeps its bytes beyond 4096. The file is replaced as a whole, so any
// failure (disk full, not a regular file) returns "Save Error!" with an existing file unchanged
// and no new file left behind; `cause`, when given, gets why.
std::optional<Message> SaveTableFile(const std::string& path, const ConfigImage& image,
                                     std::string* cause = nullptr);

// The caption after a file was opened or saved: everything up to and including the first "[",
// then the name and "]"; without a "[", the caption followed by " - [name]".
std::string CaptionWithFileName(const std::string& caption, const std::string& name);

Message OpenErrorMessage();
Message SaveErrorMessage();
Message FormatErrorMessage(const std::string& name);

}  // namespace ledsign
