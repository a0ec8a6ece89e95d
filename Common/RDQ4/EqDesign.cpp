/*
 * Works out the coefficients of one EQ band as a biquad or first-order filter, only for drawing
 * its response. biquadCoefficients sends peaking and second-order shelving bands of curves 0 to 2
 * to eq_design_peaking or eq_design_shelving. Those shape Q and corner from the curve tables and
 * the gain, and write doubles in the order b0, b1, b2, -a1, -a2. Every other band goes through
 * plainDesign into a Biquad. Both paths end in toRecord, which converts to floats in the graph's
 * reversed order, and a refused design leaves a unity band in place.
 */
#include "RDQ4/EqDesign.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTiny = 1e-15;

// Unity in the b0, b1, b2, -a1, -a2 order of the design functions, where only b0 is 1; through
// toRecord it becomes the graph's {0, 0, 0, 0, 1}.
void setUnity(double out[5])
{
    out[0] = 1.0;
    out[1] = out[2] = out[3] = out[4] = 0.0;
}

// ---- curve tables ---------------------------------------------------------

struct PeakingRow {
    // boostExp and cutExp set how strongly Q follows the gain for a boost and for a cut;
    // referenceGain is the gain in dB at which a boost keeps the Q it was given.
    double boostExp, cutExp, referenceGain;
};

// Curve 0 keeps Q at every gain; curves 1 and 2 narrow the band as the gain
// grows, like the processor's aggressive and smooth curves.
const PeakingRow kPeakingRows[3] = {
    {0.0, 0.0, 8.0},
    {0.7, 0.5, 18.0},
    {0.8, 0.8, 9.0},
};

// One row per shelf, curve and direction: slopeQ blends the pole and zero Q between their slope-0
// and slope-1 values, and shiftExp moves the corner with the gain.
struct ShelvingRow {
    double poleQ0, poleQ1;   // pole Q at slope 0 and at slope 1
    double zeroQ0, zeroQ1;   // zero Q at slope 0 and at slope 1
    double shiftExp;         // corner shift exponent
    double floor;            // how far the Q sits above the smaller one at 0 dB
    // Q multipliers reached at edgeLow for a low shelf and at edgeHigh for a high shelf; sCurve
    // eases them to 1 at the other end of the range.
    double poleEdge, zeroEdge;
    double edgeLow, edgeHigh;  // Hz
    // Multiplies the band frequency before the corner shift and the edge lookup.
    double freqFactor;
};

// boost is used for gains of 0 dB and up, cut below.
struct ShelvingRows {
    ShelvingRow boost, cut;
};

// [shelf 0 low, 1 high][curve 0..2]
const ShelvingRows kShelvingRows[2][3] = {
    {
        {{0.5, 1.71, 0.5, 1.63, 0.1, 0.37, 1.0, 1.0, 20, 20000, 1.0},
         {0.5, 1.71, 0.5, 1.63, 0.16, 0.37, 1.0, 1.0, 20, 20000, 1.0}},
        {{2.6, 2.6, 0.76, 0.76, 0.0, 1.0, 1.68, 1.36, 20, 20000, 1.0},
         {2.78, 2.78, 0.73, 0.73, -0.39, 1.0, 1.14, 1.31, 20, 20000, 1.35}},
        {{0.5, 0.5, 1.0, 1.0, 0.38, 0.0, 1.0, 1.0, 20, 20000, 1.0},
         {0.5, 0.5, 1.0, 1.0, 0.38, 0.0, 1.0, 1.0, 20, 20000, 1.0}},
    },
    {
        {{0.5, 1.77, 0.5, 1.33, 0.1, 0.62, 1.0, 1.0, 20, 20000, 1.0},
         {0.5, 1.77, 0.5, 1.33, 0.09, 0.62, 1.0, 1.0, 20, 20000, 1.0}},
        {{1.26, 1.26, 0.99, 0.99, 0.5, 0.37, 1.0, 1.0, 20, 20000, 1.62},
         {1.26, 1.26, 1.07, 1.07, 0.08, 0.25, 1.0, 1.0, 20, 20000, 1.0}},
        {{0.5, 0.5, 1.0, 1.0, 0.38, 0.0, 1.0, 1.0, 20, 20000, 1.0},
         {0.5, 0.5, 1.0, 1.0, 0.38, 0.0, 1.0, 1.0, 20, 20000, 1.0}},
    },
};

