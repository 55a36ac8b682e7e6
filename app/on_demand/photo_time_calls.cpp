// The program's side of the seam of photo times (see photo_time_calls.h).

#include "on_demand/photo_time_calls.h"

#include "on_demand/module_loading.h"

namespace {

const OnDemandModule photoTimeModule{"tarmelova-photo-time.so", "čas fotografie nelze přečíst"};

} // namespace

TARMELOVA_DEFINE_SEAM_CALLS(photoTimes, TARMELOVA_PHOTO_TIME_CALLS, photoTimeModule)
