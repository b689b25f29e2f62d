#include "DeviceSearchScope.h"

DeviceSearchScope::DeviceSearchScope(int& searchesRunning)
    : searchesRunning_(searchesRunning)
{
    ++searchesRunning_;
}

DeviceSearchScope::~DeviceSearchScope()
{
    --searchesRunning_;
}