// Geometric interpolation between the Q at slope 0 and at slope 1.
double slopeQ(double slope, double a, double b)
{
    // An out-of-range slope or a non-positive Q gives 0, which drives Qp or Qz to 0 and makes
    // eq_design_shelving refuse. Example: a 0.5, b 1.71, slope 0.5 gives sqrt(0.5 × 1.71) ≈ 0.925;
    // slopes below 0 extrapolate past a.
    if (slope < -0.3 || slope > 1.0 || a <= 0.0 || b <= 0.0)
        return 0.0;
    const double la = std::log10(a);
    return std::pow(10.0, la + (std::log10(b) - la) * slope);
}

// A smooth step from y0 to y1 over the logarithm of x between x0 and x1: two
// quadratic Bezier halves meeting at the midpoint with the slope of the chord.
double sCurve(double x, double x0, double x1, double y0, double y1)
{
    // The logarithm needs a positive x and positive edges; otherwise the start value y0 is kept.
    if (x <= 0.0 || x0 <= 0.0 || x1 <= 0.0)
        return y0;
    const double X = std::log10(x);
    const double X0 = std::log10(x0);
    const double X1 = std::log10(x1);
    if (X0 == X1 || y0 == y1 || X <= X0)
        return y0;
    if (X >= X1)
        return y1;

    // h is twice the chord's slope, and l puts a line of that slope through the midpoint (Xm, Ym).
    // o is where that line meets the end value Ye: the Bezier control point, which lands a quarter
    // of the way in from E, so r below comes out as 0 up to rounding.
    const double Xm = (X0 + X1) / 2.0;
    const double Ym = (y0 + y1) / 2.0;
    const double h = 2.0 * (y1 - y0) / (X1 - X0);
    const double l = Ym - h * Xm;
    const bool lower = X < Xm;
    const double E = lower ? X0 : X1;
    const double Ye = lower ? y0 : y1;
    const double o = h == 0.0 ? E : (Ye - l) / h;

    // X(v) = E + u·v + r·v² runs from E at v = 0 to the midpoint at v = 1; solving it for X gives
    // v, and the return line gives the matching height. Example: edges 20 and 20000 Hz, y0 1.68,
    // y1 1, x 200 Hz: v = 2/3, result 1.68 × 5/9 + 1.34 × 4/9 ≈ 1.53.
    const double r = Xm - 2.0 * o + E;
    const double u = 2.0 * (o - E);
    double v;
    if (std::fabs(r) < kTiny) {
        if (std::fabs(u) < kTiny)
            return 0.0;
        v = -(E - X) / u;
    } else {
        const double root = std::sqrt(u * u - 4.0 * r * (E - X));
        // The root is picked per half so that v runs from 0 at E to 1 at the midpoint.
        v = lower ? (root - u) / (2.0 * r) : (-u - root) / (2.0 * r);
    }
    return Ye * (1.0 - v * v) + Ym * v * v;
}

// ---- plain bilinear designs ---------------------------------------------------

// Coefficients in the order of H(z); a0 is 1.
struct Biquad {
    // Defaults to unity; a0 is fixed at 1, so every design divides by its own leading denominator
    // term.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    // Swaps numerator and denominator, then divides by b0 so the new leading denominator term is 1
    // again; cascaded with the original it gives unity. b0 must not be 0.
    Biquad inverse() const
    {
        Biquad r;
        r.b0 = 1.0 / b0;
        r.b1 = a1 / b0;
        r.b2 = a2 / b0;
        r.a1 = b1 / b0;
        r.a2 = b2 / b0;
        return r;
    }
};

