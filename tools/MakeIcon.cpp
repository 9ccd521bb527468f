// SPDX-License-Identifier: MIT
// Build tool: turns the two pixel maps of the program's icon into the 16-colour .ico that the
// resource script embeds, and into PNG files for the desktop's icon theme.
//
// A pixel map is a text file of equal-length lines, one character a pixel: a hexadecimal digit
// is an index into the standard sixteen colours, "." is transparent.
//
// Usage: numerello-make-icon MAP32 MAP16 OUT.ico PNG_PREFIX [SIZE...]
// writes OUT.ico and PNG_PREFIX-16.png, -32.png (the two maps), -48.png (the 16-pixel map
// tripled), -64.png and -128.png (the 32-pixel map doubled and quadrupled: whole factors keep the
// pixel art crisp), PNG_PREFIX.svg, the 32-pixel map as squares, which scales to any size, and
// PNG_PREFIX-SIZE.png for each further SIZE, a whole multiple of 32 (the web app's icons). The
// PNG data is stored uncompressed; the site compresses its copies with optipng.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// The standard sixteen colours, in palette order.
constexpr std::array<Rgb, 16> kPalette = {{{0x00, 0x00, 0x00},
                                           {0x80, 0x00, 0x00},
                                           {0x00, 0x80, 0x00},
                                           {0x80, 0x80, 0x00},
                                           {0x00, 0x00, 0x80},
                                           {0x80, 0x00, 0x80},
                                           {0x00, 0x80, 0x80},
                                           {0xC0, 0xC0, 0xC0},
                                           {0x80, 0x80, 0x80},
                                           {0xFF, 0x00, 0x00},
                                           {0x00, 0xFF, 0x00},
                                           {0xFF, 0xFF, 0x00},
                                           {0x00, 0x00, 0xFF},
                                           {0xFF, 0x00, 0xFF},
                                           {0x00, 0xFF, 0xFF},
                                           {0xFF, 0xFF, 0xFF}}};

constexpr int kTransparent = -1;

struct PixelMap {
    int size = 0;
    std::vector<int> pixels; // palette index or kTransparent, rows top-down
    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * size + x)]; }
};

