// A fixed-size array of a trivial type that starts as all zero bytes without
// writing them: large blocks come from the system as zeroed pages, which are
// only mapped when first touched, so the parts of a big lattice that no cell
// ever reaches cost neither time nor memory.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace vellamir {

template <typename T>
class ZeroedArray {
  static_assert(std::is_trivial_v<T>, "the zero bytes must be a valid value");

 public:
  ZeroedArray() = default;
  explicit ZeroedArray(std::size_t size) : data_(Allocate(size)), size_(size) {}
  // With `slack` more zeroed elements after the last, which only wide reads
  // that run past the end may touch.
  ZeroedArray(std::size_t size, std::size_t slack) : data_(Allocate(size + slack)), size_(size) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  T& operator[](std::size_t i) { return data_.get()[i]; }
  const T& operator[](std::size_t i) const { return data_.get()[i]; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }

 private:
  struct Free {
    void operator()(T* memory) const { std::free(memory); }
  };
  static T* Allocate(std::size_t size) {
    if (size == 0) return nullptr;
    void* memory = std::calloc(size, sizeof(T));
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }

  std::unique_ptr<T, Free> data_;
  std::size_t size_ = 0;
};

}  // namespace vellamir
