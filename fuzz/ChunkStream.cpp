// Arbitrary bytes read as a block of chunks, as a CCompData record, as a
// run-length record and as a zlib stream. The first byte picks the reader.
// Every failure must be a CFileException or a false result.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "SilentHost.h"
#include "core/CCompData.h"
#include "core/CCompressStream.h"
#include "core/CFileOperator.h"
#include "core/CFrameInt.h"
#include "core/CRuvoCompData.h"
#include "platform/Host.h"

namespace {

// Formats nest records a few levels deep; so does this reader.
constexpr int kMaxDepth = 8;

// One Reader is handed down as the untyped context, so nested blocks share its depth and its sum;
// adding to sum gives the values read a use.
struct Reader {
    int depth = 0;
    uint64_t sum = 0;
};

// The tag modulo 10 picks the record reader, so no tag is left without one: tag 27 reads a string
// of the chunk's size. Only cases 7 and 9 pass size on; the others may take fewer or more bytes
// than the chunk declares.
void ReadChunk(CFileOperator& op, uint16_t tag, uint32_t size, void* context) {
    auto* r = static_cast<Reader*>(context);
    std::string text;
    switch (tag % 10) {
    case 0: r->sum += op.ReadByte(); break;
    case 1: r->sum += op.ReadWord(); break;
    case 2: r->sum += op.ReadDword(); break;
    case 3: r->sum += op.ReadQword(); break;
    case 4: r->sum += uint32_t(op.ReadRect().right); break;
    case 5: r->sum += op.ReadRgb(); break;
    case 6: r->sum += uint32_t(op.ReadFrameInt().GetValue()); break;
    case 7: r->sum += op.ReadString(text, size).size(); break;
    case 8: r->sum += op.ReadString(text).size(); break;
    case 9:
        // Past eight levels the chunk is left unread, which bounds the recursion. An exception
        // skips the decrement, but the Reader is gone by the time it is caught.
        if (r->depth < kMaxDepth) {
            ++r->depth;
            op.ReadChunks(size, ReadChunk, r);
            --r->depth;
        }
        break;
    }
}

// Gives 0 to limit - 1, so an input cannot ask for a huge buffer: 0x00100005 with a limit of 1 <<
// 20 gives 5. The limit must not be zero.
uint32_t Declared(CFileOperator& op, uint32_t limit) { return op.ReadDword() % limit; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallSilentHost();
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    CMemFile file(data + 1, size - 1);
    CFileOperator op(&file);
    std::vector<uint8_t> out;
    try {
        switch (mode % 5) {
        case 0: {
            Reader reader;
            const uint64_t end = op.ReadChunks(uint32_t(size - 1), ReadChunk, &reader);
            // A trap is no exception, so the catch below cannot swallow it.
            if (end > file.GetLength()) __builtin_trap();
            break;
        }
        case 1: {
            CCompData comp;
            comp.Read(op);
            comp.Decompress(out, true);
            break;
        }
        case 2: {
            CRuvoCompData rle;
            const int32_t length = int32_t(Declared(op, 1 << 20));
            rle.Read(op, length);
            // The top bit picks the overload: mode 2 fills a buffer sized here, mode 132 (also 2
            // modulo 5) passes the vector itself.
            if (mode & 0x80) {
                rle.Decompress(out);
            } else {
                out.resize(size_t(length));
                rle.Decompress(out.data(), out.size());
            }
            if (out.size() != size_t(length)) __builtin_trap();
            break;
        }
        case 3: {
            out.resize(Declared(op, 1 << 20));
            CCompressStream stream;
            stream.Inflate(out.data(), out.size(), &file);
            break;
        }
        case 4: {
            const uint32_t length = Declared(op, 1 << 22);
            CMemFile sink;
            CCompressStream stream;
            stream.InflateFile(&sink, &file, length);
            // A shorter result is accepted, a longer one is not.
            if (sink.GetLength() > length) __builtin_trap();
            break;
        }
        }
    } catch (const CFileException&) {}
    return 0;
}
