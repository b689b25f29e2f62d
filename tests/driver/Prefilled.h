#pragma once
// An object built in memory first filled with a pattern, so that a read of a byte the
// object never set (padding, whatever lies next to a buffer) shows the pattern instead
// of a lucky zero.

#include <cstring>
#include <new>
#include <utility>

template <class T>
class Prefilled
{
public:
    template <typename... Args>
    explicit Prefilled(unsigned char pattern, Args&&... args)
    {
        std::memset(storage_, pattern, sizeof storage_);
        object_ = new (storage_) T(std::forward<Args>(args)...);
    }
    ~Prefilled() { object_->~T(); }
    Prefilled(const Prefilled&) = delete;
    Prefilled& operator=(const Prefilled&) = delete;

    T& operator*() const { return *object_; }
    T* operator->() const { return object_; }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
    T* object_ = nullptr;
};
