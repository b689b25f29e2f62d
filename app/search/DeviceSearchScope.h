#pragma once
// Marks a search dialog at work for as long as the scope lasts: the status loop leaves
// the device list alone meanwhile, since the drive object then addresses whatever ID
// the search probes.

class DeviceSearchScope
{
public:
    explicit DeviceSearchScope(int& searchesRunning);
    ~DeviceSearchScope();
    DeviceSearchScope(const DeviceSearchScope&) = delete;
    DeviceSearchScope& operator=(const DeviceSearchScope&) = delete;

private:
    int& searchesRunning_;
};
