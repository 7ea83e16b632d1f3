// A settings table reads each named member from the fields in its own type and leaves the members
// the fields do not name as they were.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/JsonFields.h"
#include "engine/core/FieldTable.h"

namespace {

struct Tuning {
  int count = 1;
  float speed = 1.5f;
  double price = 2.0;
  bool on = false;
  std::string name = "start";
};

const eng::FieldTable<Tuning> kTable = {
    {"count", &Tuning::count}, {"speed", &Tuning::speed}, {"price", &Tuning::price},
    {"on", &Tuning::on},       {"name", &Tuning::name},
};

TEST(FieldTable, ReadsNamedMembersAndKeepsTheRest) {
  auto all = eng::ParseJsonFields(R"({"count": 7, "speed": 0.25, "price": 1e12, "on": true, "name": "gun"})");
  ASSERT_TRUE(all);
  Tuning t;
  kTable.Read(*all, t);
  EXPECT_EQ(t.count, 7);
  EXPECT_FLOAT_EQ(t.speed, 0.25f);
  EXPECT_DOUBLE_EQ(t.price, 1e12);
  EXPECT_TRUE(t.on);
  EXPECT_EQ(t.name, "gun");

  auto some = eng::ParseJsonFields(R"({"speed": 3, "other": 9})");
  ASSERT_TRUE(some);
  kTable.Read(*some, t);
  EXPECT_FLOAT_EQ(t.speed, 3.f);
  EXPECT_EQ(t.count, 7) << "a member the fields do not name keeps its value";
  EXPECT_EQ(t.name, "gun");
}

}  // namespace
