#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <string>

#include "core/photos/dated_tree.h"
#include "core/files/local_time_text.h"
#include "support/file_times.h"

namespace snapkeep {
namespace {

using testing::LocalTime;

TEST(DatedTree, NamesTodaysFoldersAndText) {
    const std::time_t now = LocalTime(2004, 7, 2, 21, 0, 0);
    EXPECT_EQ(GetTodayFolder("/home/user/Pictures/Snapkeep", now), "/home/user/Pictures/Snapkeep/2004年/07月/02日");
    EXPECT_EQ(GetThisMonthFolder("/home/user/Pictures/Snapkeep", now), "/home/user/Pictures/Snapkeep/2004年/07月");
    EXPECT_EQ(GetTodayText(now), "2004年07月02日");
}

TEST(DatedTree, UsesTheLocalDayAtBothEndsOfIt) {
    EXPECT_EQ(GetTodayText(LocalTime(2005, 12, 31, 23, 59, 0)), "2005年12月31日");
    EXPECT_EQ(GetTodayText(LocalTime(2006, 1, 1, 0, 0, 0)), "2006年01月01日");
}

// A date text is empty when the time has no local date or the text would not fit 128 bytes.
TEST(DatedTree, ADateThatCannotBeFormattedGivesAnEmptyText) {
    const std::time_t now = LocalTime(2004, 7, 2, 21, 0, 0);
    const std::time_t beyondAnyYear = std::numeric_limits<std::time_t>::max();
    EXPECT_EQ(FormatLocalTime(beyondAnyYear, "%Y:%m:%d"), "");
    EXPECT_EQ(GetTodayText(beyondAnyYear), "");
    EXPECT_EQ(GetTodayFolder("/save", beyondAnyYear), "/save/");
    EXPECT_EQ(GetThisMonthFolder("/save", beyondAnyYear), "/save/");

    // 127 bytes and the terminating zero fill the buffer exactly; one more byte does not fit.
    // Built by appending: gcc 12 misreads the inlined copies of std::string(n, 'x') + "tail" as
    // overflowing.
    const auto padded = [](std::size_t length, const char* tail) {
        std::string text(length, 'x');
        text += tail;
        return text;
    };
    const std::string fits = padded(117, "%Y:%m:%d");
    EXPECT_EQ(FormatLocalTime(now, fits.c_str()), padded(117, "2004:07:02"));
    const std::string tooLong = padded(118, "%Y:%m:%d");
    EXPECT_EQ(FormatLocalTime(now, tooLong.c_str()), "");
}

struct DateFolderCase {
    std::string date;
    std::string folder;
};

class DateFolderOfTest : public ::testing::TestWithParam<DateFolderCase> {};

TEST_P(DateFolderOfTest, TakesTheDatePartsByPosition) {
    EXPECT_EQ(DateFolderOf("/save", GetParam().date), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Dates, DateFolderOfTest,
                         ::testing::Values(DateFolderCase{"2004:07:12", "/save/2004年/07月/12日/"},
                                           DateFolderCase{"1999:12:31", "/save/1999年/12月/31日/"},
                                           // Unchecked: whatever stands at the positions is used.
                                           DateFolderCase{"2004-13-45", "/save/2004年/13月/45日/"},
                                           DateFolderCase{"2004:07:12 21:00:00", "/save/2004年/07月/12日/"},
                                           // Too short for a part: that part stays empty, no crash.
                                           DateFolderCase{"2004:07", "/save/2004年/07月/日/"},
                                           DateFolderCase{"", "/save/年/月/日/"}));

}  // namespace
}  // namespace snapkeep
