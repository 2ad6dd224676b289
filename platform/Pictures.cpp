// Picture loading (JPEG through libjpeg, bitmaps through our own decoder, the rest through Qt),
// bitmap saving, pixels in the Windows layout and the surface flood fill.
#include "Pictures.h"

#include "Exceptions.h"
#include "SafeFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <bit>
#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace Pictures {

namespace {

// libjpeg reports errors through error_exit, which must not return: it jumps back to the
// decoder, which cleans up and only then throws.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int code;
};

extern "C" void JpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->code = err->pub.msg_code;
    std::longjmp(err->jump, 1);
}

// A warning means corrupt or missing data (a truncated file, for one): the picture is not whole.
extern "C" void JpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0) JpegErrorExit(cinfo);
}

extern "C" void JpegOutputMessage(j_common_ptr) {}

// True when a picture of that size, as the RGB32 image it becomes, stays within Qt's image
// allocation limit; a header may claim any size, and the pixels would be allocated first.
bool WithinAllocationLimit(quint64 width, quint64 height)
{
    const quint64 limitMb = quint64(std::max(QImageReader::allocationLimit(), 0));
    return limitMb == 0 || width == 0 || height <= limitMb * 1024 * 1024 / 4 / width;  // a division: no overflow
}

// Adobe's CMYK JPEGs store the inks inverted.
void CmykRowToRgb32(const JSAMPLE* in, QRgb* out, int width)
{
    for (int x = 0; x < width; ++x, in += 4) {
        const int k = in[3];
        out[x] = qRgb(in[0] * k / 255, in[1] * k / 255, in[2] * k / 255);
    }
}

// Only plain data lives in this frame, so the jump back skips no destructor. Returns 0 on
// success, else the library's message number.
int DecodeJpeg(const QByteArray& bytes, QImage* image)
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.emit_message = JpegEmitMessage;
    err.pub.output_message = JpegOutputMessage;
    err.code = 0;
    JSAMPLE* volatile cmykRow = nullptr;  // read after the jump back
    if (setjmp(err.jump)) {
        std::free(cmykRow);
        jpeg_destroy_decompress(&cinfo);
        return err.code ? err.code : -1;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!WithinAllocationLimit(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return JERR_IMAGE_TOO_BIG;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    const J_COLOR_SPACE rgb32 = JCS_EXT_BGRA;  // the fourth byte set to 0xFF, as RGB32 wants
#else
    const J_COLOR_SPACE rgb32 = JCS_EXT_ARGB;
#endif
    cinfo.out_color_space = cmyk ? JCS_CMYK : rgb32;
    jpeg_start_decompress(&cinfo);
    *image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (image->isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return JERR_OUT_OF_MEMORY;
    }
    if (cmyk) cmykRow = static_cast<JSAMPLE*>(std::malloc(size_t(cinfo.output_width) * 4));
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = cmyk ? cmykRow : reinterpret_cast<JSAMPROW>(image->scanLine(y));
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk) CmykRowToRgb32(cmykRow, reinterpret_cast<QRgb*>(image->scanLine(y)), int(cinfo.output_width));
    }
    jpeg_finish_decompress(&cinfo);
    std::free(cmykRow);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

// Opens a picture file to read; a FIFO, a device or a folder is refused at once, never waited on.
void OpenToRead(QFile& file, const QString& fileName)
{
    const int fd = SafeFile::OpenRegular(fileName);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) ::close(fd);
        throw Exception(QStringLiteral("Cannot open file \"%1\"").arg(fileName));
    }
}

QImage LoadJpeg(const QString& fileName)
{
    QFile file;
    OpenToRead(file, fileName);
    const QByteArray bytes = file.readAll();
    QImage image;
    if (const int code = DecodeJpeg(bytes, &image)) throw Exception(QStringLiteral("JPEG error #%1").arg(code));
    return image;
}

quint32 Le32(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }
quint16 Le16(const uchar* p) { return quint16(p[0] | p[1] << 8); }

