#include "settings/rssTypes.h"

#include <gtest/gtest.h>

namespace {

struct BooleanCase {
    const char* Text;
    std::optional<bool> Expected;
};

const BooleanCase BooleanCases[] = {
    {"True", true},   {"tRUE", true},  {"FALSE", false}, {"false", false}, {" True ", true},
    {"0", false},     {"1", true},     {"-3", true},     {"+0", false},    {"0.0", false},
    {"2.5", true},    {"00", false},   {"yes", {}},      {"", {}},         {"1x", {}},
    {".", {}},        {"-", {}},       {"Truee", {}},    {"1.2.3", {}},
};

struct IntegerCase {
    const char* Text;
    std::optional<int> Expected;
};

const IntegerCase IntegerCases[] = {
    {"42", 42},  {"-7", -7},     {" 5 ", 5},  {"+3", 3},          {"0", 0},
    {"x", {}},   {"", {}},       {"1.5", {}}, {"99999999999", {}}, {"+-1", {}},
    {"1 2", {}}, {"True", {}},
};

} // namespace

TEST(StoredValue, TextReadsAsBoolean)
{
    for (const auto& c : BooleanCases) {
        EXPECT_EQ(TextToBoolean(c.Text), c.Expected) << '"' << c.Text << '"';
        if (c.Expected)
            EXPECT_EQ(TStoredValue(c.Text).AsBoolean(), *c.Expected) << c.Text;
        else
            EXPECT_THROW(TStoredValue(c.Text).AsBoolean(), EConvertError) << c.Text;
    }
}

TEST(StoredValue, TextReadsAsInteger)
{
    for (const auto& c : IntegerCases) {
        EXPECT_EQ(TextToInteger(c.Text), c.Expected) << '"' << c.Text << '"';
        if (c.Expected)
            EXPECT_EQ(TStoredValue(c.Text).AsInteger(), *c.Expected) << c.Text;
        else
            EXPECT_THROW(TStoredValue(c.Text).AsInteger(), EConvertError) << c.Text;
    }
}

TEST(StoredValue, KindsAndTextForms)
{
    EXPECT_EQ(TStoredValue(true).Kind(), TStoredValue::TKind::Boolean);
    EXPECT_EQ(TStoredValue(2).Kind(), TStoredValue::TKind::Integer);
    EXPECT_EQ(TStoredValue("x").Kind(), TStoredValue::TKind::Text);
    EXPECT_EQ(TStoredValue(std::string()).Kind(), TStoredValue::TKind::Text);

    EXPECT_EQ(TStoredValue(true).AsText(), "True");
    EXPECT_EQ(TStoredValue(false).AsText(), "False");
    EXPECT_EQ(TStoredValue(-12).AsText(), "-12");
    EXPECT_EQ(TStoredValue(0).AsText(), "0");
    EXPECT_EQ(TStoredValue("Normální").AsText(), "Normální");

    EXPECT_TRUE(TStoredValue(true).AsBoolean());
    EXPECT_FALSE(TStoredValue(0).AsBoolean());
    EXPECT_EQ(TStoredValue(true).AsInteger(), 1);
    EXPECT_EQ(TStoredValue(2).AsInteger(), 2);
}

TEST(StoredValue, SameTextIgnoresLetterCaseOnly)
{
    EXPECT_TRUE(SameText("AutoActualize", "autoACTUALIZE"));
    EXPECT_FALSE(SameText("CatchWin", "CatchWin "));
    EXPECT_FALSE(SameText("UseProxy", "UseProx"));
}
