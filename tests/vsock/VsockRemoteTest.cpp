// Remote socket packets: framing, the request builder, the handler table and
// the handlers, against the remote backend's entries.
#include "vsock/vsockRemote.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The inverse of the framing, for checking what was sent.
Bytes unframe(const uint8_t* f, uint32_t n)
{
    // Checks the 0xC0 start and 0xC1 end, then undoes escapes: 0xDB followed by 0xDC gives 0xC0,
    // by 0xDD gives 0xDB, and by anything else gives 0xC1, so DB DE decodes to C1.
    Bytes out;
    EXPECT_GE(n, 2u);
    EXPECT_EQ(f[0], 0xC0);
    EXPECT_EQ(f[n - 1], 0xC1);
    for (uint32_t i = 1; i + 1 < n; ++i) {
        if (f[i] == 0xDB) {
            ++i;
            out.push_back(f[i] == 0xDC ? 0xC0 : f[i] == 0xDD ? 0xDB : 0xC1);
        } else {
            out.push_back(f[i]);
        }
    }
    return out;
}

// Reads four bytes most significant first, e.g. 01 02 03 04 gives 0x01020304.
uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Parses a packet the way a receiver would (used to feed replies back to the handlers).
void parse(const Bytes& packet, vsock_parsedRequest* out)
{
    // Header layout: bytes 4 to 7 hold the payload length and 8 to 11 the sequence, both
    // big-endian, then one byte each of flags, operation, sub-operation and item count.
    std::memset(out, 0, sizeof *out);
    ASSERT_GE(packet.size(), 16u);
    out->payloadLength = be32(&packet[4]);
    out->sequence = be32(&packet[8]);
    out->flags = packet[12];
    out->operation = packet[13];
    out->subOperation = packet[14];
    out->itemCount = packet[15];
    size_t pos = 16;
    // Each item has a 4-byte header whose first two bytes give its big-endian length, then the
    // value, padded to a multiple of four: length 5 takes (4 + 5 + 3) & ~3 = 12. Item values point
    // into packet, so packet must outlive out.
    for (int i = 0; i < out->itemCount; ++i) {
        ASSERT_LE(pos + 4, packet.size());
        uint32_t n = (uint32_t(packet[pos]) << 8) | packet[pos + 1];
        out->items[i].length = n;
        out->items[i].value = &packet[pos + 4];
        pos += (4 + n + 3) & ~size_t(3);
    }
}

// 0xC0, 0xDB and 0xC1 become DB DC, DB DD and DB DE. 0xDC to 0xDE on their own pass unchanged,
// since they only mean something after 0xDB. An empty payload is just the two delimiters.
TEST(VsockRemoteFrame, EscapesTable)
{
    const struct {
        Bytes in, frame;
    } cases[] = {
        {{0xC0, 0xDB, 0xC1, 0x41}, {0xC0, 0xDB, 0xDC, 0xDB, 0xDD, 0xDB, 0xDE, 0x41, 0xC1}},
        {{}, {0xC0, 0xC1}},
        {{0xDC, 0xDD, 0xDE, 0x00}, {0xC0, 0xDC, 0xDD, 0xDE, 0x00, 0xC1}},
        {{0xDB, 0xDB}, {0xC0, 0xDB, 0xDD, 0xDB, 0xDD, 0xC1}},
    };
    for (const auto& c : cases) {
        uint8_t out[64];
        int32_t n = vsock_remoteEncodeFrame(out, sizeof out, c.in.data(), uint32_t(c.in.size()));
        ASSERT_EQ(n, int32_t(c.frame.size()));
        EXPECT_EQ(Bytes(out, out + n), c.frame);
        EXPECT_EQ(unframe(out, uint32_t(n)), c.in);
    }
}

