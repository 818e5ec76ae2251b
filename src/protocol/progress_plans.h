#pragma once
// What each device operation will put on the line, stage by stage, for its overall progress: the
// frames and replies as their unstuffed sizes, and the pauses the operation and the module take.

#include <cstddef>

#include "protocol/overall_progress.h"

namespace ledsign {

// How long the module takes to erase one sector before it acknowledges.
inline constexpr int kExpectedSectorEraseMs = 100;

// A pause of `ms` milliseconds, as the bytes the line carries meanwhile.
std::size_t PauseBytes(int ms);

ProgressPlan ReadPlan();
// `backup`: the module's configuration is read before the first erase.
ProgressPlan WritePlan(bool backup);
// `identify`: the version check runs first (a Verify that compares with what Write would write).
ProgressPlan VerifyPlan(bool identify);
ProgressPlan FirmwarePlan();
// One stage per page, each given the bytes of the frame that carries it.
ProgressPlan SignSendPlan(const std::vector<std::size_t>& page_frame_bytes);
ProgressPlan PageSendPlan(std::size_t page_frame_bytes);
// The repair of a damaged bank 0 that a Read may need.
Stage RepairStage();

}  // namespace ledsign