// False when the band comes out as unity.
bool plainDesign(Biquad& c, int fs, double Q, double gain, double frequency, int type)
{
    // Bilinear prewarp with the frequency held at 15 Hz or more and the rate at 44100 or more. For
    // example, 1000 Hz at 48000 gives K = tan(π/48) ≈ 0.0655. V is the linear size of |gain|; the
    // sign only picks boost or cut.
    const double K = std::tan(kPi * std::max(15.0, frequency) / std::max(44100.0, double(fs)));
    Q = std::max(0.1, Q);
    const double V = std::pow(10.0, std::fabs(gain) / 20.0);
    const bool cut = gain < 0.0;
    const double K2 = K * K;

    switch (type) {
    case kEqPeaking: {
        // Zero gain returns false, leaving the caller's unity Biquad as it was.
        if (gain == 0.0)
            return false;
        const double W = 1.0 + K2;
        // A boost puts V on the numerator's bandwidth term and a cut moves it to the denominator,
        // so the cut is the exact inverse of the boost of the same size.
        const double N = cut ? W + V * K / Q : W + K / Q;
        const double bw = cut ? K / Q : V * K / Q;
        const double aw = cut ? V * K / Q : K / Q;
        c.b0 = (W + bw) / N;
        c.b2 = (W - bw) / N;
        c.a2 = (W - aw) / N;
        c.b1 = c.a1 = 2.0 * (K2 - 1.0) / N;
        return true;
    }
    // Band-pass uses only frequency and Q, never the gain's size; a negative gain gives a notch,
    // and 0 dB designs the band-pass.
    case kEqBandPassOrNotch: {
        const double N = 1.0 + K / Q + K2;
        c.a1 = 2.0 * (K2 - 1.0) / N;
        c.a2 = (1.0 - K / Q + K2) / N;
        if (!cut) {
            c.b0 = (K / Q) / N;
            c.b1 = 0.0;
            c.b2 = -c.b0;
        } else {
            c.b0 = c.b2 = (1.0 + K2) / N;
            c.b1 = c.a1;
        }
        return true;
    }
    case kEqLowShelf:
    case kEqHighShelf: {
        if (gain == 0.0)
            return false;
        // The square of a first-order shelf of gain sqrt(V); Q is not used.
        const double s = std::sqrt(V);
        // Check for the low shelf: at DC (z = 1) the numerator sums to 4VK²/N and the denominator
        // to 4K²/N, so the gain is V; at z = −1 both sum to 4/N, gain 1.
        const double N = (1.0 + K) * (1.0 + K);
        if (type == kEqLowShelf) {
            c.b0 = (1.0 + K * s) * (1.0 + K * s) / N;
            c.b1 = 2.0 * (V * K2 - 1.0) / N;
            c.b2 = (1.0 - K * s) * (1.0 - K * s) / N;
        } else {
            c.b0 = (K + s) * (K + s) / N;
            c.b1 = 2.0 * (K2 - V) / N;
            c.b2 = (s - K) * (s - K) / N;
        }
        c.a1 = 2.0 * (K2 - 1.0) / N;
        c.a2 = (1.0 - K) * (1.0 - K) / N;
        if (cut)
            c = c.inverse();
        return true;
    }
    case kEqLowPass:
    case kEqHighPass: {
        // A negative gain refuses the pass filters and leaves unity; 0 dB and up designs them.
        if (cut)
            return false;
        const double N = 1.0 + K / Q + K2;
        c.a1 = 2.0 * (K2 - 1.0) / N;
        c.a2 = (1.0 - K / Q + K2) / N;
        if (type == kEqLowPass) {
            c.b0 = c.b2 = K2 / N;
            c.b1 = 2.0 * K2 / N;
        } else {
            c.b0 = c.b2 = 1.0 / N;
            c.b1 = -2.0 / N;
        }
        return true;
    }
    case kEqLowPass1:
    case kEqHighPass1: {
        if (cut)
            return false;
        const double N = 1.0 + K;
        c.a1 = (K - 1.0) / N;
        if (type == kEqLowPass1) {
            c.b0 = c.b1 = K / N;
        } else {
            c.b0 = 1.0 / N;
            c.b1 = -1.0 / N;
        }
        // Clearing b2 and a2 leaves a first-order section in the record.
        c.b2 = c.a2 = 0.0;
        return true;
    }
    case kEqLowShelf1Pole:
    case kEqHighShelf1:
    case kEqLowShelf1Zero:
    case kEqHighShelf1Alt: {
        // Each boost reaches V at DC for the low shelves and at half the rate for the high ones,
        // with 1 at the other end; the cut reaches 1/V. Example: kEqLowShelf1Pole boost at DC
        // gives (b0 + b1)/(n + a1) = 2KV / 2K = V.
        if (gain == 0.0)
            return false;
        // First order; each cut has its own corner, so it is written out rather
        // than taken as the inverse of the boost.
        double n, b0, b1, a1;
        switch (type) {
        case kEqLowShelf1Pole:
            n = cut ? K * V + 1.0 : K + 1.0;
            b0 = cut ? K + 1.0 : K * V + 1.0;
            b1 = cut ? K - 1.0 : K * V - 1.0;
            a1 = cut ? K * V - 1.0 : K - 1.0;
            break;
        case kEqHighShelf1:
            n = cut ? K + V : K + 1.0;
            b0 = cut ? K + 1.0 : K + V;
            b1 = cut ? K - 1.0 : K - V;
            a1 = cut ? K - V : K - 1.0;
            break;
        case kEqLowShelf1Zero:
            n = cut ? K + 1.0 : K / V + 1.0;
            b0 = cut ? K / V + 1.0 : K + 1.0;
            b1 = cut ? K / V - 1.0 : K - 1.0;
            a1 = cut ? K - 1.0 : K / V - 1.0;
            break;
        default:
            n = cut ? K + 1.0 : K * V + 1.0;
            b0 = cut ? K + 1.0 / V : K * V + V;
            b1 = cut ? K - 1.0 / V : K * V - V;
            a1 = cut ? K - 1.0 : K * V - 1.0;
            break;
        }
        c.b0 = b0 / n;
        c.b1 = b1 / n;
        c.a1 = a1 / n;
        c.b2 = c.a2 = 0.0;
        return true;
    }
    default:
        return false;
    }
}

