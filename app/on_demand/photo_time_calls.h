#pragma once

// The seam of photo times: the time a camera wrote into a photo, read with
// libexiv2 (image/exif_time.h), in the module tarmelova-photo-time.so (see
// seam.h).

#include "exif_time.h"
#include "on_demand/seam.h"

#include <cstddef>
#include <optional>
#include <string>

// The camera's time, if the photo has one; or why it could not be read.
struct PhotoTimeReply {
    std::optional<image::CameraTime> time;
    std::string error; // empty unless reading failed in the module

    static PhotoTimeReply failure(const char* why) { return {std::nullopt, why}; }
};

// photoTime: image::exifTime of a picture file's bytes.
#define TARMELOVA_PHOTO_TIME_CALLS(CALL, SEAM)                                                                  \
    CALL(SEAM, PhotoTimeReply, photoTime, (const unsigned char* data, std::size_t size), (data, size))

TARMELOVA_DECLARE_SEAM(photoTimes, TARMELOVA_PHOTO_TIME_CALLS)
