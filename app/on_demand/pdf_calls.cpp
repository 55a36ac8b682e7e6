// The program's side of the seam of PDF files (see pdf_calls.h).

#include "on_demand/pdf_calls.h"

#include "on_demand/module_loading.h"

namespace {

const OnDemandModule pdfModule{"tarmelova-pdf.so", "soubor PDF nelze dokončit"};

} // namespace

TARMELOVA_DEFINE_SEAM_CALLS(pdf, TARMELOVA_PDF_CALLS, pdfModule)