// Capacity must cover the escaped frame: two delimiters, two escaped 0xC0 at two bytes each and
// one plain byte give 7. So 4, 5 and 6 are refused even though each exceeds the input count.
TEST(VsockRemoteFrame, CapacityCoversTheEscapesNotOnlyTheCount)
{
    const Bytes in = {0xC0, 0xC0, 0x01};
    uint8_t out[8];
    EXPECT_EQ(vsock_remoteEncodeFrame(out, 4, in.data(), 3), VSOCK_E_ARGUMENT) << "count + 1";
    EXPECT_EQ(vsock_remoteEncodeFrame(out, 5, in.data(), 3), VSOCK_E_ARGUMENT) << "count + 2, escapes need 7";
    EXPECT_EQ(vsock_remoteEncodeFrame(out, 6, in.data(), 3), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsock_remoteEncodeFrame(out, 7, in.data(), 3), 7);
    EXPECT_EQ(vsock_remoteEncodeFrame(nullptr, 7, in.data(), 3), VSOCK_E_ARGUMENT);
}

// The lock and notify hooks are captureless lambdas, which become plain function pointers, so they
// reach the counters through the static current; that points at the most recently constructed
// Queue. Lock adds 1 when on is nonzero and subtracts 1 otherwise, so balanced locking leaves 0.
struct Queue {
    vsock_sendQueue q{};
    int notified = 0;
    int locks = 0;
    Queue()
    {
        q.lock = [](uint16_t, int32_t on) -> int32_t {
            current->locks += on ? 1 : -1;
            return 0;
        };
        q.lockId = 1;
        q.notify = [](vsock_sendQueue*) { ++current->notified; };
        current = this;
    }
    static Queue* current;
};
Queue* Queue::current = nullptr;

std::unique_ptr<vsock_request> newRequest()
{
    std::unique_ptr<vsock_request> r(new vsock_request);
    std::memset(r.get(), 0, sizeof *r);
    return r;
}

// The third argument selects big-endian number writing: 0x1234 and 0xA1B2C3D4 appear most
// significant first, while the string is copied as given. Each value of 1, 2 or 4 bytes adds 8 to
// length, and five bytes add 12.
TEST(VsockRemoteBuilder, ItemsArePaddedAndNumbersBigEndian)
{
    auto r = newRequest();
    uint8_t v = 0x7F;
    ASSERT_EQ(vsock_remoteAddItem(r.get(), &v, 1, 1), VSOCK_OK);
    EXPECT_EQ(r->length, 8u);
    EXPECT_EQ(r->itemCount, 1);
    const Bytes first = {0x00, 0x01, 0x00, 0x01, 0x7F, 0, 0, 0};
    EXPECT_EQ(Bytes(r->packet + 16, r->packet + 24), first);

    uint16_t s = 0x1234;
    uint32_t w = 0xA1B2C3D4u;
    ASSERT_EQ(vsock_remoteAddItem(r.get(), &s, 2, 1), VSOCK_OK);
    ASSERT_EQ(vsock_remoteAddItem(r.get(), &w, 4, 1), VSOCK_OK);
    ASSERT_EQ(vsock_remoteAddItem(r.get(), "abcde", 5, 0), VSOCK_OK);
    EXPECT_EQ(r->length, 8u + 8u + 8u + 12u);
    const Bytes rest = {0, 2, 0, 1, 0x12, 0x34, 0, 0, 0, 4, 0, 1, 0xA1, 0xB2, 0xC3, 0xD4,
                        0, 5, 0, 1, 'a', 'b', 'c', 'd', 'e', 0, 0, 0};
    EXPECT_EQ(Bytes(r->packet + 24, r->packet + 24 + rest.size()), rest);

    uint8_t three[3] = {1, 2, 3};
    EXPECT_EQ(vsock_remoteAddItem(r.get(), three, 3, 1), VSOCK_E_ARGUMENT);
    EXPECT_EQ(r->itemCount, 4);
}

