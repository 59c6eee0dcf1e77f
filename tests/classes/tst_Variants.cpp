// Variant conversions with the platform's rules.
#include "classes/Variants.h"

#include <gtest/gtest.h>

namespace {

TEST(Variant, ConversionsBetweenTypes) {
  // An unassigned variant reads as 0 and as empty text.
  EXPECT_EQ(Variant().AsInteger(), 0);
  EXPECT_EQ(Variant().AsString(), "");
  // True reads as -1, not 1.
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  EXPECT_EQ(Variant(true).AsString(), "True");
  EXPECT_EQ(Variant(" 42").AsInteger(), 42);
  EXPECT_EQ(Variant("1.5").AsInteger(), 2);  // ties to even
  EXPECT_EQ(Variant("2.5").AsInteger(), 2);
  // A double rounds to the nearest integer, 2.7 giving 3; text rounds the same way but ties go to
  // even.
  EXPECT_EQ(Variant(2.7).AsInteger(), 3);
  EXPECT_EQ(Variant(12).AsString(), "12");
  EXPECT_TRUE(Variant("TRUE").AsBoolean());
  EXPECT_FALSE(Variant(0).AsBoolean());
  EXPECT_EQ(Variant(static_cast<long long>(5000000000)).AsInt64(), 5000000000);
  // Values of different types compare by value, so 3 equals 3.0.
  EXPECT_TRUE(Variant(3) == Variant(3.0));
  EXPECT_FALSE(Variant("a") == Variant("b"));
}

// Text that does not parse raises EConvertError quoting the text; 5000000000 exceeds the Integer
// range and fails the same way.
TEST(Variant, FailuresNameTheTextOrTheTypes) {
  try {
    (void)Variant("12x").AsInteger();
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "'12x' is not a valid integer value");
  }
  EXPECT_THROW((void)Variant("x").AsDouble(), EConvertError);
  EXPECT_THROW((void)Variant("5000000000").AsInteger(), EConvertError);
  try {
    (void)Variant::Null().AsInteger();
    FAIL();
  } catch (const EVariantError& E) {
    EXPECT_EQ(E.Message(), "Could not convert variant of type (Null) into type (Int64)");
  }
  EXPECT_EQ(VarToStr(Variant::Null()), "");
}

}  // namespace
