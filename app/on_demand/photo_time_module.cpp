// The module tarmelova-photo-time.so: the times in photos, read with
// libexiv2 (see photo_time_calls.h).

#include "on_demand/photo_time_calls.h"

PhotoTimeReply photoTimes::module::photoTime(const unsigned char* data, std::size_t size)
{
    return {image::exifTime(data, size), {}};
}

TARMELOVA_DEFINE_SEAM_MODULE(photoTimes, TARMELOVA_PHOTO_TIME_CALLS)
