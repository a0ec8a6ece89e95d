/*
 * Checks the two-way mapping between item addresses and UID names in ItemUids, and the per-cell
 * text and read-only classifications. The tests walk every address below kUidCount, spot-check
 * names at the ends and irregular spots of the list, feed malformed names and out-of-range
 * addresses, and compare isString and isReadOnly against fixed sets of addresses.
 */
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/ItemUids.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace {

TEST(ItemUids, EveryAddressRoundTripsThroughItsUid)
{
    // Collects every name seen, so a name given to two addresses fails the insert and the final
    // count.
    std::set<std::string> seen;
    for (int n = 0; n < ItemUids::kUidCount; ++n) {
        const std::string name = ItemUids::addressName(n);
        // Address 199 is the one gap, with an empty name; skipping it leaves 200 names, covering
        // addresses 0 to 198 and 200.
        if (n == 199) {
            EXPECT_EQ(name, "");
            continue;
        }
        EXPECT_TRUE(seen.insert(name).second) << "duplicate UID " << name;
        EXPECT_EQ(ItemUids::address(name), n) << name;
        // rfind at position 0 only tests for a prefix; address 200 is left out because its name
        // starts with ITEM_UID_ instead.
        if (n < 199) {
            EXPECT_EQ(name.rfind("SMD_ITEM_UID_", 0), 0u) << n;
        }
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(ItemUids, NamesAtTheSeams)
{
    // Spots where a shifted or misspelt line would show: ends of the list,
    // UID names that differ from the neighbouring pattern, late additions.
    const struct {
        int address;
        const char* uid;
    } cases[] = {
        {0, "SMD_ITEM_UID_MonMtrxMainMonSourceSel"},
        {79, "SMD_ITEM_UID_ChProcInName"},
        {101, "SMD_ITEM_UID_ChProcInEqType"},
        {127, "SMD_ITEM_UID_SpProcMtrxInTrim"},
        {171, "SMD_ITEM_UID_UserAssignFunction"},
        {195, "SMD_ITEM_UID_DevScene"},
        {196, "SMD_ITEM_UID_MonProcMainMonLipSyncDlyExt"},
        {198, "SMD_ITEM_UID_MonMtrxMainMonSourceSumForGui"},
        {200, "ITEM_UID_UserAssignable"},
    };
    // Each row is checked in both directions, so a name shifted onto a neighbouring address fails
    // both the name and the address lookup.
    for (const auto& c : cases) {
        EXPECT_EQ(ItemUids::addressName(c.address), c.uid);
        EXPECT_EQ(ItemUids::address(c.uid), c.address);
    }
}

TEST(ItemUids, UnknownAddressesAndUids)
{
    // Address 199 and anything outside the table, including both int limits, must give an empty
    // name instead of indexing past the list.
    for (int a : {199, 201, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(ItemUids::addressName(a), "") << a;
    // Lookup must match the whole name exactly and with the same case: lower case, surrounding
    // spaces, a trailing newline, a bare or cut-off prefix and a name without its prefix all give
    // -1.
    for (const char* uid : {"", "smd_item_uid_devscene", "SMD_ITEM_UID_DevScene ", " SMD_ITEM_UID_DevScene",
                            "SMD_ITEM_UID_", "SMD_ITEM_UID_DevScen", "DevScene", "ITEM_UID_UserAssignable\n"})
        EXPECT_EQ(ItemUids::address(uid), -1) << '"' << uid << '"';
    // The explicit length 23 keeps the NUL and the trailing x inside the string (21 name
    // characters plus 2), so a lookup that stopped at the first NUL would find DevScene.
    EXPECT_EQ(ItemUids::address(std::string("SMD_ITEM_UID_DevScene\0x", 23)), -1);
}

TEST(ItemUids, StringItemsAreTheThirteenTextItemsAtElementZero)
{
    const std::set<int> expected = {2, 7, 12, 79, 137, 159, 160, 161, 164, 167, 170, 172, 188};
    // Scans two addresses past each end of the range: with element 0 only the thirteen listed
    // items are text, and element 1 is never text at any address.
    for (int a = -2; a <= 202; ++a) {
        EXPECT_EQ(ItemUids::isString(a, 3, 0), expected.count(a) == 1) << a;
        EXPECT_FALSE(ItemUids::isString(a, 0, 1)) << a;
    }
    EXPECT_TRUE(ItemUids::isString(SMD_ChProcInName, 3, 0));
    EXPECT_FALSE(ItemUids::isString(SMD_ChProcInName, 3, 1));
    // A negative element counts as not text, like element 1.
    EXPECT_FALSE(ItemUids::isString(SMD_ChProcInName, 3, -1));
    EXPECT_FALSE(ItemUids::isString(SMD_ChProcInSourceSel, 0, 0));
    EXPECT_FALSE(ItemUids::isString(IMemAPI::kUserAssignableItem, 0, 0));
    EXPECT_FALSE(ItemUids::isString(INT_MIN, 0, 0));
}

TEST(ItemUids, ReadOnlyItemsWhateverTheCell)
{
    const std::set<int> expected = {23, 24, 25, 146, 147};
    // The listed items are read-only at instance 31, element 35, and at -1, -1 as well, so the
    // answer depends only on the address here.
    for (int a = -2; a <= 202; ++a)
        EXPECT_EQ(ItemUids::isReadOnly(a, 31, 35), expected.count(a) == 1) << a;
    EXPECT_TRUE(ItemUids::isReadOnly(SMD_MonMtrxAssDimCategoryInfo, 31, 35));
    EXPECT_TRUE(ItemUids::isReadOnly(SMD_SpProcMtrxOutChInfo, -1, -1));
    EXPECT_FALSE(ItemUids::isReadOnly(SMD_MonMtrxStripSelectLRMono, 0, 0));
}

}  // namespace