// The payload holds 4096 bytes. A 4092-byte value plus its 4-byte header fills it, after which
// even an empty item is refused and length does not change.
TEST(VsockRemoteBuilder, PayloadLimitAndItemCount)
{
    auto r = newRequest();
    static uint8_t big[4096];
    ASSERT_EQ(vsock_remoteAddItem(r.get(), big, 4092, 0), VSOCK_OK);
    EXPECT_EQ(r->length, 4096u);
    EXPECT_EQ(vsock_remoteAddItem(r.get(), big, 0, 0), VSOCK_E_RESOURCE);
    EXPECT_EQ(r->length, 4096u) << "unchanged";
    EXPECT_EQ(r->itemCount, 1);

    vsock_remoteReset(r.get());
    // 4093 would need 4100 bytes; 0xFFFFFFFF is refused as well, so the size sum must not wrap
    // round.
    EXPECT_EQ(vsock_remoteAddItem(r.get(), big, 4093, 0), VSOCK_E_RESOURCE);
    EXPECT_EQ(vsock_remoteAddItem(r.get(), big, 0xFFFFFFFFu, 0), VSOCK_E_RESOURCE);

    // The count is one byte: the 256th item is refused rather than wrapping to 0.
    vsock_remoteReset(r.get());
    // 255 empty items use only 1020 of the 4096 bytes, so the next refusal cannot come from the
    // size limit.
    for (int i = 0; i < 255; ++i)
        ASSERT_EQ(vsock_remoteAddItem(r.get(), big, 0, 0), VSOCK_OK);
    EXPECT_EQ(vsock_remoteAddItem(r.get(), big, 0, 0), VSOCK_E_RESOURCE);
    EXPECT_EQ(r->itemCount, 255);
}

// Sending frames the packet into r->frame, leaves the frame length in r->length, appends the
// request to the queue, marks it queued, starts a 5000 ms reply timer and notifies the queue once.
TEST(VsockRemoteBuilder, SendFramesTheWholePacketAndQueuesIt)
{
    Queue q;
    auto r = newRequest();
    r->sequence = 0x01020304;
    r->operation = 12;
    r->subOperation = 0;
    // Written big-endian this is 00 C0 C1 DB, so framing must escape both delimiters and the
    // escape byte.
    uint32_t v = 0xC0C1DBu;
    ASSERT_EQ(vsock_remoteAddItem(r.get(), &v, 4, 1), VSOCK_OK);
    ASSERT_EQ(vsock_remoteSend(&q.q, r.get()), VSOCK_OK);
    EXPECT_EQ(r->state, VSOCK_REQUEST_QUEUED);
    EXPECT_EQ(r->sent, 1);
    EXPECT_EQ(r->replyTimer.state, OS_TIMER_RUNNING);
    EXPECT_EQ(r->replyTimer.period, 5000u);
    EXPECT_EQ(q.q.head, r.get());
    EXPECT_EQ(q.q.tail, r.get());
    EXPECT_EQ(q.notified, 1);
    EXPECT_EQ(q.locks, 0) << "lock and unlock balanced";

    Bytes packet = unframe(r->frame, r->length);
    ASSERT_EQ(packet.size(), 16u + 8u);
    // The magic comes first. The length field is 8, the 4-byte header plus the 4-byte value, and
    // the sequence is big-endian.
    EXPECT_EQ(Bytes(packet.begin(), packet.begin() + 4), Bytes({'V', 'S', 'O', 'K'}));
    EXPECT_EQ(be32(&packet[4]), 8u);
    EXPECT_EQ(be32(&packet[8]), 0x01020304u);
    EXPECT_EQ(packet[12], 0);
    EXPECT_EQ(packet[13], 12);
    EXPECT_EQ(packet[14], 0);
    EXPECT_EQ(packet[15], 1);
    EXPECT_EQ(Bytes(packet.begin() + 16, packet.end()), Bytes({0, 4, 0, 1, 0x00, 0xC0, 0xC1, 0xDB}));

    // A queued request can't be sent again or extended. A second, empty request below is linked
    // after it through next.
    EXPECT_EQ(vsock_remoteSend(&q.q, r.get()), VSOCK_E_STATE) << "already queued";
    EXPECT_EQ(vsock_remoteAddItem(r.get(), &v, 4, 1), VSOCK_E_STATE);
    EXPECT_EQ(vsock_remoteSend(nullptr, r.get()), VSOCK_E_ARGUMENT);

    auto second = newRequest();
    ASSERT_EQ(vsock_remoteSend(&q.q, second.get()), VSOCK_OK);
    EXPECT_EQ(r->next, second.get());
    EXPECT_EQ(q.q.tail, second.get());
}

