#include "RDQ4/EqDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vector {
    int fs;
    double Q, gain, frequency;
    int type, curve, result;
    double record[5];
};

// Computed apart from the code by data/eq_design_reference.py.
const Vector kVectors[] = {
#include "data/EqDesignVectors.inc"
};

// Coefficients in the order of H(z), from either record layout.
struct Coeffs {
    double b0, b1, b2, a1, a2;
};

Coeffs fromRecord(const float r[5])
{
    return {r[4], r[3], r[2], -r[1], -r[0]};
}

Coeffs fromDesign(const double d[5])
{
    return {d[0], d[1], d[2], -d[3], -d[4]};
}

// 20 log10 |H(e^jw)| at the frequency f, straight from the transfer function.
double magnitudeDb(const Coeffs& c, double f, double fs)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / fs);
    const std::complex<double> num = c.b0 + c.b1 * z1 + c.b2 * z1 * z1;
    const std::complex<double> den = 1.0 + c.a1 * z1 + c.a2 * z1 * z1;
    return 20.0 * std::log10(std::abs(num / den));
}

Coeffs designed(int fs, float Q, float gain, float frequency, int type, int curve)
{
    float r[5] = {0, 0, 0, 0, 1};
    biquadCoefficients(r, fs, Q, gain, frequency, type, curve);
    return fromRecord(r);
}

bool isUnity(const float r[5])
{
    return r[0] == 0.0f && r[1] == 0.0f && r[2] == 0.0f && r[3] == 0.0f && r[4] == 1.0f;
}

TEST(EqDesign, MatchesTheReferenceVectors)
{
    int rows = 0;
    for (const Vector& v : kVectors) {
        float r[5];
        std::fill(r, r + 5, std::numeric_limits<float>::quiet_NaN());
        const int result = biquadCoefficients(r, v.fs, float(v.Q), float(v.gain), float(v.frequency), v.type, v.curve);
        SCOPED_TRACE(testing::Message() << "fs " << v.fs << " Q " << v.Q << " gain " << v.gain << " f "
                                        << v.frequency << " type " << v.type << " curve " << v.curve);
        EXPECT_EQ(result, v.result);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(r[i], v.record[i], 1e-6 * std::max(1.0, std::fabs(v.record[i]))) << "element " << i;
        ++rows;
    }
    EXPECT_GT(rows, 250);
}

// Where boost and cut share their design parameters (the plain designs, the
// peaking curves 0 and 2, the shelving curve 2) the cut is the inverse of the
// boost of the same size, so the two responses mirror each other around 0 dB.
// (Peaking curve 1 and shelving curves 0 and 1 shape cuts with rows of their own.)
TEST(EqDesign, CutMirrorsBoost)
{
    const double probes[] = {30.0, 120.0, 700.0, 1000.0, 1900.0, 6000.0, 15000.0};
    for (double gain : {3.0, 9.5, 15.0}) {
        for (int curve : {0, 2}) {
            double up[5], down[5];
            ASSERT_EQ(eq_design_peaking(curve, 1000, gain, 1.5, 48000, up), 0);
            ASSERT_EQ(eq_design_peaking(curve, 1000, -gain, 1.5, 48000, down), 0);
            for (double f : probes)
                EXPECT_NEAR(magnitudeDb(fromDesign(up), f, 48000) + magnitudeDb(fromDesign(down), f, 48000), 0.0,
                            1e-9) << "peaking curve " << curve << " gain " << gain << " f " << f;
        }
        for (int shelf : {1, 2}) {
            double up[5], down[5];
            ASSERT_EQ(eq_design_shelving(2, shelf, 1000, gain, 0.4, 48000, up), 0);
            ASSERT_EQ(eq_design_shelving(2, shelf, 1000, -gain, 0.4, 48000, down), 0);
            for (double f : probes)
                EXPECT_NEAR(magnitudeDb(fromDesign(up), f, 48000) + magnitudeDb(fromDesign(down), f, 48000), 0.0,
                            1e-9) << "shelf " << shelf << " gain " << gain << " f " << f;
        }
    }

    // The plain designs, through the float record.
    struct Case {
        int type, curve;
        float frequency;
    };
    const Case cases[] = {
        {kEqPeaking, 3, 1000},        {kEqLowShelf, 3, 200},       {kEqHighShelf, 3, 8000},
        {kEqLowShelf1Pole, 3, 300},   {kEqHighShelf1, 0, 3000},    {kEqLowShelf1Zero, 1, 300},
        {kEqHighShelf1Alt, 2, 3000},
    };
    for (const Case& c : cases) {
        for (float gain : {3.0f, 9.5f, 15.0f}) {
            const Coeffs boost = designed(48000, 1.0f, gain, c.frequency, c.type, c.curve);
            const Coeffs cut = designed(48000, 1.0f, -gain, c.frequency, c.type, c.curve);
            double largest = 0.0;  // a real band, not unity
            for (double f : probes) {
                const double up = magnitudeDb(boost, f, 48000);
                largest = std::max(largest, std::fabs(up));
                EXPECT_NEAR(up + magnitudeDb(cut, f, 48000), 0.0, 5e-3)
                    << "type " << c.type << " curve " << c.curve << " gain " << gain << " f " << f;
            }
            EXPECT_GT(largest, gain / 3) << "type " << c.type;
        }
    }
}

