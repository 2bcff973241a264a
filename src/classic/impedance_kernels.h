// The induced-EMF impedance kernels of the Classic model, each in single and double precision
// with the same formulas. In the single-precision forms every intermediate is rounded to single.
#pragma once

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

// What the mutual impedance needs of one element of half-length h, the same in every pair the
// element belongs to: sin(k h), cos(k h) and sin(k h / 2), each as the kernels round it.
struct ElementTermsSingle {
    float h = 0;
    float sinKh = 0;
    float cosKh = 0;
    float sinHalfKh = 0;
};
struct ElementTermsDouble {
    double h = 0;
    double sinKh = 0;
    double cosKh = 0;
    double sinHalfKh = 0;
};
ElementTermsSingle elementTerms(float h, double k);
ElementTermsDouble elementTerms(double h, double k);

// The mutual impedance above from the terms of its two elements; bit for bit the same.
ImpedanceSingle mutualImpedance(const ElementTermsSingle& low, const ElementTermsSingle& high,
                                float d, double k);
ImpedanceDouble mutualImpedance(const ElementTermsDouble& low, const ElementTermsDouble& high,
                                double d, double k);

// Slot of entry (i, j), 1 <= i <= j <= n, of the packed upper triangle (slots 1 to 300).
int packedIndex(int i, int j, int n);

}  // namespace quelmar
