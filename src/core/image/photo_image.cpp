#include "core/image/photo_image.h"

#include <cstdio>

#include "core/image/jpeg_decoder.h"

namespace snapkeep {

CPhotoImage::CPhotoImage()
    : m_softKernel{{{0.11, 0.11, 0.11}, {0.11, 0.11, 0.11}, {0.11, 0.11, 0.11}}},
      m_sharpenKernel{{{0, -0.5, 0}, {-0.5, 3.5, -0.5}, {0, -0.5, 0}}},
      m_gradientKernel3{{{0, -1, -1}, {1, 0, -1}, {1, 1, 0}}},
      m_gradientKernel4{{{-1, -1, 0}, {-1, 0, 1}, {0, 1, 1}}} {
    RefillRandomTable(m_randomTable);
}

bool CPhotoImage::LoadJpeg(const std::string& path, int denominator) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        m_source.Release();
        return false;
    }
    const bool decoded = DecodeJpegFile(file, denominator, m_source);
    std::fclose(file);
    if (!decoded)
        return false;
    m_width = m_source.Width();
    m_height = m_source.Height();
    return true;
}

int CPhotoImage::SaveJpeg(const std::string& path, int quality, const Dib24& bitmap,
                          const ColorAdjustment* adjustment) {
    m_width = bitmap.Width();
    m_height = bitmap.Height();
    return EncodeJpegFile(path, quality, bitmap, adjustment);
}

int CPhotoImage::SetEffectParams(int a, int b, int c) {
    if (a < 0 || a > 100)
        return 0;
    switch (m_effectKind) {
    case EffectSharpen: {
        const double neighbour = -0.3 - 0.002 * b;
        m_sharpenKernel[0][1] = m_sharpenKernel[1][0] = m_sharpenKernel[1][2] = m_sharpenKernel[2][1] = neighbour;
        m_sharpenKernel[1][1] = 2 + 0.015 * a;
        return 1;
    }
    case EffectPencil:
        m_pencilEdge = a;
        m_pencilDensity = b;
        return 1;
    case EffectSoft:
        return 1;
    case EffectHsv:
        m_hsvAdjustment = {a, b, c};
        return 1;
    default:
        return 0;
    }
}

int CPhotoImage::ApplyEffect() {
    m_width = m_source.Width();
    m_height = m_source.Height();
    if (!CreateDibSection24(m_work, m_width, m_height))
        return 0;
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
    return 0;
}

}  // namespace snapkeep
