#pragma once

namespace snapkeep {

// The lossless transforms, numbered as the JPEG library numbers them. With "none" they are the
// eight ways a picture can be turned and mirrored, which is also what the EXIF orientation
// values 1 to 8 describe.
enum JpegTransformCode : int {
    TransformNone = 0,
    TransformFlipHorizontal = 1,
    TransformFlipVertical = 2,
    TransformTranspose = 3,
    TransformTransverse = 4,
    TransformRotate90 = 5,
    TransformRotate180 = 6,
    TransformRotate270 = 7,
};

// The transform that does `first` and then `second`. Codes outside 0..7 count as none.
int ComposeTransforms(int first, int second);

// The transform that stands a picture stored with this EXIF orientation upright (as
// StoredPixelOf maps it); none for 1 and for values outside 2 to 8.
int UprightTransformOf(int orientation);

// What to do to the stored pixels of a photo with this orientation so that, shown with
// orientation 1, it looks as the photo as shown looks after `code`.
int StoredTransformFor(int orientation, int code);

}  // namespace snapkeep
