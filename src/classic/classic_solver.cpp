#include "classic/classic_solver.h"

#include <array>
#include <cmath>
#include <type_traits>

#include "classic/impedance_kernels.h"
#include "classic/rounded_math.h"
#include "design/design_checks.h"
#include "design/messages.h"
#include "design/number_forms.h"
#include "design/physical_constants.h"

namespace quelmar {

namespace {

constexpr double kTwoPiOverSpeedOfLight =
    kTwoPi / kSpeedOfLightMetresMHz;  // k = f x this, f in MHz
constexpr double kFourPi = 12.566370616;
constexpr double kWaveImpedance = 376.99111848;  // 120 pi ohms
// Below this |sin(k h)| an element is taken to be a whole number of wavelengths long: the
// kernels divide by sin(k h), and within about 3e-5 wavelengths of such a length (32 micrometres
// on a 1 m element) their values are too large to mean anything.
constexpr double kSmallestSinKh = 1e-4;

// The messages with which the solver refuses a design that passed the input checks.
namespace refusal {

constexpr const char* kSuffix = "; the design cannot be calculated.";

std::string wholeWavelengths(int i) {
    return "Element " + std::to_string(i) + " is a whole number of wavelengths long" + kSuffix;
}
std::string tooShort(int i) {
    return "Element " + std::to_string(i) + " is too short for the frequency" + kSuffix;
}
std::string singularMatrix() {
    return std::string("The impedance matrix of the elements cannot be solved") + kSuffix;
}
std::string noInputResistance() {
    return std::string("The driven element has no input resistance") + kSuffix;
}
std::string noBackwardField() {
    return std::string(
               "The design radiates nothing backwards, so its front-to-back ratio has "
               "no value") +
           kSuffix;
}
std::string outOfRange() {
    return std::string("The calculation gives numbers out of range") + kSuffix;
}

}  // namespace refusal

using namespace rounded;

template <typename T>
struct Complex {
    T re = 0;
    T im = 0;
};

template <typename T>
Complex<T> times(Complex<T> a, Complex<T> b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// (a + jb) / (c + jd) = ((ac + bd) + j(bc - ad)) / (c^2 + d^2); the caller has made sure that
// c^2 + d^2 is a positive finite number.
template <typename T>
Complex<T> over(Complex<T> a, Complex<T> b, T modulusSquared) {
    return {(a.re * b.re + a.im * b.im) / modulusSquared,
            (a.im * b.re - a.re * b.im) / modulusSquared};
}

// The principal square root: modulus sqrt(|p|), argument half the argument of p.
template <typename T>
Complex<T> principalRoot(Complex<T> p) {
    const T modulus = static_cast<T>(std::sqrt(static_cast<double>(p.re * p.re + p.im * p.im)));
    const T rootModulus = static_cast<T>(std::sqrt(static_cast<double>(modulus)));
    const T halfArgument =
        static_cast<T>(std::atan2(static_cast<double>(p.im), static_cast<double>(p.re))) / 2;
    return {rootModulus * cosOf<T>(halfArgument), rootModulus * sinOf<T>(halfArgument)};
}

template <typename T>
bool isFinite(Complex<T> z) {
    return std::isfinite(z.re) && std::isfinite(z.im);
}

template <typename T>
using ElementTableOf =
    std::conditional_t<std::is_same_v<T, float>, ElementTableSingle, ElementTableDouble>;

// The working copy of the impedance matrix that the factorisation replaces by U, row-major
// (element i in row and column i - 1), its real and imaginary parts apart so that the update of
// a row runs over contiguous numbers. The factorisation updates whole blocks of columns: row r
// is used from the start of the block that holds column r to the end of the block that holds
// column n - 1. Only the upper triangle is meaningful; the other numbers used start at 0.
template <typename T>
constexpr int kColumnBlock = 16 / sizeof(T);  // as many as one vector register holds
static_assert(kMaxElements % kColumnBlock<float> == 0 && kMaxElements % kColumnBlock<double> == 0);

template <typename T>
struct WorkingMatrix {
    T re[kMaxElements][kMaxElements];
    T im[kMaxElements][kMaxElements];
};

// The working copy of the solution's packed matrix, in precision T.
template <typename T>
void load(const ClassicSolution& solution, int n, WorkingMatrix<T>& w) {
    const int columnsUsed = (n + kColumnBlock<T> - 1) / kColumnBlock<T> * kColumnBlock<T>;
    for (int row = 0, slot = 1; row < n; ++row) {
        for (int column = row - row % kColumnBlock<T>; column < columnsUsed; ++column) {
            w.re[row][column] = 0;
            w.im[row][column] = 0;
        }
        for (int column = row; column < n; ++column, ++slot) {
            w.re[row][column] = static_cast<T>(solution.zMatrixRe[slot]);
            w.im[row][column] = static_cast<T>(solution.zMatrixIm[slot]);
        }
    }
}

// Z = U^T U (complex symmetric, no conjugation, no pivoting), in place. Each entry of U is
// Z minus the products of the rows above it, taken in the order of those rows, then divided by
// the pivot; here each finished row is taken out of every row below it at once, which keeps
// that order and lets a whole row be updated in one pass. pivotModulusSquared[d] keeps
// |U_dd|^2 for the divisions. False for a pivot of 0 or one too large.
template <typename T>
bool factorise(WorkingMatrix<T>& w, int n, std::array<T, kMaxElements>& pivotModulusSquared) {
    for (int d = 0; d < n; ++d) {
        const Complex<T> pivot = principalRoot(Complex<T>{w.re[d][d], w.im[d][d]});
        const T modulusSquared = pivot.re * pivot.re + pivot.im * pivot.im;
        if (!(modulusSquared > 0) || !std::isfinite(modulusSquared)) return false;
        pivotModulusSquared[d] = modulusSquared;
        T rowRe[kMaxElements] = {};
        T rowIm[kMaxElements] = {};
        rowRe[d] = pivot.re;
        rowIm[d] = pivot.im;
        for (int i = d + 1; i < n; ++i) {
            const Complex<T> entry =
                over(Complex<T>{w.re[d][i], w.im[d][i]}, pivot, modulusSquared);
            rowRe[i] = entry.re;
            rowIm[i] = entry.im;
        }
        for (int i = d; i < n; ++i) {
            w.re[d][i] = rowRe[i];
            w.im[d][i] = rowIm[i];
        }
        // Row e, e > d, loses U_de U_di in each column i >= e; the update runs over the whole
        // blocks of columns that hold those, the columns outside them being of no account.
        for (int e = d + 1; e < n; ++e) {
            const T aRe = rowRe[e];
            const T aIm = rowIm[e];
            T* targetRe = w.re[e];
            T* targetIm = w.im[e];
            for (int block = e - e % kColumnBlock<T>; block < n; block += kColumnBlock<T>) {
                for (int i = block; i < block + kColumnBlock<T>; ++i) {
                    const T productRe = aRe * rowRe[i] - aIm * rowIm[i];
                    const T productIm = aRe * rowIm[i] + aIm * rowRe[i];
                    targetRe[i] = targetRe[i] - productRe;
                    targetIm[i] = targetIm[i] - productIm;
                }
            }
        }
    }
    return true;
}

// The currents for 1 V on element 2 from the factor: forward substitution U^T y = V, then
// back substitution U I = y, both in current (slot i for element i).
template <typename T>
void solveFactorised(const WorkingMatrix<T>& w, int n,
                     const std::array<T, kMaxElements>& pivotModulusSquared,
                     std::array<Complex<T>, kElementSlots>& current) {
    // y_l = (V_l - sum over m < l of U_ml y_m) / U_ll, the sum in the order of m: each y_m,
    // once known, is taken out of every later right-hand side at once.
    T sumRe[kMaxElements] = {};
    T sumIm[kMaxElements] = {};
    sumRe[1] = 1;
    for (int m = 0; m < n; ++m) {
        const Complex<T> y = over(Complex<T>{sumRe[m], sumIm[m]},
                                  Complex<T>{w.re[m][m], w.im[m][m]}, pivotModulusSquared[m]);
        current[m + 1] = y;
        for (int l = m + 1; l < n; ++l) {
            const T productRe = w.re[m][l] * y.re - w.im[m][l] * y.im;
            const T productIm = w.re[m][l] * y.im + w.im[m][l] * y.re;
            sumRe[l] = sumRe[l] - productRe;
            sumIm[l] = sumIm[l] - productIm;
        }
    }
    // I_h = (y_h - sum over m > h of U_hm I_m) / U_hh, the sum in rising m.
    for (int h = n - 1; h >= 0; --h) {
        Complex<T> sum = current[h + 1];
        for (int m = h + 1; m < n; ++m) {
            const Complex<T> product = times(Complex<T>{w.re[h][m], w.im[h][m]}, current[m + 1]);
            sum = {sum.re - product.re, sum.im - product.im};
        }
        current[h + 1] = over(sum, Complex<T>{w.re[h][h], w.im[h][h]}, pivotModulusSquared[h]);
    }
}

// What every element contributes more than once: its half-length h, radius, position,
// sin(k h), cos(k h) and sin(k h / 2). Refuses an element near a whole number of wavelengths,
// 0 included.
template <typename T>
std::optional<std::string> tabulateElements(const DesignRecord& design, double k,
                                            ElementTableOf<T>& elements) {
    for (int i = 1; i <= design.elementCount; ++i) {
        setElement(elements, i, static_cast<T>(design.elementLength[i]) / 2,
                   static_cast<T>(design.elementDiameter[i]) / 2,
                   static_cast<T>(design.elementSpacing[i]), k);
        if (std::abs(elements.sinKh[i]) < kSmallestSinKh) {
            return k * elements.h[i] < 1 ? refusal::tooShort(i) : refusal::wholeWavelengths(i);
        }
    }
    return std::nullopt;
}

// The far field along the boom, forwards (towards the directors) and backwards.
template <typename T>
void boomFields(const DesignRecord& design, const ElementTableOf<T>& elements, double k,
                const std::array<Complex<T>, kElementSlots>& current, Complex<T>& forward,
                Complex<T>& backward) {
    for (int i = 1; i <= design.elementCount; ++i) {
        const T weight = 1 - elements.cosKh[i];  // 1 - cos(k L / 2)
        const double phase = k * design.elementSpacing[i];
        const T cosPhase = cosOf<T>(phase);
        const T sinPhase = sinOf<T>(phase);
        const Complex<T> weighted{weight * current[i].re, weight * current[i].im};
        forward.re = forward.re + (weighted.re * cosPhase - weighted.im * sinPhase);
        forward.im = forward.im + (weighted.re * sinPhase + weighted.im * cosPhase);
        backward.re = backward.re + (weighted.re * cosPhase + weighted.im * sinPhase);
        backward.im = backward.im + (weighted.im * cosPhase - weighted.re * sinPhase);
    }
    forward = {60 * forward.re, 60 * forward.im};
    backward = {60 * backward.re, 60 * backward.im};
}

// The whole calculation in precision T. Fills the matrix, the currents and the figures of the
// solution, or sets its refusal.
template <typename T>
void solve(const DesignRecord& design, ClassicSolution& solution) {
    const int n = design.elementCount;
    const double k = design.frequencyMHz * kTwoPiOverSpeedOfLight;
    solution.waveNumber = k;
    ElementTableOf<T> elements;
    if (auto refused = tabulateElements<T>(design, k, elements)) {
        solution.refusal = std::move(refused);
        return;
    }

    fillImpedanceMatrix(elements, n, k, solution.zMatrixRe.data(), solution.zMatrixIm.data());
    const int slots = packedIndex(n, n, n);
    for (int s = 1; s <= slots; ++s) {
        if (!std::isfinite(solution.zMatrixRe[s]) || !std::isfinite(solution.zMatrixIm[s])) {
            solution.refusal = refusal::outOfRange();
            return;
        }
    }

    WorkingMatrix<T> w;
    load(solution, n, w);
    std::array<T, kMaxElements> pivotModulusSquared{};
    if (!factorise(w, n, pivotModulusSquared)) {
        solution.refusal = refusal::singularMatrix();
        return;
    }
    std::array<Complex<T>, kElementSlots> current{};
    solveFactorised(w, n, pivotModulusSquared, current);
    for (int i = 1; i <= n; ++i) {
        if (!isFinite(current[i])) {
            solution.refusal = refusal::outOfRange();
            return;
        }
        if constexpr (std::is_same_v<T, double>) {
            solution.currentReDouble[i] = current[i].re;
            solution.currentImDouble[i] = current[i].im;
        }
        solution.currentRe[i] = static_cast<float>(current[i].re);
        solution.currentIm[i] = static_cast<float>(current[i].im);
    }

    const Complex<T> i2 = current[2];
    if (!(i2.re > 0)) {
        solution.refusal = refusal::noInputResistance();
        return;
    }
    const T i2ModulusSquared = i2.re * i2.re + i2.im * i2.im;
    solution.zinReal = static_cast<float>(i2.re / i2ModulusSquared);
    solution.zinImag = static_cast<float>(-i2.im / i2ModulusSquared);

    Complex<T> forward;
    Complex<T> backward;
    boomFields<T>(design, elements, k, current, forward, backward);
    const T forwardSquared = forward.re * forward.re + forward.im * forward.im;
    const T backwardSquared = backward.re * backward.re + backward.im * backward.im;
    if (!(backwardSquared > 0)) {
        solution.refusal = refusal::noBackwardField();
        return;
    }

    solution.forwardGainRatio =
        static_cast<float>(forwardSquared * kFourPi / (i2.re * kWaveImpedance));
    solution.frontToBackRatio = static_cast<float>(forwardSquared / backwardSquared);
    solution.gainDbd = static_cast<float>(10 * log10Single(solution.forwardGainRatio));
    solution.frontToBackDb = static_cast<float>(10 * log10Single(solution.frontToBackRatio));

    const float figures[] = {solution.zinReal,          solution.zinImag, solution.forwardGainRatio,
                             solution.frontToBackRatio, solution.gainDbd, solution.frontToBackDb};
    for (float figure : figures) {
        if (!std::isfinite(figure)) {
            solution.refusal = refusal::outOfRange();
            return;
        }
    }
}

}  // namespace

ClassicSolution solveClassic(const DesignRecord& design, Precision precision) {
    ClassicSolution solution;
    if (auto fault = designInputFault(design)) {
        solution.refusal = std::move(fault);
        return solution;
    }
    if (precision == Precision::Double) {
        solve<double>(design, solution);
    } else {
        solve<float>(design, solution);
    }
    return solution;
}

float classicGainDb(const ClassicSolution& solution, int16_t gainInDbi) {
    return gainInDbi == 1 ? static_cast<float>(solution.gainDbd + kDipoleGainDb) : solution.gainDbd;
}

Precision classicPrecisionOf(int16_t classicPrecision) {
    return classicPrecision != 0 ? Precision::Double : Precision::Single;
}

}  // namespace quelmar
