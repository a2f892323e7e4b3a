/*
 * Builds, on first use, one fixed table of the seven retouch effects that the brushwork window
 * reads by ModMode. Each entry gives its button, up to three slider rows and an optional list with
 * its height and setting. EffectShapeOf maps a ModMode to an entry by its position.
 */
#include "pads/brushwork_effects.h"

#include "core/image/photo_image.h"
#include "pads/pad_controls.h"

namespace snapkeep::pads {
namespace {

using S = VivudivovaSettings;
namespace ids = pad_controls::brushwork;

// Default row with shown false, used for every slot an effect leaves empty.
constexpr EffectRow kHidden{};

// A row shown for a setting, over the setting's whole range.
consteval EffectRow Shown(const char* label, IntegerSetting setting) {
    // Being consteval, the range is read at compile time, so each row's bounds are the setting's
    // own limits.
    const SettingRange range = SettingRangeOf(setting);
    return {true, label, range.lowest, range.highest, setting};
}

}  // namespace

const std::array<EffectShape, 7>& EffectShapes() {
    // Entries must stay in ModMode order, because EffectShapeOf finds an entry by its position and
    // not by its modMode field.
    static const std::array<EffectShape, 7> shapes = {{
        {EffectSharpen, ids::kSharpenButton, "シャープ", {{Shown("深度", &S::Sharp), kHidden, kHidden}}, {}, 0, nullptr},
        {EffectPencil,
         ids::kPencilButton,
         "鉛筆画",
         {{Shown("縁取り", &S::Edge), Shown("濃さ", &S::Depth), kHidden}},
         {},
         0,
         nullptr},
        {EffectSoft, ids::kSoftButton, "ソフト", {{kHidden, kHidden, kHidden}}, {}, 0, nullptr},
        {EffectHsv,
         ids::kHsvButton,
         "彩度",
         {{Shown("色相", &S::Hue),
           Shown("彩度", &S::Saturation),
           Shown("明度", &S::Value)}},
         {},
         0,
         nullptr},
        {EffectAutoLevel, ids::kAutoLevelButton, "自動補正", {{kHidden, kHidden, kHidden}}, {}, 0, nullptr},
        {EffectFrame,
         ids::kFrameButton,
         "額縁",
         {{kHidden, kHidden, kHidden}},
         {"ほそい額縁", "中くらい額縁", "ふとい額縁", "こまかいギザギザ額縁", "あらいギザギザ額縁", "まるい額縁",
          "うすいドット額縁", "はっきりドット額縁"},
         6,
         &S::FrameMode},
        {EffectGlass,
         ids::kGlassButton,
         "グラス",
         {{kHidden, kHidden, Shown("深度", &S::MosaicRate)}},
         {"細かいグラス", "中くらいのグラス", "あらいグラス"},
         4,
         &S::MosaicMode},
    }};
    return shapes;
}

const EffectShape* EffectShapeOf(int modMode) {
    // Example: 7 passes and gives index 6, the glass entry; 0 or 8 give null.
    if (modMode < 1 || modMode > static_cast<int>(EffectShapes().size()))
        return nullptr;
    return &EffectShapes()[static_cast<std::size_t>(modMode - 1)];
}

}  // namespace snapkeep::pads
