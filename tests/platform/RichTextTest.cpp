// Rich text: <size=N> tags become runs of one size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Drawable.h"

namespace {

using Runs = std::vector<cl::TextRun>;

// Checks how text with size tags is cut into runs, first through ParseRichText and then through a
// Text object that keeps its runs up to date. Sizes nest: a close returns to the size outside it,
// and text outside all tags has the base size passed in. Neighbouring runs of equal size are
// joined, and empty text gives no runs.
TEST(RichText, SizeTagsSplitTheTextIntoRuns) {
    struct Case { const char* text; Runs runs; };
    const Case cases[] = {
        {"plain", {{"plain", 36}}},
        {"", {}},
        {"a<size=50>big</size>b", {{"a", 36}, {"big", 50}, {"b", 36}}},
        {"<size=20>x<size=60>y</size>z</size>w", {{"x", 20}, {"y", 60}, {"z", 20}, {"w", 36}}},   // nested
        {"<size=48>open to the end", {{"open to the end", 48}}},                                    // no close
        {"<size=36>same</size> size", {{"same size", 36}}},                                         // merged
        {"<size=12.5>f</size>", {{"f", 12.5f}}},
        {"步数<size=60>不足</size>，", {{"步数", 36}, {"不足", 60}, {"，", 36}}},
        {"line1\n<size=40>line2</size>", {{"line1\n", 36}, {"line2", 40}}},
    };
    for (const Case& c : cases) EXPECT_EQ(cl::ParseRichText(c.text, 36.0f), c.runs) << c.text;
}

TEST(RichText, TagsThatDoNotParseStayAsText) {
    struct Case { const char* text; Runs runs; };
    // A size must be a complete number above zero. Anything else is shown as typed at the base
    // size, and the whole text stays one run instead of being split at the failed tag.
    const Case cases[] = {
        {"<size=>x", {{"<size=>x", 36}}},
        {"<size=abc>x", {{"<size=abc>x", 36}}},
        {"<size=-5>x", {{"<size=-5>x", 36}}},
        {"<size=0>x", {{"<size=0>x", 36}}},
        {"<size=12", {{"<size=12", 36}}},
        {"a</size>b", {{"a</size>b", 36}}},   // a close with nothing open
        {"<b>bold</b>", {{"<b>bold</b>", 36}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", 36}}},
    };
    for (const Case& c : cases) EXPECT_EQ(cl::ParseRichText(c.text, 36.0f), c.runs) << c.text;
}

TEST(RichText, TextKeepsItsRunsInStepWithTextAndSize) {
    cl::Text t("<size=50>3</size>/10", 30.0f);
    EXPECT_EQ(t.Runs(), (Runs{{"3", 50}, {"/10", 30}}));
    t.SetText("<size=50>4</size>/10");
    EXPECT_EQ(t.Runs(), (Runs{{"4", 50}, {"/10", 30}}));
    t.SetFontSize(20.0f);
    // Only untagged text follows the font size; the tagged run keeps its 50.
    EXPECT_EQ(t.Runs(), (Runs{{"4", 50}, {"/10", 20}}));
    t.richText = false;
    // The runs must be rebuilt even though the string has not changed; returning early on equal
    // text would keep the old split.
    t.SetText("<size=50>4</size>/10");   // the same string, now plain
    EXPECT_EQ(t.Runs(), (Runs{{"<size=50>4</size>/10", 20}})) << "plain text shows the tags";
}

} // namespace