// Reverses the order for the graph; callers pass the denominator terms already negated.
void toRecord(float out[5], double b0, double b1, double b2, double negA1, double negA2)
{
    out[0] = float(negA2);
    out[1] = float(negA1);
    out[2] = float(b2);
    out[3] = float(b1);
    out[4] = float(b0);
}

}  // namespace

int32_t eq_design_peaking(int curve, double frequency, double gainDb, double Q, double fs, double out[5])
{
    // Curves outside 0..2 are refused before out is touched.
    if (curve < 0 || curve >= 3)
        return kEqDesignRefused;
    const PeakingRow& row = kPeakingRows[curve];
    if (std::fabs(gainDb) < 0.001) {
        setUnity(out);
        return 0;
    }
    const double absGain = std::fabs(gainDb);
    const bool boost = gainDb >= 0.0;

    // The curve's bandwidth follows the gain: unchanged at the reference gain.
    const double p = boost ? row.boostExp : row.cutExp;
    // q equals Q when a boost sits at referenceGain, because the two powers cancel. Example: curve
    // 2 boosting 9 dB gives 10^((9 − 18) × 0.05 × 0.8) × 10^((18 − 9) × 0.8 × 0.05) = 1.
    const double e = row.referenceGain >= 0.0 ? row.boostExp : row.cutExp;
    const double q = Q * std::pow(std::pow(10.0, (absGain - 18.0) * 0.05), p) *
                     std::pow(10.0, -(std::fabs(row.referenceGain) - 18.0) * e * 0.05);

    const double G = std::pow(10.0, absGain * 0.05);

    // Gain at half the sample rate of the analog band with the same centre,
    // gain and Q; the digital band is made to reach it there, so it does not
    // cramp near the top of the range.
    double nyquistDb = 0.0;
    // Analog peaking magnitude at w = (fs/2)/frequency: h and d are the real and imaginary parts
    // of the denominator, and the numerator scales d by G. Example: 1000 Hz at 48000, q 1, G 2: w
    // = 24, m ≈ 1.0026, nyquistDb ≈ 0.023 dB. It stays 0 when an argument is not positive.
    if (fs > 0.0 && frequency > 0.0 && q > 0.0) {
        const double w = (fs / 2.0) / frequency;
        const double h = 1.0 - w * w;
        const double d = w / q;
        const double l = h * h + d * d;
        if (std::fabs(l) >= kTiny) {
            const double m = std::sqrt((G * G * d * d + h * h) / l);
            if (std::fabs(m) >= kTiny)
                nyquistDb = boost ? 20.0 * std::log10(m) : 20.0 * std::log10(1.0 / m);
        }
    }

    // Refusals return before out is written; biquadCoefficients passes a rate of at least 44100,
    // so from there only the frequency and q tests can fail.
    if (fs < 44100.0 || q < 0.01 || frequency <= 0.0 || frequency >= fs / 2.0)
        return kEqDesignRefused;

    const double G2 = G * G;
    const double GN = std::pow(10.0, std::fabs(nyquistDb) * 0.05);
    // GB is the band-edge gain, the power mean of G and 1. G of 1 is refused because t below
    // divides by G − 1.
    const double GB = std::sqrt((G2 + 1.0) / 2.0);
    const double GB2 = GB * GB;
    if (std::fabs(G - 1.0) < kTiny)
        return kEqDesignRefused;

    // The band-edge gain is moved towards G by as much as the Nyquist gain has
    // risen towards it.
    const double t = (GN - 1.0) / (G - 1.0);
    // u grows from 1 to 1.3 as t falls from 1 to 0, so GBe equals GB when the Nyquist gain is 0 dB
    // and G when it has reached G.
    const double u = 1.0 + 0.3 * (1.0 - t);
    if (std::fabs(u) < kTiny)
        return kEqDesignRefused;
    const double GBe = GB + (t / u) * (G - GB);
    const double T = GBe * GBe - GN * GN;
    if (std::fabs(G2 - GB2) < kTiny || std::fabs(G2 - 1.0) < kTiny || std::fabs(T) < kTiny)
        return kEqDesignRefused;

    // tw is the prewarped centre; W2 scales its square by how far the Nyquist gain falls short of
    // G, and DW is the bandwidth π·frequency/(q·fs) times two correction factors.
    const double tw = std::tan(kPi * frequency / fs);
    const double W2 = std::sqrt((G2 - GN * GN) / (G2 - 1.0)) * tw * tw;
    const double DW = (1.0 - std::tan(1.05 * frequency / fs)) * (1.0 + std::sqrt((GB2 - 1.0) / T) * W2) * kPi *
                      frequency / (q * fs);
    const double C = std::fabs(T) * DW * DW - 2.0 * W2 * (std::fabs(GB2 - GN) - std::sqrt((GB2 - 1.0) * T));
    const double D = 2.0 * W2 * (std::fabs(G2 - GN) - std::sqrt((G2 - 1.0) * (G2 - GN * GN)));
    const double F = std::fabs(G2 - GB2);
    // A and B become the denominator's and numerator's bandwidth terms; N normalises so that a0 is
    // 1.
    const double A = std::sqrt((std::fabs(C) + D) / F);
    const double B = std::sqrt((G2 * std::fabs(C) + GB2 * D) / F);
    const double N = 1.0 + W2 + A;
    if (std::fabs(N) < kTiny)
        return kEqDesignRefused;

    const double b0 = (GN + W2 + B) / N;
    const double b1 = -2.0 * (GN - W2) / N;
    const double b2 = (GN + W2 - B) / N;
    const double a1 = -2.0 * (1.0 - W2) / N;
    const double a2 = (1.0 + W2 - A) / N;
    if (boost) {
        out[0] = b0;
        out[1] = b1;
        out[2] = b2;
        out[3] = -a1;
        out[4] = -a2;
    } else {
        // A cut is the exact inverse of the boost of the same size.
        out[0] = 1.0 / b0;
        out[1] = a1 / b0;
        out[2] = a2 / b0;
        // The same inversion as Biquad::inverse, with slots 3 and 4 negated because they hold −a1
        // and −a2 of the result.
        out[3] = -b1 / b0;
        out[4] = -b2 / b0;
    }
    return 0;
}

