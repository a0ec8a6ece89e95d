#!/usr/bin/env python3
"""Reference coefficients of the EQ band designs, in double precision.

Written on its own from the design formulas (not from the C++ code) so that the
unit test compares two independent computations. Run it from anywhere:

    python3 tests/RDQ4/data/eq_design_reference.py > tests/RDQ4/data/EqDesignVectors.inc

Each row: fs, Q, gain, frequency, type, curve, result, then the five-float
record A2, A1, b2, b1, b0 (A2 = -a2, A1 = -a1) of biquadCoefficients.
"""
import math
import struct

REFUSED = "refused"


def f32(x):
    """Round to single precision, as the record holds it."""
    return struct.unpack("f", struct.pack("f", x))[0]


# ---- curve designs ---------------------------------------------------------

PEAK = {0: (0.0, 0.0, 8.0), 1: (0.7, 0.5, 18.0), 2: (0.8, 0.8, 9.0)}

# (shelf, curve, boost?) -> poleQ0 poleQ1 zeroQ0 zeroQ1 shiftExp floor poleEdge zeroEdge edgeLow edgeHigh freqFactor
SHELF = {}


def _rows(shelf, curve, boost, cut):
    SHELF[(shelf, curve, True)] = boost
    SHELF[(shelf, curve, False)] = cut


_rows(1, 0, (0.5, 1.71, 0.5, 1.63, 0.1, 0.37, 1.0, 1.0, 20, 20000, 1.0),
      (0.5, 1.71, 0.5, 1.63, 0.16, 0.37, 1.0, 1.0, 20, 20000, 1.0))
_rows(1, 1, (2.6, 2.6, 0.76, 0.76, 0.0, 1.0, 1.68, 1.36, 20, 20000, 1.0),
      (2.78, 2.78, 0.73, 0.73, -0.39, 1.0, 1.14, 1.31, 20, 20000, 1.35))
_rows(1, 2, (0.5, 0.5, 1.0, 1.0, 0.38, 0.0, 1.0, 1.0, 20, 20000, 1.0),
      (0.5, 0.5, 1.0, 1.0, 0.38, 0.0, 1.0, 1.0, 20, 20000, 1.0))
_rows(2, 0, (0.5, 1.77, 0.5, 1.33, 0.1, 0.62, 1.0, 1.0, 20, 20000, 1.0),
      (0.5, 1.77, 0.5, 1.33, 0.09, 0.62, 1.0, 1.0, 20, 20000, 1.0))
_rows(2, 1, (1.26, 1.26, 0.99, 0.99, 0.5, 0.37, 1.0, 1.0, 20, 20000, 1.62),
      (1.26, 1.26, 1.07, 1.07, 0.08, 0.25, 1.0, 1.0, 20, 20000, 1.0))
_rows(2, 2, (0.5, 0.5, 1.0, 1.0, 0.38, 0.0, 1.0, 1.0, 20, 20000, 1.0),
      (0.5, 0.5, 1.0, 1.0, 0.38, 0.0, 1.0, 1.0, 20, 20000, 1.0))


def peaking(curve, f, gdb, Q, fs):
    if curve >= 3:
        return REFUSED
    if abs(gdb) < 0.001:
        return [1.0, 0.0, 0.0, 0.0, 0.0]
    pp, pm, z = PEAK[curve]
    ag = abs(gdb)
    p = pp if gdb >= 0 else pm
    e = pp if z >= 0 else pm
    Qd = Q * (10 ** ((ag - 18) * 0.05)) ** p * 10 ** (-(abs(z) - 18) * e * 0.05)
    G = 10 ** (ag * 0.05)
    GNdb = 0.0
    if fs > 0 and f > 0 and Qd > 0:
        Om = (fs / 2) / f
        h = 1 - Om * Om
        d = Om / Qd
        l = h * h + d * d
        if abs(l) >= 1e-15:
            m = math.sqrt((G * G * d * d + h * h) / l)
            if abs(m) >= 1e-15:
                GNdb = 20 * math.log10(m) if gdb >= 0 else 20 * math.log10(1 / m)
    if fs < 44100 or Qd < 0.01 or f <= 0 or f >= fs / 2:
        return REFUSED
    GN = 10 ** (abs(GNdb) * 0.05)
    GB = math.sqrt((G * G + 1) / 2)
    if abs(G - 1) < 1e-15:
        return REFUSED
    t = (GN - 1) / (G - 1)
    u = 1 + 0.3 * (1 - t)
    if abs(u) < 1e-15:
        return REFUSED
    GBp = GB + (t / u) * (G - GB)
    T = GBp ** 2 - GN ** 2
    if abs(G ** 2 - GB ** 2) < 1e-15 or abs(G ** 2 - 1) < 1e-15 or abs(T) < 1e-15:
        return REFUSED
    W2 = math.sqrt((G ** 2 - GN ** 2) / (G ** 2 - 1)) * math.tan(math.pi * f / fs) ** 2
    DW = (1 - math.tan(1.05 * f / fs)) * (1 + math.sqrt((GB ** 2 - 1) / T) * W2) * math.pi * f / (Qd * fs)
    C = abs(T) * DW ** 2 - 2 * W2 * (abs(GB ** 2 - GN) - math.sqrt((GB ** 2 - 1) * T))
    D = 2 * W2 * (abs(G ** 2 - GN) - math.sqrt((G ** 2 - 1) * (G ** 2 - GN ** 2)))
    F = abs(G ** 2 - GB ** 2)
    A = math.sqrt((abs(C) + D) / F)
    B = math.sqrt((G ** 2 * abs(C) + GB ** 2 * D) / F)
    if abs(1 + W2 + A) < 1e-15:
        return REFUSED
    N = 1 + W2 + A
    b0 = (GN + W2 + B) / N
    b1 = -2 * (GN - W2) / N
    b2 = (GN + W2 - B) / N
    a1 = -2 * (1 - W2) / N
    a2 = (1 + W2 - A) / N
    if gdb >= 0:
        return [b0, b1, b2, -a1, -a2]
    return [1 / b0, a1 / b0, a2 / b0, -b1 / b0, -b2 / b0]


