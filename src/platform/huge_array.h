// A growable array of plain values in its own anonymous memory mapping, for the bank's big
// buffers. Large ones ask for transparent huge pages, since faulting in hundreds of megabytes
// 4 KiB at a time costs more than parsing them; growing remaps pages instead of copying.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/page_memory.h"

namespace vorn {

template <typename T>
class HugeArray {
    static_assert(std::is_trivially_copyable_v<T>, "HugeArray holds plain values only");

public:
    HugeArray() = default;
    HugeArray(const HugeArray& other) { append(other.data(), other.size()); }
    HugeArray(HugeArray&& other) noexcept { swap(other); }
    HugeArray& operator=(HugeArray other) noexcept {
        swap(other);
        return *this;
    }
    ~HugeArray() {
        if (data_ != nullptr) UnmapPages(data_, capacityBytes_);
    }

    void swap(HugeArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacityBytes_, other.capacityBytes_);
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacityBytes_ / sizeof(T); }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    void reserve(std::size_t count) {
        if (count > capacity()) Reallocate(count);
    }

    void push_back(const T& value) {
        Grow(size_ + 1);
        data_[size_++] = value;
    }

    void append(const T* values, std::size_t count) {
        if (count == 0) return;
        Grow(size_ + count);
        std::memcpy(data_ + size_, values, count * sizeof(T));
        size_ += count;
    }

    // Appends other's values from index from on. Its pages are taken over rather than copied:
    // its values are first moved within them to line up with the end of this array's last page.
    void append_taking(HugeArray other, std::size_t from) {
        if (other.size_ <= from) return;
        const std::size_t count = other.size_ - from;
        if (data_ == nullptr) {
            append(other.data_ + from, count);
            return;
        }
        const std::size_t kept = size_ * sizeof(T);
        const std::size_t lastPage = kept / kPage * kPage;
        const std::size_t partial = kept - lastPage;
        // partial is a multiple of sizeof(T): pages hold whole values.
        other.reserve(partial / sizeof(T) + count);
        char* const taken = reinterpret_cast<char*>(other.data_);
        std::memmove(taken + partial, other.data_ + from, count * sizeof(T));
        std::memcpy(taken, reinterpret_cast<char*>(data_) + lastPage, partial);
        const std::size_t bytes = lastPage + other.capacityBytes_;
        if (bytes > capacityBytes_) {
            void* memory = RemapPages(data_, capacityBytes_, bytes);
            if (memory == nullptr) throw std::bad_alloc();
            data_ = static_cast<T*>(memory);
            capacityBytes_ = bytes;
        }
        if (!MovePagesTo(taken, other.capacityBytes_, reinterpret_cast<char*>(data_) + lastPage)) {
            append(reinterpret_cast<T*>(taken + partial), count);
            return;
        }
        other.data_ = nullptr;
        other.capacityBytes_ = 0;
        other.size_ = 0;
        size_ += count;
    }

    // Grows or shrinks to count elements; new elements are left as they are.
    void resize_uninitialized(std::size_t count) {
        Grow(count);
        size_ = count;
    }

    void clear() { size_ = 0; }

    // Gives back the pages beyond the used size.
    void shrink_to_fit() {
        const std::size_t needed = RoundUp(size_ * sizeof(T), kPage);
        if (data_ == nullptr || needed >= capacityBytes_) return;
        if (needed == 0) {
            HugeArray().swap(*this);
            return;
        }
        UnmapPages(reinterpret_cast<char*>(data_) + needed, capacityBytes_ - needed);
        capacityBytes_ = needed;
    }

private:
    static constexpr std::size_t kPage = 4096;
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    static std::size_t RoundUp(std::size_t n, std::size_t unit) {
        return (n + unit - 1) / unit * unit;
    }

    // Geometric growth keeps a long run of appends at a handful of remaps.
    void Grow(std::size_t count) {
        if (count > capacity()) Reallocate(std::max(count, capacity() * 2));
    }

    void Reallocate(std::size_t count) {
        const std::size_t bytes =
            RoundUp(count * sizeof(T), count * sizeof(T) >= 2 * kHugePage ? kHugePage : kPage);
        void* memory =
            data_ == nullptr ? MapPages(bytes) : RemapPages(data_, capacityBytes_, bytes);
        if (memory == nullptr) throw std::bad_alloc();
        if (bytes >= 2 * kHugePage) AdviseHugePages(memory, bytes);
        data_ = static_cast<T*>(memory);
        capacityBytes_ = bytes;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacityBytes_ = 0;
};

}  // namespace vorn
