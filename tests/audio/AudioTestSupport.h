// Shared pieces of the sound tests: error text of a call, sample conversions, tone measures.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/RaisedError.h"
#include "base/FileSystem.h"

namespace gf::test {

// The stored samples of 8-bit unsigned source values: (v - 128) * 256.
inline std::vector<int16_t> from8(const std::vector<int>& values) {
    std::vector<int16_t> out;
    for (int v : values) out.push_back(static_cast<int16_t>((v - 128) * 256));
    return out;
}

inline Bytes bytesOf(const std::vector<int>& values) { return Bytes(values.begin(), values.end()); }

constexpr double kPi = 3.14159265358979323846;

// One side of interleaved stereo frames [first, last).
inline std::vector<double> leftSide(const std::vector<int16_t>& stereo, size_t first, size_t last) {
    std::vector<double> out;
    for (size_t f = first; f < last && 2 * f < stereo.size(); ++f) out.push_back(stereo[2 * f] / 32768.0);
    return out;
}

// Power of the signal at hz (Goertzel's single-bin transform).
inline double powerAt(const std::vector<double>& signal, double hz, double rate) {
    const double w = 2 * kPi * hz / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (double x : signal) {
        const double s = x + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The frequency of the strongest component between low and high hertz: a coarse scan in 2 Hz
// steps (narrower than the peak of any window of 0.25 s or more), then 0.1 Hz steps around it.
inline double peakFrequency(const std::vector<double>& signal, double rate, double low, double high) {
    auto scan = [&](double from, double to, double step) {
        double best = from, bestPower = -1;
        for (double hz = from; hz <= to; hz += step) {
            const double p = powerAt(signal, hz, rate);
            if (p > bestPower) {
                bestPower = p;
                best = hz;
            }
        }
        return best;
    };
    const double coarse = scan(low, high, 2.0);
    return scan(coarse - 2.0, coarse + 2.0, 0.1);
}

inline double rms(const std::vector<double>& signal) {
    double sum = 0;
    for (double x : signal) sum += x * x;
    return signal.empty() ? 0 : std::sqrt(sum / static_cast<double>(signal.size()));
}

}  // namespace gf::test