// Sequence, flags, operation, sub-operation and all 4092 value bytes are 0xC0, so most bytes
// double. The frame must still fit VSOCK_REMOTE_FRAME_MAX, and 16 header bytes plus 4096 payload
// bytes equal VSOCK_REMOTE_PACKET_MAX.
TEST(VsockRemoteBuilder, WorstCaseFrameFitsTheRecord)
{
    // Every byte of a full packet needs an escape.
    Queue q;
    auto r = newRequest();
    static uint8_t c0[4092];
    std::memset(c0, 0xC0, sizeof c0);
    r->sequence = 0xC0C0C0C0u;
    r->flags = 0xC0;
    r->operation = 0xC0;
    r->subOperation = 0xC0;
    ASSERT_EQ(vsock_remoteAddItem(r.get(), c0, 4092, 0), VSOCK_OK);
    ASSERT_EQ(vsock_remoteSend(&q.q, r.get()), VSOCK_OK);
    EXPECT_LE(r->length, uint32_t(VSOCK_REMOTE_FRAME_MAX));
    Bytes packet = unframe(r->frame, r->length);
    EXPECT_EQ(packet.size(), size_t(VSOCK_REMOTE_PACKET_MAX));
    EXPECT_EQ(packet[4000], 0xC0);
}

// Counts the operation and sub-operation pairs with a handler of any of the three kinds.
// Out-of-range values, even the largest 32-bit ones, give null, and operation 13 has no reply
// handler.
TEST(VsockRemoteTable, RangeCheckedWithTwentySixTriplets)
{
    int triplets = 0;
    for (uint32_t op = 0; op < VSOCK_REMOTE_OPERATIONS; ++op)
        for (uint32_t sub = 0; sub < VSOCK_REMOTE_SUBOPERATIONS; ++sub) {
            bool used = false;
            for (uint32_t kind = 0; kind < 3; ++kind)
                used = used || vsock_remoteLookup(op, sub, kind) != nullptr;
            triplets += used ? 1 : 0;
        }
    EXPECT_EQ(triplets, 26);
    EXPECT_EQ(vsock_remoteLookup(VSOCK_REMOTE_OPERATIONS, 0, VSOCK_HANDLER_REPLY), nullptr);
    EXPECT_EQ(vsock_remoteLookup(0, VSOCK_REMOTE_SUBOPERATIONS, VSOCK_HANDLER_REPLY), nullptr);
    EXPECT_EQ(vsock_remoteLookup(0, 0, 3), nullptr);
    EXPECT_EQ(vsock_remoteLookup(0xFFFFFFFFu, 0xFFFFFFFFu, VSOCK_HANDLER_REPLY), nullptr);
    EXPECT_EQ(vsock_remoteLookup(13, 0, VSOCK_HANDLER_REPLY), nullptr);
    EXPECT_NE(vsock_remoteLookup(12, 2, VSOCK_HANDLER_REQUEST), nullptr);

    // Dispatch refuses an operation beyond the table (200) or one without a handler (13) with an
    // argument error, here with a null context.
    vsock_parsedRequest p;
    std::memset(&p, 0, sizeof p);
    int32_t out = 0;
    p.operation = 200;
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REPLY, &p, &out, nullptr, vsock_remoteBackend()), VSOCK_E_ARGUMENT);
    p.operation = 13;
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REPLY, &p, &out, nullptr, vsock_remoteBackend()), VSOCK_E_ARGUMENT);
}

// A fixture with one remote UDP entry and a recorder of its events.
class RemoteSocket : public ::testing::Test {
protected:
    // A function-local static, because record is a plain function with no access to the fixture;
    // SetUp clears it.
    static std::vector<vsock_event>& events()
    {
        static std::vector<vsock_event> e;
        return e;
    }
    static void record(int32_t, const vsock_event* ev) { events().push_back(*ev); }