std::optional<PixelMap> ReadMap(const std::string& path, int size) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "numerello-make-icon: cannot read " << path << '\n';
        return std::nullopt;
    }
    PixelMap map;
    map.size = size;
    std::string line;
    int row = 0;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (static_cast<int>(line.size()) != size || row == size) {
            std::cerr << path << ':' << row + 1 << ": expected " << size << " rows of " << size
                      << " pixels\n";
            return std::nullopt;
        }
        for (char c : line) {
            if (c == '.') {
                map.pixels.push_back(kTransparent);
            } else if (std::isxdigit(static_cast<unsigned char>(c))) {
                map.pixels.push_back(std::stoi(std::string(1, c), nullptr, 16));
            } else {
                std::cerr << path << ':' << row + 1 << ": '" << c << "' is no pixel\n";
                return std::nullopt;
            }
        }
        ++row;
    }
    if (row != size) {
        std::cerr << path << ": expected " << size << " rows, found " << row << '\n';
        return std::nullopt;
    }
    return map;
}

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void Put32BigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// An icon image as the platform keeps it: a 40-byte header whose height is twice the image's,
// the palette, the 4-bit colour rows and the 1-bit mask rows (1 = transparent), each row padded
// to four bytes, both bottom-up.
std::vector<std::uint8_t> IconImage(const PixelMap& map) {
    const int n = map.size;
    const int colourRow = (n * 4 + 31) / 32 * 4;
    const int maskRow = (n + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(n));
    Put32(out, static_cast<std::uint32_t>(2 * n));
    Put16(out, 1); // planes
    Put16(out, 4); // bits per pixel
    Put32(out, 0); // no compression
    Put32(out, static_cast<std::uint32_t>((colourRow + maskRow) * n));
    for (int i = 0; i < 4; ++i)
        Put32(out, 0); // resolution and colour counts: the defaults
    for (const Rgb& c : kPalette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(colourRow), 0);
        for (int x = 0; x < n; ++x) {
            const int index = map.At(x, y) == kTransparent ? 0 : map.At(x, y);
            row[static_cast<std::size_t>(x / 2)] |=
                static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(maskRow), 0);
        for (int x = 0; x < n; ++x)
            if (map.At(x, y) == kTransparent)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> IconFile(const std::vector<const PixelMap*>& maps) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const PixelMap* map : maps)
        images.push_back(IconImage(*map));
    std::vector<std::uint8_t> out;
    Put16(out, 0); // reserved
    Put16(out, 1); // icon
    Put16(out, static_cast<unsigned>(maps.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(maps.size());
    for (std::size_t i = 0; i < maps.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(maps[i]->size));
        out.push_back(static_cast<std::uint8_t>(maps[i]->size));
        out.push_back(16); // colours
        out.push_back(0);  // reserved
        Put16(out, 1);     // planes
        Put16(out, 4);     // bits per pixel
        Put32(out, static_cast<std::uint32_t>(images[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

void PngChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    Put32BigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32BigEndian(out, Crc32(typed.data(), typed.size()));
}

// An RGBA PNG, scale times the map's size; the image data is stored uncompressed inside zlib.
std::vector<std::uint8_t> Png(const PixelMap& map, int scale) {
    const int n = map.size * scale;
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < n; ++y) {
        raw.push_back(0); // filter: none
        for (int x = 0; x < n; ++x) {
            const int index = map.At(x / scale, y / scale);
            const Rgb c =
                index == kTransparent ? Rgb{0, 0, 0} : kPalette[static_cast<std::size_t>(index)];
            raw.insert(raw.end(),
                       {c.r, c.g, c.b, static_cast<std::uint8_t>(index == kTransparent ? 0 : 255)});
        }
    }
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        zlib.push_back(at + length == raw.size() ? 1 : 0); // stored block, last one flagged
        Put16(zlib, static_cast<unsigned>(length));
        Put16(zlib, static_cast<unsigned>(~length & 0xFFFF));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32BigEndian(zlib, (b << 16) | a);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32BigEndian(header, static_cast<std::uint32_t>(n));
    Put32BigEndian(header, static_cast<std::uint32_t>(n));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    PngChunk(out, "IHDR", header);
    PngChunk(out, "IDAT", zlib);
    PngChunk(out, "IEND", {});
    return out;
}

// The map as an SVG image: one rectangle for each run of equal pixels in a row, on a 32-unit grid
// with crisp edges, so that every size shows the same squares as the PNG files.
std::vector<std::uint8_t> Svg(const PixelMap& map) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(map.size) + "\" height=\"" + std::to_string(map.size) +
                      "\" viewBox=\"0 0 " + std::to_string(map.size) + " " +
                      std::to_string(map.size) + "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < map.size; ++y) {
        for (int x = 0; x < map.size;) {
            const int index = map.At(x, y);
            int end = x + 1;
            while (end < map.size && map.At(end, y) == index)
                ++end;
            if (index != kTransparent) {
                const Rgb c = kPalette[static_cast<std::size_t>(index)];
                char fill[8];
                std::snprintf(fill, sizeof fill, "#%02x%02x%02x", c.r, c.g, c.b);
                out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                       "\" width=\"" + std::to_string(end - x) + "\" height=\"1\" fill=\"" + fill +
                       "\"/>\n";
            }
            x = end;
        }
    }
    out += "</svg>\n";
    return {out.begin(), out.end()};
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "numerello-make-icon: cannot write " << path << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: numerello-make-icon MAP32 MAP16 OUT.ico PNG_PREFIX [SIZE...]\n";
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 5; i < argc; ++i) {
        const std::string size = argv[i];
        const int value = size.size() <= 4 && !size.empty() &&
                                  std::all_of(size.begin(), size.end(),
                                              [](char c) { return c >= '0' && c <= '9'; })
                              ? std::stoi(size)
                              : 0;
        if (value == 0 || value % 32 != 0) {
            std::cerr << "numerello-make-icon: a size is a whole multiple of 32 up to 9984, not '"
                      << size << "'\n";
            return 2;
        }
        sizes.push_back(value);
    }
    const auto large = ReadMap(argv[1], 32);
    const auto small = ReadMap(argv[2], 16);
    if (!large || !small)
        return 1;
    const std::string prefix = argv[4];
    const bool written =
        Write(argv[3], IconFile({&*large, &*small})) && Write(prefix + "-16.png", Png(*small, 1)) &&
        Write(prefix + "-32.png", Png(*large, 1)) && Write(prefix + "-48.png", Png(*small, 3)) &&
        Write(prefix + "-64.png", Png(*large, 2)) && Write(prefix + "-128.png", Png(*large, 4)) &&
        Write(prefix + ".svg", Svg(*large)) &&
        std::all_of(sizes.begin(), sizes.end(), [&](int size) {
            return Write(prefix + "-" + std::to_string(size) + ".png", Png(*large, size / 32));
        });
    return written ? 0 : 1;
}