// The peaking designs reach exactly the set gain at the centre frequency.
TEST(EqDesign, PeakingReachesTheGainAtTheCentre)
{
    for (int curve : {0, 1, 2}) {
        for (double gain : {0.5, 3.0, -3.0, 12.0, -12.0, 18.0, -24.0}) {
            for (double f : {40.0, 1000.0, 10000.0, 21000.0}) {
                for (double Q : {0.3, 1.0, 8.0}) {
                    double d[5];
                    ASSERT_EQ(eq_design_peaking(curve, f, gain, Q, 48000, d), 0) << curve << " " << gain << " " << f;
                    EXPECT_NEAR(magnitudeDb(fromDesign(d), f, 48000), gain, 1e-7)
                        << "curve " << curve << " gain " << gain << " f " << f << " Q " << Q;
                }
            }
        }
    }
    // The plain design (curve 3), through the float record.
    for (float gain : {6.0f, -6.0f, 15.0f}) {
        for (float f : {500.0f, 2000.0f, 12000.0f})
            EXPECT_NEAR(magnitudeDb(designed(48000, 2.0f, gain, f, kEqPeaking, 3), f, 48000), gain, 2e-3);
    }
}

// Curve 0 keeps the Q; curve 1 keeps it at 18 dB and curve 2 at 9 dB, and both
// narrow the band as the gain grows beyond that.
TEST(EqDesign, PeakingCurvesShapeTheBandwidth)
{
    auto response = [](int curve, double gain, double at) {
        double d[5];
        EXPECT_EQ(eq_design_peaking(curve, 1000.0, gain, 1.0, 48000, d), 0);
        return magnitudeDb(fromDesign(d), at, 48000);
    };
    const double off = 1600.0;  // on the band's flank
    EXPECT_NEAR(response(1, 18.0, off), response(0, 18.0, off), 1e-9);
    EXPECT_NEAR(response(2, 9.0, off), response(0, 9.0, off), 1e-9);
    EXPECT_LT(response(1, 24.0, off), response(0, 24.0, off) - 0.5);
    EXPECT_LT(response(2, 15.0, off), response(0, 15.0, off) - 0.5);
    // Below the reference gain the aggressive and smooth curves widen the band.
    EXPECT_GT(response(1, 6.0, off), response(0, 6.0, off) + 0.2);
    EXPECT_GT(response(2, 3.0, off), response(0, 3.0, off) + 0.05);
}

// Where a band passes, it passes at unity; where a shelf shelves, it reaches
// its gain.
TEST(EqDesign, PassAndShelfEnds)
{
    struct Case {
        int type, curve;
        float gain, frequency, Q;
        double at, expectDb;
    };
    const double nyquist = 24000.0;
    const Case cases[] = {
        {kEqLowPass, 0, 1, 5000, 0.707f, 0.0, 0.0},
        {kEqHighPass, 0, 1, 80, 0.707f, nyquist, 0.0},
        {kEqLowPass1, 3, 1, 5000, 1, 0.0, 0.0},
        {kEqHighPass1, 3, 1, 80, 1, nyquist, 0.0},
        {kEqBandPassOrNotch, 0, 1, 1000, 2.0f, 1000.0, 0.0},
        {kEqLowShelf, 0, 9, 300, 0.707f, 0.0, 9.0},
        {kEqLowShelf, 1, -12, 300, 1.0f, 0.0, -12.0},
        {kEqLowShelf, 2, 6, 300, 0.2f, 0.0, 6.0},
        {kEqLowShelf, 3, 6, 300, 1.0f, 0.0, 6.0},
        {kEqHighShelf, 0, -9, 5000, 0.707f, nyquist, -9.0},
        {kEqHighShelf, 1, 12, 5000, 8.0f, nyquist, 12.0},
        {kEqHighShelf, 2, 6, 5000, 1.0f, nyquist, 6.0},
        {kEqHighShelf, 3, -6, 5000, 1.0f, nyquist, -6.0},
        {kEqLowShelf1Pole, 3, 6, 300, 1, 0.0, 6.0},
        {kEqHighShelf1, 3, 6, 3000, 1, nyquist, 6.0},
        {kEqLowShelf1Zero, 3, -6, 300, 1, 0.0, -6.0},
        {kEqHighShelf1Alt, 3, -6, 3000, 1, nyquist, -6.0},
    };
    for (const Case& c : cases) {
        const Coeffs k = designed(48000, c.Q, c.gain, c.frequency, c.type, c.curve);
        EXPECT_NEAR(magnitudeDb(k, c.at, 48000), c.expectDb, 1e-3) << "type " << c.type << " curve " << c.curve;
    }
    // A pass filter stops where it does not pass; the notch cuts deep at its centre.
    EXPECT_LT(magnitudeDb(designed(48000, 0.707f, 1, 500, kEqLowPass, 0), 8000, 48000), -40.0);
    EXPECT_LT(magnitudeDb(designed(48000, 0.707f, 1, 5000, kEqHighPass, 0), 300, 48000), -40.0);
    EXPECT_LT(magnitudeDb(designed(48000, 2.0f, -90, 1000, kEqBandPassOrNotch, 0), 1000, 48000), -60.0);
}

