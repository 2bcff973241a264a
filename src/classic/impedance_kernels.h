// The induced-EMF impedance kernels of the Classic model, each in single and double precision
// with the same formulas. In the single-precision forms every intermediate is rounded to single.
#pragma once

#include <array>

#include "design/design_record.h"

namespace quelmar {

struct ImpedanceSingle {
    float r = 0;
    float x = 0;
};
struct ImpedanceDouble {
    double r = 0;
    double x = 0;
};
struct CosSinSingle {
    float ci = 0;
    float si = 0;
};
struct CosSinDouble {
    double ci = 0;
    double si = 0;
};

// Cosine and sine integrals Ci(x), Si(x) for x > 0: the power series below 10, a method meant
// for large arguments from 10 on.
CosSinSingle cosSinIntegrals(float x);
CosSinDouble cosSinIntegrals(double x);

// Self-impedance (ohms) of an element of half-length h and radius a; sinKh and cosKh are
// sin(k h) and cos(k h); k is the wave number in rad/m.
ImpedanceSingle selfImpedance(float sinKh, float cosKh, float h, float a, double k);
ImpedanceDouble selfImpedance(double sinKh, double cosKh, double h, double a, double k);

// Mutual impedance (ohms) between the lower-numbered element (half-length hLow) and the
// higher-numbered one (half-length hHigh) at distance d. Not symmetric in the two lengths.
ImpedanceSingle mutualImpedance(float hLow, float hHigh, float d, double k);
ImpedanceDouble mutualImpedance(double hLow, double hHigh, double d, double k);

// Slot of entry (i, j), 1 <= i <= j <= n, of the packed upper triangle (slots 1 to 300).
int packedIndex(int i, int j, int n);

// What the kernels need of each element of a design, slot i for element i: its half-length h,
// radius and position, and sin(k h), cos(k h) and sin(k h / 2) as the kernels round them.
struct ElementTableSingle {
    std::array<float, kElementSlots> h{};
    std::array<float, kElementSlots> radius{};
    std::array<float, kElementSlots> position{};
    std::array<float, kElementSlots> sinKh{};
    std::array<float, kElementSlots> cosKh{};
    std::array<float, kElementSlots> sinHalfKh{};
};
struct ElementTableDouble {
    std::array<double, kElementSlots> h{};
    std::array<double, kElementSlots> radius{};
    std::array<double, kElementSlots> position{};
    std::array<double, kElementSlots> sinKh{};
    std::array<double, kElementSlots> cosKh{};
    std::array<double, kElementSlots> sinHalfKh{};
};

// Slot i of the table for an element of half-length h and radius a at the given position.
void setElement(ElementTableSingle& table, int i, float h, float a, float position, double k);
void setElement(ElementTableDouble& table, int i, double h, double a, double position, double k);

// The packed impedance matrix of elements 1 to n of the table: slot packedIndex(i, j, n) of zRe
// and zIm receives Z_ij, widened to double, for 1 <= i <= j <= n. Every entry is bit for bit the
// value selfImpedance or mutualImpedance gives (the distance being position j - position i).
void fillImpedanceMatrix(const ElementTableSingle& table, int n, double k, double* zRe,
                         double* zIm);
void fillImpedanceMatrix(const ElementTableDouble& table, int n, double k, double* zRe,
                         double* zIm);

}  // namespace quelmar
