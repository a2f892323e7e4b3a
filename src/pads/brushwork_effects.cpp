#include "pads/brushwork_effects.h"

#include "core/image/photo_image.h"

namespace snapkeep::pads {
namespace {

using S = VivudivovaSettings;

constexpr EffectRow kHidden{};

}  // namespace

const std::array<EffectShape, 7>& EffectShapes() {
    static const std::array<EffectShape, 7> shapes = {{
        {EffectSharpen, 1019, "シャープ", {{{true, "深度", 0, 100, &S::Sharp}, kHidden, kHidden}}, {}, 0, nullptr},
        {EffectPencil,
         1020,
         "鉛筆画",
         {{{true, "縁取り", 0, 100, &S::Edge}, {true, "濃さ", 0, 100, &S::Depth}, kHidden}},
         {},
         0,
         nullptr},
        {EffectSoft, 1033, "ソフト", {{kHidden, kHidden, kHidden}}, {}, 0, nullptr},
        {EffectHsv,
         1034,
         "彩度",
         {{{true, "色相", -180, 180, &S::Hue},
           {true, "彩度", -100, 100, &S::Saturation},
           {true, "明度", -100, 100, &S::Value}}},
         {},
         0,
         nullptr},
        {EffectAutoLevel, 1039, "自動補正", {{kHidden, kHidden, kHidden}}, {}, 0, nullptr},
        {EffectFrame,
         1040,
         "額縁",
         {{kHidden, kHidden, kHidden}},
         {"ほそい額縁", "中くらい額縁", "ふとい額縁", "こまかいギザギザ額縁", "あらいギザギザ額縁", "まるい額縁",
          "うすいドット額縁", "はっきりドット額縁"},
         6,
         &S::FrameMode},
        {EffectGlass,
         1041,
         "グラス",
         {{kHidden, kHidden, {true, "深度", 0, 100, &S::MosaicRate}}},
         {"細かいグラス", "中くらいのグラス", "あらいグラス"},
         4,
         &S::MosaicMode},
    }};
    return shapes;
}

const EffectShape* EffectShapeOf(int modMode) {
    if (modMode < 1 || modMode > static_cast<int>(EffectShapes().size()))
        return nullptr;
    return &EffectShapes()[static_cast<std::size_t>(modMode - 1)];
}

}  // namespace snapkeep::pads
