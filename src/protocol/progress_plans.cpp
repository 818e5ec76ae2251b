/*
 * Builds each operation's progress plan as stages weighted in line bytes: frames and replies at
 * their unstuffed sizes, acknowledgements, and pauses turned into bytes by PauseBytes. The stages
 * follow the order the operation enters them, and RepairStage gives the one stage that is added
 * only when a Read needs it.
 */
#include "protocol/progress_plans.h"

#include "image/image_layout.h"
#include "protocol/banks.h"
#include "protocol/frame.h"
#include "protocol/identification.h"
#include "protocol/module_search.h"
#include "protocol/page.h"

namespace ledsign {
namespace {

// A command frame without data: header, checksum and end byte.
constexpr std::size_t kCommandBytes = kFrameHeaderSize + 3;

constexpr std::size_t ReplyBytes(std::size_t data) {
  // The reply's bytes before its data, the data, then three more bytes.
  return kReplyDataOffset + data + 3;
}

// A read command and its reply.
constexpr std::size_t ReadBytes(std::size_t data) {
  return kCommandBytes + ReplyBytes(data);
}

Stage Search() {
  return {StageKind::kSearch, PauseBytes(kPortSettleMs) + kCommandBytes + kAckSize};
}

// Model and version blocks (each optional), then the two banks' check words.
Stage Identify(int blocks, bool bank_status) {
  std::size_t bytes = blocks * ReadBytes(kIdentificationSize);
  if (bank_status)
    bytes += 2 * ReadBytes(kBankCheckSize);
  return {StageKind::kIdentify, bytes};
}

}  // namespace

std::size_t PauseBytes(int ms) {
  // Multiplies before dividing so short pauses keep their bytes: 1500 ms gives 1500 * 1920 / 1000
  // = 2880, and the 200 ms of two sector erases gives 384.
  return static_cast<std::size_t>(ms) * kLineBytesPerSecond / 1000;
}

ProgressPlan ReadPlan() {
  return {
      OperationKind::kRead,
      {Search(), Identify(1, false), {StageKind::kRead, ReadBytes(layout::kTransferBlockSize)}}};
}

ProgressPlan WritePlan(bool backup) {
  // Prepare has zero line bytes, so it adds nothing to the percent; Search and the identification
  // of two blocks and both banks follow.
  ProgressPlan plan{OperationKind::kWrite, {{StageKind::kPrepare}, Search(), Identify(2, true)}};
  if (backup)
    plan.stages.push_back({StageKind::kBackup, ReadBytes(layout::kTransferBlockSize)});
  for (int bank = 1; bank <= 2; ++bank) {
    // Each bank takes two erase commands with their acknowledgements plus two sectors' erase time,
    // then two write frames, then a read-back, numbered bank 1 and 2 of 2.
    plan.stages.push_back({StageKind::kErase,
                           2 * (kCommandBytes + kAckSize) + PauseBytes(2 * kExpectedSectorEraseMs),
                           bank, 2});
    plan.stages.push_back(
        {StageKind::kWrite, 2 * (kCommandBytes + kWriteBlockSize + kAckSize), bank, 2});
    plan.stages.push_back({StageKind::kReadBack, ReadBytes(layout::kTransferBlockSize), bank, 2});
  }
  return plan;
}

ProgressPlan VerifyPlan(bool identify) {
  ProgressPlan plan{OperationKind::kVerify, {{StageKind::kPrepare}, Search()}};
  if (identify)
    plan.stages.push_back(Identify(1, false));
  plan.stages.push_back({StageKind::kCompare, ReadBytes(layout::kImageSize)});
  return plan;
}

ProgressPlan FirmwarePlan() {
  return {OperationKind::kCheckFirmware, {Search(), Identify(1, false)}};
}

ProgressPlan SignSendPlan(const std::vector<std::size_t>& page_frame_bytes) {
  ProgressPlan plan{OperationKind::kSignSend, {Search()}};
  const int count = static_cast<int>(page_frame_bytes.size());
  // One stage per page, numbered 1 to count, each with its acknowledgement and the 1.5 s pause;
  // with no pages the plan holds the search alone.
  for (int n = 0; n < count; ++n)
    plan.stages.push_back({StageKind::kSendCommand,
                           page_frame_bytes[n] + kAckSize + PauseBytes(kPagePauseMs), n + 1,
                           count});
  return plan;
}

ProgressPlan PageSendPlan(std::size_t page_frame_bytes) {
  return {
      OperationKind::kPageSend,
      {Search(), {StageKind::kSendPage, page_frame_bytes + kAckSize + PauseBytes(kPagePauseMs)}}};
}

// Weighs the same as one bank's erase and write stages in WritePlan, without the read-back.
Stage RepairStage() {
  // Erasing bank 0 and writing it, without reading it back.
  return {StageKind::kRepair, 2 * (kCommandBytes + kAckSize) +
                                  PauseBytes(2 * kExpectedSectorEraseMs) +
                                  2 * (kCommandBytes + kWriteBlockSize + kAckSize)};
}

}  // namespace ledsign
