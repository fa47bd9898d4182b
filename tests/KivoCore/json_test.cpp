/*
 * Pins the exact text written by Json::write, including escaped slashes, shortest number forms,
 * and pretty sorted output. Also checks the strictness of Json::parse and of the typed accessors
 * string, integer and boolean, which return nothing for a missing member or a value of another
 * type.
 */
#include "KivoCore/Json.h"

#include <gtest/gtest.h>

using namespace kivo;

TEST(Json, WritesThePlatformEncoderForms)
{
    Json::Value v;
    v["url"] = "https://a/b";
    v["half"] = 0.5;
    v["whole"] = 3.0;
    v["tenth"] = 0.1;
    v["big"] = 1e20;
    v["n"] = -7;
    v["s"] = "줄\n\"따옴\"\x01";
    v["list"] = Json::Value::array({1, true, nullptr});
    v["empty"] = Json::Value::object();
    EXPECT_EQ(Json::write(v),
              R"({"url":"https:\/\/a\/b","half":0.5,"whole":3,"tenth":0.1,"big":1e+20,"n":-7,)"
              R"("s":"줄\n\"따옴\"\u0001","list":[1,true,null],"empty":{}})");
    EXPECT_EQ(Json::write(Json::Value{{"a/b", 1}}, {.escapeSlashes = false}), R"({"a/b":1})");
}

TEST(Json, PrettyAndSorted)
{
    Json::Value v;
    v["b"] = 1;
    v["a"] = Json::Value::array({2, 3});
    EXPECT_EQ(Json::write(v, {.pretty = true, .sortedKeys = true}),
              "{\n  \"a\" : [\n    2,\n    3\n  ],\n  \"b\" : 1\n}");
}

TEST(Json, ParsesOrRefusesWhole)
{
    EXPECT_TRUE(Json::parse(R"({"a":"x\/y"})"));
    EXPECT_EQ(Json::string(*Json::parse(R"({"a":"x\/y"})"), "a"), "x/y");
    EXPECT_FALSE(Json::parse("{"));
    // Trailing text after a complete value makes the whole parse fail.
    EXPECT_FALSE(Json::parse(R"({"a":1} trailing)"));
    auto v = *Json::parse(R"({"n":2.0,"f":2.5,"b":true})");
    // integer accepts 2.0 as 2 but refuses 2.5.
    EXPECT_EQ(Json::integer(v, "n"), 2);
    EXPECT_FALSE(Json::integer(v, "f"));
    EXPECT_FALSE(Json::string(v, "n"));
    EXPECT_EQ(Json::boolean(v, "b"), true);
}

TEST(Json, IntegersStayInTheSignedRange)
{
    const auto v = *Json::parse(R"({"max":9223372036854775807,"past":9223372036854775808,)"
                                R"("top":18446744073709551615,"neg":-9223372036854775808,"real":-3.0,"huge":1e19})");
    EXPECT_EQ(Json::integer(v, "max"), INT64_MAX);
    EXPECT_EQ(Json::integer(v, "neg"), INT64_MIN);
    EXPECT_EQ(Json::integer(v, "real"), -3);
    // One past INT64_MAX, the unsigned maximum and 1e19 all lie outside the signed 64-bit range,
    // so integer refuses them rather than wrapping.
    EXPECT_FALSE(Json::integer(v, "past"));
    EXPECT_FALSE(Json::integer(v, "top"));
    EXPECT_FALSE(Json::integer(v, "huge"));
    EXPECT_FALSE(Json::integer(v, "missing"));
    EXPECT_FALSE(Json::integer(Json::Value("7")));
    EXPECT_EQ(Json::integer(Json::Value(7)), 7);
}
