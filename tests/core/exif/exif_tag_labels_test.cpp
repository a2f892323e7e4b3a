#include <gtest/gtest.h>

#include <string>

#include "core/exif/exif_tag_labels.h"

namespace snapkeep::exif {
namespace {

struct LabelCase {
    std::uint16_t tag;
    const char* label;
};

class TagLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TagLabel, IsTheTagsLabel) {
    std::string line = "left over";
    LookUpTagLabel(GetParam().tag, line);
    EXPECT_EQ(line, GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TagLabel,
    ::testing::Values(LabelCase{0x0100, "画像の幅：\t"}, LabelCase{0x0101, "画像の高さ："},
                      LabelCase{0x0132, "画像の撮影日時："}, LabelCase{0x9003, "原画像生成日時："},
                      LabelCase{0x010F, "画像機器メーカー名："}, LabelCase{0x8769, "Exif IFDへのポインタ："},
                      LabelCase{0x8825, "GPS IFDへのポインタ："},
                      // Tag 0xA005 has a second row further down that is never used.
                      LabelCase{0xA005, "互換性IFDへのポインタ："}, LabelCase{0xA000, "フラッシュピックスVer:"},
                      LabelCase{0xA001, "色空間情報:"}, LabelCase{0x829A, "露出時間：\t"},
                      LabelCase{0x9205, "レンズ最小Ｆ値："}, LabelCase{0xA302, "ＣＦＡパターン："},
                      LabelCase{0xA409, "飽和状態：\t"}, LabelCase{0xA40C, "被写体撮影モード："},
                      LabelCase{0x0212, "YCC(Cの間引き率)："}, LabelCase{0xA405, "35mm換算焦点距離："},
                      // Tags without a row, the GPS IFD's own tags among them, get no label.
                      LabelCase{0x0000, ""}, LabelCase{0x0002, ""}, LabelCase{0xFFFF, ""}, LabelCase{0x9010, ""}));

}  // namespace
}  // namespace snapkeep::exif
