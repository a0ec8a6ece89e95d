// Feeds arbitrary typed texts and raw values through every value text
// converter and value table; the sanitizers catch overflow and bad reads.
#include "RDQ4/DefaultString.h"
#include "RDQ4/IMemAPI.h"
#include "RDQ4/ParameterTable.h"
#include "RDQ4/ValueToString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Answers every read with the same fuzzed word, so the converters that read
// other parameters (levels, formats, ranges) meet extreme values too.
class WordMemAPI : public IMemAPI, public IParameterCellReader {
public:
    // Keeps the fuzzed word that every value, default and cell read gives back, so one input
    // drives every parameter a converter looks up.
    explicit WordMemAPI(int32_t word) : word_(word) {}
    std::string getAddressName(int) override { return {}; }
    int getAddress(const std::string&) override { return -1; }
    bool isString(int, int, int) override { return false; }
    bool isReadOnly(int, int, int) override { return false; }
    bool isModified() override { return false; }
    void clearModified() override {}
    bool initialize() override { return true; }
    bool setValue(int, int, int, int) override { return false; }
    int getValue(int, int, int, bool* ok) override { return answer(ok); }
    // The range is symmetric around zero at half the word each way: word 100 gives minimum -50 and
    // maximum 50, so clamping converters meet both signs.
    int getMinimum(int, int, int, bool* ok) override { return -(answer(ok) / 2); }
    int getMaximum(int, int, int, bool* ok) override { return answer(ok) / 2; }
    int getDefault(int, int, int, bool* ok) override { return answer(ok); }
    bool setString(int, int, int, const std::string&) override { return false; }
    // Every text lookup succeeds with the same non-empty name, so converters that show another
    // parameter's text get a string to show.
    std::string getString(int, int, int, bool* ok) override
    {
        if (ok)
            *ok = true;
        return "label";
    }
    std::string getDefaultString(int, int, int, bool*) override { return {}; }
    bool addObserver(IMemAPIValueObserver*, int, int, int) override { return false; }
    bool removeObserver(IMemAPIValueObserver*, int, int, int) override { return false; }
    // Cells read through the cell reader interface give the same word as getValue.
    bool readCell(int, int, int, int32_t& value) override
    {
        value = word_;
        return true;
    }

private:
    int answer(bool* ok)
    {
        if (ok)
            *ok = true;
        return word_;
    }
    int32_t word_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Input layout: bytes 0 to 3 are the stored value, bytes 4 to 7 the word, in host byte order,
    // byte 8 the index byte and the rest the typed text; shorter inputs are skipped.
    if (size < 9)
        return 0;
    int32_t value;
    int32_t word;
    std::memcpy(&value, data, 4);
    std::memcpy(&word, data + 4, 4);
    const int xy = data[8];
    const std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
    WordMemAPI api(word);
    // The item loop starts at -1, an item with no converter, so the plain integer fallback is also
    // exercised.
    for (int item = -1; item <= 200; ++item) {
        (void)ValueToStringRegistry::toText(item, value, &api, xy % 40, xy % 7);
        bool ok = false;
        (void)ValueToStringRegistry::fromText(item, text, &api, xy % 40, xy % 7, &ok);
        // toValue and snap change their argument in place, so each gets a fresh copy of the fuzzed
        // value.
        int32_t v = value;
        ParameterTableRegistry::toValue(&api, item, v);
        v = value;
        ParameterTableRegistry::snap(&api, item, v);
        v = value;
        ParameterTableRegistry::toIndex(item, v);
        ParameterTableRegistry::defaultValue(&api, item, xy, xy % 8, v);
        if (const DefaultString* g = DefaultStringRegistry::generator(item))
            (void)g->label(&api, value, 0);
    }
    return 0;
}
