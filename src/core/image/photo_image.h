#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include "core/image/color_adjustment.h"
#include "core/image/dib24.h"
#include "core/image/effects.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_encoder.h"

namespace snapkeep {

enum EffectKind : std::int32_t {
    EffectSharpen = 1,
    EffectPencil = 2,
    EffectSoft = 3,
    EffectHsv = 4,
    EffectAutoLevel = 5,
    EffectFrame = 6,
    EffectGlass = 7,
};

// The picture the shrink pad and the retouch window work on: a decoded source picture, a work
// picture that receives the current effect, and the effect's kind and parameters.
class CPhotoImage {
public:
    CPhotoImage();
    CPhotoImage(const CPhotoImage&) = delete;
    CPhotoImage& operator=(const CPhotoImage&) = delete;

    // Every operation that can fail returns why as a std::error_code (empty on success): the file
    // system's reason as a std::errc value, the image engine's own as an ImageError.

    // Decodes the file into the source picture at 1/denominator (1, 2, 4 or 8) of its size, turned
    // upright as its EXIF orientation says (DecodePhotoUpright), so that what is shrunk or
    // retouched is the picture as it is shown and the result needs no orientation. Only
    // a regular file is read, and opening it never waits (see files::OpenRegularFile). A damaged
    // picture is decoded as far as its data goes: the source picture is then complete (partly
    // grey) and the result is ImageError::Damaged, for the caller to show or to tell. On any other
    // failure the source picture is left empty: a folder gives std::errc::is_a_directory, a pipe
    // or device files::FileError::NotRegularFile, data the decoder cannot read ImageError::NotJpeg,
    // a frame beyond kLargestFramePixels ImageError::TooLarge, no memory to turn it upright
    // ImageError::NoMemory.
    [[nodiscard]] std::error_code LoadJpeg(const std::string& path, int denominator);

    // Writes the bitmap (usually the source or the work picture) as a JPEG file; with an
    // adjustment every pixel passes through it. See EncodeJpegFile for how the file is written
    // and where a file that had the name goes (`trashedPath`).
    [[nodiscard]] std::error_code SaveJpeg(const std::string& path, int quality, const Dib24& bitmap,
                                           const ColorAdjustment* adjustment = nullptr,
                                           std::string* trashedPath = nullptr);

    // Sets the current effect's parameters from the three slider values. `a` must lie in 0..100,
    // or for the colour effect, where it is the hue, in -180..180: otherwise nothing changes and
    // the result is ImageError::ValueOutOfRange. Effects whose fields the caller sets directly
    // (auto level, frame, glass) give ImageError::NoEffectValues.
    std::error_code SetEffectParams(int a, int b, int c);

    // Renders the current effect from the source picture into a new work picture. Without a
    // source picture the work picture is left empty (ImageError::NoPicture); ImageError::NoMemory
    // when the work picture cannot be made.
    std::error_code ApplyEffect();

    // The shown result becomes the source of the next effect (the work picture takes the old source).
    void SwapSourceAndWork() { std::swap(m_source, m_work); }

    // Hands the image a picture as its source, as a decode would.
    void SetSource(Dib24&& picture) { m_source = std::move(picture); }
    const Dib24& Source() const { return m_source; }
    const Dib24& Work() const { return m_work; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    std::int32_t GetEffectKind() const { return m_effectKind; }
    void SetEffectKind(std::int32_t kind) { m_effectKind = kind; }
    int PencilEdge() const { return m_pencilEdge; }
    int PencilDensity() const { return m_pencilDensity; }
    int FrameKind() const { return m_frameKind; }
    void SetFrameKind(int kind) { m_frameKind = kind; }
    int GlassKind() const { return m_glassKind; }
    void SetGlassKind(int kind) { m_glassKind = kind; }
    int GlassDepth() const { return m_glassDepth; }
    void SetGlassDepth(int depth) { m_glassDepth = depth; }
    // The hue/saturation/lightness effect's numbers (the caller keeps them in its settings).
    const ColorAdjustment& HsvAdjustment() const { return m_hsvAdjustment; }
    void SetHsvAdjustment(const ColorAdjustment& adjustment) { m_hsvAdjustment = adjustment; }
    const Kernel3x3& SharpenKernel() const { return m_sharpenKernel; }
    const RandomTable& Randoms() const { return m_randomTable; }

private:
    std::int32_t m_effectKind = EffectSharpen;
    Dib24 m_source;
    Dib24 m_work;
    int m_width = 0;
    int m_height = 0;
    int m_pencilEdge = 0;
    int m_pencilDensity = 0;
    int m_frameKind = 0;
    int m_glassKind = 0;
    int m_glassDepth = 0;
    ColorAdjustment m_hsvAdjustment;
    Kernel3x3 m_softKernel;
    Kernel3x3 m_sharpenKernel;
    Kernel3x3 m_gradientKernel3;
    Kernel3x3 m_gradientKernel4;
    RandomTable m_randomTable{};
};

}  // namespace snapkeep