int32_t eq_design_shelving(int curve, int shelf, double frequency, double gainDb, double slope, double fs,
                           double out[5])
{
    // Shelf and curve are checked first, and a gain under 0.001 dB in size then gives unity before
    // frequency and slope are checked.
    if ((shelf != 1 && shelf != 2) || curve < 0 || curve >= 3)
        return kEqDesignRefused;
    if (std::fabs(gainDb) < 0.001) {
        setUnity(out);
        return 0;
    }
    if (frequency <= 0.0 || slope < -0.3 || slope > 1.0)
        return kEqDesignRefused;

    const bool low = shelf == 1;
    const bool boost = gainDb >= 0.0;
    const ShelvingRow& row = boost ? kShelvingRows[shelf - 1][curve].boost : kShelvingRows[shelf - 1][curve].cut;
    const double absGain = std::fabs(gainDb);

    // B is the gain as a share of 18 dB, and C is 0 at 18 dB, so the corner shifts by 10^(C ×
    // shiftExp). Example: low shelf, curve 0, boost 9 dB: B = 0.5, C = 0.5, corner = 10^0.05 × fx
    // ≈ 1.12 fx.
    const double B = absGain / 18.0;
    const double C = low ? 1.0 - B : B - 1.0;
    const double fx = row.freqFactor * frequency;
    double corner = fx * std::pow(10.0, C * row.shiftExp);

    const double Ep = slopeQ(slope, row.poleQ0, row.poleQ1);
    const double Ez = slopeQ(slope, row.zeroQ0, row.zeroQ1);
    const double Hp = low ? sCurve(fx, row.edgeLow, row.edgeHigh, row.poleEdge, 1.0)
                          : sCurve(fx, row.edgeLow, row.edgeHigh, 1.0, row.poleEdge);
    const double Hz = low ? sCurve(fx, row.edgeLow, row.edgeHigh, row.zeroEdge, 1.0)
                          : sCurve(fx, row.edgeLow, row.edgeHigh, 1.0, row.zeroEdge);

    double g = row.floor;
    // Below slope 0 the floor fades linearly to 0 at slope −0.3; slope −0.15 halves it.
    if (slope < 0.0 && g != 0.0)
        g = g * (slope + 0.3) / 0.3;

    // Small gains share one Q; towards 18 dB pole and zero take their own.
    const double J = Hp * Ep;
    const double K = Hz * Ez;
    // L is the shared Q at 0 dB. Qp and Qz move linearly from L towards J and K, reaching them at
    // 18 dB. Example: J 1.0, K 0.8, g 0.37 at 9 dB gives L ≈ 1.096, Qp ≈ 1.048, Qz ≈ 0.948.
    const double L = (1.0 + g) * (J < K ? J : K);
    const double Qp = (J - L) * B + L;
    const double Qz = (K - L) * B + L;

    if (fs <= 0.0 || corner <= 0.0 || Qp <= 0.0 || Qz <= 0.0)
        return kEqDesignRefused;
    const double V = std::pow(10.0, absGain * 0.05);
    const double r = std::sqrt(V);
    if (!low)
        corner = corner / r;
    // The corner is held 200 Hz under half the rate so tan stays finite; at 48000 the highest
    // corner is 23800 Hz.
    const double k = std::tan(std::min(fs / 2.0 - 200.0, corner) * kPi / fs);
    const double k2 = k * k;

    double b0, b1, b2, a0, a1, a2;
    // The low shelf reaches V at DC and 1 at half the rate. The high shelf's polynomials both sum
    // to 4Vk² at DC, gain 1, and to 4V and 4 at half the rate, gain V.
    if (low) {
        b0 = 1.0 + r * k / Qz + V * k2;
        b1 = 2.0 * (V * k2 - 1.0);
        b2 = 1.0 - r * k / Qz + V * k2;
        a0 = 1.0 + k / Qp + k2;
        a1 = 2.0 * (k2 - 1.0);
        a2 = 1.0 - k / Qp + k2;
    } else {
        b0 = V * (1.0 + k / Qz + k2);
        b1 = 2.0 * V * (k2 - 1.0);
        b2 = V * (1.0 - k / Qz + k2);
        a0 = 1.0 + r * k / Qp + V * k2;
        a1 = 2.0 * (V * k2 - 1.0);
        a2 = 1.0 - r * k / Qp + V * k2;
    }
    // A boost divides by a0; a cut swaps the two polynomials and divides by b0, the exact inverse.
    if (boost) {
        out[0] = b0 / a0;
        out[1] = b1 / a0;
        out[2] = b2 / a0;
        out[3] = -a1 / a0;
        out[4] = -a2 / a0;
    } else {
        out[0] = a0 / b0;
        out[1] = a1 / b0;
        out[2] = a2 / b0;
        out[3] = -b1 / b0;
        out[4] = -b2 / b0;
    }
    return 0;
}