// Enough of a bitmap's first bytes for everything read from its headers: the file header, the
// largest info header, masks after it and a full palette.
constexpr qint64 BitmapHeadBytes = 14 + 124 + 16 + 256 * 4;

enum class BitmapCoding { Plain, BitFields, Rle8, Rle4 };

// A colour of a 16- or 32-bit pixel taken through its mask and shifted to 8 bits, as Qt's
// reader does (five bits of 31 give 248); 0 for no mask.
struct Channel {
    quint32 mask = 0;
    int shift = 0;  // right to the lowest bit of the mask
    int width = 0;  // bits from there to its highest

    Channel() = default;
    explicit Channel(quint32 m) : mask(m), shift(m ? std::countr_zero(m) : 0), width(m ? std::bit_width(m >> shift) : 0) {}
    int Of(quint32 pixel) const
    {
        const quint32 v = (pixel & mask) >> shift;
        return int(width > 8 ? v >> (width - 8) : v << (8 - width));
    }
};

// A bitmap's headers as the decoder reads them. They are read once, here, and nothing else
// judges the file.
struct BitmapHeader {
    qint64 pixelOffset = 0;
    int width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    BitmapCoding coding = BitmapCoding::Plain;
    Channel red, green, blue;  // 16 and 32 bits a pixel
    QRgb palette[256] = {};    // an index beyond the file's palette takes its colour 0
    qint64 stride = 0;         // bytes of an uncompressed row, padded to four

    bool RunLength() const { return coding == BitmapCoding::Rle8 || coding == BitmapCoding::Rle4; }
};

// Reads the headers from the file's first bytes (`head`: at most BitmapHeadBytes of them).
// False for what the decoder could not read whole: an unknown header size, depth or coding,
// pixel data starting inside the headers, masks or palette, a picture beyond the allocation
// limit, uncompressed rows the file cuts short. 32-bit fields in 64-bit arithmetic, sizes
// compared by division: nothing overflows.
bool ReadBitmapHeader(const QByteArray& head, qint64 fileSize, BitmapHeader& h)
{
    const auto* b = reinterpret_cast<const uchar*>(head.constData());
    const qint64 have = head.size();
    if (have < 18 || b[0] != 'B' || b[1] != 'M') return false;
    h.pixelOffset = Le32(b + 10);
    const qint64 infoSize = Le32(b + 14);
    // 12: OS/2 1.x, 16-bit sizes and 3-byte palette entries; 16 and 64: OS/2 2.x; 40: Windows,
    // masks after the header; 52, 56, 108, 124: Windows, masks inside the header.
    const bool core = infoSize == 12, os2 = infoSize == 16 || infoSize == 64;
    if (!core && !os2 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return false;
    if (have < 14 + infoSize) return false;
    const uchar* info = b + 14;
    qint64 width = 0, height = 0;
    quint32 compression = 0, colorsUsed = 0;
    if (core) {
        width = Le16(info + 4);
        height = Le16(info + 6);
        h.bits = Le16(info + 10);
    } else {
        width = qint32(Le32(info + 4));
        height = qint32(Le32(info + 8));
        h.bits = Le16(info + 14);
        if (infoSize >= 40) {
            compression = Le32(info + 16);
            colorsUsed = Le32(info + 32);
        }
    }
    h.topDown = height < 0;
    height = std::abs(height);
    if (width <= 0 || height <= 0 || height > INT_MAX || !WithinAllocationLimit(quint64(width), quint64(height))) return false;
    h.width = int(width);
    h.height = int(height);

    const int bits = h.bits;
    switch (compression) {
    case 0:  // OS/2 1.x has no 16 or 32 bits
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && (core || (bits != 16 && bits != 32))) return false;
        h.coding = BitmapCoding::Plain;
        break;
    case 1:
        if (bits != 8) return false;
        h.coding = BitmapCoding::Rle8;
        break;
    case 2:
        if (bits != 4) return false;
        h.coding = BitmapCoding::Rle4;
        break;
    case 3:  // bit fields (to OS/2, Huffman coding)
    case 6:  // bit fields with alpha
        if (os2 || (bits != 16 && bits != 32)) return false;
        h.coding = BitmapCoding::BitFields;
        break;
    default:
        return false;
    }

    qint64 end = 14 + infoSize;
    if (h.coding == BitmapCoding::BitFields) {
        const uchar* masks = info + 40;  // the first field after a 40-byte header
        if (infoSize == 40) end += compression == 6 ? 16 : 12;
        if (have < end) return false;
        h.red = Channel(Le32(masks));
        h.green = Channel(Le32(masks + 4));
        h.blue = Channel(Le32(masks + 8));
    } else if (bits == 16) {
        h.red = Channel(0x7C00);
        h.green = Channel(0x03E0);
        h.blue = Channel(0x001F);
    } else if (bits == 32) {
        h.red = Channel(0xFF0000);
        h.green = Channel(0xFF00);
        h.blue = Channel(0xFF);
    }

    // The palette takes as many entries as the header says, of which an indexed picture uses
    // the first 2^bits.
    const qint64 entry = core ? 3 : 4;
    const qint64 paletteAt = end;
    const qint64 colours = bits <= 8 && colorsUsed == 0 ? qint64(1) << bits : qint64(colorsUsed);
    end += colours * entry;
    if (h.pixelOffset < end || h.pixelOffset > fileSize) return false;
    if (bits <= 8) {
        const qint64 used = std::min(colours, qint64(1) << bits);
        if (used == 0 || have < paletteAt + used * entry) return false;
        const uchar* p = b + paletteAt;
        std::fill(std::begin(h.palette), std::end(h.palette), qRgb(p[2], p[1], p[0]));
        for (qint64 i = 0; i < used; ++i, p += entry) h.palette[i] = qRgb(p[2], p[1], p[0]);
    }

    h.stride = (width * bits + 31) / 32 * 4;
    return h.RunLength() || h.stride <= (fileSize - h.pixelOffset) / height;
}

