#include "sysmenu/typing_limit.h"

#include <gtest/gtest.h>

namespace ledsign {
namespace {

TEST(TypingRoom, LimitRefusesNewCharactersButNeverCutsALongerText) {
  EXPECT_EQ(TypingRoom(0, 0, 6), 6u);
  EXPECT_EQ(TypingRoom(5, 0, 6), 1u);
  EXPECT_EQ(TypingRoom(6, 0, 6), 0u);
  // "1234567" loaded from a file: nothing more can be typed, and the text is left whole.
  EXPECT_EQ(TypingRoom(7, 0, 6), 0u);
  // Replacing a selection frees its room, but only down to the limit.
  EXPECT_EQ(TypingRoom(6, 2, 6), 2u);
  EXPECT_EQ(TypingRoom(7, 1, 6), 0u);
  EXPECT_EQ(TypingRoom(7, 7, 6), 6u);
  EXPECT_EQ(TypingRoom(100, 0, 0), kNoTypingLimit);
}

}  // namespace
}  // namespace ledsign
