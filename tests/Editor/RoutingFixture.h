// The routing items of the parameter memory, as FakeMemAPI items: the patch
// items, their locks, the port and output labels (17 characters), the output
// formats, the speaker sets and the sample-rate index (factory value 1).
#pragma once

#include "Controls/AbstractMenuModule.h"
#include "FakeMemAPI.h"
#include "ParameterMemory/SmdItems.h"

// Defines the routing items on a FakeMemAPI through two local helpers, each building a
// FakeMemAPI::Item and handing it to defineItem at its address. number makes a numeric item from
// its instance and element counts, maximum, default and minimum; text makes a string item of 17
// elements with characters up to 255. The output patch fixture calls this in its constructor, so
// the items exist before any page is built over the fake.
inline void defineRoutingItems(FakeMemAPI& api)
{
    // The default value and the minimum are both 0 unless given.
    auto number = [&](int address, int instances, int elements, int maximum, int defaultValue = 0, int minimum = 0) {
        FakeMemAPI::Item item;
        // The uid joins the prefix and the decimal address, so each address gets its own uid.
        item.uid = "SMD_ITEM_UID_Routing" + std::to_string(address);
        item.minimum = minimum;
        item.maximum = maximum;
        item.defaultValue = defaultValue;
        item.elements = elements;
        item.instances = instances;
        api.defineItem(address, item);
    };
    auto text = [&](int address, int instances) {
        FakeMemAPI::Item item;
        item.uid = "SMD_ITEM_UID_Label" + std::to_string(address);
        item.maximum = 255;
        item.elements = 17;
        item.instances = instances;
        item.isString = true;
        api.defineItem(address, item);
    };
    // The main monitor output format has one instance with range 2 to 32 and factory value 2, its
    // minimum.
    number(SMD_MonMtrxMainMonOutFormat, 1, 1, 32, 2, 2);
    number(SMD_MonMtrxCueOutFormat, 8, 1, 2);
    number(SMD_MonMtrxSlsOutFormat, 8, 1, 2);
    text(SMD_MonMtrxOutLabel, 32);
    number(SMD_SpProcFormat, 4, 1, 32);
    number(SMD_SpProcProcess, 4, 1, 1, 1);
    number(SMD_SpProcMtrxInType, 32, 1, 2);
    text(SMD_SpProcMtrxOutLabel, 32);
    number(SMD_ComProcTbMicInPatch, 2, 2, 255);
    // The lock sits at the address after its patch item, with the same two instances of two
    // elements, each 0 or 1.
    number(SMD_ComProcTbMicInPatch + 1, 2, 2, 1);  // its lock
    number(SMD_SpProcSubInInPatch, 6, 1, 255);
    number(SMD_ChProcInInPatch, 8, 2, 255);
    number(SMD_ChProcInInsertRtnInPatch, 8, 1, 255);
    number(SMD_MonMtrxMtrxInInPatch, 32, 1, 255);
    number(SMD_SpProcMtrxInInPatch, 32, 1, 255);
    text(SMD_InPatchAnalogDescript, 8);
    text(SMD_InPatchAesDescript, 16);
    text(SMD_InPatchDanteDescript, 64);
    number(SMD_OutPatchAnalogOutPatch, 8, 1, 255);
    number(SMD_OutPatchAnalogLock, 8, 1, 1);
    text(SMD_OutPatchAnalogDescript, 8);
    number(SMD_OutPatchAesOutPatch, 16, 1, 255);
    number(SMD_OutPatchAesLock, 16, 1, 1);
    text(SMD_OutPatchAesDescript, 16);
    number(SMD_OutPatchDanteOutPatch, 64, 1, 255);
    number(SMD_OutPatchDanteLock, 64, 1, 1);
    text(SMD_OutPatchDanteDescript, 64);
    number(SMD_DevFsInfo, 1, 1, 5, 1);
}
