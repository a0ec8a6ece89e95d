// The editor library is static: its resource collections (images, the licence
// notice) are registered by this call, which every entry point makes once.
#pragma once

void initEditorResources();