// One uncompressed row of the file as pixels.
void ConvertRow(const BitmapHeader& h, const QRgb* lut16, const uchar* in, QRgb* out)
{
    const int w = h.width;
    switch (h.bits) {
    case 1:
        for (int x = 0; x < w; ++x) out[x] = h.palette[(in[x >> 3] >> (7 - (x & 7))) & 1];
        break;
    case 4:
        for (int x = 0; x < w; ++x) out[x] = h.palette[(in[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
        break;
    case 8:
        for (int x = 0; x < w; ++x) out[x] = h.palette[in[x]];
        break;
    case 16:
        for (int x = 0; x < w; ++x, in += 2) out[x] = lut16[Le16(in)];
        break;
    case 24:
        for (int x = 0; x < w; ++x, in += 3) out[x] = 0xFF000000u | quint32(in[2]) << 16 | quint32(in[1]) << 8 | in[0];
        break;
    case 32:
        if (h.red.mask == 0xFF0000 && h.green.mask == 0xFF00 && h.blue.mask == 0xFF) {
            for (int x = 0; x < w; ++x, in += 4) out[x] = 0xFF000000u | quint32(in[2]) << 16 | quint32(in[1]) << 8 | in[0];
        } else {
            for (int x = 0; x < w; ++x, in += 4) {
                const quint32 p = Le32(in);
                out[x] = qRgb(h.red.Of(p), h.green.Of(p), h.blue.Of(p));
            }
        }
        break;
    }
}

// The picture's row that the file's row (counted from the start of the pixel data) shows.
QRgb* RowOf(QImage& image, const BitmapHeader& h, qint64 fileRow)
{
    return reinterpret_cast<QRgb*>(image.scanLine(int(h.topDown ? fileRow : h.height - 1 - fileRow)));
}

// Uncompressed rows, read a block at a time straight into the picture: a map may take hundreds
// of megabytes.
bool DecodeRows(QFile& file, const BitmapHeader& h, QImage& image)
{
    if (!file.seek(h.pixelOffset)) return false;
    std::vector<QRgb> lut16;
    if (h.bits == 16) {
        lut16.resize(65536);
        for (quint32 v = 0; v < 65536; ++v) lut16[v] = qRgb(h.red.Of(v), h.green.Of(v), h.blue.Of(v));
    }
    const qint64 block = std::clamp<qint64>((4 << 20) / h.stride, 1, h.height);
    std::vector<uchar> buffer(size_t(h.stride * block));
    for (qint64 row = 0; row < h.height;) {
        const qint64 n = std::min<qint64>(block, h.height - row);
        if (file.read(reinterpret_cast<char*>(buffer.data()), h.stride * n) != h.stride * n) return false;
        for (qint64 i = 0; i < n; ++i, ++row) ConvertRow(h, lut16.data(), buffer.data() + h.stride * i, RowOf(image, h, row));
    }
    return true;
}

// Run-length rows. The picture takes colour 0 of the palette first, so pixels the runs skip
// (a delta, an early end) show it; pixels past the right edge are dropped. False when the runs
// end before the last row without an end mark.
bool DecodeRuns(QFile& file, const BitmapHeader& h, QImage& image)
{
    if (!file.seek(h.pixelOffset)) return false;
    const QByteArray bytes = file.readAll();
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    const bool rle4 = h.coding == BitmapCoding::Rle4;
    image.fill(h.palette[0]);
    qint64 pos = 0, x = 0, y = 0;
    while (y < h.height) {
        if (pos + 2 > size) return false;
        const int count = p[pos], code = p[pos + 1];
        pos += 2;
        QRgb* line = RowOf(image, h, y);
        if (count > 0) {  // count pixels of one value, or of two alternating ones
            for (int i = 0; i < count && x < h.width; ++i, ++x) line[x] = h.palette[rle4 ? (i & 1 ? code & 15 : code >> 4) : code];
        } else if (code == 0) {  // end of the row
            x = 0;
            ++y;
        } else if (code == 1) {  // end of the picture
            return true;
        } else if (code == 2) {  // a move right and up
            if (pos + 2 > size) return false;
            x += p[pos];
            y += p[pos + 1];
            pos += 2;
        } else {  // code pixels as they are, padded to two bytes
            const qint64 n = rle4 ? (code + 1) / 2 : code;
            if (pos + n > size) return false;
            const uchar* in = p + pos;
            for (int i = 0; i < code && x < h.width; ++i, ++x) line[x] = h.palette[rle4 ? (in[i >> 1] >> (i & 1 ? 0 : 4)) & 15 : in[i]];
            pos += n + (n & 1);
        }
    }
    return true;
}

// An RGB32 picture whose memory holds `fill` bytes before anything is decoded into it, so a
// pixel a decoder leaves unwritten shows that and nothing else. calloc's zeros cost nothing for
// a large picture, whose fresh pages are zero already.
QImage NewPicture(int width, int height, uchar fill)
{
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    if (bytesPerLine > INT_MAX || height > PTRDIFF_MAX / bytesPerLine) return QImage();
    void* bits = std::calloc(size_t(height), size_t(bytesPerLine));
    if (!bits) return QImage();
    if (fill) std::memset(bits, fill, size_t(height) * size_t(bytesPerLine));
    QImage image(static_cast<uchar*>(bits), width, height, bytesPerLine, QImage::Format_RGB32, [](void* p) { std::free(p); }, bits);
    if (image.isNull()) std::free(bits);
    return image;
}

// Every bitmap, whatever its depth or coding: read whole into a picture whose every pixel the
// decoder wrote, or refused. `head` holds the file's first bytes.
QImage LoadBitmap(QFile& file, const QByteArray& head, uchar fill)
{
    BitmapHeader h;
    QImage image;
    if (ReadBitmapHeader(head, file.size(), h)) image = NewPicture(h.width, h.height, fill);
    if (!image.isNull()) {
        if (!(h.RunLength() ? DecodeRuns(file, h, image) : DecodeRows(file, h, image))) image = QImage();
    }
    if (image.isNull()) throw Exception(QStringLiteral("Bitmap image is not valid"));
    return image;
}

}  // namespace

namespace Detail {

QImage LoadFromFile(const QString& fileName, uchar fill)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return LoadJpeg(fileName);

    QFile file;
    OpenToRead(file, fileName);
    const QByteArray head = file.read(BitmapHeadBytes);
    if (suffix == QLatin1String("bmp") || head.startsWith("BM")) return LoadBitmap(file, head, fill);
    if (!file.seek(0)) throw Exception(QStringLiteral("Cannot open file \"%1\"").arg(fileName));

    // From the file opened, so what is read is the regular file checked.
    QImageReader reader(&file, QFileInfo(fileName).suffix().toLatin1());
    const QSize claimed = reader.size();
    const bool fits = !claimed.isValid() || WithinAllocationLimit(quint64(claimed.width()), quint64(claimed.height()));
    const QImage image = fits ? reader.read() : QImage();
    if (image.isNull())
        throw Exception(QStringLiteral("Cannot load picture \"%1\": %2")
                            .arg(fileName, fits ? reader.errorString() : QStringLiteral("the picture is too large")));
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace Detail

QImage LoadFromFile(const QString& fileName)
{
    return Detail::LoadFromFile(fileName, 0);
}

QByteArray BitmapBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP")) return QByteArray();
    return bytes;
}

void SaveBitmap(const QImage& image, const QString& fileName)
{
    const QByteArray bytes = BitmapBytes(image);
    try {
        if (bytes.isEmpty()) throw EInOutError(QStringLiteral("the picture cannot be encoded"));
        SafeFile::WriteWhole(fileName, bytes.constData(), bytes.size());
    } catch (const EInOutError&) {
        throw Exception(QStringLiteral("Cannot create file \"%1\"").arg(fileName));
    }
}

TColor PixelColor(const QImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0xFFFFFFFFu;
    return QRgbToColor(image.pixel(x, y));
}

void FloodFillSurface(QImage& image, int x, int y, TColor surface, TColor fill)
{
    const int w = image.width();
    const int h = image.height();
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    if ((surface & 0xFFFFFF) == (fill & 0xFFFFFF)) return;
    const QImage::Format f = image.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_RGB32);

    // Pixels compare on their colour alone; the fill is opaque. One detach, then plain pointers.
    const QRgb target = ColorToQRgb(surface) & 0xFFFFFFu;
    const QRgb paint = ColorToQRgb(fill) | 0xFF000000u;
    QRgb* const bits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    const auto isSurface = [target](QRgb pixel) { return (pixel & 0xFFFFFFu) == target; };
    QRgb* line = bits + qsizetype(y) * stride;
    if (!isSurface(line[x])) return;

    // A span asks for row y to be scanned under l..r, a run just painted whole on row y - dy.
    // Every run found is painted and scanned on the next row; only the parts of it that reach
    // past l..r are scanned back on row y - dy, the rest of that row being painted already.
    struct Span {
        int y, l, r, dy;
    };
    std::vector<Span> spans;
    int left = x, right = x;
    while (left > 0 && isSurface(line[left - 1])) --left;
    while (right + 1 < w && isSurface(line[right + 1])) ++right;
    std::fill(line + left, line + right + 1, paint);
    spans.push_back({y + 1, left, right, 1});
    spans.push_back({y - 1, left, right, -1});
    while (!spans.empty()) {
        const Span s = spans.back();
        spans.pop_back();
        if (s.y < 0 || s.y >= h) continue;
        QRgb* row = bits + qsizetype(s.y) * stride;
        for (int i = s.l; i <= s.r; ++i) {
            if (!isSurface(row[i])) continue;
            int a = i;
            if (i == s.l)  // only the first run can reach further left
                while (a > 0 && isSurface(row[a - 1])) --a;
            int b = i;
            while (b + 1 < w && isSurface(row[b + 1])) ++b;
            std::fill(row + a, row + b + 1, paint);
            spans.push_back({s.y + s.dy, a, b, s.dy});
            if (a < s.l - 1) spans.push_back({s.y - s.dy, a, s.l - 2, -s.dy});
            if (b > s.r + 1) spans.push_back({s.y - s.dy, s.r + 2, b, -s.dy});
            i = b + 1;  // b + 1 is no surface
        }
    }
}

}  // namespace Pictures
