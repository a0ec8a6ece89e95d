// Wheel turns counted in whole notches of 120 units. A touchpad sends a notch
// in small parts, which add up here until they make one; a turn the other way
// drops what was gathered the first way.
#pragma once

class WheelNotches {
public:
    static constexpr int kNotch = 120;

    // The whole notches `delta` completes (negative when turned down).
    int add(int delta)
    {
        if ((m_remainder > 0 && delta < 0) || (m_remainder < 0 && delta > 0))
            m_remainder = 0;
        m_remainder += delta;
        const int notches = m_remainder / kNotch;
        m_remainder %= kNotch;
        return notches;
    }
    void reset() { m_remainder = 0; }
    int remainder() const { return m_remainder; }

private:
    int m_remainder = 0;
};
