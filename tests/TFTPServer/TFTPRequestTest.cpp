#include "TFTPServer/TFTPRequest.h"

#include <gtest/gtest.h>

using namespace tftp;

namespace {
Packet raw(std::initializer_list<int> values)
{
    Packet p;
    for (int v : values)
        p.push_back(uint8_t(v));
    return p;
}
} // namespace

TEST(TFTPRequest, DecidesEveryRequest)
{
    TFTPFileTable files(1000);
    files.put("setup", std::vector<char>(100));
    files.setWritable({"scene_1", "setup"});

    struct Case {
        const char* what;
        Packet packet;
        bool fromPeer;
        RequestDecision::Kind kind;
        int code;
        bool report;
    };
    const Case cases[] = {
        {"read an offered file", makeRequest(1, "setup", "octet"), true, RequestDecision::Read, 0, true},
        {"read, mail mode", makeRequest(1, "setup", "mail"), true, RequestDecision::Read, 0, true},
        {"write an expected file", makeRequest(2, "scene_1", "octet"), true, RequestDecision::Write, 0, true},
        {"foreign address", makeRequest(1, "setup", "octet"), false, RequestDecision::Refuse, 2, false},
        {"foreign garbage", raw({9}), false, RequestDecision::Refuse, 2, false},
        {"read an unknown name", makeRequest(1, "scene_9", "octet"), true, RequestDecision::Refuse, 1, true},
        {"empty name", makeRequest(1, "", "octet"), true, RequestDecision::Refuse, 1, true},
        {"opcode only", raw({0, 1}), true, RequestDecision::Refuse, 1, true},
        {"bad mode", makeRequest(1, "setup", "binary"), true, RequestDecision::Refuse, 4, true},
        {"capital mode", makeRequest(1, "setup", "OCTET"), true, RequestDecision::Read, 0, true},
        {"wrong opcode", makeRequest(4, "setup", "octet"), true, RequestDecision::Refuse, 4, true},
        {"short packet", raw({1}), true, RequestDecision::Refuse, 4, true},
        {"write an unexpected name", makeRequest(2, "firmware.bin", "octet"), true, RequestDecision::Refuse, 2, true},
        {"write over an offered file", makeRequest(2, "setup", "octet"), true, RequestDecision::Refuse, 6, true},
    };
    for (const Case& c : cases) {
        RequestDecision d = decideRequest(c.packet.data(), c.packet.size(), c.fromPeer, files);
        EXPECT_EQ(d.kind, c.kind) << c.what;
        if (c.kind == RequestDecision::Refuse) {
            EXPECT_EQ(d.code, c.code) << c.what;
            EXPECT_EQ(d.message, "") << c.what;
            EXPECT_EQ(d.report, c.report) << c.what;
        }
    }
    Packet write = makeRequest(2, "scene_1", "octet");
    RequestDecision w = decideRequest(write.data(), write.size(), true, files);
    EXPECT_EQ(w.name, "scene_1");
    EXPECT_EQ(w.maxBytes, 900u);
}

TEST(TFTPRequest, ABusyServerStartsNothingAndTellsNobody)
{
    TFTPFileTable files(1000);
    files.put("setup", std::vector<char>(100));
    files.setWritable({"scene_1"});
    const Packet requests[] = {makeRequest(1, "setup", "octet"), makeRequest(2, "scene_1", "octet")};
    for (const Packet& p : requests) {
        RequestDecision d = decideRequest(p.data(), p.size(), true, files, true);
        EXPECT_EQ(d.kind, RequestDecision::Refuse);
        EXPECT_EQ(d.code, ErrUndefined);
        EXPECT_EQ(d.message, "Busy");
        EXPECT_FALSE(d.report);
        EXPECT_TRUE(d.busy);
    }
    // What would be refused anyway keeps its own answer.
    Packet unknown = makeRequest(1, "scene_9", "octet");
    EXPECT_EQ(decideRequest(unknown.data(), unknown.size(), true, files, true).code, ErrFileNotFound);
    EXPECT_FALSE(decideRequest(unknown.data(), unknown.size(), true, files, true).busy);
    EXPECT_EQ(decideRequest(requests[0].data(), requests[0].size(), false, files, true).code, ErrAccessViolation);
}
