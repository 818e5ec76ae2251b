/*
 * Reads and writes the module's two configuration banks through SendCommand and ReadReplyData,
 * moving the progress hooks and the overall stage as it goes. Every step looks at the link's error
 * flag, which the commands set and these functions never clear, so a failure earlier in the same
 * operation carries into later results.
 */
#include "protocol/banks.h"

#include "image/image_layout.h"
#include "protocol/commands.h"
#include "protocol/frame.h"
#include "protocol/identification.h"

namespace ledsign {

void SealTransferBlock(TransferBlock& block) {
  unsigned sum = 0;
  // Sums bytes 0 to kChecksum-1 and keeps 16 bits, then stores three big-endian words: the sum and
  // the sum XOR 0x5555 and 0xAAAA. A sum of 0x1234 gives 12 34, 47 61, B8 9E.
  for (std::size_t n = 0; n < layout::kChecksum; ++n)
    sum += block[n];
  sum &= 0xFFFF;
  const unsigned words[3] = {sum, sum ^ 0x5555u, sum ^ 0xAAAAu};
  for (std::size_t w = 0; w < 3; ++w) {
    block[layout::kChecksum + 2 * w] = static_cast<std::uint8_t>(words[w] >> 8);
    block[layout::kChecksum + 2 * w + 1] = static_cast<std::uint8_t>(words[w]);
  }
}

bool CheckBank(DeviceContext& context, int bank) {
  DeviceHooks& hooks = context.hooks();
  hooks.SetProgressMax(12);
  hooks.SetProgressPosition(0);
  SendCommand(context, layout::BankAddress(bank) + kBankCheckOffset, kBankCheckSize, kCmdRead);
  // The reply is read only when the send raised no error; otherwise check stays empty, and the
  // next test also catches an error raised by the read.
  const std::vector<std::uint8_t> check =
      context.link().link_error() ? std::vector<std::uint8_t>()
                                  : ReadReplyData(context, kSmallReplyBuffer, kBankCheckSize);
  if (context.link().link_error())
    return false;
  return ConfigImage::BankValid(check);
}

int BankStatus(DeviceContext& context) {
  // Bank 0 counts 1 and bank 1 counts 2, so both valid gives 3 and neither gives 0.
  int status = CheckBank(context, 0) ? 1 : 0;
  if (CheckBank(context, 1))
    status += 2;
  return status;
}

void WriteBank(DeviceContext& context, int bank) {
  DeviceHooks& hooks = context.hooks();
  SerialLink& link = context.link();
  const std::uint32_t base = layout::BankAddress(bank);

  context.overall().Enter(StageKind::kErase);
  hooks.SetStatus(context.waiting_mode() ? " Waiting ......" : " Erase ......");
  hooks.SetProgressMax(27);
  hooks.SetProgressPosition(0);
  // Both sectors are asked for before the outcome is looked at.
  SendCommand(context, base, 0, kCmdErase);
  // The flag is looked at only after both erase commands, so the second is sent even when the
  // first failed.
  SendCommand(context, SecondSectorAddress(bank), 0, kCmdErase);
  if (link.link_error()) {
    context.port().Close();
    return;
  }

  context.overall().Enter(StageKind::kWrite);
  hooks.SetStatus(context.waiting_mode() ? " Waiting ......" : " Write ......");
  hooks.SetProgressMax(static_cast<int>(layout::kTransferBlockSize));
  hooks.SetProgressPosition(0);
  // Two write frames of kWriteBlockSize bytes; the second starts at 2050 and ends at 4104, and
  // WriteData fills bytes past the transfer block from kWritePadding.
  for (const std::uint32_t offset : {0u, kSecondWriteBlockOffset}) {
    SendCommand(context, base + offset, kWriteBlockSize, kCmdWrite, bank);
    if (link.link_error()) {
      context.port().Close();
      return;
    }
  }
}

}  // namespace ledsign
