/*
 * Checks the two access-code decisions. The admin code opens only on an exact match in case and
 * length, and a wrong one clears the password and shows a titled message with an exclamation icon.
 * The LED command code accepts only its all-upper or all-lower form, and a wrong one keeps the
 * password and shows a plain message.
 */
#include "sysmenu/access_codes.h"

#include <gtest/gtest.h>

namespace ledsign {
namespace {

TEST(AdminCode, OnlyTheExactCodeOpensAndKeepsTheBox) {
  const AccessDecision right = DecideAdminCode("Mirt_Qos");
  EXPECT_TRUE(right.open_window);
  EXPECT_FALSE(right.message.has_value());
  EXPECT_FALSE(right.clear_password);

  for (const char* wrong : {"", "mirt_Qos", "Mirt_QOS", "MIRT_QOS", "Mirt_Qos ", "Mirt_Qo"}) {
    const AccessDecision decision = DecideAdminCode(wrong);
    EXPECT_FALSE(decision.open_window) << wrong;
    EXPECT_TRUE(decision.clear_password) << wrong;
    EXPECT_EQ(decision.message, (Message{"Password Error!", "Password", Icon::Exclamation}))
        << wrong;
  }
}

TEST(LedCommandCode, UpperOrLowerCaseOpensMixedCaseDoesNot) {
  for (const char* right : {"QZ741", "qz741"}) {
    const AccessDecision decision = DecideLedCommandCode(right);
    EXPECT_TRUE(decision.open_window) << right;
    EXPECT_FALSE(decision.message.has_value());
  }
  // The admin code sits in this wrong list, so one code never opens the other's window.
  for (const char* wrong : {"", "Qz741", "qZ741", "QZ7410", " QZ741", "Mirt_Qos"}) {
    const AccessDecision decision = DecideLedCommandCode(wrong);
    EXPECT_FALSE(decision.open_window) << wrong;
    EXPECT_FALSE(decision.clear_password) << wrong;
    EXPECT_EQ(decision.message, PlainMessage("Password Error!")) << wrong;
  }
}

}  // namespace
}  // namespace ledsign