def scurve(x, x0, x1, y0, y1):
    if x <= 0 or x0 <= 0 or x1 <= 0:
        return y0
    X, X0, X1 = math.log10(x), math.log10(x0), math.log10(x1)
    if X0 == X1 or y0 == y1 or X <= X0:
        return y0
    if X >= X1:
        return y1
    Xm, Ym = (X0 + X1) / 2, (y0 + y1) / 2
    h = 2 * (y1 - y0) / (X1 - X0)
    l = Ym - h * Xm
    lower = X < Xm
    E, Ye = (X0, y0) if lower else (X1, y1)
    o = E if h == 0 else (Ye - l) / h
    r = Xm - 2 * o + E
    u = 2 * (o - E)
    if abs(r) < 1e-15:
        if abs(u) < 1e-15:
            return 0.0
        v = -(E - X) / u
    else:
        disc = math.sqrt(u * u - 4 * r * (E - X))
        v = (disc - u) / (2 * r) if lower else (-u - disc) / (2 * r)
    return Ye * (1 - v * v) + Ym * v * v


def lerp_q(s, a, b):
    if s < -0.3 or s > 1 or a <= 0 or b <= 0:
        return 0.0
    return 10 ** (math.log10(a) + (math.log10(b) - math.log10(a)) * s)


def shelving(curve, shelf, f, gdb, slope, fs):
    if shelf not in (1, 2) or curve >= 3:
        return REFUSED
    if abs(gdb) < 0.001:
        return [1.0, 0.0, 0.0, 0.0, 0.0]
    if f <= 0 or slope < -0.3 or slope > 1:
        return REFUSED
    pq0, pq1, zq0, zq1, shift, floor, pedge, zedge, elo, ehi, ff = SHELF[(shelf, curve, gdb >= 0)]
    Bg = abs(gdb) / 18
    C = 1 - Bg if shelf == 1 else Bg - 1
    fx = ff * f
    fc = fx * 10 ** (C * shift)
    Ep = lerp_q(slope, pq0, pq1)
    Ez = lerp_q(slope, zq0, zq1)
    if shelf == 1:
        Hp = scurve(fx, elo, ehi, pedge, 1.0)
        Hz = scurve(fx, elo, ehi, zedge, 1.0)
    else:
        Hp = scurve(fx, elo, ehi, 1.0, pedge)
        Hz = scurve(fx, elo, ehi, 1.0, zedge)
    g = floor
    if slope < 0 and g != 0:
        g = g * (slope + 0.3) / 0.3
    J = Hp * Ep
    K = Hz * Ez
    L = (1 + g) * (J if J < K else K)
    Qp = (J - L) * Bg + L
    Qz = (K - L) * Bg + L
    if fs <= 0 or fc <= 0 or Qp <= 0 or Qz <= 0:
        return REFUSED
    V = 10 ** (abs(gdb) * 0.05)
    r = math.sqrt(V)
    if shelf == 2:
        fc = fc / r
    k = math.tan(min(fs / 2 - 200, fc) * math.pi / fs)
    if shelf == 1:
        b0 = 1 + r * k / Qz + V * k * k
        b1 = 2 * (V * k * k - 1)
        b2 = 1 - r * k / Qz + V * k * k
        a0 = 1 + k / Qp + k * k
        a1 = 2 * (k * k - 1)
        a2 = 1 - k / Qp + k * k
    else:
        b0 = V * (1 + k / Qz + k * k)
        b1 = 2 * V * (k * k - 1)
        b2 = V * (1 - k / Qz + k * k)
        a0 = 1 + r * k / Qp + V * k * k
        a1 = 2 * (V * k * k - 1)
        a2 = 1 - r * k / Qp + V * k * k
    if gdb >= 0:
        return [b0 / a0, b1 / a0, b2 / a0, -a1 / a0, -a2 / a0]
    return [a0 / b0, a1 / b0, a2 / b0, -b1 / b0, -b2 / b0]