int biquadCoefficients(float out[5], int fs, float Q, float gain, float frequency, int type, int curve)
{
    // A curve outside 0..3 returns −1 before out is written; curve 3 and all other band types take
    // plainDesign.
    if (curve < 0 || curve > 3)
        return -1;

    const bool curveDesign =
        curve <= 2 && (type == kEqPeaking || type == kEqLowShelf || type == kEqHighShelf);
    if (curveDesign) {
        // Starts at unity, so a refused design hands the graph a flat band.
        double d[5];
        setUnity(d);
        if (gain == 0.0f) {
            toRecord(out, d[0], d[1], d[2], d[3], d[4]);
            return 1;
        }
        const double f = std::max(15.0, double(frequency));
        // The same floors plainDesign applies, which also keep the rate inside what
        // eq_design_peaking accepts.
        const double rate = std::max(44100.0, double(fs));
        int32_t status;
        if (type == kEqPeaking) {
            status = eq_design_peaking(curve, f, gain, std::max(0.1, double(Q)), rate, d);
        } else {
            // Q is held to 0.1..10 and mapped piecewise onto slopes −0.3..1 without jumps: Q 0.1 →
            // −0.3, 0.5 → −0.1, 2 → 0.2, 10 → 1.
            const double q = std::min(10.0, std::max(0.1, double(Q)));
            double slope;
            if (q > 2.0)
                slope = q / 10.0;
            else if (q > 0.5)
                slope = 0.2 * q - 0.2;
            else
                slope = 0.5 * q - 0.35;
            status = eq_design_shelving(curve, type == kEqLowShelf ? 1 : 2, f, gain, slope, rate, d);
        }
        toRecord(out, d[0], d[1], d[2], d[3], d[4]);
        // Neither design writes d when refusing, so a refusal leaves unity there and reports 1.
        return status == 0 ? 0 : 1;
    }

    // Starts as unity, which a false return from plainDesign leaves in the record.
    Biquad c;
    const bool designed = plainDesign(c, fs, Q, gain, frequency, type);
    toRecord(out, c.b0, c.b1, c.b2, -c.a1, -c.a2);
    // Types 4 and up return 1 even when designed, while a designed band-pass or notch returns 0.
    if (!designed || type >= kEqLowPass)
        return 1;
    return 0;
}
