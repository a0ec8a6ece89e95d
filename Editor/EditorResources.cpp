#include "EditorResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerCollections()
{
    Q_INIT_RESOURCE(EditorImages);
    Q_INIT_RESOURCE(LegalNotice);
}

void initEditorResources()
{
    static const bool done = (registerCollections(), true);
    Q_UNUSED(done);
}