# ---- plain designs -----------------------------------------------------------

def inverse(b0, b1, b2, a1, a2):
    return (1 / b0, a1 / b0, a2 / b0, b1 / b0, b2 / b0)


def plain(fs, Q, gain, f, typ):
    """(b0, b1, b2, a1, a2) or None for unity."""
    K = math.tan(math.pi * max(15.0, f) / max(44100.0, fs))
    Q = max(0.1, Q)
    V = 10 ** (abs(gain) / 20)
    if typ == 0:
        if gain == 0:
            return None
        W = 1 + K * K
        if gain > 0:
            N = W + K / Q
            b0, b2, a2 = (W + V * K / Q) / N, (W - V * K / Q) / N, (W - K / Q) / N
        else:
            N = W + V * K / Q
            b0, b2, a2 = (W + K / Q) / N, (W - K / Q) / N, (W - V * K / Q) / N
        b1 = a1 = 2 * (K * K - 1) / N
        return (b0, b1, b2, a1, a2)
    if typ == 1:
        N = 1 + K / Q + K * K
        a1 = 2 * (K * K - 1) / N
        a2 = (1 - K / Q + K * K) / N
        if gain >= 0:
            b0 = (K / Q) / N
            return (b0, 0.0, -b0, a1, a2)
        b0 = (1 + K * K) / N
        return (b0, a1, b0, a1, a2)
    if typ in (2, 3):
        if gain == 0:
            return None
        s = math.sqrt(V)
        N = (1 + K) ** 2
        if typ == 2:
            b0, b1, b2 = (1 + K * s) ** 2 / N, 2 * (V * K * K - 1) / N, (1 - K * s) ** 2 / N
        else:
            b0, b1, b2 = (K + s) ** 2 / N, 2 * (K * K - V) / N, (s - K) ** 2 / N
        c = (b0, b1, b2, 2 * (K * K - 1) / N, (1 - K) ** 2 / N)
        return c if gain > 0 else inverse(*c)
    if typ in (4, 5):
        if gain < 0:
            return None
        N = 1 + K / Q + K * K
        a1, a2 = 2 * (K * K - 1) / N, (1 - K / Q + K * K) / N
        if typ == 4:
            return (K * K / N, 2 * K * K / N, K * K / N, a1, a2)
        return (1 / N, -2 / N, 1 / N, a1, a2)
    if typ in (6, 7):
        if gain < 0:
            return None
        N = 1 + K
        a1 = (K - 1) / N
        if typ == 6:
            return (K / N, K / N, 0.0, a1, 0.0)
        return (1 / N, -1 / N, 0.0, a1, 0.0)
    if typ in (8, 9, 10, 11):
        if gain == 0:
            return None
        boost = gain > 0
        if typ == 8:
            if boost:
                b0, b1, a1 = (K * V + 1) / (K + 1), (K * V - 1) / (K + 1), (K - 1) / (K + 1)
            else:
                b0, b1, a1 = (K + 1) / (K * V + 1), (K - 1) / (K * V + 1), (K * V - 1) / (K * V + 1)
        elif typ == 9:
            if boost:
                b0, b1, a1 = (K + V) / (K + 1), (K - V) / (K + 1), (K - 1) / (K + 1)
            else:
                b0, b1, a1 = (K + 1) / (K + V), (K - 1) / (K + V), (K - V) / (K + V)
        elif typ == 10:
            if boost:
                b0, b1, a1 = (K + 1) / (K / V + 1), (K - 1) / (K / V + 1), (K / V - 1) / (K / V + 1)
            else:
                b0, b1, a1 = (K / V + 1) / (K + 1), (K / V - 1) / (K + 1), (K - 1) / (K + 1)
        else:
            if boost:
                b0, b1, a1 = (K * V + V) / (K * V + 1), (K * V - V) / (K * V + 1), (K * V - 1) / (K * V + 1)
            else:
                b0, b1, a1 = (K + 1 / V) / (K + 1), (K - 1 / V) / (K + 1), (K - 1) / (K + 1)
        return (b0, b1, 0.0, a1, 0.0)
    return None


