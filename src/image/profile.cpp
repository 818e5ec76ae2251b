/*
 * Converts one capcode's serial-output slots between the image bytes and the semicolon-separated
 * hex texts shown for each function bit. Unpacking reads each slot's count byte, caps it at 30 and
 * formats that many data bytes; the FC text always shows all four function-code bytes. Packing
 * parses all sixteen boxes of the four function bits first and writes only when every piece is
 * valid, so a failed pack changes nothing. Storing a slot writes its bytes and then its new count.
 */
#include "image/profile.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/integer_text.h"
#include "common/text.h"

namespace ledsign {

using namespace layout;

std::string HexFieldsText(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  // Each byte takes two digits and a ';', so {0x0A, 0xFF} becomes "0A;FF;", which is six
  // characters.
  text.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i)
    text += Format("%02X;", bytes[i]);
  return text;
}

namespace {

// Splits at every ';' and trims each piece. A trailing ';' gives a final empty piece: "0A;FF;"
// gives "0A", "FF" and "". An empty text gives one empty piece.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(';', start);
    pieces.push_back(Trim(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos)
      break;
    start = end + 1;
  }
  return pieces;
}

// The bytes of one slot box: pieces up to the first empty one, at most 30 of them, so that a
// long text can never spill into the next slot.
struct SlotBytes {
  std::vector<std::uint8_t> bytes;
  std::optional<std::string> bad_piece;
};

SlotBytes ParseSlotText(std::string_view text) {
  SlotBytes out;
  for (const auto piece : SplitFields(text)) {
    // The empty last piece of "0A;FF;" ends the box at two bytes; the size test drops any field
    // past the 30th.
    if (piece.empty() || out.bytes.size() == kSlotTextFields)
      break;
    const auto value = ParseHex(piece);
    if (!value) {
      out.bad_piece = std::string(piece);
      break;
    }
    // Only the low 8 bits are kept, so "1FF" stores 0xFF.
    out.bytes.push_back(static_cast<std::uint8_t>(*value & 0xFF));
  }
  return out;
}

SlotBytes ParseFcText(std::string_view text) {
  SlotBytes out;
  const auto pieces = SplitFields(text);
  // Yields four bytes unless a piece fails: missing or empty pieces count as 0 ("77;10" gives 77
  // 10 00 00), and pieces past the fourth are ignored.
  for (std::size_t j = 0; j < kFcTextFields; ++j) {
    const std::string_view piece = j < pieces.size() ? pieces[j] : std::string_view{};
    const auto value = piece.empty() ? std::optional<std::uint32_t>(0) : ParseHex(piece);
    if (!value) {
      out.bad_piece = std::string(piece);
      break;
    }
    out.bytes.push_back(static_cast<std::uint8_t>(*value & 0xFF));
  }
  return out;
}

void StoreSlot(ConfigImage& image, std::size_t len_at, std::size_t data_at, int s,
               const std::vector<std::uint8_t>& bytes) {
  const std::size_t base = data_at + static_cast<std::size_t>(s) * kSlotBytes;
  for (std::size_t j = 0; j < bytes.size(); ++j)
    image.SetByte(base + j, bytes[j]);
  // The count is the number of bytes parsed (0..30); data bytes past it keep their old values.
  image.SetByte(len_at + static_cast<std::size_t>(s), static_cast<std::uint8_t>(bytes.size()));
}

std::string SlotText(const ConfigImage& image, std::size_t len_at, std::size_t data_at, int s) {
  // A stored count above 30 is capped at 30, so reading never runs past the slot's 30 bytes.
  const std::size_t count =
      std::min<std::size_t>(image.Byte(len_at + static_cast<std::size_t>(s)), kSlotTextFields);
  const std::uint8_t* data =
      image.Dump().data() + data_at + static_cast<std::size_t>(s) * kSlotBytes;
  return HexFieldsText(data, count);
}

}  // namespace

ProfileTexts UnpackProfile(const ConfigImage& image, int c) {
  ProfileTexts texts;
  for (int f = 0; f < kFunctionBits; ++f) {
    // Slot index s = 4c + f, the same numbering the layout uses.
    const int s = c * kFunctionBits + f;
    auto& t = texts[static_cast<std::size_t>(f)];
    t.header = SlotText(image, kHeaderLen, kHeader, s);
    t.trailer = SlotText(image, kTrailerLen, kTrailer, s);
    t.timeout = SlotText(image, kTimeoutLen, kTimeoutChars, s);
    const std::uint8_t fc[4] = {image.fun_code(s, 0), image.fun_code(s, 1), image.fun_code(s, 2),
                                image.fun_code(s, 3)};
    t.fc = HexFieldsText(fc, 4);
    t.int_fun_cmd = image.int_fun_cmd(s) != 0;
  }
  return texts;
}

std::optional<Message> PackProfile(ConfigImage& image, int c, const ProfileTexts& texts) {
  if (c < 0 || c >= kCapcodes)
    return PlainMessage(Format("Capcode #%d does not exist", c + 1));
  struct Parsed {
    SlotBytes header, trailer, timeout, fc;
  };
  std::array<Parsed, kFunctionBits> parsed;
  for (std::size_t f = 0; f < parsed.size(); ++f) {
    auto& p = parsed[f];
    p.header = ParseSlotText(texts[f].header);
    p.trailer = ParseSlotText(texts[f].trailer);
    p.timeout = ParseSlotText(texts[f].timeout);
    p.fc = ParseFcText(texts[f].fc);
    // A bad piece in any box of any function bit returns here, before the second loop writes
    // anything.
    for (const SlotBytes* box : {&p.header, &p.trailer, &p.timeout, &p.fc}) {
      if (box->bad_piece)
        return PlainMessage(NotAnIntegerText("0x" + *box->bad_piece));
    }
  }
  for (int f = 0; f < kFunctionBits; ++f) {
    const int s = c * kFunctionBits + f;
    const auto& p = parsed[static_cast<std::size_t>(f)];
    StoreSlot(image, kHeaderLen, kHeader, s, p.header.bytes);
    StoreSlot(image, kTrailerLen, kTrailer, s, p.trailer.bytes);
    StoreSlot(image, kTimeoutLen, kTimeoutChars, s, p.timeout.bytes);
    image.set_int_fun_cmd(s, texts[static_cast<std::size_t>(f)].int_fun_cmd ? 1 : 0);
    for (int j = 0; j < kFcTextFields; ++j) {
      // Exactly four bytes are present here, because ParseFcText stops short only on a bad piece,
      // which already returned.
      image.set_fun_code(s, j, p.fc.bytes[static_cast<std::size_t>(j)]);
    }
  }
  return std::nullopt;
}

}  // namespace ledsign
