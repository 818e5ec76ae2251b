#pragma once
// Where a module's configuration is kept before Write erases it. The device operations only hand
// the configuration over; the folder, the file's name and how it is saved belong to the program,
// and tests keep the copies in memory.

#include <optional>
#include <string>

#include "image/config_image.h"

namespace ledsign {

class BackupStore {
 public:
  virtual ~BackupStore() = default;
  // Keeps `image` in a new file, never over an existing one: its path, or nullopt with `reason`
  // set to why it could not be kept.
  virtual std::optional<std::string> Save(const ConfigImage& image, std::string& reason) = 0;
};

}  // namespace ledsign
