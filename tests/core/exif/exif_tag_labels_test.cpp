/*
 * Pins LookUpTagLabel to its label table with one parameterised case per tag. Each case passes a
 * tag and compares the string the call fills in with the exact expected label, full-width colons
 * and trailing tabs included. The cases follow the table's row order and end with tags that have
 * no row, for which the string must end up empty. The label comes back through the string
 * reference, so a caller reuses one string across lookups.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/exif/exif_tag_labels.h"

namespace snapkeep::exif {
namespace {

// A tag number and the label expected for it, compared byte for byte.
struct LabelCase {
    std::uint16_t tag;
    const char* label;
};

// Fixture whose only job is to let TEST_P take one LabelCase per instantiated case.
class TagLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TagLabel, IsTheTagsLabel) {
    // The string starts with other text, so the test proves the label replaces it rather than
    // being appended, and that a tag without a row clears it instead of leaving the old text.
    std::string line = "left over";
    // The test reads the label only from the reference argument.
    LookUpTagLabel(GetParam().tag, line);
    // An exact comparison: a half-width colon, a missing tab or an extra space in place of the
    // expected label fails.
    EXPECT_EQ(line, GetParam().label);
}

// Every row of the table, in its order: these texts are what the user sees and what callers search for.
INSTANTIATE_TEST_SUITE_P(
    Table, TagLabel,
    ::testing::Values(
        LabelCase{0x0100, "画像の幅：\t"},
        LabelCase{0x0101, "画像の高さ："},
        LabelCase{0x0102, "画像のビット深度："},
        LabelCase{0x0103, "圧縮の種類："},
        LabelCase{0x0106, "画素構成：\t"},
        LabelCase{0x0112, "画像方向：\t"},
        LabelCase{0x0115, "コンポーネント数："},
        LabelCase{0x011C, "画像データの並び："},
        LabelCase{0x0212, "YCC(Cの間引き率)："},
        LabelCase{0x0213, "YCC(YとCの位置)："},
        LabelCase{0x011A, "画像幅の解像度："},
        LabelCase{0x011B, "画像高の解像度："},
        LabelCase{0x0128, "画像幅高の解像度："},
        LabelCase{0x0111, "画像データロケーション："},
        LabelCase{0x0116, "ストリップ中ライン数："},
        LabelCase{0x0117, "ストリップのデータ量："},
        LabelCase{0x0201, "JPEGのSOIへのオフセット："},
        LabelCase{0x0202, "JPEGデータのバイト数："},
        LabelCase{0x012D, "再生階調カーブ特性："},
        LabelCase{0x013E, "参照白色点の色度座標値："},
        LabelCase{0x013F, "原色の色度座標値："},
        LabelCase{0x0211, "色変換マトリクス係数："},
        LabelCase{0x0214, "参照黒色点値と白色点値："},
        LabelCase{0x0132, "画像の撮影日時："},
        LabelCase{0x010E, "画像タイトル："},
        LabelCase{0x010F, "画像機器メーカー名："},
        LabelCase{0x0110, "画像機器モデル名："},
        LabelCase{0x0131, "使用ソフトウェア名："},
        LabelCase{0x013B, "作者名：\t"},
        LabelCase{0x8298, "撮影著作権者："},
        LabelCase{0x8769, "Exif IFDへのポインタ："},
        LabelCase{0x8825, "GPS IFDへのポインタ："},
        // Tag 0xA005 has a second row further down that is never used.
        LabelCase{0xA005, "互換性IFDへのポインタ："},
        LabelCase{0x9000, "Exif バージョン："},
        LabelCase{0xA000, "フラッシュピックスVer:"},
        LabelCase{0xA001, "色空間情報:"},
        LabelCase{0x9101, "コンポーネント設定："},
        LabelCase{0x9102, "画像圧縮モード："},
        LabelCase{0xA002, "実効画像幅："},
        LabelCase{0xA003, "実効画像高："},
        LabelCase{0x927C, "メーカーノート："},
        LabelCase{0x9286, "ユーザーコメント："},
        LabelCase{0xA004, "関連音声ファイル："},
        LabelCase{0x9003, "原画像生成日時："},
        LabelCase{0x9004, "デジタイズ作成日時："},
        LabelCase{0x9290, "DateTimeサブセック："},
        LabelCase{0x9291, "TimeOriginalサブセック："},
        LabelCase{0x9292, "TimeDigitizedサブセック："},
        LabelCase{0x829A, "露出時間：\t"},
        LabelCase{0x829D, "F ナンバー："},
        LabelCase{0x8822, "露出プログラム："},
        LabelCase{0x8824, "スペクトル感度："},
        LabelCase{0x8827, "ISO スピードレート："},
        LabelCase{0x8828, "光電変換関数："},
        LabelCase{0x9201, "シャッタースピード："},
        LabelCase{0x9202, "絞り値：\t"},
        LabelCase{0x9203, "輝度値：\t"},
        LabelCase{0x9204, "露光補正値："},
        LabelCase{0x9205, "レンズ最小Ｆ値："},
        LabelCase{0x9206, "被写体距離：\t"},
        LabelCase{0x9207, "測光方式：\t"},
        LabelCase{0x9208, "光源：\t"},
        LabelCase{0x9209, "フラッシュ："},
        LabelCase{0x920A, "レンズ焦点距離："},
        LabelCase{0x9214, "被写体エリア："},
        LabelCase{0xA20B, "フラッシュ強度："},
        LabelCase{0xA20C, "空間周波数応答："},
        LabelCase{0xA20E, "焦点面の幅の解像度："},
        LabelCase{0xA20F, "焦点面の高さの解像度："},
        LabelCase{0xA210, "焦点面解像度単位："},
        LabelCase{0xA214, "被写体位置：\t"},
        LabelCase{0xA215, "露出インデックス："},
        LabelCase{0xA217, "センサー方式：\t"},
        LabelCase{0xA300, "ファイルソース："},
        LabelCase{0xA301, "シーンタイプ："},
        LabelCase{0xA302, "ＣＦＡパターン："},
        LabelCase{0xA401, "スペシャルエフェクト："},
        LabelCase{0xA402, "露光モード："},
        LabelCase{0xA403, "ホワイト・バランス："},
        LabelCase{0xA404, "デジタル・ズーム比："},
        LabelCase{0xA405, "35mm換算焦点距離："},
        LabelCase{0xA406, "撮影シーン・タイプ："},
        LabelCase{0xA407, "ゲイン・コントロール："},
        LabelCase{0xA408, "コントラスト："},
        LabelCase{0xA409, "飽和状態：\t"},
        LabelCase{0xA40A, "シャープネス："},
        LabelCase{0xA40B, "撮影コンディション："},
        LabelCase{0xA40C, "被写体撮影モード："},
        // Tags without a row, the GPS IFD's own tags among them, get no label.
        LabelCase{0x0000, ""}, LabelCase{0x0002, ""}, LabelCase{0xFFFF, ""}, LabelCase{0x9010, ""}));

}  // namespace
}  // namespace snapkeep::exif
