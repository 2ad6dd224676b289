// Pictures loaded by file extension (JPEG through libjpeg, bitmaps through our own decoder),
// pixels in the Windows colour layout, and the surface flood fill.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Windows colour layout: red in the lowest byte, then green, then blue.
using TColor = quint32;
inline TColor RGBToColor(int r, int g, int b) { return quint32(r & 255) | (quint32(g & 255) << 8) | (quint32(b & 255) << 16); }
inline QRgb ColorToQRgb(TColor c) { return qRgb(int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255)); }
inline TColor QRgbToColor(QRgb c) { return RGBToColor(qRed(c), qGreen(c), qBlue(c)); }
inline QColor ColorToQColor(TColor c) { return QColor(ColorToQRgb(c)); }
inline TColor QColorToColor(const QColor& c) { return RGBToColor(c.red(), c.green(), c.blue()); }

namespace Pictures {

// Loads by extension: "jpg"/"jpeg" through libjpeg (a decoding error throws
// Exception("JPEG error #<n>")); a bitmap (".bmp", or bytes that begin with "BM") through our
// decoder, which refuses what it cannot read whole with Exception("Bitmap image is not valid");
// everything else through QImageReader (failure throws Exception). The result is Format_RGB32.
QImage LoadFromFile(const QString& fileName);
// The picture as the bytes of a bitmap file.
QByteArray BitmapBytes(const QImage& image);
// Saves in the picture's own format (a bitmap) whatever the extension; throws on failure.
void SaveBitmap(const QImage& image, const QString& fileName);

// The pixel at (x, y) in the Windows layout; -1 (0xFFFFFFFF) outside the picture.
TColor PixelColor(const QImage& image, int x, int y);

// The surface fill: 4-connected, scanline, over every pixel of exactly `surface` colour
// connected to the seed. A no-op when the seed is outside, the seed pixel is not
// `surface`, or `fill` equals `surface`. The image must be Format_RGB32.
void FloodFillSurface(QImage& image, int x, int y, TColor surface, TColor fill);

namespace Detail {

// LoadFromFile with a bitmap's picture filled with `fill` bytes before it is decoded (the
// program fills with 0): loads under two fills differ only where a decoder left pixels unwritten.
QImage LoadFromFile(const QString& fileName, uchar fill);

}  // namespace Detail

}  // namespace Pictures
