#include "core/image/photo_image.h"

#include "core/image/image_error.h"
#include "core/image/photo_decode.h"

namespace snapkeep {

CPhotoImage::CPhotoImage()
    : m_softKernel{{{0.11, 0.11, 0.11}, {0.11, 0.11, 0.11}, {0.11, 0.11, 0.11}}},
      m_sharpenKernel{{{0, -0.5, 0}, {-0.5, 3.5, -0.5}, {0, -0.5, 0}}},
      m_gradientKernel3{{{0, -1, -1}, {1, 0, -1}, {1, 1, 0}}},
      m_gradientKernel4{{{-1, -1, 0}, {-1, 0, 1}, {0, 1, 1}}} {
    RefillRandomTable(m_randomTable);
}

std::error_code CPhotoImage::LoadJpeg(const std::string& path, int denominator) {
    m_source.Release();
    DecodedPhoto photo;
    const std::error_code decoded = DecodePhotoUpright(path, denominator, photo);
    m_source = std::move(photo.bitmap);
    m_width = m_source.Width();
    m_height = m_source.Height();
    return decoded;
}

std::error_code CPhotoImage::SaveJpeg(const std::string& path, int quality, const Dib24& bitmap,
                                      const ColorAdjustment* adjustment, std::string* trashedPath) {
    m_width = bitmap.Width();
    m_height = bitmap.Height();
    return EncodeJpegFile(path, quality, bitmap, adjustment, trashedPath);
}

std::error_code CPhotoImage::SetEffectParams(int a, int b, int c) {
    // The colour effect's first value is the hue, which turns either way round the circle.
    const int lowest = m_effectKind == EffectHsv ? -180 : 0;
    const int highest = m_effectKind == EffectHsv ? 180 : 100;
    if (a < lowest || a > highest)
        return ImageError::ValueOutOfRange;
    switch (m_effectKind) {
    case EffectSharpen: {
        const double neighbour = -0.3 - 0.002 * b;
        m_sharpenKernel[0][1] = m_sharpenKernel[1][0] = m_sharpenKernel[1][2] = m_sharpenKernel[2][1] = neighbour;
        m_sharpenKernel[1][1] = 2 + 0.015 * a;
        return {};
    }
    case EffectPencil:
        m_pencilEdge = a;
        m_pencilDensity = b;
        return {};
    case EffectSoft:
        return {};
    case EffectHsv:
        m_hsvAdjustment = {a, b, c};
        return {};
    default:
        return ImageError::NoEffectValues;
    }
}

std::error_code CPhotoImage::ApplyEffect() {
    m_width = m_source.Width();
    m_height = m_source.Height();
    if (m_source.Empty()) {
        m_work.Release();
        return ImageError::NoPicture;
    }
    if (!CreateDibSection24(m_work, m_width, m_height))
        return ImageError::NoMemory;
    const std::uint8_t* source = m_source.Bits();
    std::uint8_t* work = m_work.Bits();
    switch (m_effectKind) {
    case EffectSharpen: Convolve3x3(source, work, m_width, m_height, m_sharpenKernel); break;
    case EffectPencil:
        PencilSketch(source, work, m_width, m_height, m_pencilEdge, m_pencilDensity, m_gradientKernel3,
                     m_gradientKernel4);
        break;
    case EffectSoft: Convolve3x3(source, work, m_width, m_height, m_softKernel); break;
    case EffectHsv: AdjustHsv(source, work, m_width, m_height, m_hsvAdjustment); break;
    case EffectAutoLevel: AutoLevels(source, work, m_width, m_height); break;
    case EffectFrame: DrawFrame(source, work, m_width, m_height, m_frameKind); break;
    case EffectGlass: GlassBlocks(source, work, m_width, m_height, m_glassKind, m_glassDepth, m_randomTable); break;
    default: break;
    }
    return {};
}

}  // namespace snapkeep
