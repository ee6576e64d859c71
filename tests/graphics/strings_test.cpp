// String list and conversion routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/strings.h"

namespace kest {
namespace {

TEST(StringNumbers, IntegerTexts) {
    const struct {
        std::string text;
        int status;
        int32_t value;
    } cases[] = {
        {" 1 2 ", 0, 12},
        {"12.", 0, 12},
        {"-7", 0, -7},
        {"+7", 0, 7},
        {"-", -2, -9999},
        {".", -2, -9999},
        {"1.5", -2, -9999},
        {"", -2, -9999},
        {"\t3\t", 0, 3},
        {"12a", -2, -9999},
        {"0000000000012", -2, -9999},  // 13 characters
        {"2147483647", 0, 2147483647},
        {"2147483648", -2, -9999},
        {"-2147483648", 0, INT32_MIN},
    };
    for (const auto& c : cases) {
        int32_t v = 0;
        // v is reset before each call, and failing texts expect -9999 in it, so ST_NUMB writes a
        // value even when it returns -2; blanks and tabs are dropped first (" 1 2 " gives 12), yet
        // a 13-character text fails.
        EXPECT_EQ(ST_NUMB(c.text, v), c.status) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(StringLists, IntegerLists) {
    std::vector<int32_t> items;
    int count = 0;
    // The list is sized to the 20 slots asked for and every slot without an item keeps the default
    // -1.
    EXPECT_EQ(ST_ILST("  4   8\t 15  ", " ", -1, 20, items, count), 0);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(items.size(), 20u);
    EXPECT_EQ((std::vector<int32_t>(items.begin(), items.begin() + 4)), (std::vector<int32_t>{4, 8, 15, -1}));
    EXPECT_EQ(items[19], -1);

    // An unreadable item returns -3, leaves its slot at the default 99 and still counts, so count
    // stays 3.
    EXPECT_EQ(ST_ILST("4 x 15", " ", 99, 20, items, count), -3);
    EXPECT_EQ((std::vector<int32_t>(items.begin(), items.begin() + 3)), (std::vector<int32_t>{4, 99, 15}));
    EXPECT_EQ(count, 3);

    // another separator: blanks are removed first, empty items keep the default
    EXPECT_EQ(ST_ILST("4 , ,1 5", ",", 0, 5, items, count), 0);
    // "4 , ,1 5" becomes "4,,15": three items, the middle one empty.
    EXPECT_EQ(items, (std::vector<int32_t>{4, 0, 15, 0, 0}));
    EXPECT_EQ(count, 3);

    // more items than the list holds: status 1, nothing written past it
    EXPECT_EQ(ST_ILST("1 2 3 4", " ", 0, 2, items, count), 1);
    EXPECT_EQ(items, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(count, 2);

    EXPECT_EQ(ST_ILST("   ", " ", 7, 3, items, count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(items, (std::vector<int32_t>{7, 7, 7}));
}

TEST(StringLists, TextLists) {
    std::vector<std::string> items;
    int count = 0;
    // Each item is padded with blanks to width 8; a third item with only two slots gives status 1.
    EXPECT_EQ(ST_CLST("TYPE  1400 extra", " ", "?", 2, 8, items, count), 1);
    EXPECT_EQ(items, (std::vector<std::string>{"TYPE    ", "1400    "}));
    EXPECT_EQ(count, 2);
    // Width 4 cuts "alphabetical" to "alph", and the empty default fills the other slots as four
    // blanks.
    EXPECT_EQ(ST_CLST("alphabetical", " ", "", 3, 4, items, count), 0);
    EXPECT_EQ(items, (std::vector<std::string>{"alph", "    ", "    "}));
}

TEST(StringTexts, LengthsBlanksAndNumberTexts) {
    int n = -1;
    // The length stops at the last character that is not a blank, tab or NUL.
    ST_LSTR(std::string("ab \t\0\0", 6), n);
    EXPECT_EQ(n, 2);
    ST_LSTR("   ", n);
    EXPECT_EQ(n, 0);

    std::string out;
    ST_RMBL(" a b\tc ", out, n);
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(n, 3);
    // Leading NUL, blank and tab characters go, as do trailing blanks; the inner blank stays.
    ST_LDSP(std::string("\0 \t ab c  ", 10), out, n);
    EXPECT_EQ(out, "ab c");
    ST_LDSP("    ", out, n);
    EXPECT_EQ(n, 0);
    // Runs of blanks and tabs become one blank, with none kept at either end.
    ST_RXBL("  a   b\t\tc ", out, n);
    EXPECT_EQ(out, "a b c");
    // working copies look at the first 160 characters only
    ST_RMBL(std::string(160, 'x') + "yz", out, n);
    EXPECT_EQ(n, 160);

    // Without a width the number is right-justified in four characters.
    ST_INCH(42, out);
    EXPECT_EQ(out, "  42");
    ST_INCH(12345, out, 6);
    EXPECT_EQ(out, "****  ");
    EXPECT_EQ(ST_INLN(-305, out, n), 0);
    EXPECT_EQ(out, "-305");
    EXPECT_EQ(n, 4);
    EXPECT_EQ(ST_INLN(INT32_MIN, out, n), -2);
    EXPECT_EQ(out, "-9999");

    const struct {
        float v;
        int decimals;
        const char* text;
    } reals[] = {{12.0f, 0, "12"}, {3.14159f, 2, "3.14"}, {-0.5f, 1, "-0.5"}, {7.0f, 12, "-9999.0"}};
    for (const auto& r : reals) {
        ST_RLCH(r.v, r.decimals, out);
        EXPECT_EQ(out, r.text);
    }
}

}  // namespace
}  // namespace kest
