#include "NamedResources.h"

#include "NamedResourceData.h"

const char* getNamedResource (const char* name, int& size)
{
    size = 0;

    if (name == nullptr || *name == 0)
        return nullptr;

    // The generated lookup switches over the names' hashes (h = 31 h + signed byte).
    return MorvaNamedResources::getNamedResource (name, size);
}

int getNumNamedResources()
{
    return MorvaNamedResources::namedResourceListSize;
}

const char* getNamedResourceName (int index)
{
    if (index < 0 || index >= MorvaNamedResources::namedResourceListSize)
        return nullptr;

    return MorvaNamedResources::namedResourceList[index];
}
