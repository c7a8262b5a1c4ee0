// Pictures made in code for the codec tests and benchmarks: noise, a flat
// colour, gradients, an illustration-like picture (flat areas, outlines,
// soft shading) and a photograph-like one that went through JPEG.
#pragma once

#include <cmath>
#include <cstdint>

#include "kit/image.h"
#include "kit/jpeg_io.h"

namespace samples {

struct Random {
    uint64_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return uint32_t(state >> 11);
    }
};

inline uint8_t clampByte(double v) { return v < 0 ? 0 : v > 255 ? 255 : uint8_t(v); }

inline kit::Image noise(int w, int h, uint64_t seed = 1) {
    kit::Image image = kit::makeImage(w, h);
    Random r{seed * 2654435761u + 7};
    for (uint32_t& p : image.pixels) p = r.next() ^ (r.next() << 16);
    return image;
}

inline kit::Image flat(int w, int h, uint32_t color) {
    kit::Image image = kit::makeImage(w, h);
    for (uint32_t& p : image.pixels) p = color;
    return image;
}

// A grey ramp from black at the left edge to white at the right (a wipe's mask).
inline kit::Image leftToRight(int w, int h) {
    kit::Image image = kit::makeImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t v = uint8_t(x * 255 / (w - 1));
            image.row(y)[x] = kit::bgra(v, v, v);
        }
    return image;
}

// A diagonal colour gradient with an alpha ramp across.
inline kit::Image gradient(int w, int h) {
    kit::Image image = kit::makeImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.row(y)[x] = kit::bgra(uint8_t(x * 255 / (w > 1 ? w - 1 : 1)), uint8_t(y * 255 / (h > 1 ? h - 1 : 1)),
                                        uint8_t((x + y) / 4), uint8_t(255 - x * 128 / (w > 1 ? w : 1)));
    return image;
}

// Smooth value noise in 0..1, for textures.
inline double valueNoise(double x, double y, uint32_t seed) {
    auto lattice = [seed](int ix, int iy) {
        uint32_t v = uint32_t(ix) * 374761393u + uint32_t(iy) * 668265263u + seed * 2246822519u;
        v = (v ^ (v >> 13)) * 1274126177u;
        return double((v ^ (v >> 16)) & 0xFFFF) / 65535.0;
    };
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    double fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = lattice(ix, iy), b = lattice(ix + 1, iy), c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

inline double fractal(double x, double y, uint32_t seed) {
    double sum = 0, amp = 0.5, freq = 1;
    for (int o = 0; o < 5; ++o, amp *= 0.5, freq *= 2) sum += amp * valueNoise(x * freq, y * freq, seed + uint32_t(o));
    return sum;
}

// A landscape with sky, sun, hills, textured ground and sensor noise, saved
// as a quality-85 JPEG and decoded again, as a photographed background would be.
inline kit::Image photoLike(int w, int h) {
    kit::Image image = kit::makeImage(w, h);
    Random r{12345};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double u = double(x) / w, v = double(y) / h;
            double horizon = 0.55 + 0.08 * std::sin(u * 9.0) + 0.05 * fractal(u * 4, 0.5, 3);
            double R, G, B;
            if (v < horizon) {
                double sun = std::exp(-((u - 0.7) * (u - 0.7) + (v - 0.25) * (v - 0.25)) * 60);
                double cloud = std::max(0.0, fractal(u * 6, v * 12, 9) - 0.45) * 2;
                R = 90 + 120 * v + 160 * sun + 150 * cloud;
                G = 140 + 80 * v + 140 * sun + 150 * cloud;
                B = 230 - 40 * v + 60 * sun + 120 * cloud;
            } else {
                double t = fractal(u * 40, v * 40, 5);
                double shade = 0.6 + 0.4 * (1 - (v - horizon));
                R = (60 + 90 * t) * shade;
                G = (110 + 80 * t) * shade;
                B = (40 + 50 * t) * shade;
            }
            double grain = double(int(r.next() % 13) - 6);
            image.row(y)[x] = kit::bgra(clampByte(R + grain), clampByte(G + grain), clampByte(B + grain));
        }
    }
    std::vector<uint8_t> jpeg;
    kit::Image decoded;
    if (!kit::encodeJpeg(image, 85, jpeg) || !kit::decodeJpeg(jpeg.data(), jpeg.size(), decoded)) return image;
    return decoded;
}

// An illustration: flat colour areas with dark outlines and soft shading,
// transparent around the figure, like a character sprite.
inline kit::Image illustration(int w, int h) {
    kit::Image image = kit::makeImage(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double dx = (x - w * 0.5) / (w * 0.3), dy = (y - h * 0.55) / (h * 0.42);
            double body = dx * dx + dy * dy;
            double hx = (x - w * 0.5) / (w * 0.14), hy = (y - h * 0.2) / (h * 0.16);
            double head = hx * hx + hy * hy;
            uint32_t p = 0;
            if (head < 1.0) {
                p = head > 0.9 ? kit::bgra(40, 30, 30) : kit::bgra(250, 220, uint8_t(200 - 30 * hy * (hy > 0)));
            } else if (body < 1.0) {
                int stripe = (y / 24) % 2;
                uint8_t shade = uint8_t(30 * std::max(0.0, dx));
                p = body > 0.93 ? kit::bgra(40, 30, 30)
                                : stripe ? kit::bgra(uint8_t(200 - shade), uint8_t(60 - shade / 2), 80)
                                         : kit::bgra(uint8_t(240 - shade), 240, uint8_t(250 - shade));
            }
            image.row(y)[x] = p;
        }
    }
    return image;
}

}  // namespace samples
