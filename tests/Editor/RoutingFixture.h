// The routing items of the parameter memory, as FakeMemAPI items: the patch
// items, their locks, the port and output labels (17 characters), the output
// formats, the speaker sets and the sample-rate index (factory value 1).
#pragma once

#include "Controls/AbstractMenuModule.h"
#include "FakeMemAPI.h"

inline void defineRoutingItems(FakeMemAPI& api)
{
    using M = AbstractMenuModule;
    auto number = [&](int address, int instances, int elements, int maximum, int defaultValue = 0, int minimum = 0) {
        FakeMemAPI::Item item;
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
    number(M::kMonitorMatrixOutFormat, 1, 1, 32, 2, 2);
    number(M::kCueOutFormat, 8, 1, 2);
    number(M::kStudioSpeakerOutFormat, 8, 1, 2);
    text(M::kMonitorMatrixOutLabel, 32);
    number(M::kSpeakerSetFormat, 4, 1, 32);
    number(M::kSpeakerSetProcess, 4, 1, 1, 1);
    number(M::kSpeakerMatrixInType, 32, 1, 2);
    text(M::kSpeakerMatrixOutLabel, 32);
    number(M::kTalkbackMicInPatch, 2, 2, 255);
    number(M::kTalkbackMicInPatch + 1, 2, 2, 1);  // its lock
    number(M::kDirectSpeakerInPatch, 6, 1, 255);
    number(M::kChannelStripInPatch, 8, 2, 255);
    number(M::kInsertReturnInPatch, 8, 1, 255);
    number(M::kMonitorMatrixInPatch, 32, 1, 255);
    number(M::kSpeakerMatrixInPatch, 32, 1, 255);
    text(M::kAnalogInLabel, 8);
    text(M::kAesInLabel, 16);
    text(M::kDanteInLabel, 64);
    number(M::kAnalogOutPatch, 8, 1, 255);
    number(M::kAnalogOutLock, 8, 1, 1);
    text(M::kAnalogOutLabel, 8);
    number(M::kAesOutPatch, 16, 1, 255);
    number(M::kAesOutLock, 16, 1, 1);
    text(M::kAesOutLabel, 16);
    number(M::kDanteOutPatch, 64, 1, 255);
    number(M::kDanteOutLock, 64, 1, 1);
    text(M::kDanteOutLabel, 64);
    number(M::kSampleRate, 1, 1, 5, 1);
}
