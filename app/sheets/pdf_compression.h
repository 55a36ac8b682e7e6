#pragma once

// The deflate level of the PDF pages that Qt writes on this thread.
//
// Qt's PDF engine (QPdfEngine, Qt 6.4) compresses each page's content with
// zlib at its default level, 6, and has no setting for it. A page of the grid
// for an instant holds some 300 KB of line commands, which level 6 takes
// about 20 ms to compress and level 2 about 3 ms, for a stream 4 % larger:
// for a set of sheets the default level is two thirds of the time.
//
// While a FasterPdfCompression lives, deflate streams that start on its
// thread at zlib's default level start at `level` instead; other threads,
// and streams that ask for a level of their own (qpdf's), are untouched.
// This relies on ELF symbol interposition: the program defines zlib's
// deflateInit_, which the dynamic linker binds Qt's call to before zlib's
// own. Where zlib is linked into Qt statically, nothing changes but the
// time. It can go once QPdfWriter offers a compression level.
class FasterPdfCompression {
public:
    explicit FasterPdfCompression(int level);
    ~FasterPdfCompression();
    FasterPdfCompression(const FasterPdfCompression&) = delete;
    FasterPdfCompression& operator=(const FasterPdfCompression&) = delete;

private:
    int previous_;
};
