#include "core/image/jpeg_encoder.h"

#include <algorithm>
#include <optional>

#include <jerror.h>

#include "core/files/output_file.h"
#include "core/files/read_write.h"
#include "core/files/staged_file.h"
#include "core/image/image_error.h"
#include "core/image/jpeg_error.h"

namespace snapkeep {
namespace {

constexpr int kRowsPerWrite = 16;
constexpr std::size_t kOutputBufferSize = 1 << 16;

// The library's destination: a buffer emptied into a file descriptor. A failed write is kept
// here for the caller and ends the encoding through the error handler.
struct DescriptorDestination {
    jpeg_destination_mgr library;  // first, so that the library's pointer is also ours
    int descriptor = -1;
    std::error_code writeError;
    JOCTET buffer[kOutputBufferSize];
};

DescriptorDestination& DestinationOf(j_compress_ptr encoder) {
    return *reinterpret_cast<DescriptorDestination*>(encoder->dest);
}

void WriteOrFail(j_compress_ptr encoder, std::size_t count) {
    DescriptorDestination& destination = DestinationOf(encoder);
    destination.writeError = files::WriteAll(
        destination.descriptor, std::string_view(reinterpret_cast<const char*>(destination.buffer), count));
    if (destination.writeError)
        ERREXIT(encoder, JERR_FILE_WRITE);
    destination.library.next_output_byte = destination.buffer;
    destination.library.free_in_buffer = kOutputBufferSize;
}

extern "C" void StartBuffer(j_compress_ptr encoder) {
    DescriptorDestination& destination = DestinationOf(encoder);
    destination.library.next_output_byte = destination.buffer;
    destination.library.free_in_buffer = kOutputBufferSize;
}

extern "C" boolean EmptyBuffer(j_compress_ptr encoder) {
    WriteOrFail(encoder, kOutputBufferSize);
    return TRUE;
}

extern "C" void WriteRest(j_compress_ptr encoder) {
    WriteOrFail(encoder, kOutputBufferSize - DestinationOf(encoder).library.free_in_buffer);
}

// Encodes into the destination's descriptor. The destination lives in the caller's frame, so that
// what the callbacks record survives the library's jump back here.
std::error_code EncodeInto(DescriptorDestination& destination, int quality, const Dib24& bitmap,
                           const ColorAdjuster* adjuster) {
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    jpeg_compress_struct encoder;
    JpegErrorManager errors;
    encoder.err = InstallJpegErrorManager(errors);
    // Everything the encoder allocates lives in its own pools, so destroying it frees all.
    if (setjmp(errors.returnPoint)) {
        const int code = errors.library.msg_code;
        jpeg_destroy_compress(&encoder);
        if (destination.writeError)
            return destination.writeError;
        return code == JERR_OUT_OF_MEMORY ? make_error_code(ImageError::NoMemory)
                                          : make_error_code(ImageError::CannotEncode);
    }
    jpeg_create_compress(&encoder);
    destination.library.init_destination = StartBuffer;
    destination.library.empty_output_buffer = EmptyBuffer;
    destination.library.term_destination = WriteRest;
    encoder.dest = &destination.library;
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = 3;
    // The library's RGB input with the byte order of the bitmap: the same picture, no swapping.
    encoder.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, TRUE);
    jpeg_start_compress(&encoder, TRUE);

    // Adjusted pixels go through a few rows from the encoder's pool; plain ones are read from the
    // bitmap itself.
    JSAMPARRAY adjusted = adjuster == nullptr
                              ? nullptr
                              : (*encoder.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&encoder), JPOOL_IMAGE,
                                                             static_cast<JDIMENSION>(width) * 3, kRowsPerWrite);
    JSAMPROW rows[kRowsPerWrite];
    while (encoder.next_scanline < encoder.image_height) {
        const int first = static_cast<int>(encoder.next_scanline);
        const int count = std::min(kRowsPerWrite, height - first);
        // The top row of the picture is the last row in memory.
        for (int k = 0; k < count; ++k) {
            const std::uint8_t* source = bitmap.Row(height - 1 - (first + k));
            if (adjusted != nullptr) {
                adjuster->BgrToAdjustedBgr(source, adjusted[k], width);
                rows[k] = adjusted[k];
            } else {
                rows[k] = const_cast<std::uint8_t*>(source);
            }
        }
        jpeg_write_scanlines(&encoder, rows, static_cast<JDIMENSION>(count));
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    return {};
}

}  // namespace

std::error_code EncodeJpegFile(const std::string& path, int quality, const Dib24& bitmap,
                               const ColorAdjustment* adjustment, std::string* trashedPath) {
    if (trashedPath != nullptr)
        trashedPath->clear();
    if (bitmap.Empty())
        return ImageError::NoPicture;
    std::optional<ColorAdjuster> adjuster;
    if (adjustment != nullptr)
        adjuster.emplace(*adjustment);
    DescriptorDestination destination;
    files::StagedFile staged;
    if (const std::error_code error = staged.Create(path))
        return error;
    destination.descriptor = staged.Descriptor();
    if (const std::error_code error = EncodeInto(destination, quality, bitmap, adjuster ? &*adjuster : nullptr))
        return error;
    std::string trashed;
    const std::error_code error = files::PlaceOutput(staged, path, trashed);
    if (trashedPath != nullptr)
        *trashedPath = std::move(trashed);
    return error;
}

}  // namespace snapkeep
