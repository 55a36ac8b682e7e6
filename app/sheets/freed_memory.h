#pragma once

// Keeps the memory that the process frees for its own reuse, rather than
// giving it back to the system and taking it again.
//
// A set of sheets is one large document: Qt's PDF writer takes and frees its
// buffers page after page, and the parts and copies of the document pass
// through qpdf. glibc's malloc gives freed memory back once enough of it lies
// at the top of the heap, and serves large blocks from memory of their own,
// so that the next page's buffers are fresh memory, which the kernel zeroes
// page by page: for a year of sheets some 130,000 page faults and a quarter
// of the processor time. With both limits raised, freed memory stays with
// the process (the year's peak memory grows by a few megabytes).
//
// For a process that writes a set and ends, such as grid-sheets; a program
// that runs on afterwards would keep its largest footprint. Through
// mallopt(), which only glibc has; elsewhere it does nothing.
void keepFreedMemory();
