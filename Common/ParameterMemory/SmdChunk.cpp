// Chunk codec: export, search and import of chunk pairs.
#include "ParameterMemory/SmdChunk.h"
#include "ParameterMemory/SmdEngine.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr uint16_t kMarker = 0x8001;
constexpr uint16_t kArrayType = 0x4000;

// Reads a 32-bit header field in the byte order named by the chunk's flag byte, so pairs in either
// byte order parse.
uint32_t rd32(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                     : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// Headers written here are always little-endian, which matches the zero flag byte that writeHeader
// stores.
void wr32le(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

void wr16be(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

uint16_t rd16be(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

// The 16-byte name field: prefix and at most 14 characters of the set name, NUL padded.
void makeName(char out[SMD_CHUNK_NAME_SIZE], const char* prefix, const char* setName)
{
    // Zeroing first gives the NUL padding. A set name longer than 14 characters is cut, so two
    // sets that share their first 14 characters get the same chunk name.
    std::memset(out, 0, SMD_CHUNK_NAME_SIZE);
    out[0] = prefix[0];
    out[1] = prefix[1];
    for (uint32_t i = 0; i < SMD_CHUNK_NAME_SIZE - 2 && setName && setName[i]; ++i)
        out[2 + i] = setName[i];
}

// True when field equals wanted up to and including the first NUL of both, or when all 16 bytes
// match without a NUL. For example, "F_Mix" does not match a field holding "F_Mixer", because the
// sixth byte is NUL in one and 'e' in the other.
bool nameMatches(const uint8_t* field, const char* wanted)
{
    for (uint32_t i = 0; i < SMD_CHUNK_NAME_SIZE; ++i) {
        if (field[i] != uint8_t(wanted[i]))
            return false;
        if (field[i] == 0)
            return true;
    }
    return true;
}

void writeHeader(uint8_t* p, const char name[SMD_CHUNK_NAME_SIZE], uint32_t value, uint32_t version, uint32_t length)
{
    std::memcpy(p, name, SMD_CHUNK_NAME_SIZE);
    // Byte 16 is the byte-order flag, left zero for little-endian, and the three bytes after it
    // are also zero.
    std::memset(p + 16, 0, 4);
    wr32le(p + 20, value);
    wr32le(p + 24, version);
    wr32le(p + 28, length);
}

// A located chunk: its payload, the payload length, and the byte order and version read from its
// header.
struct ChunkRef {
    const uint8_t* payload;
    uint32_t length;
    bool bigEndian;
    uint32_t version;
};

// Walks the chunks of data; every header read is checked against the data's end.
int32_t findChunk(const uint8_t* data, uint32_t length, const char wanted[SMD_CHUNK_NAME_SIZE], ChunkRef* out)
{
    static const char kEnd[SMD_CHUNK_NAME_SIZE] = "END_CHUNK";
    if (!data)
        return SMD_E_NO_CHUNK;
    // pos is 64-bit, so adding a header and a payload length near 4 GiB cannot wrap back to the
    // start.
    uint64_t pos = 0;
    while (pos < length) {
        // Example: with length 100 and a first chunk whose payload is 40, pos becomes 72. The 28
        // bytes left are short of a header, so the data counts as malformed.
        if (length - pos < SMD_CHUNK_HEADER_SIZE)
            return SMD_E_MALFORMED;
        const uint8_t* h = data + pos;
        bool big = h[16] != 0;
        uint32_t payload = rd32(h + 28, big);
        // The declared payload must fit in what remains after this header, so the caller may read
        // all out->length bytes.
        if (uint64_t(payload) > length - pos - SMD_CHUNK_HEADER_SIZE)
            return SMD_E_MALFORMED;
        // A zero-length END_CHUNK stops the search even if more bytes follow it.
        if (payload == 0 && nameMatches(h, kEnd))
            return SMD_E_NO_CHUNK;
        if (nameMatches(h, wanted)) {
            out->payload = h + SMD_CHUNK_HEADER_SIZE;
            out->length = payload;
            out->bigEndian = big;
            out->version = rd32(h + 24, big);
            return SMD_OK;
        }
        pos += SMD_CHUNK_HEADER_SIZE + uint64_t(payload);
    }
    return SMD_E_NO_CHUNK;
}

// Kind goes in the high byte, element size in the low byte, and kArrayType is added for arrays.
// parseList splits the word the same way.
uint16_t typeWord(const SmdItemDesc& d)
{
    return uint16_t((d.kind << 8) | d.elementSize | ((d.arrayWord & SMD_ARRAY_BIT) ? kArrayType : 0));
}

// Sizes of the two payloads of a list; fails on an item number without descriptor.
int32_t payloadSizes(const SmdAccessor& a, const SmdItemList* list, uint32_t x, uint64_t* listBytes,
                     uint64_t* valueBytes)
{
    if (!list)
        return SMD_E_INVALID;
    // Count entries take list bytes only when every instance is exported. With a single instance
    // x, each item carries one instance of values.
    bool all = x == SMD_ALL_INSTANCES;
    uint64_t lb = 0, vb = 0;
    uint32_t count = 1;
    for (const SmdItemList* e = list; e->tag != SMD_LIST_END; ++e) {
        if (e->tag & SMD_LIST_COUNT) {
            count = e->tag & 0xFFFFu;
            if (all)
                lb += 4;
            continue;
        }
        if (e->tag != SMD_LIST_ITEM)
            return SMD_E_INVALID;
        const SmdItemDesc* d = smd_item(e->value);
        if (!d)
            return SMD_E_DESCRIPTOR;
        // Worked example for {COUNT|8}, a 2-byte scalar, then an array of 3 one-byte elements. For
        // all instances lb = 4 + 4 + 6 = 14 and vb = 8*2 + 8*3 = 40. For one instance lb = 10 and
        // vb = 5.
        lb += (d->arrayWord & SMD_ARRAY_BIT) ? 6 : 4;
        vb += uint64_t(all ? count : 1) * smd_elementCount(*d) * d->elementSize;
        (void)a;
    }
    *listBytes = lb;
    *valueBytes = vb;
    return SMD_OK;
}

// An item entry of the list as validated before anything is applied.
struct Entry {
    const SmdItemDesc* target; // null: skipped, its values only consumed
    uint32_t instances;
    uint32_t elements;
    uint8_t size;
    uint8_t kind;
    // Byte offset of this entry's first value in the D_ payload; the values of all its instances
    // and elements follow contiguously.
    uint64_t valueOffset;
};

int32_t parseList(const ChunkRef& list, uint64_t valueLength, uint32_t x, std::vector<Entry>* out)
{
    // Lists older than SMD_CHUNK_VERSION carry bare item numbers. Size and element count then come
    // from this engine's own descriptor, and an unknown item fails the whole import.
    bool oldFormat = list.version < SMD_CHUNK_VERSION;
    bool all = x == SMD_ALL_INSTANCES;
    uint32_t count = 1;
    uint64_t pos = 0, valuePos = 0;
    // Reads the next big-endian word, failing instead of reading past the list payload.
    auto word = [&](uint16_t* w) {
        if (pos + 2 > list.length)
            return false;
        *w = rd16be(list.payload + pos);
        pos += 2;
        return true;
    };
    while (pos < list.length) {
        uint16_t w;
        if (!word(&w))
            return SMD_E_MALFORMED; // an odd byte: a word cut short
        // A word with the high bit set must be exactly kMarker followed by a count word; any other
        // such word is malformed.
        if (w & 0x8000u) {
            uint16_t n;
            if (w != kMarker || !word(&n))
                return SMD_E_MALFORMED;
            count = n;
            continue;
        }
        Entry e{};
        const SmdItemDesc* own = smd_item(w);
        if (oldFormat) {
            if (!own)
                return SMD_E_OLD_ITEM;
            e.size = own->elementSize;
            e.elements = smd_elementCount(*own);
        } else {
            uint16_t type;
            if (!word(&type))
                return SMD_E_MALFORMED;
            e.size = uint8_t(type & 0xFF);
            // Strips kArrayType so only the kind bits remain; the kind is compared with the
            // target's kind below.
            e.kind = uint8_t((type >> 8) & ~(kArrayType >> 8));
            e.elements = 1;
            if (type & kArrayType) {
                uint16_t n;
                if (!word(&n))
                    return SMD_E_MALFORMED;
                // An element count of 0 is read as one element.
                e.elements = n ? n : 1;
            }
        }
        if (e.size != 1 && e.size != 2 && e.size != 4)
            return SMD_E_MALFORMED;
        const SmdItemDesc* target = own;
        // An aliased item lands on the item it aliases. Its own descriptor only supplied the old
        // format's sizes.
        if (target && target->alias != SMD_NO_ALIAS)
            target = smd_item(target->alias);
        if (oldFormat)
            e.kind = target->kind;
        else if (target && e.kind != target->kind)
            target = nullptr;
        e.target = target;
        // Outside all-instances mode, count markers are read but every entry holds exactly one
        // instance.
        e.instances = all ? count : 1;
        e.valueOffset = valuePos;
        valuePos += uint64_t(e.instances) * e.elements * e.size;
        // Every entry's values must lie inside the D_ payload, so importChunk can read them
        // without further bound checks.
        if (valuePos > valueLength)
            return SMD_E_MALFORMED;
        out->push_back(e);
    }
    return SMD_OK;
}

// Finds the set's pair and validates all of it; nothing is applied here.
int32_t validatePair(const uint8_t* data, uint32_t length, const char* setName, uint32_t x, ChunkRef* values,
                     std::vector<Entry>* entries)
{
    char name[SMD_CHUNK_NAME_SIZE];
    ChunkRef list{};
    makeName(name, "F_", setName);
    int32_t st = findChunk(data, length, name, &list);
    if (st < 0)
        return st;
    makeName(name, "D_", setName);
    st = findChunk(data, length, name, values);
    if (st < 0)
        return st;
    entries->reserve(256);
    return parseList(list, values->length, x, entries);
}

// Builds the raw value from size bytes in the chunk's order, then sign-extends 1- and 2-byte
// values of signed items. For example, byte 0xFF reads as -1 when signed and 255 otherwise.
int32_t readValue(const uint8_t* p, uint8_t size, uint8_t kind, bool bigEndian)
{
    uint32_t raw = 0;
    for (uint8_t i = 0; i < size; ++i)
        raw = bigEndian ? (raw << 8) | p[i] : raw | (uint32_t(p[i]) << (8 * i));
    if (kind == SMD_KIND_SIGNED) {
        if (size == 1)
            return int8_t(raw);
        if (size == 2)
            return int16_t(raw);
    }
    return int32_t(raw);
}

} // namespace

// version is unused. The size is the two headers plus both payloads, e.g. 64 + 14 + 40 = 118 for
// the all-instances example above. Totals past 32 bits are refused.
int32_t SmdMemory::chunkSize(uint32_t* size, uint32_t version, const SmdItemList* list, uint32_t x)
{
    (void)version;
    uint64_t lb = 0, vb = 0;
    int32_t st = payloadSizes(*accessor_, list, x, &lb, &vb);
    if (st < 0)
        return st;
    uint64_t total = 2 * SMD_CHUNK_HEADER_SIZE + lb + vb;
    if (total > 0xFFFFFFFFull)
        return SMD_E_INVALID;
    *size = uint32_t(total);
    return SMD_OK;
}

int32_t SmdMemory::exportChunk(uint8_t* out, uint32_t capacity, const char* setName, uint32_t headerValue,
                               uint32_t version, const SmdItemList* list, uint32_t x, uint32_t* written)
{
    if (written)
        *written = 0;
    // Only the current format is written, since every list entry here carries a type word.
    if (!out || version < SMD_CHUNK_VERSION)
        return SMD_E_INVALID;
    uint64_t lb = 0, vb = 0;
    int32_t st = payloadSizes(*accessor_, list, x, &lb, &vb);
    if (st < 0)
        return st;
    // Checked before anything is written, so a buffer that is too small leaves out untouched.
    if (2 * SMD_CHUNK_HEADER_SIZE + lb + vb > capacity)
        return SMD_E_INVALID;
    bool all = x == SMD_ALL_INSTANCES;

    // The list payload follows the F_ header. That header is written once the list is in place,
    // and the D_ header follows the list at p.
    uint8_t* p = out + SMD_CHUNK_HEADER_SIZE;
    uint32_t count = 1;
    for (const SmdItemList* e = list; e->tag != SMD_LIST_END; ++e) {
        if (e->tag & SMD_LIST_COUNT) {
            if (all) {
                wr16be(p, kMarker);
                wr16be(p + 2, uint16_t(e->tag & 0xFFFFu));
                p += 4;
            }
            continue;
        }
        // payloadSizes already refused items without a descriptor, so this lookup finds one.
        const SmdItemDesc& d = *smd_item(e->value);
        wr16be(p, d.id);
        wr16be(p + 2, typeWord(d));
        p += 4;
        if (d.arrayWord & SMD_ARRAY_BIT) {
            wr16be(p, uint16_t(smd_elementCount(d)));
            p += 2;
        }
    }
    char name[SMD_CHUNK_NAME_SIZE];
    makeName(name, "F_", setName);
    writeHeader(out, name, headerValue, version, uint32_t(lb));

    uint8_t* values = p + SMD_CHUNK_HEADER_SIZE;
    uint8_t* v = values;
    {
        // Cells are read under the notifier lock, the same lock importChunk holds, so the values
        // form one snapshot.
        std::lock_guard<std::recursive_mutex> guard(accessor_->context->notifier.lock);
        count = 1;
        for (const SmdItemList* e = list; e->tag != SMD_LIST_END; ++e) {
            if (e->tag & SMD_LIST_COUNT) {
                count = e->tag & 0xFFFFu;
                continue;
            }
            const SmdItemDesc& d = *smd_item(e->value);
            // Either the single instance x, or every instance from 0 up to the latest count
            // marker.
            uint32_t from = all ? 0 : x, to = all ? count : x + 1;
            for (uint32_t i = from; i < to; ++i)
                for (uint32_t y = 0; y < smd_elementCount(d); ++y) {
                    SmdCell cell;
                    st = smd_resolveCell(*accessor_, &d, i, y, &cell);
                    // A cell that fails to resolve ends the export, with written still at 0.
                    if (st < 0)
                        return st;
                    std::memcpy(v, cell.p, d.elementSize); // the image is little-endian already
                    v += d.elementSize;
                }
        }
    }
    makeName(name, "D_", setName);
    writeHeader(p, name, headerValue, version, uint32_t(vb));
    // Both headers plus both payloads, the same total chunkSize gives for this list and x.
    if (written)
        *written = uint32_t(v - out);
    return SMD_OK;
}

int32_t SmdMemory::importChunk(const uint8_t* data, uint32_t length, const char* setName, uint32_t notifyBits,
                               uint32_t x, uint32_t exclusionMask, uint32_t passFlags)
{
    // Validate the whole pair first: a malformed pair must not be half applied.
    ChunkRef values{};
    std::vector<Entry> entries;
    int32_t st = validatePair(data, length, setName, x, &values, &entries);
    if (st < 0)
        return st;

    // The lock is held across all writes, the post-load pass and notification, so an export under
    // the same lock never sees a half-applied import.
    std::lock_guard<std::recursive_mutex> guard(accessor_->context->notifier.lock);
    SmdContext& c = *accessor_->context;
    // Starts the rule-failure record fresh for this import.
    c.lastRuleStatus = 0;
    uint32_t clients = 0, categories = 0;
    bool all = x == SMD_ALL_INSTANCES;
    for (const Entry& e : entries) {
        if (!e.target)
            continue;
        // Counts of this engine's target item, so a pair from a larger layout only fills the cells
        // that exist here.
        uint32_t targetInstances = smd_ctxInstanceCount(c, *e.target);
        uint32_t targetElements = smd_elementCount(*e.target);
        const uint8_t* p = values.payload + e.valueOffset;
        for (uint32_t i = 0; i < e.instances; ++i) {
            uint32_t xi = all ? i : x;
            // p advances for every stored element, written or skipped, so it always points at the
            // next stored value.
            for (uint32_t y = 0; y < e.elements; ++y, p += e.size) {
                // Cells the item does not have are skipped, never folded into another cell.
                if (xi >= targetInstances || y >= targetElements)
                    continue;
                int32_t v = readValue(p, e.size, e.kind, values.bigEndian);
                // Touched clients and categories accumulate across all cells, so notification
                // happens once, after the post-load pass.
                smd_writeCell(*accessor_, SMD_FLAG_CLAMP, notifyBits, y, &v, *e.target, xi, exclusionMask, true,
                              &clients, &categories);
            }
        }
    }
    SmdRuleEnv env{accessor_, &clients, &categories, exclusionMask};
    // A pass failure is recorded in lastRuleStatus; the import still returns SMD_OK.
    int32_t pass = smd_postLoadPass(env, passFlags);
    if (pass < 0)
        c.lastRuleStatus |= pass;
    smd_notifyClients(c, notifyBits & SMD_NOTIFY_OWN_CLIENT, notifyBits & SMD_NOTIFY_OTHER_CLIENTS, clients,
                      categories);
    return SMD_OK;
}

// Runs the same validation as importChunk without touching the image, so a pair can be tested
// before it is applied.
int32_t SmdMemory::checkChunk(const uint8_t* data, uint32_t length, const char* setName, uint32_t x)
{
    ChunkRef values{};
    std::vector<Entry> entries;
    const int32_t st = validatePair(data, length, setName, x, &values, &entries);
    return st < 0 ? st : SMD_OK;
}
