#pragma once

#include <string>
#include <string_view>

namespace snapkeep {

// Which files the listings take as photos: the PhotoKinds setting.
enum class PhotoKinds {
    Modern,   // the classic types and what cameras write today: RAW, HEIC/HEIF, movies, sidecars
    Classic,  // exactly the photo tests of old (IsCameraPhotoName, IsPhotoExtension, the folder test)
};

// What a taken file is.
enum class PhotoKind {
    None,     // not taken
    Picture,  // JPEG, TIFF, GIF, HEIC/HEIF
    Raw,      // a camera's raw sensor data
    Movie,
    Sidecar,  // what goes with a photo: XMP metadata, a movie's THM thumbnail, a WAV voice memo
};

// Which listing asks: each kept its own classic test.
enum class PhotoListing {
    CameraFolder,       // a card's camera folder: IsCameraPhotoName on the file name
    FolderTree,         // organize, date: IsPhotoExtension on the path
    PhotoFolderSearch,  // finding the folder that holds a card's photos: PassesPhotoFolderTest on the path
};

// The kind of the file at `path` (or a bare file name) for the listing. Modern goes by the file
// name's real (last) extension, without regard to case, so NAME.JPG.xmp is a sidecar of NAME.JPG
// and never a photo; a macOS AppleDouble file ("._NAME") and a name without an extension are never
// taken; a photo folder is one that holds a picture, a raw file or a movie, not only sidecars.
// Classic applies the listing's old test unchanged, and names the kind by the extension where it
// is one of the known ones (a picture otherwise).
PhotoKind KindOfFile(std::string_view path, PhotoKinds kinds, PhotoListing listing);

inline bool IsTakenFile(std::string_view path, PhotoKinds kinds, PhotoListing listing) {
    return KindOfFile(path, kinds, listing) != PhotoKind::None;
}

// The setting's stored text and back: "classic" is Classic; anything else, a missing value
// included, is the default Modern.
PhotoKinds PhotoKindsOf(std::string_view setting);
const char* PhotoKindsText(PhotoKinds kinds);

}  // namespace snapkeep
