// Coefficients of one EQ band as a second-order digital filter, used only to
// draw the band's response on the EQ graphs; nothing here reaches the processor.
//
//   H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2)
//
// The processor shapes peaking and shelving bands differently per curve type
// (0 precise, 1 aggressive, 2 smooth, 3 legacy); curve types 0 to 2 of those
// bands go through eq_design_peaking / eq_design_shelving with their curve
// tables, everything else through plain bilinear-transform designs.
#pragma once

#include <cstdint>

// Band types understood by biquadCoefficients.
enum EqBandType : int {
    kEqPeaking = 0,
    kEqBandPassOrNotch = 1,   // band-pass for gain >= 0, notch for gain < 0
    kEqLowShelf = 2,          // second order
    kEqHighShelf = 3,         // second order
    kEqLowPass = 4,           // second order
    kEqHighPass = 5,          // second order
    kEqLowPass1 = 6,          // first order
    kEqHighPass1 = 7,         // first order
    kEqLowShelf1Pole = 8,     // first order, corner on the pole side
    kEqHighShelf1 = 9,        // first order
    kEqLowShelf1Zero = 10,    // first order, corner on the zero side
    kEqHighShelf1Alt = 11,    // first order, second variant
};

// Status of the two design functions: 0 success, this for a refused argument.
constexpr int32_t kEqDesignRefused = int32_t(0x80000000u);

// The record handed to the graph, five floats: A2 = -a2, A1 = -a1, b2, b1, b0.
// Unity is {0, 0, 0, 0, 1}.
//
// Returns -1 for a curve outside 0..3, leaving out untouched. Otherwise out is
// always written (unity when a design refuses its arguments) and the result is
// 1 when unity was produced and for types 4 to 11, 0 for a designed band of
// types 0 to 3.
int biquadCoefficients(float out[5], int fs, float Q, float gain, float frequency, int type, int curve);

// Peaking band of curve type 0..2. out: b0, b1, b2, -a1, -a2 (unity {1, 0, 0, 0, 0}).
// Returns 0, or kEqDesignRefused without writing out.
int32_t eq_design_peaking(int curve, double frequency, double gainDb, double Q, double fs, double out[5]);

// Shelving band of curve type 0..2, shelf 1 low or 2 high, slope -0.3..1.
// out and result as for eq_design_peaking.
int32_t eq_design_shelving(int curve, int shelf, double frequency, double gainDb, double slope, double fs,
                           double out[5]);