TEST(EqDesign, RefusalsLeaveTheRecordAlone)
{
    const double sentinel = 123.0;
    auto peaking = [&](int curve, double f, double gain, double Q, double fs) {
        double d[5] = {sentinel, sentinel, sentinel, sentinel, sentinel};
        const int32_t s = eq_design_peaking(curve, f, gain, Q, fs, d);
        return std::make_pair(s, d[0] == sentinel && d[4] == sentinel);
    };
    auto shelving = [&](int curve, int shelf, double f, double gain, double slope, double fs) {
        double d[5] = {sentinel, sentinel, sentinel, sentinel, sentinel};
        const int32_t s = eq_design_shelving(curve, shelf, f, gain, slope, fs, d);
        return std::make_pair(s, d[0] == sentinel && d[4] == sentinel);
    };
    const std::pair<int32_t, bool> refused{kEqDesignRefused, true};
    EXPECT_EQ(peaking(3, 1000, 6, 1, 48000), refused);
    EXPECT_EQ(peaking(-1, 1000, 6, 1, 48000), refused);
    EXPECT_EQ(peaking(0, 1000, 6, 1, 32000), refused);
    EXPECT_EQ(peaking(0, 1000, 6, 0.005, 48000), refused);
    EXPECT_EQ(peaking(0, 0, 6, 1, 48000), refused);
    EXPECT_EQ(peaking(0, 24000, 6, 1, 48000), refused);
    EXPECT_EQ(peaking(0, 23999, 6, 1, 48000).first, 0);
    EXPECT_EQ(shelving(3, 1, 1000, 6, 0.5, 48000), refused);
    EXPECT_EQ(shelving(0, 0, 1000, 6, 0.5, 48000), refused);
    EXPECT_EQ(shelving(0, 3, 1000, 6, 0.5, 48000), refused);
    EXPECT_EQ(shelving(0, 1, 0, 6, 0.5, 48000), refused);
    EXPECT_EQ(shelving(0, 1, 1000, 6, -0.31, 48000), refused);
    EXPECT_EQ(shelving(0, 2, 1000, 6, 1.01, 48000), refused);
    EXPECT_EQ(shelving(0, 1, 1000, 6, 0.5, 0), refused);

    // Below a thousandth of a dB the band is unity.
    for (int curve : {0, 1, 2}) {
        double d[5] = {sentinel, sentinel, sentinel, sentinel, sentinel};
        EXPECT_EQ(eq_design_peaking(curve, 1000, 0.0009, 1, 48000, d), 0);
        EXPECT_EQ(std::vector<double>(d, d + 5), (std::vector<double>{1, 0, 0, 0, 0}));
        std::fill(d, d + 5, sentinel);
        EXPECT_EQ(eq_design_shelving(curve, 2, 1000, -0.0009, 0.5, 48000, d), 0);
        EXPECT_EQ(std::vector<double>(d, d + 5), (std::vector<double>{1, 0, 0, 0, 0}));
    }

    // The shelf's corner is held 200 Hz below half the rate.
    double d[5];
    ASSERT_EQ(eq_design_shelving(1, 2, 23900, 12, 0.5, 48000, d), 0);
    for (double v : d)
        EXPECT_TRUE(std::isfinite(v));
}

TEST(EqDesign, DispatcherGuards)
{
    float r[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(biquadCoefficients(r, 48000, 1, 6, 1000, kEqPeaking, 4), -1);
    EXPECT_EQ(biquadCoefficients(r, 48000, 1, 6, 1000, kEqPeaking, -1), -1);
    for (float v : r)
        EXPECT_EQ(v, 7.0f);

    // A refused design hands the graph unity, not whatever the record held.
    std::fill(r, r + 5, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(biquadCoefficients(r, 48000, 1, 6, 30000, kEqPeaking, 0), 1);
    EXPECT_TRUE(isUnity(r));

    // The slope made from Q never leaves the range the shelving design accepts.
    for (int type : {kEqLowShelf, kEqHighShelf}) {
        for (float Q : {0.0f, 0.1f, 0.3f, 0.5f, 0.51f, 2.0f, 2.01f, 10.0f, 1000.0f}) {
            std::fill(r, r + 5, 0.0f);
            EXPECT_EQ(biquadCoefficients(r, 48000, Q, 6, 1000, type, 0), 0) << type << " " << Q;
            EXPECT_FALSE(isUnity(r));
        }
    }
}

}  // namespace
