/*
 * Packs and unpacks gzip data with zlib, either whole in memory or from a file in blocks. The
 * in-memory functions guess that the output is as large as the input and double the buffer
 * whenever it is full, then cut it to the bytes produced. The file reader works with two fixed
 * buffers, so its memory use does not grow with the file, and turns zlib's status into a
 * translated text. Every path that has set up a zlib stream ends it before returning.
 */
#include "GZip.h"

#include <QFile>
#include <QObject>

#include <zlib.h>

#include <limits>

namespace {

// 15 is zlib's largest window, 32 KiB; the added 16 selects the gzip wrapper for both directions.
constexpr int gzipWindowBits = 15 + 16;
constexpr int blockSize = 16384;

// The outer loop reads input and the inner one drains what it inflates to. If one read inflates to
// 40000 bytes, the handler gets blocks of 16384, 16384 and 7232; the last leaves room in the
// buffer, which ends the inner loop. An early stop by the handler returns Z_OK, just like a full
// read.
int inf(QFile *source, const std::function<bool(const QByteArray &)> &handleBlock)
{
    z_stream strm{};
    int ret = inflateInit2(&strm, gzipWindowBits);
    if (ret != Z_OK)
        return ret;

    QByteArray in(blockSize, Qt::Uninitialized);
    QByteArray out(blockSize, Qt::Uninitialized);
    do {
        const qint64 read = source->read(in.data(), blockSize);
        if (source->error() != QFileDevice::NoError || read < 0) {
            inflateEnd(&strm);
            return Z_ERRNO;
        }
        if (read == 0) {
            // the file ended before the gzip stream did
            inflateEnd(&strm);
            return Z_DATA_ERROR;
        }
        strm.avail_in = uInt(read);
        strm.next_in = reinterpret_cast<Bytef*>(in.data());

        do {
            strm.avail_out = blockSize;
            strm.next_out = reinterpret_cast<Bytef*>(out.data());
            ret = inflate(&strm, Z_NO_FLUSH);
            switch (ret) {
                case Z_NEED_DICT:
                    inflateEnd(&strm);
                    return Z_DATA_ERROR;
                case Z_DATA_ERROR:
                case Z_MEM_ERROR:
                case Z_STREAM_ERROR:
                    inflateEnd(&strm);
                    return ret;
                // Z_BUF_ERROR lands here too and is harmless: the previous round filled the buffer
                // exactly and nothing was left. The handler then gets an empty block, and the
                // outer loop reads on.
                default:
                    break;
            }
            const int produced = blockSize - int(strm.avail_out);
            if (!handleBlock(QByteArray(out.constData(), produced))) {
                inflateEnd(&strm);
                return Z_OK;
            }
        } while (strm.avail_out == 0);
    } while (ret != Z_STREAM_END);

    inflateEnd(&strm);
    return Z_OK;
}

QString zerr(int ret)
{
    switch (ret) {
        case Z_ERRNO:
            return QObject::tr("error handling file");
        case Z_STREAM_ERROR:
            return QObject::tr("invalid compression level");
        case Z_DATA_ERROR:
            return QObject::tr("invalid or incomplete deflate data");
        case Z_MEM_ERROR:
            return QObject::tr("out of memory");
        case Z_VERSION_ERROR:
            return QObject::tr("zlib version mismatch!");
        default:
            return {};
    }
}

// zlib counts in 32-bit units; a buffer that would outgrow them cannot be handled.
bool grow(QByteArray &buffer)
{
    // The size must not be 0, or doubling would never make room; both callers return early for
    // empty input. Resizing keeps the bytes but may move them, so the callers work out next_out
    // again each round.
    const qsizetype doubled = buffer.size() * 2;
    if (doubled > qsizetype(std::numeric_limits<uInt>::max()))
        return false;
    buffer.resize(doubled);
    return true;
}

}  // namespace

namespace GZip {

// The two arguments must be different objects, because the output is cleared before the input is
// read. Empty input gives empty output and counts as success, matching zip.
bool unzip(const QByteArray &compressedBytes, QByteArray &uncompressedBytes)
{
    if (compressedBytes.isEmpty()) {
        uncompressedBytes = compressedBytes;
        return true;
    }
    if (compressedBytes.size() > qsizetype(std::numeric_limits<uInt>::max()))
        return false;

    uncompressedBytes.clear();
    uncompressedBytes.resize(compressedBytes.size());

    z_stream strm{};
    strm.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressedBytes.data()));
    strm.avail_in = uInt(compressedBytes.size());
    if (inflateInit2(&strm, gzipWindowBits) != Z_OK)
        return false;

    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // 100 bytes that inflate to 350 take the buffer from 100 to 200 to 400, and the end cuts
        // it to 350.
        if (strm.total_out >= uLong(uncompressedBytes.size()) && !grow(uncompressedBytes)) {
            inflateEnd(&strm);
            return false;
        }
        strm.next_out = reinterpret_cast<Bytef*>(uncompressedBytes.data() + strm.total_out);
        strm.avail_out = uInt(uncompressedBytes.size() - qsizetype(strm.total_out));
        status = inflate(&strm, Z_SYNC_FLUSH);
        // Input that stops short ends here: with nothing left to read, inflate makes no progress
        // and returns Z_BUF_ERROR.
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&strm);
            return false;
        }
    }
    const qsizetype produced = qsizetype(strm.total_out);
    if (inflateEnd(&strm) != Z_OK)
        return false;
    uncompressedBytes.resize(produced);
    return true;
}

bool zip(const QByteArray &uncompressedBytes, QByteArray &compressedBytes)
{
    if (uncompressedBytes.isEmpty()) {
        compressedBytes = uncompressedBytes;
        return true;
    }
    if (uncompressedBytes.size() > qsizetype(std::numeric_limits<uInt>::max()))
        return false;

    compressedBytes.clear();
    z_stream strm{};
    if (deflateInit2(&strm, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;

    strm.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(uncompressedBytes.data()));
    strm.avail_in = uInt(uncompressedBytes.size());
    compressedBytes.resize(uncompressedBytes.size());

    int status = Z_OK;
    while (status == Z_OK) {
        // Tiny input grows as well: gzip's header and trailer alone take 18 bytes, so a single
        // byte goes through 1, 2, 4, 8, 16 and 32.
        if (strm.total_out >= uLong(compressedBytes.size()) && !grow(compressedBytes)) {
            deflateEnd(&strm);
            return false;
        }
        strm.next_out = reinterpret_cast<Bytef*>(compressedBytes.data() + strm.total_out);
        strm.avail_out = uInt(compressedBytes.size() - qsizetype(strm.total_out));
        // All the input is present, so Z_FINISH is right from the first call; Z_OK then means only
        // that the output is full and another round is needed.
        status = deflate(&strm, Z_FINISH);
    }
    compressedBytes.resize(qsizetype(strm.total_out));
    const bool ended = deflateEnd(&strm) == Z_OK;
    return status == Z_STREAM_END && ended;
}

QString readGzFileByBlocks(QFile *source, std::function<bool(const QByteArray &)> handleBlock)
{
    return zerr(inf(source, handleBlock));
}

}  // namespace GZip
