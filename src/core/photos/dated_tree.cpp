#include "core/photos/dated_tree.h"

#include "core/files/local_time_text.h"

namespace snapkeep {
namespace {

std::string PartOf(const std::string& date, std::size_t position, std::size_t length) {
    return position < date.size() ? date.substr(position, length) : std::string();
}

}  // namespace

std::string GetTodayFolder(const std::string& basePath, std::time_t now) {
    return basePath + "/" + FormatLocalTime(now, "%Y年/%m月/%d日");
}

std::string GetThisMonthFolder(const std::string& basePath, std::time_t now) {
    return basePath + "/" + FormatLocalTime(now, "%Y年/%m月");
}

std::string GetTodayText(std::time_t now) { return FormatLocalTime(now, "%Y年%m月%d日"); }

std::string DateFolderOf(const std::string& basePath, const std::string& date) {
    return basePath + "/" + PartOf(date, 0, 4) + "年/" + PartOf(date, 5, 2) + "月/" + PartOf(date, 8, 2) +
           "日/";
}

}  // namespace snapkeep