def slope_of(Q):
    q = min(10.0, max(0.1, Q))
    if q > 2:
        return q / 10
    if q > 0.5:
        return 0.2 * q - 0.2
    return 0.5 * q - 0.35


def biquad(fs, Q, gain, f, typ, curve):
    """(result, [A2, A1, b2, b1, b0]) or (-1, None)."""
    f32in = lambda x: f32(x)
    Q, gain, f = f32in(Q), f32in(gain), f32in(f)
    if curve < 0 or curve > 3:
        return -1, None
    if curve <= 2 and typ in (0, 2, 3):
        d = [1.0, 0.0, 0.0, 0.0, 0.0]
        if gain == 0:
            res = 1
        else:
            ff = max(15.0, f)
            rate = max(44100.0, float(fs))
            if typ == 0:
                r = peaking(curve, ff, gain, max(0.1, Q), rate)
            else:
                r = shelving(curve, 1 if typ == 2 else 2, ff, gain, slope_of(Q), rate)
            if r == REFUSED:
                res = 1
            else:
                d = r
                res = 0
        return res, [f32(d[4]), f32(d[3]), f32(d[2]), f32(d[1]), f32(d[0])]
    c = plain(fs, Q, gain, f, typ)
    if c is None:
        return 1, [0.0, 0.0, 0.0, 0.0, 1.0]
    b0, b1, b2, a1, a2 = c
    res = 1 if typ >= 4 else 0
    return res, [f32(-a2), f32(-a1), f32(b2), f32(b1), f32(b0)]


def cases():
    rows = []
    # Peaking curve designs: boosts and cuts, narrow and wide, low to high.
    for curve in (0, 1, 2):
        for gain in (12.0, -12.0, 3.0, -3.0, 18.0, -18.0, 24.0, 0.5):
            for f, Q in ((100.0, 0.7), (1000.0, 2.0), (8000.0, 4.0), (18000.0, 1.0)):
                rows.append((48000, Q, gain, f, 0, curve))
    # Shelving curve designs; Q 0.2 gives a negative slope, 5 a steep one.
    for curve in (0, 1, 2):
        for typ in (2, 3):
            for gain in (6.0, -6.0, 15.0, -15.0):
                for f, Q in ((50.0, 0.2), (1000.0, 0.707), (5000.0, 1.5), (12000.0, 5.0)):
                    rows.append((48000, Q, gain, f, typ, curve))
    # Plain designs: every type through curve 3 (legacy), boost and cut.
    for typ in range(0, 13):
        for gain in (6.0, -6.0, 1.0):
            for f, Q in ((80.0, 0.707), (2500.0, 2.0)):
                rows.append((48000, Q, gain, f, typ, 3))
    # Types without a curve design take the plain route whatever the curve.
    for typ in (1, 4, 5, 6, 7, 8, 9, 10, 11):
        rows.append((48000, 1.0, 4.0, 700.0, typ, 1))
    # The dispatcher's floors: frequency 15 Hz, sample rate 44100, Q 0.1.
    rows += [
        (48000, 1.0, 6.0, 5.0, 0, 0),
        (48000, 1.0, 6.0, 5.0, 0, 3),
        (32000, 1.0, 6.0, 1000.0, 0, 1),
        (32000, 1.0, 6.0, 1000.0, 5, 3),
        (48000, 0.01, 6.0, 1000.0, 0, 0),
        (48000, 0.01, 6.0, 1000.0, 4, 3),
        (96000, 1.0, -9.0, 30000.0, 0, 2),
        (96000, 0.707, 9.0, 30000.0, 3, 0),
        (48000, 50.0, 6.0, 300.0, 2, 0),
    ]
    # Refused designs fall back to unity: centre at or above half the rate.
    rows += [
        (48000, 1.0, 6.0, 24000.0, 0, 0),
        (48000, 1.0, 6.0, 30000.0, 0, 1),
    ]
    # Gain 0: unity where the gain is used, designed where only its sign is.
    for typ in range(0, 12):
        rows.append((48000, 1.0, 0.0, 1000.0, typ, 0))
    return rows


def fmt(x):
    return repr(float(x))


def main():
    print("// Generated by eq_design_reference.py; do not edit.")
    print("// fs, Q, gain, frequency, type, curve, result, {A2, A1, b2, b1, b0}")
    for fs, Q, gain, f, typ, curve in cases():
        res, rec = biquad(fs, Q, gain, f, typ, curve)
        print("{%d, %s, %s, %s, %d, %d, %d, {%s}}," % (
            fs, fmt(Q), fmt(gain), fmt(f), typ, curve, res, ", ".join(fmt(v) for v in rec)))


if __name__ == "__main__":
    main()
