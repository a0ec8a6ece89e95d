// Value tables: for the items that move in fixed steps (filter frequencies,
// fader law, master levels, compressor times ...) every value that crosses
// IMemAPI is a step index. A table converts index <-> raw engine value, snaps
// a raw value to the nearest step and gives the index range and default.
#pragma once

#include <cstdint>
#include <vector>

// The part of the parameter memory the tables read: the current raw value of
// a cell. RDQ4MemAPI implements it over the engine (a read under the engine
// lock); tests use a plain fake.
class IParameterCellReader {
public:
    virtual ~IParameterCellReader() = default;
    // False when the cell cannot be read; value is then left untouched.
    virtual bool readCell(int item, int x, int y, int32_t& value) = 0;
};

class SmdMemory;

// The engine as a cell reader: a value read (query 8) under the engine lock.
class SmdMemoryCellReader : public IParameterCellReader {
public:
    explicit SmdMemoryCellReader(SmdMemory& memory) : memory_(memory) {}
    bool readCell(int item, int x, int y, int32_t& value) override;

private:
    SmdMemory& memory_;
};

class ParameterTable {
public:
    virtual ~ParameterTable() = default;

    // Index -> raw value; an index outside the list gives the nearest end.
    virtual int32_t toValue(int32_t index, IParameterCellReader* engine) const;
    // Raw value of the nearest step; on a tie the lower step.
    virtual int32_t snap(int32_t raw, IParameterCellReader* engine) const;
    // Raw value -> index; a raw value that is no step comes back unchanged.
    virtual int32_t toIndex(int32_t raw) const;
    virtual int32_t minimum(int x, int y, IParameterCellReader* engine) const;
    virtual int32_t maximum(int x, int y, IParameterCellReader* engine) const;
    virtual int32_t defaultValue(int item, int x, int y, IParameterCellReader* engine) const;

    const std::vector<int32_t>& steps() const { return values; }

protected:
    ParameterTable(int32_t minIdx, int32_t maxIdx, int32_t defaultIdx);
    // A list table: indexes 0..size-1.
    ParameterTable(std::vector<int32_t> steps, int32_t defaultIdx);

    int32_t maxIndex;
    int32_t minIndex;
    int32_t defaultIndex;
    std::vector<int32_t> values;  // strictly ascending; empty for formula tables
};

// ---------------------------------------------------------------- list tables

// 241 frequencies in 0.1 Hz, 20 Hz to 20 kHz, 80 steps a decade. The default
// depends on the item and its band.
class PTFreq : public ParameterTable {
public:
    PTFreq();
    int32_t defaultValue(int item, int x, int y, IParameterCellReader* engine) const override;
};

// EQ Q x 1000.
class PTEqQPeak : public ParameterTable {
public:
    PTEqQPeak();
};
class PTEqQShelv : public ParameterTable {
public:
    PTEqQShelv();
};
class PTEqQNotch : public ParameterTable {
public:
    PTEqQNotch();
};

// Levels in 0.1 dB; the first step, -1351, is "-oo".
class PTFaderLv : public ParameterTable {
public:
    PTFaderLv();
};
class PTMasterLv : public ParameterTable {
public:
    PTMasterLv();
};

// Compressor attack (shown in thousandths), release (tenths) and ratio x 100
// (65535 = infinite).
class PTCompAttack : public ParameterTable {
public:
    PTCompAttack();
};
class PTCompRelease : public ParameterTable {
public:
    PTCompRelease();
};
class PTCompRatio : public ParameterTable {
public:
    PTCompRatio();
};

// ------------------------------------------------------------- formula tables

// raw = index x 10, index -600..0.
class PTCompThreshold : public ParameterTable {
public:
    PTCompThreshold();
    int32_t toValue(int32_t index, IParameterCellReader* engine) const override;
    int32_t toIndex(int32_t raw) const override;
};

// raw = index x 2; the largest index follows the item's raw maximum.
class PTLipSyncDelay : public ParameterTable {
public:
    explicit PTLipSyncDelay(int32_t rawMaximum);
    int32_t toValue(int32_t index, IParameterCellReader* engine) const override;
    int32_t toIndex(int32_t raw) const override;
};

// raw = index x 2, range reported as 0..0.
class PTSpMatrixDelay : public ParameterTable {
public:
    PTSpMatrixDelay();
    int32_t toValue(int32_t index, IParameterCellReader* engine) const override;
    int32_t toIndex(int32_t raw) const override;
};

// raw = index + 1: index -1 is "none", 0..19 are scene/snapshot 1..20.
class PTSceneRecentNum : public ParameterTable {
public:
    PTSceneRecentNum();
    int32_t toValue(int32_t index, IParameterCellReader* engine) const override;
    int32_t toIndex(int32_t raw) const override;
};

// SPL offset: index = raw, but a write keeps monitor level + offset within
// 40.0 .. 120.0 (one step beyond when leaving the range outward).
class PTSPL : public ParameterTable {
public:
    static constexpr int32_t kLowest = 400;
    static constexpr int32_t kHighest = 1200;
    PTSPL();
    int32_t toValue(int32_t index, IParameterCellReader* engine) const override;
};

// ------------------------------------------------------------------- registry

// The item -> table map, built on first use (function-local static), read-only
// afterwards, so safe before main() and from any thread. Each lookup returns
// false and leaves value untouched when the item has no table.
class ParameterTableRegistry {
public:
    static constexpr int kEntryCount = 23;

    static const ParameterTable* find(int item);
    // The items with a table, in registration order.
    static const std::vector<int>& items();

    static bool toValue(IParameterCellReader* engine, int item, int32_t& value);
    static bool snap(IParameterCellReader* engine, int item, int32_t& value);
    static bool toIndex(int item, int32_t& value);
    static bool minimum(IParameterCellReader* engine, int item, int x, int y, int32_t& value);
    static bool maximum(IParameterCellReader* engine, int item, int x, int y, int32_t& value);
    static bool defaultValue(IParameterCellReader* engine, int item, int x, int y, int32_t& value);
};