    // Turns entry 3 into an open, receiving UDP socket with peer handle 0x1234 that delivers
    // events to record. ctx points handlers at it, the fresh reply and the fixture's queue.
    void SetUp() override
    {
        events().clear();
        b = vsock_remoteBackend();
        index = 3;
        vsock_entry* e = b->ops->entry(b, index);
        vsock_resetEntry(e);
        e->state = VSOCK_ENTRY_OPEN;
        e->kind = VSOCK_SOCK_UDP;
        e->slot = 0x1234;
        e->rxState = VSOCK_RX_RECEIVING;
        e->callbackInfo.flags = VSOCK_DELIVER_EVENTS;
        e->callbackInfo.callback = record;
        reply = newRequest();
        ctx.index = index;
        ctx.reply = reply.get();
        ctx.queue = &q.q;
    }
    // Every entry is reset, so nothing a test leaves behind, such as an accepted entry, is seen by
    // the next one.
    void TearDown() override
    {
        for (int32_t i = 0; i < VSOCK_ENTRIES; ++i)
            vsock_resetEntry(b->ops->entry(b, i));
    }
    // Builds a packet through the builder and parses it back.
    void build(uint8_t op, uint8_t sub, const std::vector<Bytes>& items, Bytes* storage, vsock_parsedRequest* p)
    {
        // Values are added without number conversion. Sending through a throwaway queue only
        // frames them, and p's items point into storage, so storage must outlive p.
        auto r = newRequest();
        r->operation = op;
        r->subOperation = sub;
        r->sequence = 77;
        for (const Bytes& it : items)
            ASSERT_EQ(vsock_remoteAddItem(r.get(), it.data(), uint32_t(it.size()), 0), VSOCK_OK);
        Queue local;
        ASSERT_EQ(vsock_remoteSend(&local.q, r.get()), VSOCK_OK);
        *storage = unframe(r->frame, r->length);
        parse(*storage, p);
        // Constructing local moved Queue::current, so it is pointed back at the fixture's q, where
        // the handlers' lock and notify calls are counted.
        Queue::current = &q;
    }
    static Bytes be(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
    // A 28-byte endpoint: the big-endian port in bytes 0 and 1, family 4 in byte 7 and the IPv4
    // address in bytes 8 to 11.
    static Bytes endpointItem(uint16_t port, const uint8_t ip[4])
    {
        Bytes b(28, 0);
        b[0] = uint8_t(port >> 8);
        b[1] = uint8_t(port);
        b[7] = 4;
        std::memcpy(&b[8], ip, 4);
        return b;
    }

    vsock_backend* b = nullptr;
    int32_t index = -1;
    Queue q;
    std::unique_ptr<vsock_request> reply;
    vsock_pendingContext ctx{};
};

TEST_F(RemoteSocket, DatagramArrivedIsQueuedAndAnswered)
{
    const uint8_t ip[4] = {127, 0, 0, 2};
    Bytes storage;
    vsock_parsedRequest p;
    build(12, 2, {be(0x1234), {'h', 'e', 'l', 'l', 'o'}, endpointItem(54330, ip)}, &storage, &p);
    int32_t out = 0;
    // With handle 0x1234 matching the slot, the handler returns the datagram length, raises
    // UDP_RECEIVED and keeps the datagram and its source for vsock_takeDatagram.
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REQUEST, &p, &out, &ctx, b), 5);
    EXPECT_EQ(out, 8);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].code, VSOCK_EV_UDP_RECEIVED);
    EXPECT_EQ(events()[0].value, 5);
    uint8_t buf[16];
    vsock_endpoint from{};
    ASSERT_EQ(vsock_takeDatagram(b->ops->entry(b, index), buf, sizeof buf, &from), 5);
    EXPECT_EQ(std::memcmp(buf, "hello", 5), 0);
    EXPECT_EQ(from.port, 54330);
    EXPECT_EQ(from.address.family, 4u);
    EXPECT_EQ(std::memcmp(from.address.address, ip, 4), 0);

    // The queued reply has the reply flag and the request's operation, sub-operation and sequence,
    // with two items: the length and the handle.
    ASSERT_EQ(q.q.head, reply.get());
    vsock_parsedRequest answer;
    Bytes a = unframe(reply->frame, reply->length);
    parse(a, &answer);
    EXPECT_EQ(answer.flags & VSOCK_REMOTE_REPLY_FLAG, VSOCK_REMOTE_REPLY_FLAG);
    EXPECT_EQ(answer.operation, 12);
    EXPECT_EQ(answer.subOperation, 2);
    EXPECT_EQ(answer.sequence, 77u);
    ASSERT_EQ(answer.itemCount, 2);
    EXPECT_EQ(be32(answer.items[0].value), 5u);
    EXPECT_EQ(be32(answer.items[1].value), 0x1234u);
}

