// The item lists of the stored data sets beyond the engine's own: the two
// snapshot lists, and the membership tests of the setup, scene and snapshot
// sets.
#pragma once

#include "ParameterMemory/SmdChunk.h"

// Channel and monitor values a snapshot holds (the "snapshot" set).
const SmdItemList* rdq4_snapshotItems();
// The snapshot as the processor exchanges it: the processor's own items in
// place of the editor's mirror items, followed by the mirrors.
const SmdItemList* rdq4_syncSnapshotItems();

bool isSetupItem(int item);
bool isSceneItem(int item);
bool isSnapshotItem(int item);
