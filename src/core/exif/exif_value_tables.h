#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace snapkeep::exif {

// Display texts of coded EXIF values. Each text starts with the code it stands for; the reader
// turns the ": " after the code into a tab, so code and meaning land in their own columns.
// Tables indexed by value cover the codes 0 to size − 1.

inline constexpr std::array<std::string_view, 7> kComponentTexts{
    "0x00 : なし", "0x01 : Y", "0x02 : Cb", "0x03 : Cr", "0x04 : R", "0x05 : G", "0x06 : B"};
inline constexpr std::string_view kComponentsRgb = "0x04050600　:　RGB";
inline constexpr std::string_view kComponentsYCbCr = "0x01020300　:　YCbCr";

inline constexpr std::array<std::string_view, 9> kExposureProgramTexts{
    "0x00 : 未定義",
    "0x01 : マニュアル",
    "0x02 : ノーマルプログラム",
    "0x03 : 絞り優先",
    "0x04 : シャッター優先",
    "0x05 : creativeプログラム（被写界深度方向にバイアス）",
    "0x06 : actionプログラム（シャッタースピード高速側にバイアス）",
    "0x07 : ポートレイトモード（クローズアップ撮影、背景はフォーカス外す）",
    "0x08 : ランドスケープモード（landscape 撮影、背景はフォーカス合う）"};

inline constexpr std::array<std::string_view, 7> kMeteringModeTexts{
    "0x00 : 不明",
    "0x01 : 平均（Average）",
    "0x02 : 中央重点（CenterWeightedAverage）",
    "0x03 : スポット（Spot）",
    "0x04 : マルチスポット（MutiSpot）",
    "0x05 : 分割測光（Pattern）",
    "0x06 : 部分測光（Partial）"};
inline constexpr std::string_view kMeteringModeOther = "0xFF : その他";

struct CodedText {
    std::uint32_t code;
    std::string_view text;
};

// Light sources have gaps in their codes, so they are looked up by code.
inline constexpr std::array<CodedText, 21> kLightSourceTexts{{
    {0, "0x00 : 不明"},
    {1, "0x01 : 昼光"},
    {2, "0x02 : 蛍光灯"},
    {3, "0x03 : タングステン(incandescent light)"},
    {4, "0x04 : フラッシュ*2.2"},
    {9, "0x09 : 晴れ*2.2"},
    {10, "0x0A : 曇り*2.2"},
    {11, "0x0B : 日陰*2.2"},
    {12, "0x0C : Daylight 蛍光灯(D 5700-7100K)*2.2"},
    {13, "0x0D : Day white 蛍光灯(N 4600-5400K)*2.2"},
    {14, "0x0E : Cool white 蛍光灯(W 3900-4500K)*2.2"},
    {15, "0x0F : White 蛍光灯(WW 3200-3700K)*2.2"},
    {17, "0x11 : 標準光A"},
    {18, "0x12 : 標準光B"},
    {19, "0x13 : 標準光C"},
    {20, "0x14 : D55"},
    {21, "0x15 : D65"},
    {22, "0x16 : D75"},
    {23, "0x17 : D50*2.2"},
    {24, "0x18 : ISOスタジオ・タングステン*2.2"},
    {255, "0xFF : その他"},
}};

// Indexed by bit 0 of the Flash value: whether the flash fired.
inline constexpr std::array<std::string_view, 2> kFlashFiredTexts{
    "bit 0   : 0   : ストロボ発光せず", "bit 0   : 1   : ストロボ発光"};

inline constexpr std::string_view kColorSpaceSrgb = "0x0001 : sRGB";
inline constexpr std::string_view kColorSpaceUncalibrated = "0xFFFF : Uncalibrated";
inline constexpr std::string_view kFileSourceDigitalCamera = "0x03 : デジタルカメラ";
inline constexpr std::string_view kSceneTypeDirectlyPhotographed = "0x01 : 直接撮影された画像";

inline constexpr std::array<std::string_view, 2> kCustomRenderedTexts{"0x00 : ノーマル処理", "0x01 : エフェクトあり"};

inline constexpr std::array<std::string_view, 3> kExposureModeTexts{
    "0x00 : 自動露光", "0x01 : マニュアル露光", "0x02 : 自動ブラケット"};

inline constexpr std::array<std::string_view, 2> kWhiteBalanceTexts{
    "0x00 : 自動ホワイト・バランス", "0x01 : マニュアル・ホワイト・バランス"};

inline constexpr std::array<std::string_view, 4> kSceneCaptureTypeTexts{
    "0x00 : スタンダード*2.2", "0x01 : ランドスケープ*2.2", "0x02 : ポートレイト*2.2", "0x03 : 夜景*2.2"};

// Shared by Contrast and Sharpness.
inline constexpr std::array<std::string_view, 3> kSoftHardTexts{"0x00 : ノーマル", "0x01 : ソフト", "0x02 : ハード"};

inline constexpr std::array<std::string_view, 3> kSaturationTexts{"0x00 : ノーマル", "0x01 : 低飽和", "0x02 : 高飽和"};

inline constexpr std::array<std::string_view, 4> kSubjectDistanceRangeTexts{
    "0x00 : 不明", "0x01 : マクロ", "0x02 : 近景", "0x03 : 遠景"};

// Shutter speed steps by APEX value, from −5 (30 s) to 11 (1/2000 s), with the camera's
// customary rounded times.
inline constexpr int kFirstShutterStep = -5;
inline constexpr std::array<std::string_view, 17> kShutterStepTexts{
    "-5 : 30sec",  "-4 : 15sec",   "-3 :  8sec",    "-2 :  4sec",    "-1 :  2sec",     " 0 :  1sec",
    " 1 : 1/2sec", " 2 : 1/4sec",  " 3 : 1/8sec",   " 4 : 1/15sec",  " 5 : 1/30sec",   " 6 : 1/60sec",
    " 7 : 1/125sec", " 8 : 1/250sec", " 9 : 1/500sec", "10 : 1/1000sec", "11 : 1/2000sec"};

}  // namespace snapkeep::exif
