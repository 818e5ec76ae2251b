#include "image/table_file.h"

#include <vector>

#include "common/regular_file.h"

namespace ledsign {

Message OpenErrorMessage() {
  return Message{"Open Error!", "Qird", Icon::Exclamation};
}

Message SaveErrorMessage() {
  return Message{"Save Error!", "Qird", Icon::Exclamation};
}

Message FormatErrorMessage(const std::string& name) {
  return PlainMessage("The [" + name + "] is not correct format, the file will discard !");
}

std::optional<Message> LoadTableFile(const std::string& path, ConfigImage& image,
                                     std::string* cause) {
  const auto refuse = [&](int error, Message message) {
    if (cause != nullptr)
      *cause = FileErrorText(error);
    return message;
  };
  UniqueFd file;
  if (const int error = OpenRegularFile(path, file))
    return refuse(error, OpenErrorMessage());
  // Bytes after the image are never looked at, so no more than the image is read.
  std::vector<std::uint8_t> data(layout::kImageSize);
  const IoResult got = ReadFull(file.get(), data.data(), data.size());
  if (!got.ok())
    return refuse(got.error, OpenErrorMessage());
  // A short file would leave part of the image as it was and part from the file: refuse it.
  if (got.bytes < layout::kImageSize || !ConfigImage::SignatureAccepted(data))
    return FormatErrorMessage(path);
  image.Load(data);
  image.set_sign_output_off(layout::kFlagOn);
  image.set_uart_divisor(25);
  image.set_serial_output_on(1);
  return std::nullopt;
}

std::optional<Message> SaveTableFile(const std::string& path, const ConfigImage& image,
                                     std::string* cause) {
  const auto& bytes = image.Dump();
  const std::string_view head(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // An existing longer file keeps what lies beyond the image.
  if (const int error = ReplaceFile(path, head, OldTail::kKeep)) {
    if (cause != nullptr)
      *cause = FileErrorText(error);
    return SaveErrorMessage();
  }
  return std::nullopt;
}

std::string CaptionWithFileName(const std::string& caption, const std::string& name) {
  const auto bracket = caption.find('[');
  if (bracket == std::string::npos)
    return caption + " - [" + name + "]";
  return caption.substr(0, bracket + 1) + name + "]";
}

}  // namespace ledsign