// Each malformed request still gets an answer: a negative code is returned and is also sent as the
// first reply item. The queue is emptied each round because the same reply is queued again.
TEST_F(RemoteSocket, MalformedDatagramRequestsAreAnsweredWithAnError)
{
    const uint8_t ip[4] = {127, 0, 0, 2};
    const struct {
        const char* what;
        std::vector<Bytes> items;
    } cases[] = {
        {"two items", {be(0x1234), {'x'}}},
        {"handle not 4 bytes", {{0x12, 0x34}, {'x'}, endpointItem(1, ip)}},
        {"short endpoint", {be(0x1234), {'x'}, Bytes(27, 0)}},
        {"unknown handle", {be(0x9999), {'x'}, endpointItem(1, ip)}},
        {"datagram too long", {be(0x1234), Bytes(VSOCK_DATAGRAM_MAX + 1, 1), endpointItem(1, ip)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        q.q.head = q.q.tail = nullptr;
        Bytes storage;
        vsock_parsedRequest p;
        build(12, 2, c.items, &storage, &p);
        int32_t out = 0;
        int32_t rc = vsock_remoteDispatch(VSOCK_HANDLER_REQUEST, &p, &out, &ctx, b);
        EXPECT_LT(rc, 0);
        ASSERT_EQ(q.q.head, reply.get());
        Bytes a = unframe(reply->frame, reply->length);
        vsock_parsedRequest answer;
        parse(a, &answer);
        ASSERT_EQ(answer.itemCount, 2);
        EXPECT_EQ(int32_t(be32(answer.items[0].value)), rc);
    }
    // Pins the two-item case: VSOCK_E_ARGUMENT is returned, and the reply carries 0xFACE0001.
    vsock_parsedRequest p;
    Bytes storage;
    build(12, 2, {be(0x1234), {'x'}}, &storage, &p);
    int32_t out = 0;
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REQUEST, &p, &out, &ctx, b), VSOCK_E_ARGUMENT);
    Bytes a = unframe(reply->frame, reply->length);
    vsock_parsedRequest answer;
    parse(a, &answer);
    EXPECT_EQ(be32(answer.items[0].value), 0xFACE0001u);
}

