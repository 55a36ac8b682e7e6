// The program's side of the seam of printing (see printing_calls.h).

#include "on_demand/printing_calls.h"

#include "on_demand/module_loading.h"

namespace {

const OnDemandModule printingModule{"tarmelova-printing.so", "tisk není možný"};

} // namespace

TARMELOVA_DEFINE_SEAM_CALLS(printing, TARMELOVA_PRINTING_CALLS, printingModule)
