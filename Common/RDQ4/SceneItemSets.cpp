#include "RDQ4/SceneItemSets.h"

#include <vector>

namespace {

// Groups of {instance count, items...} turned into an engine item list.
struct Group {
    uint32_t count;
    std::vector<uint32_t> items;
};

std::vector<SmdItemList> build(const std::vector<Group>& groups) {
    std::vector<SmdItemList> list;
    for (const Group& g : groups) {
        list.push_back({SMD_LIST_COUNT | g.count, 0});
        for (uint32_t item : g.items)
            list.push_back({SMD_LIST_ITEM, item});
    }
    list.push_back({SMD_LIST_END, 0});
    return list;
}

const std::vector<Group>& commonHead() {
    static const std::vector<Group> g = {
        {8, {19, 20, 21, 22, 79, 80, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98,
             99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 116, 152, 154}},
        {2, {148}},
    };
    return g;
}

const std::vector<SmdItemList>& plainList() {
    static const std::vector<SmdItemList> list = [] {
        std::vector<Group> g = commonHead();
        g.push_back({8, {60, 62}});
        g.push_back({8, {6, 7, 9, 15}});
        g.push_back({8, {0, 2, 4, 13}});
        g.push_back({32, {16, 17, 18, 155}});
        g.push_back({32, {40, 42}});
        g.push_back({16, {165}});
        g.push_back({8, {162}});
        g.push_back({64, {168}});
        g.push_back({8, {63, 65}});
        g.push_back({32, {127, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 157}});
        g.push_back({6, {150, 125}});
        g.push_back({1, {198, 14, 30, 31, 34, 196, 47, 41, 52, 55, 56, 118, 132, 120, 121}});
        g.push_back({10, {191}});
        return build(g);
    }();
    return list;
}

const std::vector<SmdItemList>& syncList() {
    static const std::vector<SmdItemList> list = [] {
        std::vector<Group> g = commonHead();
        g.push_back({8, {60, 61}});
        g.push_back({8, {6, 7, 9, 15}});
        g.push_back({8, {0, 2, 4, 13}});
        g.push_back({32, {16, 17, 18, 155}});
        g.push_back({32, {40, 42}});
        g.push_back({16, {165}});
        g.push_back({8, {162}});
        g.push_back({64, {168}});
        g.push_back({8, {63, 64}});
        g.push_back({32, {127, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 157}});
        g.push_back({6, {150, 125}});
        g.push_back({1, {197, 14, 28, 30, 31, 34, 35, 39, 196, 43, 47, 41, 52, 53, 54, 55, 56, 118, 132, 120, 121}});
        g.push_back({10, {190}});
        g.push_back({8, {62}});
        g.push_back({8, {65}});
        g.push_back({10, {191}});
        g.push_back({1, {44, 36, 198, 29, 45, 37}});
        return build(g);
    }();
    return list;
}

bool listed(const SmdItemList* list, int item) {
    for (const SmdItemList* e = list; e->tag != SMD_LIST_END; ++e)
        if (e->tag == SMD_LIST_ITEM && static_cast<int>(e->value) == item)
            return true;
    return false;
}

}  // namespace

const SmdItemList* rdq4_snapshotItems() { return plainList().data(); }
const SmdItemList* rdq4_syncSnapshotItems() { return syncList().data(); }

bool isSetupItem(int item) { return listed(smd_setupItems(), item); }
bool isSceneItem(int item) { return listed(smd_sceneItems(), item); }
bool isSnapshotItem(int item) { return listed(rdq4_snapshotItems(), item); }