TEST_F(RemoteSocket, RepliesCompleteTheLocalEntry)
{
    vsock_parsedRequest p;
    Bytes storage;
    int32_t out = 0;

    // Send-to result and time-out raise event 4.
    build(12, 0, {be(42), be(0x1234)}, &storage, &p);
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REPLY, &p, &out, &ctx, b), 42);
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_TIMEOUT, &p, &out, &ctx, b), VSOCK_E_TIMEOUT);
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0].code, VSOCK_EV_UDP_SENT);
    EXPECT_EQ(events()[0].value, 42);
    EXPECT_EQ(events()[1].value, VSOCK_E_TIMEOUT);

    // A receive result never copies more than the item or the buffer holds.
    uint8_t buf[4] = {};
    // Operation 11, sub-operation 1 copies into ctx.buffer. A count of 100 exceeds the 3-byte data
    // item and 5 bytes exceed the 4-byte buffer, so both fail and raise TCP_RECEIVED with the
    // error.
    ctx.buffer = buf;
    ctx.capacity = sizeof buf;
    build(11, 1, {be(3), be(0x1234), {'a', 'b', 'c'}}, &storage, &p);
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REPLY, &p, &out, &ctx, b), 3);
    EXPECT_EQ(std::memcmp(buf, "abc", 3), 0);
    build(11, 1, {be(100), be(0x1234), {'a', 'b', 'c'}}, &storage, &p);
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REPLY, &p, &out, &ctx, b), VSOCK_E_ARGUMENT);
    build(11, 1, {be(5), be(0x1234), {'a', 'b', 'c', 'd', 'e'}}, &storage, &p);
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REPLY, &p, &out, &ctx, b), VSOCK_E_ARGUMENT);
    EXPECT_EQ(events().back().code, VSOCK_EV_TCP_RECEIVED);
    EXPECT_EQ(events().back().value, VSOCK_E_ARGUMENT);

    // Simple results.
    build(0, 0, {be(0xFFFFFFFEu)}, &storage, &p);
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REPLY, &p, &out, &ctx, b), -2);
    build(17, 0, {}, &storage, &p);
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REPLY, &p, &out, &ctx, b), 0);
    build(0, 0, {}, &storage, &p);
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REPLY, &p, &out, &ctx, b), VSOCK_E_ARGUMENT) << "no item 0";

    // A failed open frees the entry; a successful one records the peer handle.
    build(3, 0, {be(0x77), be(0x5555)}, &storage, &p);
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REPLY, &p, &out, &ctx, b), 0x77);
    EXPECT_EQ(b->ops->entry(b, index)->slot, 0x5555);
    build(3, 0, {be(0xFACE0002u)}, &storage, &p);
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REPLY, &p, &out, &ctx, b), VSOCK_E_NOTOPEN);
    EXPECT_EQ(b->ops->entry(b, index)->state, VSOCK_ENTRY_FREE);
}

TEST_F(RemoteSocket, AcceptNotificationMakesAnAcceptedEntry)
{
    vsock_entry* listener = b->ops->entry(b, index);
    listener->kind = VSOCK_SOCK_TCP_LISTENER;
    vsock_endpoint peer{};
    ctx.peer = &peer;
    const uint8_t ip[4] = {127, 0, 0, 9};
    vsock_parsedRequest p;
    Bytes storage;
    int32_t out = 0;
    build(7, 0, {be(0x42), be(0x1234), endpointItem(4000, ip)}, &storage, &p);
    // The connection gets the highest free entry, kind TCP_ACCEPTED, slot 0x42 and the listener as
    // parent. acceptedCount rises, and the port reaches ctx.peer.
    EXPECT_EQ(vsock_remoteDispatch(VSOCK_HANDLER_REPLY, &p, &out, &ctx, b), 0x42);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].code, VSOCK_EV_ACCEPTED);
    EXPECT_EQ(events()[0].value, VSOCK_ENTRIES - 1) << "the highest free entry";
    vsock_entry* accepted = b->ops->entry(b, VSOCK_ENTRIES - 1);
    EXPECT_EQ(accepted->kind, VSOCK_SOCK_TCP_ACCEPTED);
    EXPECT_EQ(accepted->slot, 0x42);
    EXPECT_EQ(accepted->parent, index);
    EXPECT_EQ(listener->acceptedCount, 1);
    EXPECT_EQ(peer.port, 4000);

    // The listener is not closed while it has a live connection.
    EXPECT_EQ(vsock_remoteClose(b, index, 0), VSOCK_E_STATE);
    EXPECT_EQ(vsock_remoteClose(b, VSOCK_ENTRIES - 1, 0), VSOCK_OK);
    EXPECT_EQ(listener->acceptedCount, 0);
    EXPECT_EQ(vsock_remoteClose(b, index, 0), VSOCK_OK);
    EXPECT_EQ(vsock_remoteClose(b, index, 0), VSOCK_E_STATE) << "a free entry has no kind";
    EXPECT_EQ(vsock_remoteClose(b, VSOCK_ENTRIES, 0), VSOCK_E_ARGUMENT);
}

} // namespace
